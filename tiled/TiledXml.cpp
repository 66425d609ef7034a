// The TMX reader: Tiled's XML map format, through pugixml.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/Text.h"
#include "tiled/TiledDocument.h"
#include "tiled/TiledLayers.h"
#include "tiled/TiledMap.h"

namespace {
// Joins the place a message names to the refusal it goes into. Both members are references, so the
// string must outlive the Place; callers therefore keep it in a local variable.
struct Place {
    const std::string& where;
    Refusal& refusal;
    // Returns false in every case, so a reader can record the reason and leave in one return
    // statement.
    bool fail(const std::string& what) const {
        refusal = Refusal(what, where);
        return false;
    }
};

// A whole number, as the attribute's text gives it; absent ones keep value.
bool IntAttribute(pugi::xml_node node, const char* name, const Place& place, std::int64_t& value,
                  bool required = true) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return required ? place.fail(std::string("no ") + name + " attribute") : true;
    const char* text = attribute.value();
    const char* end = text + std::char_traits<char>::length(text);
    const auto parsed = std::from_chars(text, end, value);
    // The number must fill the whole text: "12px" stops before end and is refused, as are an empty
    // text, a leading space or plus sign, and a value too large for 64 bits.
    if (parsed.ec == std::errc() && parsed.ptr == end && parsed.ptr != text) return true;
    return place.fail(std::string(name) + " " + Quoted(text) + " is not a whole number");
}

// An absent attribute is no error and leaves value alone, so callers must put the default there
// first.
bool NumberAttribute(pugi::xml_node node, const char* name, const Place& place, double& value) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return true;
    const char* text = attribute.value();
    const char* end = text + std::char_traits<char>::length(text);
    const auto parsed = std::from_chars(text, end, value);
    // from_chars also reads "inf" and "nan" as doubles, so the result must be tested for being
    // finite as well.
    if (parsed.ec == std::errc() && parsed.ptr == end && parsed.ptr != text &&
        std::isfinite(value)) {
        return true;
    }
    return place.fail(std::string(name) + " " + Quoted(text) + " is not a number");
}

// Every tile and object layer below root, groups walked into, in file order;
// without recursion, since a hostile file can nest groups very deeply.
std::vector<pugi::xml_node> Layers(pugi::xml_node root) {
    std::vector<pugi::xml_node> layers;
    pugi::xml_node node = root.first_child();
    while (node) {
        const std::string name = node.name();
        // A group without children has nothing to step into; it takes the path below and is passed
        // over like any other node that is not a layer.
        if (name == "group" && node.first_child()) {
            node = node.first_child();
            continue;
        }
        if (name == "layer" || name == "objectgroup") layers.push_back(node);
        while (!node.next_sibling() && node.parent() != root) node = node.parent();
        // The climb stops at a node with a next sibling or at a child of root. If that child is
        // the last one, next_sibling gives a null node and the loop ends. A layer that closes two
        // nested groups at once thus climbs both levels in one go.
        node = node.next_sibling();
    }
    return layers;
}

bool ReadMapAttributes(pugi::xml_node root, TiledDocument& document, Refusal& refusal) {
    const std::string where = "map";
    const Place place{where, refusal};
    std::int64_t infinite = 0;
    // The orientation is taken as text and not judged here; an absent one reads as an empty
    // string.
    document.orientation = root.attribute("orientation").value();
    if (!IntAttribute(root, "width", place, document.width) ||
        !IntAttribute(root, "height", place, document.height) ||
        !IntAttribute(root, "tilewidth", place, document.tileWidth) ||
        !IntAttribute(root, "tileheight", place, document.tileHeight) ||
        !IntAttribute(root, "infinite", place, infinite, false)) {
        return false;
    }
    document.infinite = infinite != 0;
    return true;
}

// An attribute that Tiled has written since long ago; an older file lacks it.
bool RecentIntAttribute(pugi::xml_node node, const char* name, const Place& place,
                        std::int64_t& value) {
    // Absence is tested before IntAttribute gets to it, so that the message can end with the
    // advice to save the file again.
    if (!node.attribute(name))
        return place.fail(std::string("no ") + name + " attribute" + OlderTiled);
    return IntAttribute(node, name, place, value);
}

