// The map file: a size line "64", the 64 grid columns of 64 tile numbers each,
// kind A's objects ended by 9999, kind B's ended by 5555, then 4444. Every
// line ends with CR LF; the reader accepts any white space. Free of SDL.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "map/MapObject.h"

struct MapContents {
    std::int32_t tiles[64][64];  // [x][y]
    std::vector<MapObject> objectsA;
    std::vector<MapObject> objectsB;
};

struct MapReadError {
    int line = 0;        // 1-based line at fault; 0 when no line is to blame
    std::string reason;  // e.g. "expected an integer, found \"x\""
    // "line 12: <reason>", or the reason alone when no line is to blame.
    std::string describe() const;
};

// The bytes are the same everywhere, so out must be a binary stream.
void WriteMapFile(std::ostream& out, const MapContents& map);
// Reads the whole map up to and including the 5555 marker; nothing after it
// is read. On failure `map` may hold partial data and must be discarded.
bool ReadMapFile(std::istream& in, MapContents& map, MapReadError& error);

// Writes via a temporary file in the same directory, flushed, synced and then
// renamed over path; on failure the temporary is removed, an existing file is
// left as it was, and reason says why.
bool SaveMapFile(const std::string& path, const MapContents& map, std::string& reason);
// Reads path into map; on failure reason says why ("line 70: ..." when a line
// is at fault, the system's text when the file cannot be opened).
bool LoadMapFile(const std::string& path, MapContents& map, std::string& reason);
