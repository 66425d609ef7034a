/*
 * Builds a map from the bytes of a Tiled file in two stages: the reader for the format fills a
 * TiledDocument, then a chain of checks holds it against the map's fixed shape and turns tile ids
 * and pixel positions into cells and records. The chain stops at the first failure, and its place
 * and reason go back in a Refusal. The tileset has to pass before terrain and objects are read,
 * since the conversion of tile ids relies on its id range. The map is filled in place along the
 * way, so its content counts only when nothing was refused.
 */
#include "tiled/TiledImport.h"

#include <climits>
#include <cmath>
#include <vector>

#include "mapfile/MapFile.h"
#include "platform/SmallFile.h"
#include "platform/Text.h"
#include "tiled/TiledDocument.h"
#include "tiled/TiledLayerData.h"
#include "tiled/TiledLayers.h"

namespace {
// Image paths are shown whole, as far as this.
const std::size_t MaxShownPath = 200;
// Tile ids above this carry flag bits, so no tileset reaches beyond it.
const std::int64_t MaxGid = TiledFlagBits - 1;

std::string Pair(std::int64_t a, std::int64_t b) {
    return std::to_string(a) + " x " + std::to_string(b);
}

// std::to_string gives six decimals: 0.500000 is cut to 0.5, and 10.000000 to "10." and then 10.
// The decimal point stops the trimming, so zeros of the whole part stay.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Sets the reason alone and returns false, so that a check can end with it in one statement. The
// caller, who knows the cell or object, adds the place through Refuse.
bool Fail(std::string& what, const std::string& text) {
    what = text;
    return false;
}

bool Refuse(Refusal& refusal, const std::string& place, const std::string& reason) {
    refusal = Refusal(reason, place);
    return false;
}

// The 64 and 8 in the messages are plain text and have to be changed along with MapSize and
// TiledTileSize.
bool CheckMap(const TiledDocument& d, Refusal& refusal) {
    if (d.orientation != "orthogonal") {
        return Refuse(refusal, "map", "orientation \"" + d.orientation + "\", expected orthogonal");
    }
    if (d.infinite)
        return Refuse(refusal, "map", "the map is infinite; a map here has 64 x 64 cells");
    if (d.width != MapSize || d.height != MapSize) {
        return Refuse(refusal, "map", Pair(d.width, d.height) + " cells, expected 64 x 64");
    }
    if (d.tileWidth != TiledTileSize || d.tileHeight != TiledTileSize) {
        return Refuse(refusal, "map",
                      "tiles of " + Pair(d.tileWidth, d.tileHeight) + " pixels, expected 8 x 8");
    }
    return true;
}

// The order decides which message the user sees. An external tileset comes first, because Tiled
// then keeps its sizes and image in the other file and the later checks would complain of those.
// The missing image comes before the range check, which would refuse a count of 0 with a less
// helpful reason.
bool CheckSheet(const TiledDocument& d, Refusal& refusal) {
    if (!d.hasSheet) return Refuse(refusal, "map", "no tileset");
    const TiledTileset& s = d.sheet;
    const std::string where = "tileset \"" + s.name + "\"";
    if (!s.source.empty()) {
        return Refuse(
            refusal, where,
            "kept in the file " + s.source + "; embed it in the map (Tiled: Embed Tileset)");
    }
    // Tiled saves a tileset whose image it could not load with no tiles.
    if (s.tileCount == 0 && !s.image.empty()) {
        return Refuse(refusal, where,
                      "no tiles, as Tiled did not find its image " + Quoted(s.image, MaxShownPath) +
                          "; put the image there, open the map in Tiled and save it again");
    }
    if (s.tileWidth != TiledTileSize || s.tileHeight != TiledTileSize) {
        return Refuse(refusal, where,
                      "tiles of " + Pair(s.tileWidth, s.tileHeight) + " pixels, expected 8 x 8");
    }
    if (s.columns != TiledSheetColumns) {
        return Refuse(refusal, where, std::to_string(s.columns) + " tiles to a row, expected 8");
    }
    // The count is compared with the room left above firstGid, as adding the two numbers from the
    // file could overflow. By then firstGid is known to lie in 1 to MaxGid. Passing this keeps the
    // sums of first id and count in the functions below in range.
    if (s.firstGid < 1 || s.firstGid > MaxGid || s.tileCount < 1 ||
        s.tileCount > MaxGid - s.firstGid + 1) {
        return Refuse(refusal, where,
                      "first tile id " + std::to_string(s.firstGid) + " and " +
                          std::to_string(s.tileCount) + " tiles do not fit Tiled's tile ids");
    }
    if (s.tileOffsetX != 0 || s.tileOffsetY != 0) {
        return Refuse(refusal, where,
                      "tile offset " + Number(s.tileOffsetX) + ", " + Number(s.tileOffsetY) +
                          " pixels; Tiled draws its tiles off their cells");
    }
    return true;
}

// A layer that Tiled shows elsewhere than its cells lie is refused: what the
// designer saw there would not come back.
bool CheckShift(const TiledShift& shift, const std::string& where, Refusal& refusal) {
    // The values already include those of the groups around the layer. The message says so, or the
    // designer might look in vain for an offset on the layer itself.
    const std::string groups = shift.fromGroups ? " with its groups'" : "";
    if (shift.offsetX != 0 || shift.offsetY != 0) {
        return Refuse(refusal, where,
                      "offset " + Number(shift.offsetX) + ", " + Number(shift.offsetY) + " pixels" +
                          groups + "; Tiled shows it off the map's cells");
    }
    if (shift.parallaxX != 1 || shift.parallaxY != 1) {
        return Refuse(refusal, where,
                      "parallax factor " + Number(shift.parallaxX) + ", " +
                          Number(shift.parallaxY) + groups +
                          "; Tiled moves it off the map's cells as the view scrolls");
    }
    return true;
}

std::string SheetIds(const TiledTileset& s) {
    return "(ids " + std::to_string(s.firstGid) + " to " +
           std::to_string(s.firstGid + s.tileCount - 1) + ")";
}

// Takes an id without flag bits. Two limits apply, the tileset's own count and the editor's
// SheetTiles. firstGid is 64 bits wide, so the unsigned gid is widened and the subtraction cannot
// wrap.
bool InSheet(std::uint32_t gid, const TiledTileset& sheet) {
    return gid >= sheet.firstGid && gid < sheet.firstGid + sheet.tileCount &&
           gid - sheet.firstGid < SheetTiles;
}

// How Tiled's Rotate and Flip actions turned a tile, from its id's flag bits.
std::string Turn(std::uint32_t gid) {
    // Indexed by the diagonal, horizontal and vertical flags: the diagonal
    // flip comes first, then the other two.
    static const char* const Turns[] = {
        "",
        "flipped vertically",
        "flipped horizontally",
        "rotated 180 degrees",
        "flipped diagonally",
        "rotated 90 degrees anticlockwise",
        "rotated 90 degrees clockwise",
        "rotated 90 degrees clockwise and flipped vertically",
    };
    // The three flags form a number from 0 to 7: diagonal and horizontal without vertical give 4 +
    // 2 = 6, a clockwise quarter turn.
    const int index = (gid & TiledFlippedDiagonally ? 4 : 0) +
                      (gid & TiledFlippedHorizontally ? 2 : 0) +
                      (gid & TiledFlippedVertically ? 1 : 0);
    std::string turn = Turns[index];
    // This flag has no place in the table, and alone it leaves the text empty, hence the two
    // wordings.
    if (gid & TiledRotatedHexagonal120)
        turn += turn.empty() ? "rotated 120 degrees" : " and rotated 120 degrees";
    return turn;
}

// The tile of the sheet that a tile id names; false with what is wrong.
bool SheetTile(std::uint32_t gid, const TiledTileset& sheet, std::int32_t& tile,
               std::string& what) {
    // Id 0 is Tiled's mark for a cell without a tile; tested later, it would be reported as an id
    // outside the sheet.
    if (gid == 0) return Fail(what, "empty");
    // The flags have to be taken off before the tile can be named. With a first id of 1, id 6 with
    // the horizontal flag reads "tile 5, flipped horizontally"; if the plain id is outside the
    // sheet, the id itself is shown.
    if (gid & TiledFlagBits) {
        const std::uint32_t plain = gid & ~TiledFlagBits;
        const std::string named = InSheet(plain, sheet)
                                      ? "tile " + std::to_string(plain - sheet.firstGid)
                                      : "tile id " + std::to_string(plain);
        return Fail(what, named + ", " + Turn(gid));
    }
    if (gid < sheet.firstGid || gid >= sheet.firstGid + sheet.tileCount) {
        return Fail(what, "tile id " + std::to_string(gid) + " is not in the tile sheet " +
                              SheetIds(sheet));
    }
    // The id is within the file's tileset here, so this fails only for a tile numbered SheetTiles
    // or higher, in a sheet larger than the editor's.
    if (!InSheet(gid, sheet)) {
        return Fail(what, "tile " + std::to_string(gid - sheet.firstGid) + " is beyond the " +
                              std::to_string(SheetTiles) + " tiles of the editor's tile sheet");
    }
    tile = static_cast<std::int32_t>(gid - sheet.firstGid);
    return true;
}

bool ReadTerrain(const TiledDocument& d, MapContents& map, Refusal& refusal) {
    if (!d.hasTerrain) return Refuse(refusal, "map", "no tile layer");
    const TiledTileLayer& layer = d.terrain;
    const std::string where = LayerPlace(layer.name);
    if (layer.width != MapSize || layer.height != MapSize) {
        return Refuse(refusal, where, Pair(layer.width, layer.height) + " cells, expected 64 x 64");
    }
    if (!CheckShift(layer.shift, where, refusal)) return false;
    std::vector<std::uint32_t> ids;
    std::string what;
    if (!DecodeLayerData(layer.data, MapSize, MapSize, ids, what)) {
        return Refuse(refusal, where, what);
    }
    // Ids come row by row, as the export writes them: index 133 is x 5, y 2. The loop relies on
    // DecodeLayerData giving no more than 64 x 64 ids, since the remainder bounds x but nothing
    // here bounds y.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int x = static_cast<int>(i % MapSize);
        const int y = static_cast<int>(i / MapSize);
        if (!SheetTile(ids[i], d.sheet, map.tiles[x][y], what)) {
            return Refuse(refusal, where + ", cell " + std::to_string(x) + ", " + std::to_string(y),
                          what);
        }
    }
    return true;
}

