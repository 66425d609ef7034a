// torq-map's diff and three-way merge of two busy maps edited apart from one
// base, as the commands do them (the files loaded, the diff's text, the
// merged file's text), beside their floor: a plain load of the three files.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "mapfile/MapFile.h"
#include "mapfile/MapMerge.h"
#include "torq-map/MapReport.h"

namespace {
// A busy map: every cell set, and as many objects as a crowded map holds.
const int ObjectsA = 2000, ObjectsB = 1000;
const char* const Files[] = {"merge-base", "merge-ours", "merge-theirs"};

MapObject RandomObject(std::mt19937& random) {
    return {static_cast<std::int32_t>(random() % 16), static_cast<std::int32_t>(random() % MapSize),
            static_cast<std::int32_t>(random() % MapSize)};
}

// What a designer's branch does: brush-8 strokes, objects removed, placed and moved.
void EditBranch(MapContents& map, unsigned seed) {
    std::mt19937 random(seed);
    for (int stroke = 0; stroke < 20; ++stroke) {
        const int x = static_cast<int>(random() % (MapSize - 8)),
                  y = static_cast<int>(random() % (MapSize - 8));
        const auto tile = static_cast<std::int32_t>(random() % 16);
        for (int cx = x; cx < x + 8; ++cx) {
            for (int cy = y; cy < y + 8; ++cy) map.tiles[cx][cy] = tile;
        }
    }
    for (auto* objects : {&map.objectsA, &map.objectsB}) {
        for (int i = 0; i < 50; ++i) objects->erase(objects->begin() + random() % objects->size());
        for (int i = 0; i < 50; ++i)
            objects->insert(objects->begin() + random() % objects->size(), RandomObject(random));
        for (int i = 0; i < 50; ++i)
            (*objects)[random() % objects->size()].x =
                static_cast<std::int32_t>(random() % MapSize);
        for (int i = 0; i < 50; ++i) objects->push_back(RandomObject(random));
    }
}

// Writes the three files once.
void WriteFiles() {
    static bool written = false;
    if (written) return;
    std::mt19937 random(22);
    auto base = std::make_unique<MapContents>();
    for (auto& column : base->tiles) {
        for (auto& tile : column) tile = static_cast<std::int32_t>(random() % 16);
    }
    for (int i = 0; i < ObjectsA; ++i) base->objectsA.push_back(RandomObject(random));
    for (int i = 0; i < ObjectsB; ++i) base->objectsB.push_back(RandomObject(random));
    std::string reason;
    for (unsigned side = 0; side < 3; ++side) {
        auto map = std::make_unique<MapContents>(*base);
        if (side > 0) EditBranch(*map, side);
        if (!SaveMapFile(Files[side], *map, reason)) std::abort();
    }
    written = true;
}

using Maps = std::unique_ptr<MapContents>[3];

// Loads the files from the first-th on into maps.
bool Load(Maps& maps, int first, benchmark::State& state) {
    for (int i = first; i < 3; ++i) {
        if (const Refused refused = LoadMapFile(Files[i], *maps[i])) {
            state.SkipWithError(refused->describeWithFile().c_str());
            return false;
        }
    }
    return true;
}

void BM_LoadThreeMaps(benchmark::State& state) {
    WriteFiles();
    Maps maps = {std::make_unique<MapContents>(), std::make_unique<MapContents>(),
                 std::make_unique<MapContents>()};
    for (auto _ : state) {
        if (!Load(maps, 0, state)) break;
    }
}

// OURS against THEIRS: the two branches' maps, loaded (two of the floor's
// three files) and told apart.
void BM_DiffBusyMaps(benchmark::State& state) {
    WriteFiles();
    Maps maps = {std::make_unique<MapContents>(), std::make_unique<MapContents>(),
                 std::make_unique<MapContents>()};
    for (auto _ : state) {
        if (!Load(maps, 1, state)) break;
        benchmark::DoNotOptimize(DiffText(*maps[1], *maps[2]));
    }
}

void BM_MergeBusyMaps(benchmark::State& state) {
    WriteFiles();
    Maps maps = {std::make_unique<MapContents>(), std::make_unique<MapContents>(),
                 std::make_unique<MapContents>()};
    auto merged = std::make_unique<MapContents>();
    for (auto _ : state) {
        if (!Load(maps, 0, state)) break;
        const MapConflicts conflicts = MergeMaps(*maps[0], *maps[1], *maps[2], *merged);
        benchmark::DoNotOptimize(ConflictLines(*maps[0], *maps[1], *maps[2], conflicts));
        std::ostringstream out;
        WriteMapFile(out, *merged);
        benchmark::DoNotOptimize(out.str());
    }
}

BENCHMARK(BM_LoadThreeMaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffBusyMaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeBusyMaps)->Unit(benchmark::kMicrosecond);
}  // namespace
