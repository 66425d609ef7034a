// The TMJ reader: Tiled's JSON map format, through nlohmann-json.
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "mapfile/MapFile.h"
#include "tiled/TiledDocument.h"
#include "tiled/TiledLayers.h"
#include "tiled/TiledMap.h"

namespace {
using Json = nlohmann::json;

// The pointer leads into the parsed document, so it holds only while that document lives
// unchanged. A value that is not an object gives null just like a missing key, which lets callers
// look into unexpected JSON without testing its kind first.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Absent or not text reads as empty text.
std::string Text(const Json& object, const char* key) {
    const Json* member = Member(object, key);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// The members of one JSON object, named in messages by where it is.
class Fields {
public:
    // Keeps references to object and refusal, so both must outlive it; only where is held by
    // value.
    Fields(const Json& object, std::string where, Refusal& refusal)
        : object(object), where(std::move(where)), refusal(refusal) {}

    // On absence with required false, value keeps what the caller put there.
    bool integer(const char* key, std::int64_t& value, bool required = true) const {
        const Json* member = Member(object, key);
        if (!member) return required ? fail(std::string("no ") + key) : true;
        // The parser stores non-negative whole numbers as unsigned, and get<std::int64_t> converts
        // without a range check: 9223372036854775808 would turn negative. A number written as 8.0
        // is held as floating point and is refused too.
        if (member->is_number_integer() &&
            (!member->is_number_unsigned() || member->get<std::uint64_t>() <= INT64_MAX)) {
            value = member->get<std::int64_t>();
            return true;
        }
        return fail(std::string(key) + " is not a whole number");
    }

    // A field that Tiled has long written; an older file lacks it.
    bool recentInteger(const char* key, std::int64_t& value) const {
        // Only absence points to an older Tiled; a field of the wrong kind gets integer's own
        // message.
        if (!Member(object, key)) return fail(std::string("no ") + key + OlderTiled);
        return integer(key, value);
    }

    // Absence is a success that leaves value alone, so the caller must set the default beforehand.
    bool number(const char* key, double& value) const {
        const Json* member = Member(object, key);
        if (!member) return true;
        if (member->is_number() && std::isfinite(member->get<double>())) {
            value = member->get<double>();
            return true;
        }
        return fail(std::string(key) + " is not a number");
    }

    // Returning false lets a check record its reason and give up in one return statement.
    bool fail(const std::string& what) const {
        refusal = Refusal(what, where);
        return false;
    }

private:
    const Json& object;
    std::string where;
    Refusal& refusal;
};

// A tile or object layer, or a group, with the group around it (an index
// into the groups, or -1 at the top).
struct Placed {
    // Points into the parsed root, which must outlive every Placed.
    const Json* json;
    int group;
};

// Every tile and object layer, groups walked into, in file order, and the
// groups met; without recursion, since a hostile file can nest groups very
// deeply.
std::vector<Placed> Layers(const Json& root, std::vector<Placed>& groups) {
    // The group numbers in the result index the groups vector filled here, so the two must be kept
    // together for ReadShift.
    std::vector<Placed> layers;
    struct Open {
        const Json* list;
        // Where to resume this list once a group inside it has been walked.
        std::size_t next;
        int group;
    };
    std::vector<Open> open;
    if (const Json* top = Member(root, "layers"); top && top->is_array())
        open.push_back({top, 0, -1});
    while (!open.empty()) {
        const Json& list = *open.back().list;
        // Stepping on before a group is opened makes the walk continue behind it: for a, group(b),
        // c the outer next is already 2 while b is read, and the result is a, b, c.
        const std::size_t i = open.back().next++;
        // Copied, because a push_back on open may move its entries. The list reference above is
        // unaffected, as it refers to the JSON itself.
        const int group = open.back().group;
        if (i == list.size()) {
            open.pop_back();
            continue;
        }
        const Json& layer = list[i];
        const std::string type = Text(layer, "type");
        if (type == "group") {
            const Json* inner = Member(layer, "layers");
            // A group without a list of layers is passed over rather than refused.
            if (!inner || !inner->is_array()) continue;
            // Recorded before its list is opened, so that its index is size - 1: the first group
            // gets 0, and a group directly inside it gets 1 with 0 as its parent.
            groups.push_back({&layer, group});
            open.push_back({inner, 0, static_cast<int>(groups.size()) - 1});
        } else if (type == "tilelayer" || type == "objectgroup") {
            layers.push_back({&layer, group});
        }
    }
    return layers;
}

// The layer's shift and its groups', up to the map.
bool ReadShift(const Placed& layer, const std::vector<Placed>& groups, TiledShift& shift,
               Refusal& refusal) {
    // Goes outwards from the layer: one in group 1, itself within group 0, adds its own shift,
    // then that of groups[1], then that of groups[0]. It ends because a parent is always recorded
    // before its children and so has a smaller index.
    for (const Placed* node = &layer; node;
         node = node->group < 0 ? nullptr : &groups[node->group]) {
        const bool group = node != &layer;
        const std::string name = Text(*node->json, "name");
        const Fields fields(*node->json, group ? GroupPlace(name) : LayerPlace(name), refusal);
        // What an absent field means: no offset, and parallax 1 for moving along with the map.
        // Declared inside the loop so that one node's values do not carry over to the next.
        double x = 0, y = 0, parallaxX = 1, parallaxY = 1;
        if (!fields.number("offsetx", x) || !fields.number("offsety", y) ||
            !fields.number("parallaxx", parallaxX) || !fields.number("parallaxy", parallaxY)) {
            return false;
        }
        AddShift(x, y, parallaxX, parallaxY, group, shift);
    }
    return true;
}

// Checks that the sizes are present and whole; their range is not tested here.
bool ReadMapFields(const Json& root, TiledDocument& document, Refusal& refusal) {
    const Fields fields(root, "map", refusal);
    document.orientation = Text(root, "orientation");
    const Json* infinite = Member(root, "infinite");
    // Tested first because get<bool> throws on any other kind; an absent field counts as false.
    if (infinite && !infinite->is_boolean()) return fields.fail("infinite is not true or false");
    document.infinite = infinite && infinite->get<bool>();
    return fields.integer("width", document.width) && fields.integer("height", document.height) &&
           fields.integer("tilewidth", document.tileWidth) &&
           fields.integer("tileheight", document.tileHeight);
}

bool ReadSheet(const Json& tileset, TiledTileset& sheet, Refusal& refusal) {
    sheet.name = Text(tileset, "name");
    sheet.source = Text(tileset, "source");
    const Fields fields(tileset, "tileset \"" + sheet.name + "\"", refusal);
    sheet.image = Text(tileset, "image");
    if (!fields.integer("firstgid", sheet.firstGid)) return false;
    // An external tileset has just its firstgid and source in the map, so asking for the fields
    // below would refuse it for the wrong reason.
    if (!sheet.source.empty()) return true;
    // Needs a name of its own, since offsetFields keeps a reference to it. With no tileoffset,
    // both lookups find nothing there and leave the sheet's offsets as they were.
    const Json none = Json::object();
    const Json* offset = Member(tileset, "tileoffset");
    const Fields offsetFields(offset ? *offset : none, "tileset \"" + sheet.name + "\"", refusal);
    return fields.integer("tilewidth", sheet.tileWidth) &&
           fields.integer("tileheight", sheet.tileHeight) &&
           fields.recentInteger("columns", sheet.columns) &&
           fields.recentInteger("tilecount", sheet.tileCount) &&
           offsetFields.number("x", sheet.tileOffsetX) &&
           offsetFields.number("y", sheet.tileOffsetY);
}

// No more ids are taken than a map of ours has cells: the count is wrong then
// anyway, and a huge array must not be copied.
bool ReadIdArray(const Json& array, const Fields& fields, TiledLayerData& data) {
    // 4096 for a 64 x 64 map. A shorter array passes here.
    const std::size_t cells = std::size_t{1} * MapSize * MapSize;
    if (array.size() > cells) {
        return fields.fail(std::to_string(array.size()) + " tile ids, more than a map's " +
                           std::to_string(cells) + " cells");
    }
    data.isArray = true;
    for (const Json& id : array) {
        // Negative and fractional numbers fail the first test. The full 32 bits are allowed
        // because the top four hold flips: 2147483649 is id 1 flipped horizontally.
        if (!id.is_number_unsigned() || id.get<std::uint64_t>() > 0xFFFFFFFFu) {
            // One id is stored per cell, so the count so far is the index of the bad one: with
            // rows of 64, index 130 is named as cell 2, 2.
            const std::size_t i = data.ids.size();
            // Only a plain value is shown: printing a deeply nested one would recurse.
            const std::string shown = id.is_primitive()
                                          ? id.dump(-1, ' ', true, Json::error_handler_t::replace)
                                          : std::string("an ") + id.type_name();
            // The dump escapes everything beyond ASCII, so cutting at 24 cannot split a character.
            return fields.fail("cell " + std::to_string(i % MapSize) + ", " +
                               std::to_string(i / MapSize) + ": " + shown.substr(0, 24) +
                               " is not a tile id");
        }
        data.ids.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
    }
    return true;
}

bool ReadTileLayer(const Placed& placed, const std::vector<Placed>& groups, TiledTileLayer& terrain,
                   Refusal& refusal) {
    const Json& layer = *placed.json;
    terrain.name = Text(layer, "name");
    const Fields fields(layer, LayerPlace(terrain.name), refusal);
    if (!fields.integer("width", terrain.width) || !fields.integer("height", terrain.height) ||
        !ReadShift(placed, groups, terrain.shift, refusal)) {
        return false;
    }
    const Json* data = Member(layer, "data");
    if (!data) return fields.fail("no data");
    terrain.data.compression = Text(layer, "compression");
    if (data->is_array()) return ReadIdArray(*data, fields, terrain.data);
    if (!data->is_string()) return fields.fail("data is neither an array nor text");
    terrain.data.encoding = Text(layer, "encoding");
    if (terrain.data.encoding.empty()) return fields.fail("text data without an encoding");
    // Kept as the file has it; turning it into ids is the work of DecodeLayerData.
    terrain.data.text = data->get<std::string>();
    return true;
}

// Without the property, o.typeProperty keeps its initial value; one that is not an int is recorded
// as NotInt and not refused here. The first property of that name decides.
bool ReadTypeProperty(const Json& object, const Fields& fields, TiledObject& o) {
    const Json* properties = Member(object, "properties");
    if (!properties) return true;
    if (!properties->is_array()) return fields.fail("properties is not a list");
    for (const Json& property : *properties) {
        if (Text(property, "name") != TypePropertyName) continue;
        const Json* value = Member(property, "value");
        // The declared type counts as well as the value, since a float property can also be
        // written as a plain 3.
        const bool isInt = Text(property, "type") == "int" && value && value->is_number_integer();
        o.typeProperty = isInt ? TypeProperty::Int : TypeProperty::NotInt;
        if (isInt && value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) {
            return fields.fail("the type property is out of range");
        }
        if (isInt) o.type = value->get<std::int64_t>();
        return true;
    }
    return true;
}

bool ReadObject(const Json& object, const std::string& layerName, TiledObject& o,
                Refusal& refusal) {
    // Read first because later messages name the object by its id; until it is known, only the
    // layer can be named.
    if (!Fields(object, LayerPlace(layerName), refusal).integer("id", o.id)) return false;
    const Fields fields(object, ObjectPlace(layerName, o.id), refusal);
    if (const Json* gid = Member(object, "gid")) {
        if (!gid->is_number_unsigned() || gid->get<std::uint64_t>() > 0xFFFFFFFFu) {
            return fields.fail("gid is not a tile id");
        }
        // Set for a gid of 0 as well: it tells that the field is there, not that it names a tile.
        o.hasGid = true;
        o.gid = static_cast<std::uint32_t>(gid->get<std::uint64_t>());
    }
    return fields.number("x", o.x) && fields.number("y", o.y) && fields.number("width", o.width) &&
           fields.number("height", o.height) && fields.number("rotation", o.rotation) &&
           ReadTypeProperty(object, fields, o);
}

bool ReadObjects(const Placed& placed, const std::vector<Placed>& groups,
                 std::vector<TiledObject>& objects, TiledShift& shift, Refusal& refusal) {
    if (!ReadShift(placed, groups, shift, refusal)) return false;
    const Json& layer = *placed.json;
    const std::string name = Text(layer, "name");
    const Json* list = Member(layer, "objects");
    // A layer without the list counts as empty.
    if (!list) return true;
    if (!list->is_array())
        return Fields(layer, LayerPlace(name), refusal).fail("objects is not a list");
    for (const Json& object : *list) {
        // A fresh object each time, so that a field absent here cannot keep the previous object's
        // value.
        TiledObject o;
        if (!ReadObject(object, name, o, refusal)) return false;
        objects.push_back(o);
    }
    return true;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string ParseMessage(const std::string& what) {
    const std::size_t tag = what.find("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
}

bool Read(const std::string& bytes, TiledDocument& document, Refusal& refusal) {
    // Outlives the try block because every Placed and Fields below refers into it.
    Json root;
    try {
        // The handlers cover parsing alone. The reads further down run outside them, so each get
        // must follow a test of the value's kind, or its exception would leave this function.
        root = Json::parse(bytes);
    } catch (const Json::parse_error& error) {
        refusal.reason = "not JSON or cut short: " + ParseMessage(error.what());
        return false;
    } catch (const Json::exception& error) {
        // Good JSON that nlohmann cannot hold, such as a number beyond a double.
        refusal.reason = "JSON that cannot be read: " + ParseMessage(error.what());
        return false;
    }
    if (!root.is_object() || Text(root, "type") != "map") {
        refusal.reason = "not a Tiled map: no \"type\": \"map\" at the top";
        // A map of an older Tiled has its layers and tilesets, but no type.
        if (root.is_object() && !Member(root, "type") && Member(root, "layers")) {
            refusal.reason += OlderTiled;
        }
        return false;
    }
    if (!ReadMapFields(root, document, refusal)) return false;
    const Json* tilesets = Member(root, "tilesets");
    // Only the first tileset is read, and front() needs the list not to be empty.
    if (tilesets && tilesets->is_array() && !tilesets->empty()) {
        document.hasSheet = true;
        if (!ReadSheet(tilesets->front(), document.sheet, refusal)) return false;
    }
    std::vector<Placed> groups;
    const std::vector<Placed> layers = Layers(root, groups);
    LayerPicker picker;
    // Tile and object layers share one count, so the picker's answers index layers directly: for
    // tile layers "backdrop" and "terrain" followed by "objects A", terrain() is 1 and objectsA is
    // 2.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string name = Text(*layers[i].json, "name");
        if (Text(*layers[i].json, "type") == "tilelayer")
            picker.offerTileLayer(static_cast<int>(i), name);
        else
            picker.offerObjectLayer(static_cast<int>(i), name);
    }
    // No tile layer at all is not refused here; hasTerrain is simply not set.
    if (picker.terrain() >= 0) {
        document.hasTerrain = true;
        if (!ReadTileLayer(layers[picker.terrain()], groups, document.terrain, refusal)) {
            return false;
        }
    }
    // The test for a negative index must come first, as it keeps -1 from being used on layers. A
    // missing object layer counts as success.
    return (picker.objectsA < 0 || ReadObjects(layers[picker.objectsA], groups, document.objectsA,
                                               document.objectsAShift, refusal)) &&
           (picker.objectsB < 0 || ReadObjects(layers[picker.objectsB], groups, document.objectsB,
                                               document.objectsBShift, refusal));
}
}  // namespace

Refused ReadTmj(const std::string& bytes, TiledDocument& document) {
    Refusal refusal;
    // The sense turns round here: Read's true becomes an empty result. After a refusal, document
    // may be partly filled.
    if (Read(bytes, document, refusal)) return std::nullopt;
    return refusal;
}