bool ReadSheet(pugi::xml_node tileset, TiledTileset& sheet, Refusal& refusal) {
    sheet.name = tileset.attribute("name").value();
    sheet.source = tileset.attribute("source").value();
    sheet.image = tileset.child("image").attribute("source").value();
    const std::string where = "tileset \"" + sheet.name + "\"";
    const Place place{where, refusal};
    if (!IntAttribute(tileset, "firstgid", place, sheet.firstGid)) return false;
    // A tileset with a source keeps its measures in a file of its own, and the map holds little
    // more than firstgid. Asking for the sizes here would refuse it for attributes it does not
    // carry.
    if (!sheet.source.empty()) return true;
    // Without a tileoffset child this is a null node; its attributes count as absent, and the
    // offsets keep their initial values.
    const pugi::xml_node offset = tileset.child("tileoffset");
    return IntAttribute(tileset, "tilewidth", place, sheet.tileWidth) &&
           IntAttribute(tileset, "tileheight", place, sheet.tileHeight) &&
           RecentIntAttribute(tileset, "columns", place, sheet.columns) &&
           RecentIntAttribute(tileset, "tilecount", place, sheet.tileCount) &&
           NumberAttribute(offset, "x", place, sheet.tileOffsetX) &&
           NumberAttribute(offset, "y", place, sheet.tileOffsetY);
}

// The layer's shift and its groups', up to the map.
bool ReadShift(pugi::xml_node layer, TiledShift& shift, Refusal& refusal) {
    // Walks from the layer up to the map element. Offsets add up and parallax factors multiply: a
    // layer with offsetx 4 in a group with offsetx 10 adds 14 in all, and factors of 0.5 on both
    // multiply the shift's factor by 0.25.
    for (pugi::xml_node node = layer; node && std::string(node.name()) != "map";
         node = node.parent()) {
        const bool group = node != layer;
        const std::string name = node.attribute("name").value();
        const std::string where = group ? GroupPlace(name) : LayerPlace(name);
        const Place place{where, refusal};
        // These defaults change nothing in AddShift. They are set anew for each node, because
        // NumberAttribute would otherwise leave the values of the node below in place.
        double x = 0, y = 0, parallaxX = 1, parallaxY = 1;
        if (!NumberAttribute(node, "offsetx", place, x) ||
            !NumberAttribute(node, "offsety", place, y) ||
            !NumberAttribute(node, "parallaxx", place, parallaxX) ||
            !NumberAttribute(node, "parallaxy", place, parallaxY)) {
            return false;
        }
        AddShift(x, y, parallaxX, parallaxY, group, shift);
    }
    return true;
}

bool ReadTileLayer(pugi::xml_node node, TiledTileLayer& layer, Refusal& refusal) {
    layer.name = node.attribute("name").value();
    const std::string where = LayerPlace(layer.name);
    const Place place{where, refusal};
    if (!IntAttribute(node, "width", place, layer.width) ||
        !IntAttribute(node, "height", place, layer.height) ||
        !ReadShift(node, layer.shift, refusal)) {
        return false;
    }
    const pugi::xml_node data = node.child("data");
    // A missing data element is refused, but an empty one passes with empty text.
    if (!data) return place.fail("no data");
    // Nothing is decoded here: the cells stay as the file's text, together with the two attributes
    // that say how to read it.
    layer.data.encoding = data.attribute("encoding").value();
    layer.data.compression = data.attribute("compression").value();
    layer.data.text = data.text().get();
    return true;
}

// The first property with the wanted name decides, and later ones are not looked at. If there is
// none, o.typeProperty keeps its initial value and the object is still accepted.
bool ReadTypeProperty(pugi::xml_node object, const Place& place, TiledObject& o) {
    for (pugi::xml_node property : object.child("properties").children("property")) {
        if (std::string(property.attribute("name").value()) != TypePropertyName) continue;
        // Another type, or no type attribute at all, does not refuse the file; it is recorded as
        // NotInt for the caller to judge. A property declared int whose value is no whole number
        // does refuse it.
        if (std::string(property.attribute("type").value()) != "int") {
            o.typeProperty = TypeProperty::NotInt;
            return true;
        }
        o.typeProperty = TypeProperty::Int;
        return IntAttribute(property, "value", place, o.type);
    }
    return true;
}

