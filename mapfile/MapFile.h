// The map file: a size line "64", the 64 grid columns of 64 tile numbers each,
// kind A's objects ended by 9999, kind B's ended by 5555, then 4444. Every
// line ends with CR LF; the reader accepts any white space. Free of SDL. The
// reading and writing are the map library's (torqmap.h); this is its C++ face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "mapfile/MapObject.h"
#include "mapfile/torqmap.h"
#include "platform/Refusal.h"

// Cells per side of the map; the file's first line holds it.
constexpr int MapSize = TORQMAP_SIZE;
// An object is drawn with tile type + the first tile of its kind.
constexpr std::int32_t FirstTileOfKindA = TORQMAP_FIRST_TILE_A;
constexpr std::int32_t FirstTileOfKindB = TORQMAP_FIRST_TILE_B;
// The tiles of the shipped tile sheet, images/tiles.bmp: the most that a
// map's cells and objects can show.
constexpr std::int64_t SheetTiles = TORQMAP_SHEET_TILES;

// The numbers that end kind A's and kind B's sections: a record whose type
// equals its section's marker would end the section when read.
constexpr std::int32_t EndOfKindA = TORQMAP_END_OF_A;
constexpr std::int32_t EndOfKindB = TORQMAP_END_OF_B;

struct MapContents {
    std::int32_t tiles[MapSize][MapSize];  // [x][y]
    std::vector<MapObject> objectsA;
    std::vector<MapObject> objectsB;
};

// The same tiles and the same records in the same order.
bool operator==(const MapContents& a, const MapContents& b);
inline bool operator!=(const MapContents& a, const MapContents& b) { return !(a == b); }

// The bytes are the same everywhere, so out must be a binary stream.
void WriteMapFile(std::ostream& out, const MapContents& map);
// Reads the whole map up to and including the 5555 marker; nothing after it
// is read. A refusal names the line at fault where one is; `map` may then
// hold partial data and must be discarded.
Refused ReadMapFile(std::string_view text, MapContents& map);
// What torq-map check says of a map that reads well (torqmap_check): a value
// with no tile among the sheet's is refused, naming the first cell or object;
// notes gets a line for each object that the palette gives but draws nothing.
Refused CheckMapContents(const MapContents& map, std::vector<std::string>& notes);

// Formats the map and saves it with SaveFileAtomically (platform/SaveFile.h).
bool SaveMapFile(const std::string& path, const MapContents& map, std::string& reason);
// Larger map files are refused unread, so that a huge file cannot fill the
// memory; this much holds millions of objects.
constexpr std::size_t MaxMapFileSize = TORQMAP_MAX_BYTES;
// Reads path into map, or refuses it naming path: the line at fault, or the
// system's text when the file cannot be read. bytes, if given, receives the
// file as it was read.
Refused LoadMapFile(const std::string& path, MapContents& map, std::string* bytes = nullptr);
