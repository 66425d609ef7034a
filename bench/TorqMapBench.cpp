// What reading a map costs with the map library, beside two floors over the
// busy map (every cell painted, 1,000 objects of each kind): parsing the same
// map exported as TMX with pugixml alone, and memchr counting its lines.
// bench/torqmap_bench.py reports the ratios.
#include <benchmark/benchmark.h>
#include <torqmap.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>

#include "mapfile/MapFile.h"
#include "tiled/TiledExport.h"

namespace {
const int BusyObjects = 1000;

std::unique_ptr<MapContents> BusyContents() {
    auto map = std::make_unique<MapContents>();
    // The fixed seed makes each call build the same contents, so the map file and the TMX describe
    // one and the same map.
    std::mt19937 random(7);
    for (auto& column : map->tiles)
        for (std::int32_t& tile : column) tile = static_cast<int>(random() % 16);
    for (int i = 0; i < BusyObjects; ++i) {
        const int type = static_cast<int>(random() % 16);
        const int x = static_cast<int>(random() % MapSize);
        const int y = static_cast<int>(random() % MapSize);
        map->objectsA.push_back({type, x, y});
        // Each B object is derived from its A object without drawing again: type 14 becomes (14 +
        // 5) % 16 = 3, and x wraps at MapSize to stay on the map.
        map->objectsB.push_back({(type + 5) % 16, (x + 9) % MapSize, y});
    }
    return map;
}

std::string BusyMapBytes() {
    std::ostringstream out;
    WriteMapFile(out, *BusyContents());
    return out.str();
}

std::string BusyTmx() {
    const TiledImages images{"images/tiles.bmp", 64, 64, "images/background.bmp", 800, 600};
    std::string text;
    // A true result is a refusal, which leaves no text worth timing, so the run stops.
    if (ExportTiled(*BusyContents(), images, TiledFormat::Tmx, text)) std::abort();
    return text;
}

void BM_LibraryReadBusyMap(benchmark::State& state) {
    const std::string bytes = BusyMapBytes();
    for (auto _ : state) {
        torqmap_error error;
        torqmap* map = torqmap_parse(bytes.data(), bytes.size(), &error);
        if (!map) state.SkipWithError(error.message);
        benchmark::DoNotOptimize(map);
        torqmap_free(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_PugixmlParseBusyTmx(benchmark::State& state) {
    const std::string text = BusyTmx();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the tree is timed too, as torqmap_free is in the
        // library's loop; load_buffer parses a copy, so text stays intact for the next pass.
        pugi::xml_document document;
        if (!document.load_buffer(text.data(), text.size())) state.SkipWithError("TMX refused");
        benchmark::DoNotOptimize(document);
    }
    state.SetLabel("TMX of " + std::to_string(text.size()) + " bytes");
}

void BM_MemchrBusyMapLines(benchmark::State& state) {
    const std::string bytes = BusyMapBytes();
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* at = bytes.data();
        const char* end = at + bytes.size();
        // With line feeds at offsets 1 and 3 of 4 bytes, at moves to 2 and then 4; the length left
        // is then 0, memchr returns null and lines stays 2.
        while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at)))) {
            ++lines;
            ++at;
        }
        benchmark::DoNotOptimize(lines);
    }
}
}  // namespace

BENCHMARK(BM_LibraryReadBusyMap);
BENCHMARK(BM_PugixmlParseBusyTmx);
BENCHMARK(BM_MemchrBusyMapLines);
BENCHMARK_MAIN();