bool ReadObject(pugi::xml_node node, const std::string& layerName, TiledObject& o,
                Refusal& refusal) {
    const std::string layerWhere = LayerPlace(layerName);
    // The id comes first because the place text of every later message contains it; until it is
    // known, a message can name the layer alone.
    if (!IntAttribute(node, "id", Place{layerWhere, refusal}, o.id)) return false;
    const std::string where = ObjectPlace(layerName, o.id);
    const Place place{where, refusal};
    std::int64_t gid = 0;
    // Presence is kept apart from the number, since an absent gid and a written gid of 0 both end
    // up as 0.
    o.hasGid = static_cast<bool>(node.attribute("gid"));
    if (!IntAttribute(node, "gid", place, gid, false)) return false;
    // All 32 bits are allowed, because the top four hold flips and rotations: 2147483649
    // (0x80000001) is id 1 flipped horizontally. 4294967296 is refused, so the cast below loses
    // nothing.
    if (gid < 0 || gid > 0xFFFFFFFFll) {
        return place.fail("gid " + std::to_string(gid) + " is not a tile id");
    }
    o.gid = static_cast<std::uint32_t>(gid);
    return NumberAttribute(node, "x", place, o.x) && NumberAttribute(node, "y", place, o.y) &&
           NumberAttribute(node, "width", place, o.width) &&
           NumberAttribute(node, "height", place, o.height) &&
           NumberAttribute(node, "rotation", place, o.rotation) && ReadTypeProperty(node, place, o);
}

bool ReadObjects(pugi::xml_node layer, std::vector<TiledObject>& objects, TiledShift& shift,
                 Refusal& refusal) {
    // The shift is read even if the layer holds no objects, so a bad offset refuses the file
    // either way.
    if (!ReadShift(layer, shift, refusal)) return false;
    const std::string name = layer.attribute("name").value();
    for (pugi::xml_node node : layer.children("object")) {
        TiledObject o;
        if (!ReadObject(node, name, o, refusal)) return false;
        objects.push_back(o);
    }
    return true;
}

// Line and column of a byte offset, for a parser's complaint.
std::string Position(const std::string& bytes, std::ptrdiff_t offset) {
    int line = 1;
    std::ptrdiff_t lineStart = 0;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(bytes.size()); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Stops at the first failure, so document may then be partly filled. The nodes are handles into
// xml, which must live until the last of them has been read.
bool Read(const std::string& bytes, TiledDocument& document, Refusal& refusal) {
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        refusal.reason = std::string("not XML or cut short: ") + parsed.description() + " at " +
                         Position(bytes, parsed.offset);
        return false;
    }
    const pugi::xml_node root = xml.document_element();
    if (std::string(root.name()) != "map") {
        refusal.reason =
            "not a Tiled map: the document is <" + std::string(root.name()) + ">, not <map>";
        return false;
    }
    if (!ReadMapAttributes(root, document, refusal)) return false;
    // child returns the first match, so further tilesets of the map are not read.
    if (const pugi::xml_node tileset = root.child("tileset")) {
        document.hasSheet = true;
        if (!ReadSheet(tileset, document.sheet, refusal)) return false;
    }
    // The picker's indexes count tile and object layers together and are valid for this vector
    // alone.
    const std::vector<pugi::xml_node> layers = Layers(root);
    LayerPicker picker;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string name = layers[i].attribute("name").value();
        if (std::string(layers[i].name()) == "layer")
            picker.offerTileLayer(static_cast<int>(i), name);
        else
            picker.offerObjectLayer(static_cast<int>(i), name);
    }
    // A map without tile layers is not refused here; hasTerrain is simply not set.
    if (picker.terrain() >= 0) {
        document.hasTerrain = true;
        if (!ReadTileLayer(layers[picker.terrain()], document.terrain, refusal)) return false;
    }
    // An index below 0 means that no layer had the name, which counts as success and leaves that
    // list alone.
    return (picker.objectsA < 0 || ReadObjects(layers[picker.objectsA], document.objectsA,
                                               document.objectsAShift, refusal)) &&
           (picker.objectsB < 0 || ReadObjects(layers[picker.objectsB], document.objectsB,
                                               document.objectsBShift, refusal));
}
}  // namespace

// An empty result means success; after a refusal, the contents of document are incomplete.
Refused ReadTmx(const std::string& bytes, TiledDocument& document) {
    Refusal refusal;
    if (Read(bytes, document, refusal)) return std::nullopt;
    return refusal;
}
