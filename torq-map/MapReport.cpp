/*
 * Puts differences, merge conflicts and whole maps into words, returning text and printing
 * nothing. For cells, the marked ones are grouped into rectangles; RectLine describes each one and
 * has Changes count the tile changes inside it. The maps are handed over as a list whose order
 * must match the wording function passed along with it: from and to for a diff, or base, ours and
 * theirs for a conflict. Objects are all worded by ObjectText, so one object reads the same in
 * each report.
 */
#include "torq-map/MapReport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "mapfile/MapDiff.h"

namespace {
// A rectangle's kinds of change are listed, most frequent first, up to this many.
const std::size_t ShownChanges = 3;
// A conflicting run of objects is listed up to this many on each side.
const std::size_t ShownObjects = 4;

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Range(int first, int last) {
    return first == last ? std::to_string(first)
                         : std::to_string(first) + ".." + std::to_string(last);
}

// "cells 10..25, 4..9" (columns, then rows), "cells 3, 0..7", or "cell 40, 41".
std::string CellsText(const CellRect& r) {
    const bool one = r.left == r.right && r.top == r.bottom;
    return (one ? "cell " : "cells ") + Range(r.left, r.right) + ", " + Range(r.top, r.bottom);
}

// The tiles that one cell had in the maps compared, as a key to count by.
using Tiles = std::array<std::int32_t, 3>;
using TileText = std::string (*)(const Tiles&);

// Each kind of change in the rectangle's marked cells, with its count when
// there is more than one cell, most frequent first.
std::string Changes(const CellRect& r, const CellMask& cells,
                    const std::vector<const MapContents*>& maps, TileText text) {
    // Keyed by the tiles themselves, so cells that changed alike fall together. Cells of the
    // rectangle that are not marked are left out.
    std::map<Tiles, std::size_t> counts;
    for (int x = r.left; x <= r.right; ++x) {
        for (int y = r.top; y <= r.bottom; ++y) {
            if (!cells[x][y]) continue;
            // The braces set all three numbers to 0. A diff fills only two of them, and a third
            // left unset could make equal changes count as different.
            Tiles key{};
            for (std::size_t i = 0; i < maps.size(); ++i) key[i] = maps[i]->tiles[x][y];
            ++counts[key];
        }
    }
    std::vector<std::pair<Tiles, std::size_t>> ordered(counts.begin(), counts.end());
    // The map gave the changes in ascending order of their tiles, and a stable sort keeps that
    // order among equal counts, so the same maps give the same text on every run.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (ordered.size() == 1 && ordered[0].second == 1) return text(ordered[0].first);
    std::string shown;
    // Counts of 90, 4, 1 and 1 show the first three with their numbers and then ", ...", though
    // the four make 96 cells together.
    for (std::size_t i = 0; i < ordered.size() && i < ShownChanges; ++i) {
        if (i > 0) shown += ", ";
        shown += text(ordered[i].first) + " x " + std::to_string(ordered[i].second);
    }
    return shown + (ordered.size() > ShownChanges ? ", ..." : "");
}

std::string ChangeText(const Tiles& t) {
    return std::to_string(t[0]) + " -> " + std::to_string(t[1]);
}

// Relies on the order base, ours, theirs in which ConflictLines passes the maps.
std::string ConflictText(const Tiles& t) {
    return std::to_string(t[0]) + " -> ours " + std::to_string(t[1]) + ", theirs " +
           std::to_string(t[2]);
}

// "cells 10..25, 4..9: 96 changed (16 -> 3 x 90, ...)", or for one cell
// "cell 40, 41 changed: 5 -> 7", with what the marked cells did.
std::string RectLine(const CellRect& r, const CellMask& cells,
                     const std::vector<const MapContents*>& maps, TileText text, const char* what) {
    const std::string changes = Changes(r, cells, maps, text);
    if (r.left == r.right && r.top == r.bottom) return CellsText(r) + " " + what + ": " + changes;
    // Counts marked cells, not the area: columns 10..25 by rows 4..9 hold 16 x 6 = 96 cells, but
    // if 6 of them are unmarked the line says 90.
    int inside = 0;
    for (int x = r.left; x <= r.right; ++x) {
        for (int y = r.top; y <= r.bottom; ++y) inside += cells[x][y];
    }
    return CellsText(r) + ": " + std::to_string(inside) + " " + what + " (" + changes + ")";
}

std::string ObjectsText(char kind, const std::vector<MapObject>& objects) {
    // A side may have removed the whole run, and the word keeps its place in the line from being
    // blank.
    if (objects.empty()) return "nothing";
    std::string text;
    for (std::size_t i = 0; i < objects.size() && i < ShownObjects; ++i) {
        text += (i > 0 ? " + " : "") + ObjectText(kind, objects[i]);
    }
    // The total covers the objects shown as well: a run of six lists four and ends with "(6 in
    // all)".
    if (objects.size() > ShownObjects)
        text += " + ... (" + std::to_string(objects.size()) + " in all)";
    return text;
}

void AppendObjectDiff(std::string& text, char kind, const std::vector<MapObject>& from,
                      const std::vector<MapObject>& to) {
    const std::vector<ObjectEdit> edits = DiffObjects(from, to);
    // A kind without edits gets no heading, which DiffText needs to stay empty for equal maps.
    if (edits.empty()) return;
    // Each edit is either an addition or a removal, so the removals are the rest: 5 edits with 2
    // added leave 3 removed.
    const auto added = static_cast<std::size_t>(
        std::count_if(edits.begin(), edits.end(), [](const ObjectEdit& e) { return e.added; }));
    text += std::string("objects of kind ") + kind + ": " + std::to_string(edits.size() - added) +
            " removed, " + std::to_string(added) + " added\n";
    for (const ObjectEdit& e : edits)
        text += (e.added ? "+ " : "- ") + ObjectText(kind, e.object) + "\n";
}

// The characters a number takes in print, a minus sign included: 128 takes 3 and -1 takes 2.
int Width(std::int32_t value) { return static_cast<int>(std::to_string(value).size()); }
}  // namespace

