// What the importer takes from a Tiled map, TMX or TMJ alike, before any of
// it is checked against our map: the map's attributes, the tile sheet (the
// first tileset), the terrain layer and the objects of the two kinds' layers.
// Each reader fills it from its format and refuses only what it cannot read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Refusal.h"

struct TiledTileset {
    std::string name;
    std::string source;  // the file of an external tileset, else empty
    std::int64_t firstGid = 0;
    std::int64_t tileWidth = 0;
    std::int64_t tileHeight = 0;
    std::int64_t columns = 0;
    std::int64_t tileCount = 0;
    std::string image;       // the image's path as the file gives it
    double tileOffsetX = 0;  // <tileoffset>: where Tiled draws each tile from its cell
    double tileOffsetY = 0;
};

// How Tiled moves a layer from where its cells lie when it shows it: the
// layer's offset in pixels and its parallax factors, with those of the groups
// around it (offsets add up, factors multiply).
struct TiledShift {
    double offsetX = 0;
    double offsetY = 0;
    double parallaxX = 1;
    double parallaxY = 1;
    bool fromGroups = false;  // a group around the layer moves it too
};

// A tile layer's data as the file holds it: CSV or base64 text, or (TMJ) an
// array of ids.
struct TiledLayerData {
    std::string encoding;     // "csv" or "base64"; empty for an array or XML tiles
    std::string compression;  // "", "zlib", "gzip" or "zstd"
    std::string text;
    std::vector<std::uint32_t> ids;
    bool isArray = false;
};

struct TiledTileLayer {
    std::string name;
    std::int64_t width = 0;
    std::int64_t height = 0;
    TiledShift shift;
    TiledLayerData data;
};

enum class TypeProperty { Absent, Int, NotInt };

struct TiledObject {
    std::int64_t id = 0;
    bool hasGid = false;
    std::uint32_t gid = 0;
    double x = 0;
    double y = 0;
    double width = 0;  // 0 where the file gives none: the tile's own size
    double height = 0;
    double rotation = 0;
    TypeProperty typeProperty = TypeProperty::Absent;
    std::int64_t type = 0;
};

struct TiledDocument {
    std::string orientation;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t tileWidth = 0;
    std::int64_t tileHeight = 0;
    bool infinite = false;
    bool hasSheet = false;
    TiledTileset sheet;
    bool hasTerrain = false;
    TiledTileLayer terrain;
    std::vector<TiledObject> objectsA;
    TiledShift objectsAShift;
    std::vector<TiledObject> objectsB;
    TiledShift objectsBShift;
};

// Refuses the bytes, naming the place, when they are not such a file.
Refused ReadTmx(const std::string& bytes, TiledDocument& document);
Refused ReadTmj(const std::string& bytes, TiledDocument& document);
