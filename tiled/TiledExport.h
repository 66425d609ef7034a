// Writes a map as a Tiled map (TMX or TMJ) that Tiled draws as the editor's
// map area shows it: the backdrop, the terrain as CSV, then one tile object
// per record of kind A and of kind B, each with its type as a property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Refusal.h"
#include "tiled/TiledMap.h"

struct MapContents;
struct MapObject;

// The two images the map refers to: the paths as written into the file
// (relative to its folder) and their sizes in pixels.
struct TiledImages {
    std::string tilesPath;
    int tilesWidth = 0;
    int tilesHeight = 0;
    std::string backgroundPath;
    int backgroundWidth = 0;
    int backgroundHeight = 0;
};

// "object 2 of kind B (type 24 on cell 5, 5)": the record at index (from 0)
// of its kind's list, as messages name it.
std::string RecordPlace(std::size_t index, char kind, const MapObject& object);

// Refuses map, naming the first cell or record, when a value has no tile
// among the tileCount tiles of the sheet: a negative tile or type, or one
// beyond the sheet's last tile.
Refused CheckSheetTiles(const MapContents& map, std::int64_t tileCount);

// Fills text, or refuses the map as CheckSheetTiles does, so that nothing is
// dropped or changed silently.
Refused ExportTiled(const MapContents& map, const TiledImages& images, TiledFormat format,
                    std::string& text);
