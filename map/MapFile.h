// The map file: a size line "64", the 64 grid columns of 64 tile numbers each,
// kind A's objects ended by 9999, kind B's ended by 5555, then 4444. Every
// line ends with CR LF; the reader accepts any white space. Free of SDL.
#pragma once

#include <cstdint>
#include <functional>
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

// Called with the copy's path once it holds the complete map, just before
// the file itself is overwritten: from then until the save ends, the copy is
// the one place sure to hold the whole map.
using InPlaceNotice = std::function<void(const std::string& copy)>;

// Writes the map so that it keeps what the file is. A symbolic link is
// followed and its target written. Normally the map goes to a temporary in the
// target's directory, flushed, synced and renamed over the file, keeping its
// mode, owner and group. Where a rename cannot keep them (a second hard link,
// an owner or group we may not set, a directory we may not write), the map
// goes to a synced copy first (in path's directory, else in $TMPDIR) and is
// then written into the file in place. On failure reason says why; an
// existing file is left as it was, except after an in-place write that failed
// part-way: reason then ends "; the complete map is in <copy>" and the copy
// is kept.
bool SaveMapFile(const std::string& path, const MapContents& map, std::string& reason,
                 const InPlaceNotice& notice = nullptr);
// Reads path into map; on failure reason says why ("line 70: ..." when a line
// is at fault, the system's text when the file cannot be opened).
bool LoadMapFile(const std::string& path, MapContents& map, std::string& reason);
