// What `torq-map check` says of a map that reads well: a value with no tile
// among the 64 of the sheet is a fault, unless the editor's own palette gives
// it. Kind B's palette offers types 24 to 31, whose tiles 64 to 71 lie beyond
// the sheet: such an object draws nothing, but the editor writes it as any
// other, so it is only noted.
#pragma once

#include <string>
#include <vector>

#include "platform/Refusal.h"

struct MapContents;

// Refuses map as CheckSheetTiles does (tiled/TiledExport.h), leaving aside the
// objects of a type that a palette gives; appends a note to notes for each of
// those whose tile lies beyond the sheet.
Refused CheckEditorMap(const MapContents& map, std::vector<std::string>& notes);
