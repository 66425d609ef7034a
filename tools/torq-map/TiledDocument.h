// What the importer takes from a Tiled map, TMX or TMJ alike, before any of
// it is checked against our map: the map's attributes, the tile sheet (the
// first tileset), the terrain layer and the objects of the two kinds' layers.
// Each reader fills it from its format and refuses only what it cannot read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TiledTileset {
    std::string name;
    std::string source;  // the file of an external tileset, else empty
    std::int64_t firstGid = 0;
    std::int64_t tileWidth = 0;
    std::int64_t tileHeight = 0;
    std::int64_t columns = 0;
    std::int64_t tileCount = 0;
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
    std::vector<TiledObject> objectsB;
};

// Picks the layers in the order a reader meets them, groups walked into:
// the first tile layer named "terrain", else the first tile layer, and the
// first object layer of each kind's name. Layers are counted from 0.
class LayerPicker {
public:
    void offerTileLayer(int index, const std::string& name);
    void offerObjectLayer(int index, const std::string& name);
    int terrain() const { return named >= 0 ? named : first; }
    int objectsA = -1;
    int objectsB = -1;

private:
    int first = -1;
    int named = -1;
};

// False with the reason (and where) when the bytes are not such a file.
bool ReadTmx(const std::string& bytes, TiledDocument& document, std::string& reason);
bool ReadTmj(const std::string& bytes, TiledDocument& document, std::string& reason);

// "layer \"terrain\"" and the like, for messages.
std::string LayerPlace(const std::string& name);
std::string ObjectPlace(const std::string& layer, std::int64_t id);
