#include "mapfile/MapFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>
#include <sstream>

#include "platform/SaveFile.h"
#include "platform/SmallFile.h"
#include "platform/Text.h"

// A type equal to its section's marker (9999 in kind A, 5555 in kind B) is
// written like any record, but on reading it ends the section there: the
// format has no way to tell the two apart.

namespace {
const std::int32_t EndOfFile = 4444;
const int TileCount = MapSize * MapSize;
// Longer tokens are kept only this far: no integer needs more, and a huge
// run of non-blank bytes must not fill the memory.
const std::size_t MaxTokenLength = 64;

void AppendNumber(std::string& text, std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void AppendRecords(std::string& text, const std::vector<MapObject>& objects, std::int32_t marker) {
    for (const MapObject& o : objects) {
        AppendNumber(text, o.type);
        text += ' ';
        AppendNumber(text, o.x);
        text += ' ';
        AppendNumber(text, o.y);
        text += "\r\n";
    }
    AppendNumber(text, marker);
    text += "\r\n";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the file token by token, counting lines, and turns each token into a
// whole 32-bit integer or a reason why not.
class IntegerReader {
public:
    IntegerReader(std::string_view text, Refusal& error) : text(text), error(error) {}

    // False at the end of input (see endedBefore) or, with the error set, on a
    // token that is not a 32-bit integer.
    bool next(std::int32_t& value) {
        if (!nextToken()) return false;
        if (token.size() > MaxTokenLength) return notAnInteger();
        const char* first = token.data();
        const char* last = first + token.size();
        // Formatted input takes a plus sign, so a hand-edited "+5" is fine.
        if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
        const auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range && result.ptr == last) {
            return fail(tokenLine, std::string(token) + " is outside the 32-bit integer range");
        }
        if (result.ec != std::errc() || result.ptr != last) return notAnInteger();
        return true;
    }

    // After next failed: at the end of input, says what the end came before.
    bool endedBefore(const std::string& what) {
        if (!ended) return false;
        return fail(line, "the file ends " + what);
    }

    bool fail(int atLine, const std::string& reason) {
        error.line = atLine;
        error.reason = reason;
        return false;
    }

    int tokenLine = 0;

private:
    bool notAnInteger() { return fail(tokenLine, "expected an integer, found " + Quoted(token)); }

    bool nextToken() {
        for (; at < text.size() && IsBlank(text[at]); ++at) {
            if (text[at] == '\n') ++line;
        }
        ended = at == text.size();
        if (ended) return false;
        tokenLine = line;
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) ++at;
        // One character more than any integer needs tells a long token apart.
        token = text.substr(start, std::min(at - start, MaxTokenLength + 1));
        return true;
    }

    std::string_view text;
    Refusal& error;
    std::size_t at = 0;
    std::string_view token;
    int line = 1;
    bool ended = false;
};

bool ReadRecords(IntegerReader& reader, std::vector<MapObject>& objects, std::int32_t marker) {
    objects.clear();
    MapObject o;
    while (reader.next(o.type)) {
        if (o.type == marker) return true;
        if (!reader.next(o.x) || !reader.next(o.y)) break;
        objects.push_back(o);
    }
    return reader.endedBefore("before the " + std::to_string(marker) + " marker");
}

bool ReadGrid(IntegerReader& reader, MapContents& map) {
    for (int i = 0; i < TileCount; ++i) {
        if (!reader.next(map.tiles[i / MapSize][i % MapSize])) {
            return reader.endedBefore("in the grid, after " + std::to_string(i) + " of " +
                                      std::to_string(TileCount) + " tiles");
        }
    }
    return true;
}

bool ReadSections(IntegerReader& reader, MapContents& map) {
    std::int32_t size = 0;
    if (!reader.next(size)) return reader.endedBefore("before the map size");
    if (size != MapSize) {
        return reader.fail(reader.tokenLine, "map size is " + std::to_string(size) + ", expected " +
                                                 std::to_string(MapSize));
    }
    return ReadGrid(reader, map) && ReadRecords(reader, map.objectsA, EndOfKindA) &&
           ReadRecords(reader, map.objectsB, EndOfKindB);
}
}  // namespace

void WriteMapFile(std::ostream& out, const MapContents& map) {
    std::string text;
    text.reserve(TileCount * 4 + 64);
    AppendNumber(text, MapSize);
    text += "\r\n";
    for (const auto& column : map.tiles) {
        for (std::int32_t tile : column) {
            AppendNumber(text, tile);
            text += ' ';
        }
        text += "\r\n";
    }
    AppendRecords(text, map.objectsA, EndOfKindA);
    AppendRecords(text, map.objectsB, EndOfKindB);
    AppendNumber(text, EndOfFile);
    text += "\r\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool operator==(const MapContents& a, const MapContents& b) {
    return std::memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0 && a.objectsA == b.objectsA &&
           a.objectsB == b.objectsB;
}

Refused ReadMapFile(std::string_view text, MapContents& map) {
    Refusal error;
    IntegerReader reader(text, error);
    if (ReadSections(reader, map)) return std::nullopt;
    return error;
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
    if (refused) {
        refused->file = path;
    } else if (bytes) {
        *bytes = std::move(read);
    }
    return refused;
}
