// The map file: a size line "64", the 64 grid columns of 64 tile numbers each,
// kind A's objects ended by 9999, kind B's ended by 5555, then 4444. Every
// line ends with CR LF; the reader accepts any white space. Free of SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapObject.h"
#include "platform/Refusal.h"

// Cells per side of the map; the file's first line holds it.
constexpr int MapSize = 64;
// An object is drawn with tile type + the first tile of its kind.
constexpr std::int32_t FirstTileOfKindA = 24;
constexpr std::int32_t FirstTileOfKindB = 40;

// The numbers that end kind A's and kind B's sections: a record whose type
// equals its section's marker would end the section when read.
constexpr std::int32_t EndOfKindA = 9999;
constexpr std::int32_t EndOfKindB = 5555;

struct MapContents {
    std::int32_t tiles[MapSize][MapSize];  // [x][y]
    std::vector<MapObject> objectsA;
    std::vector<MapObject> objectsB;
};

// The bytes are the same everywhere, so out must be a binary stream.
void WriteMapFile(std::ostream& out, const MapContents& map);
// Reads the whole map up to and including the 5555 marker; nothing after it
// is read. A refusal names the line at fault where one is; `map` may then
// hold partial data and must be discarded.
Refused ReadMapFile(std::string_view text, MapContents& map);

// Formats the map and saves it with SaveFileAtomically.
bool SaveMapFile(const std::string& path, const MapContents& map, std::string& reason);
// How SaveFileAtomically saves a file. what names its content in messages:
// "map", "picture", "Tiled map". A synced save reaches the disk before it
// returns, so it outlives a crash of the machine, as a map or a Tiled file a
// designer commits must; a picture, drawn again from its map, need only never
// be left half written, which the rename gives without the syncs.
struct SaveOptions {
    std::string what = "map";
    bool synced = true;
};
// Replaces path's content with text so that the file stays what it was. A
// symbolic link is followed and its target written; only a regular file (or
// none) is replaced. Normally the text goes to a temporary in the target's
// directory, flushed, synced and renamed over the file, keeping its mode,
// owner and group. Where a rename cannot keep them (a second hard link, an
// owner or group we may not set, a directory we may not write), the text goes
// to a synced copy first (in path's directory, else in $TMPDIR), a line on
// standard error names that copy, and the file is then written in place. On
// failure reason says why; an existing file is left as it was, except after
// an in-place write that failed part-way: reason then ends "; the complete
// <what> is in <copy>" and the copy is kept. Unsynced, the same steps skip
// every fsync.
bool SaveFileAtomically(const std::string& path, const std::string& text, std::string& reason,
                        const SaveOptions& options = {});
// Larger map files are refused unread, so that a huge file cannot fill the
// memory; this much holds millions of objects.
constexpr std::size_t MaxMapFileSize = std::size_t{256} << 20;
// Reads path into map, or refuses it naming path: the line at fault, or the
// system's text when the file cannot be read. bytes, if given, receives the
// file as it was read.
Refused LoadMapFile(const std::string& path, MapContents& map, std::string* bytes = nullptr);
