/*
 * Turns a map into the text of a Tiled file, as XML through pugixml or as JSON through
 * nlohmann::json. The tile count of the sheet comes from its image height, and a map with a cell
 * or record outside that count is refused before anything is written. The records of both kinds
 * are then converted once into tile objects with ids and pixel positions, and either writer takes
 * those same lists, so the two formats agree. The check has to come first, since the later steps
 * add offsets to tiles and types without looking at their range.
 */
#include "tiled/TiledExport.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "mapfile/MapFile.h"

namespace {
using Json = nlohmann::json;

// One record as Tiled places it: a tile object stands on its bottom-left corner.
struct TileObject {
    // Unique over both layers, since both kinds draw their ids from the one counter in
    // ObjectLayers.
    std::int64_t id;
    std::int64_t gid;
    // Pixels, in 64 bits because a record's cell is not checked here: a cell near INT32_MAX times
    // 8 would overflow 32 bits.
    std::int64_t x;
    std::int64_t y;
    // The record's own type, counted from its kind's first tile; the import compares it with the
    // type it works out from the gid.
    std::int32_t type;
};

// The lists stay apart because each becomes a layer of its own, but they share nextId, as object
// ids in Tiled are unique over the whole map. Once both are placed, nextId is one past the last id
// used, which is what nextobjectid must hold: 2 records of A and 3 of B take ids 1 to 5 and leave
// 6.
struct ObjectLayers {
    std::vector<TileObject> a;
    std::vector<TileObject> b;
    std::int64_t nextId = 1;
};

std::string SheetRange(std::int64_t tileCount) {
    return "(tiles 0 to " + std::to_string(tileCount - 1) + ")";
}

// Goes row by row, so the cell named is the topmost bad one, and the leftmost in its row. The
// tiles array is indexed by column first, then row.
Refused CheckCells(const MapContents& map, std::int64_t tileCount) {
    for (int y = 0; y < MapSize; ++y) {
        for (int x = 0; x < MapSize; ++x) {
            const std::int32_t tile = map.tiles[x][y];
            if (tile >= 0 && tile < tileCount) continue;
            return Refusal("tile " + std::to_string(tile) + " is not in the tile sheet " +
                               SheetRange(tileCount),
                           "cell " + std::to_string(x) + ", " + std::to_string(y));
        }
    }
    return std::nullopt;
}

Refused CheckObjects(const std::vector<MapObject>& records, std::int64_t firstTile, char kind,
                     std::int64_t tileCount) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MapObject& o = records[i];
        // Added in 64 bits, so that a type near INT32_MAX cannot wrap round to a number that
        // passes.
        const std::int64_t tile = firstTile + o.type;
        // The sign of the type is tested by itself: with a first tile of 100, type -1 would give
        // tile 99, which may well be in the sheet but is not this kind's.
        if (o.type >= 0 && tile < tileCount) continue;
        return Refusal(o.type < 0 ? std::string("the type is negative")
                                  : "its tile " + std::to_string(tile) +
                                        " is not in the tile sheet " + SheetRange(tileCount),
                       RecordPlace(i, kind, o));
    }
    return std::nullopt;
}

// Appends to placed, which is one of the two lists in layers, and keeps the order of the records.
void PlaceObjects(const std::vector<MapObject>& records, std::int64_t firstTile,
                  ObjectLayers& layers, std::vector<TileObject>& placed) {
    for (const MapObject& o : records) {
        const std::int64_t tile = firstTile + o.type;
        // The record on cell 5, 5 gets x 40 and y 48: y is the lower edge of its cell, one tile
        // size further down. The import takes that one cell off again. Widening the tile size
        // first makes the products 64-bit.
        placed.push_back({layers.nextId++, tile + TiledFirstGid, std::int64_t{TiledTileSize} * o.x,
                          std::int64_t{TiledTileSize} * o.y + TiledTileSize, o.type});
    }
}

// Tiled's CSV: one row of cells per line, comma after every id but the last.
std::string TerrainCsv(const MapContents& map) {
    std::string csv = "\n";
    for (int y = 0; y < MapSize; ++y) {
        for (int x = 0; x < MapSize; ++x) {
            csv += std::to_string(map.tiles[x][y] + TiledFirstGid);
            // False just for the last cell, 63, 63, so each line but the last ends in a comma.
            if (x + 1 < MapSize || y + 1 < MapSize) csv += ',';
        }
        csv += '\n';
    }
    return csv;
}

// The cast picks one overload of pugixml's attribute assignment, whichever built-in type
// std::int64_t stands for on the platform.
void AppendInt(pugi::xml_node node, const char* name, std::int64_t value) {
    node.append_attribute(name) = static_cast<long long>(value);
}