std::string ObjectText(char kind, const MapObject& o) {
    // The kind is made a string first; adding a char to a literal would move a pointer instead of
    // joining text.
    return std::string(1, kind) + " " + std::to_string(o.type) + " at " + std::to_string(o.x) +
           ", " + std::to_string(o.y);
}

std::string DiffText(const MapContents& from, const MapContents& to) {
    std::string text;
    const CellMask changed = ChangedCells(from, to);
    const int count = CountCells(changed);
    if (count > 0) text += Plural(count, "cell", "cells") + " changed\n";
    for (const CellRect& r : GroupCells(changed)) {
        text += RectLine(r, changed, {&from, &to}, ChangeText, "changed") + "\n";
    }
    AppendObjectDiff(text, 'A', from.objectsA, to.objectsA);
    AppendObjectDiff(text, 'B', from.objectsB, to.objectsB);
    return text;
}

std::vector<std::string> ConflictLines(const MapContents& base, const MapContents& ours,
                                       const MapContents& theirs, const MapConflicts& conflicts) {
    std::vector<std::string> lines;
    for (const CellRect& r : GroupCells(conflicts.cells)) {
        lines.push_back("merge: " + RectLine(r, conflicts.cells, {&base, &ours, &theirs},
                                             ConflictText, "in conflict"));
    }
    for (const ObjectConflict& c : conflicts.objects) {
        // Positions count from 0 in the conflict and from 1 in the line: three base objects from
        // position 4 are "objects 5..7".
        const std::size_t first = c.basePosition + 1, last = c.basePosition + c.base.size();
        const std::string place =
            first == last ? "object " + std::to_string(first)
                          : "objects " + std::to_string(first) + ".." + std::to_string(last);
        lines.push_back(std::string("merge: kind ") + c.kind + " " + place + " in conflict: base " +
                        ObjectsText(c.kind, c.base) + "; ours " + ObjectsText(c.kind, c.ours) +
                        "; theirs " + ObjectsText(c.kind, c.theirs));
    }
    const int cells = CountCells(conflicts.cells);
    const std::size_t objects = conflicts.objectCount();
    // A clean merge gets no summary either, so nothing at all is printed for it.
    if (cells == 0 && objects == 0) return lines;
    std::string what;
    if (cells > 0) what = Plural(static_cast<std::size_t>(cells), "cell", "cells");
    if (cells > 0 && objects > 0) what += " and ";
    if (objects > 0) what += Plural(objects, "object", "objects");
    lines.push_back("merge: " + what + " in conflict; kept ours there");
    return lines;
}

std::string MapText(const MapContents& map) {
    // One width serves the whole map, so the columns line up from row to row. Starting from 2
    // keeps the layout the same for maps of one-digit and two-digit tiles.
    int width = 2;
    for (const auto& column : map.tiles) {
        for (std::int32_t tile : column) width = std::max(width, Width(tile));
    }
    std::string text;
    // Tiles are stored by column, then row, so the row has to be the outer loop here for a line of
    // text to be a row of the map.
    for (int y = 0; y < MapSize; ++y) {
        text += "row " + std::string(y < 10 ? " " : "") + std::to_string(y) + ":";
        for (int x = 0; x < MapSize; ++x) {
            const std::string tile = std::to_string(map.tiles[x][y]);
            // The count of spaces is unsigned and must not fall below zero, which holds because
            // width is at least the length of each tile. At width 2, tile 5 gets two spaces and
            // tile 16 gets one.
            text += std::string(static_cast<std::size_t>(width) + 1 - tile.size(), ' ') + tile;
        }
        text += "\n";
    }
    for (const MapObject& o : map.objectsA) text += ObjectText('A', o) + "\n";
    for (const MapObject& o : map.objectsB) text += ObjectText('B', o) + "\n";
    return text;
}
