// The Tiled importer on arbitrary bytes, read as TMX and as TMJ. A refusal
// must say why. Whatever is accepted must have a tile of the shipped sheet
// for every value, as torq-map check asks; must be kept whole by the map file
// (the file written and read again gives the same map); and must survive a
// round trip through the exporter: exported to the same format and imported
// again, it gives the same map.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "mapfile/MapFile.h"
#include "tiled/TiledExport.h"
#include "tiled/TiledImport.h"

namespace {
void CheckMapFileKeepsIt(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    auto again = std::make_unique<MapContents>();
    if (ReadMapFile(out.str(), *again) || map != *again) std::abort();
}

// The highest tile the map uses, so that the export's sheet can hold it; the
// import takes no tile beyond the 64 of the shipped sheet.
std::int64_t HighestTile(const MapContents& map) {
    std::int64_t highest = 0;
    for (const auto& column : map.tiles) {
        for (std::int32_t tile : column) highest = std::max<std::int64_t>(highest, tile);
    }
    for (const MapObject& o : map.objectsA)
        highest = std::max<std::int64_t>(highest, o.type + FirstTileOfKindA);
    for (const MapObject& o : map.objectsB)
        highest = std::max<std::int64_t>(highest, o.type + FirstTileOfKindB);
    return highest;
}

void CheckRoundTrip(const MapContents& map, TiledFormat format) {
    const std::int64_t highest = HighestTile(map);
    TiledImages images;
    images.tilesPath = "images/tiles.bmp";
    images.tilesWidth = 64;
    images.tilesHeight = static_cast<int>(8 * (highest / 8 + 1));
    images.backgroundPath = "images/background.bmp";
    std::string text;
    if (ExportTiled(map, images, format, text)) std::abort();
    auto again = std::make_unique<MapContents>();
    if (ImportTiled(text, format, *again) || map != *again) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
        auto map = std::make_unique<MapContents>();
        if (const Refused refused = ImportTiled(bytes, format, *map)) {
            if (refused->reason.empty()) std::abort();
            continue;
        }
        // What the import takes, check takes too: every value has its tile.
        if (CheckSheetTiles(*map, SheetTiles)) std::abort();
        CheckMapFileKeepsIt(*map);
        CheckRoundTrip(*map, format);
    }
    return 0;
}
