// The three-way merge on three maps made from the bytes: BASE, and OURS and
// THEIRS painted and edited from it. Written and read back, the merged map
// must be the same map; it must equal OURS wherever THEIRS left BASE alone
// (and THEIRS wherever OURS did), and name as conflicts only what both sides
// changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "mapfile/MapFile.h"
#include "mapfile/MapMerge.h"

namespace {
using Map = std::unique_ptr<MapContents>;

void Check(bool holds) {
    if (!holds) std::abort();
}

// Small values meet often, so that both sides make equal changes; now and
// then any 32-bit value.
std::int32_t Value(FuzzedDataProvider& bytes, std::int32_t small) {
    if (bytes.ConsumeIntegralInRange(0, 15) == 0) return bytes.ConsumeIntegral<std::int32_t>();
    return bytes.ConsumeIntegralInRange<std::int32_t>(0, small);
}

// Never of a type that would end a section when read, so that the maps are
// what files hold; the merge only passes objects on, so its result is too.
MapObject AnObject(FuzzedDataProvider& bytes) {
    std::int32_t type = Value(bytes, 3);
    if (type == EndOfKindA || type == EndOfKindB) type = 0;
    return {type, Value(bytes, 2), Value(bytes, 1)};
}

void Paint(FuzzedDataProvider& bytes, MapContents& map) {
    for (int strokes = bytes.ConsumeIntegralInRange(0, 6); strokes > 0; --strokes) {
        const int x = bytes.ConsumeIntegralInRange(0, MapSize - 1);
        const int y = bytes.ConsumeIntegralInRange(0, MapSize - 1);
        const int size = 1 << bytes.ConsumeIntegralInRange(0, 4);
        const std::int32_t tile = Value(bytes, 4);
        for (int cx = x; cx < x + size && cx < MapSize; ++cx) {
            for (int cy = y; cy < y + size && cy < MapSize; ++cy) map.tiles[cx][cy] = tile;
        }
    }
}

// Places, removes and replaces objects anywhere in the list.
void Edit(FuzzedDataProvider& bytes, std::vector<MapObject>& objects) {
    for (int edits = bytes.ConsumeIntegralInRange(0, 5); edits > 0; --edits) {
        const std::size_t at = bytes.ConsumeIntegralInRange<std::size_t>(0, objects.size());
        const auto place = objects.begin() + static_cast<std::ptrdiff_t>(at);
        switch (bytes.ConsumeIntegralInRange(0, 2)) {
            case 0: objects.insert(place, AnObject(bytes)); break;
            case 1:
                if (place != objects.end()) objects.erase(place);
                break;
            default:
                if (place != objects.end()) *place = AnObject(bytes);
        }
    }
}

// The map as a file holds it: written, then read.
Map ThroughFile(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    auto read = std::make_unique<MapContents>();
    Check(!ReadMapFile(out.str(), *read));
    return read;
}

Map Derived(FuzzedDataProvider& bytes, const MapContents& base) {
    auto map = std::make_unique<MapContents>(base);
    Paint(bytes, *map);
    Edit(bytes, map->objectsA);
    Edit(bytes, map->objectsB);
    return map;
}

void CheckObjects(const std::vector<MapObject>& base, const std::vector<MapObject>& ours,
                  const std::vector<MapObject>& theirs, const std::vector<MapObject>& merged) {
    if (theirs == base) Check(merged == ours);
    if (ours == base || ours == theirs) Check(merged == theirs);
}

std::size_t ConflictsOf(char kind, const MapConflicts& conflicts) {
    return static_cast<std::size_t>(
        std::count_if(conflicts.objects.begin(), conflicts.objects.end(),
                      [kind](const ObjectConflict& c) { return c.kind == kind; }));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider bytes(data, size);
    auto start = std::make_unique<MapContents>();
    for (auto& column : start->tiles) {
        for (auto& tile : column) tile = 16;
    }
    for (int n = bytes.ConsumeIntegralInRange(0, 12); n > 0; --n) {
        start->objectsA.push_back(AnObject(bytes));
        start->objectsB.push_back(AnObject(bytes));
    }
    Paint(bytes, *start);
    const Map base = std::move(start);
    const Map ours = Derived(bytes, *base);
    const Map theirs = Derived(bytes, *base);

    auto merged = std::make_unique<MapContents>();
    const MapConflicts conflicts = MergeMaps(*base, *ours, *theirs, *merged);
    const Map loaded = ThroughFile(*merged);
    Check(*loaded == *merged);

    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const std::int32_t b = base->tiles[x][y], o = ours->tiles[x][y],
                               t = theirs->tiles[x][y];
            const std::int32_t m = merged->tiles[x][y];
            Check(t != b || m == o);
            Check(o != b || m == t);
            Check(conflicts.cells[x][y] == (o != b && t != b && o != t));
        }
    }
    CheckObjects(base->objectsA, ours->objectsA, theirs->objectsA, merged->objectsA);
    CheckObjects(base->objectsB, ours->objectsB, theirs->objectsB, merged->objectsB);
    if (ours->objectsA == theirs->objectsA) Check(ConflictsOf('A', conflicts) == 0);
    if (ours->objectsB == theirs->objectsB) Check(ConflictsOf('B', conflicts) == 0);
    for (const ObjectConflict& c : conflicts.objects) {
        const std::vector<MapObject>& list = c.kind == 'A' ? base->objectsA : base->objectsB;
        Check(!c.base.empty() && c.basePosition + c.base.size() <= list.size());
        Check(std::equal(c.base.begin(), c.base.end(),
                         list.begin() + static_cast<std::ptrdiff_t>(c.basePosition)));
        Check(c.ours != c.theirs);
    }
    return 0;
}
