/*
 * Tells the two Tiled map formats apart by the end of the path alone, without opening the file;
 * with any other ending it returns false and leaves format as it was.
 */
#include "tools/torq-map/TiledMap.h"

#include <cctype>

namespace {
// Only text is folded to lower case, so tail must be given in lower case.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
        if (std::tolower(c) != tail[i]) return false;
    }
    return true;
}
}  // namespace

bool TiledFormatOf(const std::string& path, TiledFormat& format) {
    if (EndsWithNoCase(path, ".tmx")) {
        format = TiledFormat::Tmx;
        return true;
    }
    if (EndsWithNoCase(path, ".tmj")) {
        format = TiledFormat::Tmj;
        return true;
    }
    return false;
}