// The cell of a pixel position: a whole multiple of the cell size, less
// `less` cells, that fits a 32-bit cell number.
bool CellOf(double pixel, int less, std::int32_t& cell) {
    // Written with a negation so that NaN is refused too, as it fails any comparison. The limit
    // also keeps out infinity and values that the cast to 64 bits could not hold.
    if (!(std::abs(pixel) < 1e15) || pixel != std::floor(pixel)) return false;
    const auto whole = static_cast<std::int64_t>(pixel);
    if (whole % TiledTileSize != 0) return false;
    // With less 1, pixel 48 gives 48 / 8 - 1 = 5, and pixel 0 gives -1. Cells outside the map are
    // accepted; the only bound is that of 32 bits.
    const std::int64_t c = whole / TiledTileSize - less;
    if (c < INT32_MIN || c > INT32_MAX) return false;
    cell = static_cast<std::int32_t>(c);
    return true;
}

// What tells the two kinds apart on import: layer and letter serve the messages, and firstTile is
// the sheet tile that stands for type 0.
struct Kind {
    const char* layer;
    char letter;
    std::int32_t firstTile;
};

// No tile of the sheet gives a type equal to its kind's end marker, which
// would end the kind's section when the map file is read.
static_assert(SheetTiles - FirstTileOfKindA <= EndOfKindA &&
              SheetTiles - FirstTileOfKindB <= EndOfKindB);

