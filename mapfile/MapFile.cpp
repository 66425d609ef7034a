/*
 * Carries maps between MapContents and the C library's torqmap, which does the formatting, parsing
 * and checking. Writing and checking first copy the contents into a library map; reading parses
 * into one and copies out. LibraryMap owns each of these, so it is freed on every return and
 * exception.
 */
#include "mapfile/MapFile.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <utility>

#include "platform/SaveFile.h"
#include "platform/SmallFile.h"

namespace {
struct FreeMap {
    void operator()(torqmap* map) const { torqmap_free(map); }
};
using LibraryMap = std::unique_ptr<torqmap, FreeMap>;

// The map as the library holds it; only memory can run out.
LibraryMap ToLibrary(const MapContents& map) {
    LibraryMap made(torqmap_new(nullptr));
    if (!made) throw std::bad_alloc();
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) torqmap_set_tile(made.get(), x, y, map.tiles[x][y]);
    // torqmap_add_object also returns 0 for an unknown kind; with only 'A' and 'B' passed, 0 means
    // no memory.
    for (const auto& [kind, objects] : {std::pair{'A', &map.objectsA}, {'B', &map.objectsB}}) {
        for (const MapObject& o : *objects)
            if (!torqmap_add_object(made.get(), kind, {o.type, o.x, o.y})) throw std::bad_alloc();
    }
    return made;
}

void CopyObjects(const torqmap* read, char kind, std::vector<MapObject>& objects) {
    std::size_t count = 0;
    // The records belong to read, so they are copied before it is freed.
    const torqmap_object* records = torqmap_objects(read, kind, &count);
    objects.clear();
    objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        objects.push_back({records[i].type, records[i].x, records[i].y});
}
}  // namespace

void WriteMapFile(std::ostream& out, const MapContents& map) {
    const LibraryMap made = ToLibrary(map);
    // Without a buffer the call only measures; the second needs at least that capacity, or it
    // writes nothing.
    std::string text(torqmap_write_into(made.get(), nullptr, 0), '\0');
    torqmap_write_into(made.get(), text.data(), text.size());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool operator==(const MapContents& a, const MapContents& b) {
    return std::memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0 && a.objectsA == b.objectsA &&
           a.objectsB == b.objectsB;
}

Refused ReadMapFile(std::string_view text, MapContents& map) {
    torqmap_error error;
    const LibraryMap read(torqmap_parse(text.data(), text.size(), &error));
    if (!read) {
        Refusal refusal(error.message);
        // 0 where no line is at fault, as when the text is too large.
        refusal.line = error.line;
        return refusal;
    }
    // Reached only once the whole text has parsed: a refusal leaves map untouched.
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) map.tiles[x][y] = torqmap_tile(read.get(), x, y);
    CopyObjects(read.get(), 'A', map.objectsA);
    CopyObjects(read.get(), 'B', map.objectsB);
    return std::nullopt;
}

Refused CheckMapContents(const MapContents& map, std::vector<std::string>& notes) {
    // Captures nothing, so that it converts to the library's function pointer; the vector travels
    // as context.
    const auto note = [](void* context, const char* text) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    };
    torqmap_error fault;
    // Notes are gathered before the checks, so a refused map can have them too.
    if (torqmap_check(ToLibrary(map).get(), &fault, note, &notes)) return std::nullopt;
    return Refusal(fault.message);
}

bool SaveMapFile(const std::string& path, const MapContents& map, std::string& reason) {
    std::ostringstream text;
    WriteMapFile(text, map);
    return SaveFileAtomically(path, text.str(), reason);
}

Refused LoadMapFile(const std::string& path, MapContents& map, std::string* bytes) {
    std::string read;
    if (Refused refused = ReadSmallFile(path, MaxMapFileSize, read)) return refused;
    Refused refused = ReadMapFile(read, map);
    // ReadMapFile sees only text, so the path is added here; bytes changes only on success.
    if (refused) {
        refused->file = path;
    } else if (bytes) {
        *bytes = std::move(read);
    }
    return refused;
}