void AppendXmlObjects(pugi::xml_node map, int layerId, const char* name,
                      const std::vector<TileObject>& objects) {
    pugi::xml_node layer = map.append_child("objectgroup");
    AppendInt(layer, "id", layerId);
    layer.append_attribute("name") = name;
    // Drawn in list order, as the editor draws them, a later one over an earlier.
    layer.append_attribute("draworder") = "index";
    for (const TileObject& o : objects) {
        pugi::xml_node object = layer.append_child("object");
        AppendInt(object, "id", o.id);
        AppendInt(object, "gid", o.gid);
        AppendInt(object, "x", o.x);
        AppendInt(object, "y", o.y);
        AppendInt(object, "width", TiledTileSize);
        AppendInt(object, "height", TiledTileSize);
        pugi::xml_node property = object.append_child("properties").append_child("property");
        property.append_attribute("name") = TypePropertyName;
        property.append_attribute("type") = "int";
        AppendInt(property, "value", o.type);
    }
}

// Serves the tileset and the backdrop layer; the transparent colour goes on the tileset's image
// alone.
void AppendXmlImage(pugi::xml_node parent, const std::string& path, int width, int height) {
    pugi::xml_node image = parent.append_child("image");
    image.append_attribute("source") = path.c_str();
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    if (parent.name() == std::string("tileset"))
        image.append_attribute("trans") = TransparentColour;
    AppendInt(image, "width", width);
    AppendInt(image, "height", height);
}

std::string WriteTmx(const MapContents& map, const TiledImages& images, std::int64_t tileCount,
                     const ObjectLayers& objects) {
    pugi::xml_document document;
    // With a declaration node in the tree, pugixml saves this one in place of its default, which
    // would not name the encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("map");
    root.append_attribute("version") = "1.8";
    root.append_attribute("orientation") = "orthogonal";
    root.append_attribute("renderorder") = "right-down";
    AppendInt(root, "width", MapSize);
    AppendInt(root, "height", MapSize);
    AppendInt(root, "tilewidth", TiledTileSize);
    AppendInt(root, "tileheight", TiledTileSize);
    AppendInt(root, "infinite", 0);
    // One past the highest layer id, as the layers below take 1 to 4. A new layer needs its own id
    // and a higher number here and in WriteTmj.
    AppendInt(root, "nextlayerid", 5);
    AppendInt(root, "nextobjectid", objects.nextId);

    pugi::xml_node tileset = root.append_child("tileset");
    AppendInt(tileset, "firstgid", TiledFirstGid);
    tileset.append_attribute("name") = "tiles";
    AppendInt(tileset, "tilewidth", TiledTileSize);
    AppendInt(tileset, "tileheight", TiledTileSize);
    AppendInt(tileset, "tilecount", tileCount);
    AppendInt(tileset, "columns", TiledSheetColumns);
    AppendXmlImage(tileset, images.tilesPath, images.tilesWidth, images.tilesHeight);

    // Tiled draws layers in file order, so the backdrop has to come first to lie beneath the
    // terrain and the objects. It alone gets an offset: the import refuses a terrain or object
    // layer that is moved off its cells.
    pugi::xml_node backdrop = root.append_child("imagelayer");
    AppendInt(backdrop, "id", 1);
    backdrop.append_attribute("name") = BackdropLayerName;
    AppendInt(backdrop, "offsetx", TiledBackdropOffset);
    AppendInt(backdrop, "offsety", TiledBackdropOffset);
    AppendXmlImage(backdrop, images.backgroundPath, images.backgroundWidth,
                   images.backgroundHeight);

    pugi::xml_node terrain = root.append_child("layer");
    AppendInt(terrain, "id", 2);
    terrain.append_attribute("name") = TerrainLayerName;
    AppendInt(terrain, "width", MapSize);
    AppendInt(terrain, "height", MapSize);
    pugi::xml_node data = terrain.append_child("data");
    data.append_attribute("encoding") = "csv";
    data.text() = TerrainCsv(map).c_str();

    AppendXmlObjects(root, 3, ObjectsALayerName, objects.a);
    AppendXmlObjects(root, 4, ObjectsBLayerName, objects.b);
    std::ostringstream out;
    document.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The fields every layer of Tiled's JSON has.
Json JsonLayer(int id, const char* name, const char* type) {
    return {{"id", id},        {"name", name}, {"opacity", 1}, {"type", type},
            {"visible", true}, {"x", 0},       {"y", 0}};
}

// The JSON counterpart of AppendXmlObjects; a change to what an object carries belongs in both.
Json JsonObjects(int layerId, const char* name, const std::vector<TileObject>& objects) {
    Json layer = JsonLayer(layerId, name, "objectgroup");
    layer["draworder"] = "index";
    // Set before the loop, so that a kind without records still gets an empty array and not a
    // layer with no "objects" at all.
    layer["objects"] = Json::array();
    for (const TileObject& o : objects) {
        // The object's own "type" is a text field of Tiled's and stays empty; the record's type
        // goes into the property list. Json::array is spelled out there because the library would
        // otherwise guess from the braces whether an array or an object is meant.
        layer["objects"].push_back(
            {{"gid", o.gid},
             {"height", TiledTileSize},
             {"id", o.id},
             {"name", ""},
             {"properties",
              Json::array({{{"name", TypePropertyName}, {"type", "int"}, {"value", o.type}}})},
             {"rotation", 0},
             {"type", ""},
             {"visible", true},
             {"width", TiledTileSize},
             {"x", o.x},
             {"y", o.y}});
    }
    return layer;
}

// Must describe the same map as WriteTmx, with the same layer ids, names and order. The order of
// keys here does not matter, as nlohmann::json sorts them, but arrays keep theirs, and for
// "layers" that is the drawing order.
std::string WriteTmj(const MapContents& map, const TiledImages& images, std::int64_t tileCount,
                     const ObjectLayers& objects) {
    Json backdrop = JsonLayer(1, BackdropLayerName, "imagelayer");
    backdrop["image"] = images.backgroundPath;
    backdrop["offsetx"] = TiledBackdropOffset;
    backdrop["offsety"] = TiledBackdropOffset;

    Json terrain = JsonLayer(2, TerrainLayerName, "tilelayer");
    terrain["width"] = MapSize;
    terrain["height"] = MapSize;
    terrain["data"] = Json::array();
    // The array is flat, so rows must be the outer loop: cell x, y becomes element y * 64 + x, and
    // cell 5, 2 is element 133.
    for (int y = 0; y < MapSize; ++y) {
        for (int x = 0; x < MapSize; ++x)
            terrain["data"].push_back(map.tiles[x][y] + TiledFirstGid);
    }

    const Json tileset = {{"columns", TiledSheetColumns},
                          {"firstgid", TiledFirstGid},
                          {"image", images.tilesPath},
                          {"imageheight", images.tilesHeight},
                          {"imagewidth", images.tilesWidth},
                          {"margin", 0},
                          {"name", "tiles"},
                          {"spacing", 0},
                          {"tilecount", tileCount},
                          {"tileheight", TiledTileSize},
                          {"tilewidth", TiledTileSize},
                          {"transparentcolor", std::string("#") + TransparentColour}};
    const Json document = {
        {"compressionlevel", -1},
        {"height", MapSize},
        {"infinite", false},
        {"layers", Json::array({backdrop, terrain, JsonObjects(3, ObjectsALayerName, objects.a),
                                JsonObjects(4, ObjectsBLayerName, objects.b)})},
        {"nextlayerid", 5},
        {"nextobjectid", objects.nextId},
        {"orientation", "orthogonal"},
        {"renderorder", "right-down"},
        {"tileheight", TiledTileSize},
        {"tilesets", Json::array({tileset})},
        {"tilewidth", TiledTileSize},
        {"type", "map"},
        {"version", "1.8"},
        {"width", MapSize}};
    // A path that is not UTF-8 cannot be written as JSON text; its bytes are replaced.
    return document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}
}  // namespace