// The type comes from the tile, not from the property: with a first tile of 100, tile 124 is type
// 24. The property is just a cross-check and may be absent. On failure the record may be partly
// filled, and ReadObjects drops it.
bool ReadObject(const TiledObject& o, const Kind& kind, const TiledTileset& sheet,
                MapObject& record, std::string& what) {
    std::int32_t tile = 0;
    if (!o.hasGid) return Fail(what, "not a tile object");
    if (!SheetTile(o.gid, sheet, tile, what)) return false;
    if (tile < kind.firstTile) {
        return Fail(what, "tile " + std::to_string(tile) + " is not one of kind " + kind.letter +
                              "'s tiles (" + std::to_string(kind.firstTile) + " and up)");
    }
    // Flips made through the tile id were caught by SheetTile; an object's rotation is a separate
    // value in the file.
    if (o.rotation != 0) return Fail(what, "rotated");
    if ((o.width != 0 && o.width != TiledTileSize) ||
        (o.height != 0 && o.height != TiledTileSize)) {
        return Fail(what, Number(o.width) + " x " + Number(o.height) + " pixels, expected 8 x 8");
    }
    // Undoes PlaceObjects: an object stands on the lower edge of its cell, so one cell comes off y
    // but none off x. Position 40, 48 is cell 5, 5.
    if (!CellOf(o.x, 0, record.x) || !CellOf(o.y, 1, record.y)) {
        return Fail(what, "at " + Number(o.x) + ", " + Number(o.y) + ", off the cell grid");
    }
    record.type = tile - kind.firstTile;
    if (o.typeProperty == TypeProperty::NotInt)
        return Fail(what, "the type property is not an int");
    // The property is compared in 64 bits, so a huge value is not cut down to one that happens to
    // match.
    if (o.typeProperty == TypeProperty::Int && o.type != record.type) {
        return Fail(what, "type property " + std::to_string(o.type) + " does not match its tile " +
                              std::to_string(tile) + " (type " + std::to_string(record.type) + ")");
    }
    return true;
}

