#include "mapfile/MapMerge.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
using Objects = std::vector<MapObject>;

// One side's change to the base list: base[first, last) replaced by the
// side's [from, to). first == last is an addition before base[first].
struct Hunk {
    std::size_t first, last;
    std::size_t from, to;
    bool ours;

    bool removes() const { return first < last; }
    bool adds() const { return from < to; }
    // Its place on a line holding the gap before base object i at 2i and the
    // object at 2i + 1: hunks whose places overlap meet.
    std::size_t low() const { return removes() ? 2 * first + 1 : 2 * first; }
    std::size_t high() const { return removes() ? 2 * last - 1 : 2 * first; }
};

std::vector<Hunk> Hunks(const Objects& base, const Objects& side, bool ours) {
    std::vector<Hunk> hunks;
    std::size_t i = 0, j = 0;
    const auto upTo = [&](std::size_t nextI, std::size_t nextJ) {
        if (i < nextI || j < nextJ) hunks.push_back({i, nextI, j, nextJ, ours});
    };
    for (const auto& [mi, mj] : MatchObjects(base, side)) {
        upTo(mi, mj);
        i = mi + 1, j = mj + 1;
    }
    upTo(base.size(), side.size());
    return hunks;
}

void Append(Objects& out, const Objects& from, std::size_t first, std::size_t last) {
    out.insert(out.end(), from.begin() + static_cast<std::ptrdiff_t>(first),
               from.begin() + static_cast<std::ptrdiff_t>(last));
}

// Objects both sides added at one place: those they share once, the others
// ours first, each side's in its own order.
Objects UniteAdditions(const Objects& ours, const Objects& theirs) {
    Objects united;
    std::size_t i = 0, j = 0;
    for (const auto& [mi, mj] : MatchObjects(ours, theirs)) {
        Append(united, ours, i, mi);
        Append(united, theirs, j, mj);
        united.push_back(ours[mi]);
        i = mi + 1, j = mj + 1;
    }
    Append(united, ours, i, ours.size());
    Append(united, theirs, j, theirs.size());
    return united;
}

// Hunks of both sides that meet, and the base's objects they span.
struct Meeting {
    std::vector<Hunk> hunks;
    std::size_t first = 0, last = 0;
};

std::vector<Meeting> Meetings(const Objects& base, const Objects& ours, const Objects& theirs) {
    std::vector<Hunk> all = Hunks(base, ours, true);
    const std::vector<Hunk> theirHunks = Hunks(base, theirs, false);
    all.insert(all.end(), theirHunks.begin(), theirHunks.end());
    std::sort(all.begin(), all.end(), [](const Hunk& a, const Hunk& b) {
        return a.low() != b.low() ? a.low() < b.low() : a.ours > b.ours;
    });
    std::vector<Meeting> meetings;
    std::size_t reach = 0;
    for (const Hunk& hunk : all) {
        if (meetings.empty() || hunk.low() > reach) {
            meetings.push_back({{}, hunk.first, hunk.last});
            reach = hunk.high();
        }
        Meeting& m = meetings.back();
        m.hunks.push_back(hunk);
        m.first = std::min(m.first, hunk.first);
        m.last = std::max(m.last, hunk.last);
        reach = std::max(reach, hunk.high());
    }
    return meetings;
}

// What one side made of the base's objects in the meeting.
Objects SideVersion(const Meeting& m, bool ours, const Objects& base, const Objects& side) {
    Objects out;
    std::size_t i = m.first;
    for (const Hunk& h : m.hunks) {
        if (h.ours != ours) continue;
        Append(out, base, i, h.first);
        Append(out, side, h.from, h.to);
        i = h.last;
    }
    Append(out, base, i, m.last);
    return out;
}

// Whether the meeting holds only removals, and additions that replace nothing.
bool OnlyRemovalsAndAdditions(const Meeting& m) {
    return std::none_of(m.hunks.begin(), m.hunks.end(),
                        [](const Hunk& h) { return h.removes() && h.adds(); });
}

// The removals of both sides apply, and the additions at each place go in together.
Objects RemovalsAndAdditions(const Meeting& m, const Objects& base, const Objects& ours,
                             const Objects& theirs) {
    std::vector<bool> removed(m.last - m.first, false);
    std::map<std::size_t, std::pair<Objects, Objects>> added;  // at a place: ours, theirs
    for (const Hunk& h : m.hunks) {
        for (std::size_t i = h.first; i < h.last; ++i) removed[i - m.first] = true;
        if (!h.removes()) {
            auto& at = added[h.first];
            Append(h.ours ? at.first : at.second, h.ours ? ours : theirs, h.from, h.to);
        }
    }
    Objects out;
    for (std::size_t i = m.first; i <= m.last; ++i) {
        const auto at = added.find(i);
        if (at != added.end()) {
            const Objects united = UniteAdditions(at->second.first, at->second.second);
            out.insert(out.end(), united.begin(), united.end());
        }
        if (i < m.last && !removed[i - m.first]) out.push_back(base[i]);
    }
    return out;
}

Objects MergeObjects(char kind, const Objects& base, const Objects& ours, const Objects& theirs,
                     std::vector<ObjectConflict>& conflicts) {
    Objects merged;
    std::size_t i = 0;
    for (const Meeting& m : Meetings(base, ours, theirs)) {
        Append(merged, base, i, m.first);
        i = m.last;
        const auto oursIn =
            std::count_if(m.hunks.begin(), m.hunks.end(), [](const Hunk& h) { return h.ours; });
        Objects mine = SideVersion(m, true, base, ours);
        Objects yours = SideVersion(m, false, base, theirs);
        Objects resolved;
        if (oursIn == 0) {
            resolved = yours;
        } else if (oursIn == static_cast<std::ptrdiff_t>(m.hunks.size()) || mine == yours) {
            resolved = mine;
        } else if (OnlyRemovalsAndAdditions(m)) {
            resolved = RemovalsAndAdditions(m, base, ours, theirs);
        } else {
            resolved = mine;
            Objects before;
            Append(before, base, m.first, m.last);
            conflicts.push_back(
                {kind, m.first, std::move(before), std::move(mine), std::move(yours)});
        }
        merged.insert(merged.end(), resolved.begin(), resolved.end());
    }
    Append(merged, base, i, base.size());
    return merged;
}
}  // namespace

std::size_t MapConflicts::objectCount() const {
    std::size_t count = 0;
    for (const ObjectConflict& c : objects) count += c.base.size();
    return count;
}

MapConflicts MergeMaps(const MapContents& base, const MapContents& ours, const MapContents& theirs,
                       MapContents& merged) {
    MapConflicts conflicts;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const std::int32_t b = base.tiles[x][y], o = ours.tiles[x][y], t = theirs.tiles[x][y];
            merged.tiles[x][y] = o == b ? t : o;
            conflicts.cells[x][y] = o != b && t != b && o != t;
        }
    }
    // Built apart first, so that merged may be one of the three.
    Objects a = MergeObjects('A', base.objectsA, ours.objectsA, theirs.objectsA, conflicts.objects);
    Objects b = MergeObjects('B', base.objectsB, ours.objectsB, theirs.objectsB, conflicts.objects);
    merged.objectsA = std::move(a);
    merged.objectsB = std::move(b);
    return conflicts;
}