std::string RecordPlace(std::size_t index, char kind, const MapObject& o) {
    return "object " + std::to_string(index + 1) + " of kind " + kind + " (type " +
           std::to_string(o.type) + " on cell " + std::to_string(o.x) + ", " + std::to_string(o.y) +
           ")";
}

// Cells come first, then kind A, then kind B; each later check runs only while nothing has been
// refused, so the first problem is the one reported.
Refused CheckSheetTiles(const MapContents& map, std::int64_t tileCount) {
    Refused refused = CheckCells(map, tileCount);
    if (!refused) refused = CheckObjects(map.objectsA, FirstTileOfKindA, 'A', tileCount);
    if (!refused) refused = CheckObjects(map.objectsB, FirstTileOfKindB, 'B', tileCount);
    return refused;
}

Refused ExportTiled(const MapContents& map, const TiledImages& images, TiledFormat format,
                    std::string& text) {
    // The division drops a part row at the bottom of the image: with tiles of 8 pixels a height of
    // 260 counts as 32 rows. The number of columns is fixed, so the height alone decides the
    // count.
    const std::int64_t tileCount =
        std::int64_t{TiledSheetColumns} * (images.tilesHeight / TiledTileSize);
    // Returns before text is touched, so a refused map leaves the caller's string as it was.
    if (Refused refused = CheckSheetTiles(map, tileCount)) return refused;
    ObjectLayers objects;
    // Kind A is placed before kind B, so A's object ids come first and B's follow on from them.
    PlaceObjects(map.objectsA, FirstTileOfKindA, objects, objects.a);
    PlaceObjects(map.objectsB, FirstTileOfKindB, objects, objects.b);
    text = format == TiledFormat::Tmx ? WriteTmx(map, images, tileCount, objects)
                                      : WriteTmj(map, images, tileCount, objects);
    return std::nullopt;
}