// Replaces what records held and keeps the file's order of objects. An empty list passes and
// leaves the kind without records, though the layer's shift is checked even then.
bool ReadObjects(const std::vector<TiledObject>& objects, const TiledShift& shift, const Kind& kind,
                 const TiledTileset& sheet, std::vector<MapObject>& records, Refusal& refusal) {
    if (!CheckShift(shift, LayerPlace(kind.layer), refusal)) return false;
    records.clear();
    for (const TiledObject& o : objects) {
        MapObject record{};
        std::string what;
        if (!ReadObject(o, kind, sheet, record, what)) {
            return Refuse(refusal, ObjectPlace(kind.layer, o.id), what);
        }
        records.push_back(record);
    }
    return true;
}
}  // namespace

Refused ImportTiled(const std::string& bytes, TiledFormat format, MapContents& map) {
    TiledDocument d;
    if (Refused refused = format == TiledFormat::Tmx ? ReadTmx(bytes, d) : ReadTmj(bytes, d)) {
        return refused;
    }
    Refusal refusal;
    // The chain runs from left to right and ends at the first false, by which time the failed
    // check has filled refusal.
    if (CheckMap(d, refusal) && CheckSheet(d, refusal) && ReadTerrain(d, map, refusal) &&
        ReadObjects(d.objectsA, d.objectsAShift, {ObjectsALayerName, 'A', FirstTileOfKindA},
                    d.sheet, map.objectsA, refusal) &&
        ReadObjects(d.objectsB, d.objectsBShift, {ObjectsBLayerName, 'B', FirstTileOfKindB},
                    d.sheet, map.objectsB, refusal)) {
        return std::nullopt;
    }
    return refusal;
}

Refused ImportTiledFile(const std::string& path, TiledFormat format, MapContents& map) {
    std::string bytes;
    Refused refused = ReadSmallFile(path, MaxTiledFileSize, bytes);
    if (!refused) refused = ImportTiled(bytes, format, map);
    // Added here for a failed read and a failed import alike, as ImportTiled sees bytes and does
    // not know their path.
    if (refused) refused->file = path;
    return refused;
}
