/*
 * Tells the map's format from the path's ending alone; format stays untouched when neither ending
 * matches.
 */
#include "tiled/TiledMap.h"

#include "platform/Text.h"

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
