#include "torq-map/MapCheck.h"

#include <cstdint>
#include <memory>

#include "mapfile/MapFile.h"
#include "tiled/TiledExport.h"
#include "video/ScreenLayout.h"

namespace {
// Notes each object whose palette gives its type and whose tile lies beyond
// the sheet, and stands it in with type 0, which has a tile, so that the
// check goes on to the others with their places in the list kept.
void NoteBeyondSheet(std::vector<MapObject>& objects, char kind, std::int64_t firstTile,
                     int paletteTypes, std::vector<std::string>& notes) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        MapObject& o = objects[i];
        const std::int64_t tile = firstTile + o.type;
        if (o.type < 0 || o.type >= paletteTypes || tile < SheetTiles) continue;
        notes.push_back(RecordPlace(i, kind, o) + " draws nothing in the editor or the game: its " +
                        "tile " + std::to_string(tile) + " lies beyond the sheet's " +
                        std::to_string(SheetTiles) + " tiles");
        o.type = 0;
    }
}
}  // namespace

Refused CheckEditorMap(const MapContents& map, std::vector<std::string>& notes) {
    const auto checked = std::make_unique<MapContents>(map);
    NoteBeyondSheet(checked->objectsA, 'A', FirstTileOfKindA, PaletteATypes, notes);
    NoteBeyondSheet(checked->objectsB, 'B', FirstTileOfKindB, PaletteBTypes, notes);
    return CheckSheetTiles(*checked, SheetTiles);
}
