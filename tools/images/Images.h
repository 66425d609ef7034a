// The six images the editor reads from images/, each drawn into a Canvas by
// code of our own. make-images writes them; nothing reads them at build time.
#pragma once

#include "tools/images/Canvas.h"

// The tile numbers the sheet is laid out with.
constexpr int kTerrainTiles = 16;
constexpr int kEmptyTile = 16;
constexpr int kFirstObjectA = 24;
constexpr int kFirstObjectB = 40;
constexpr int kTileCount = 64;

// Colours shared by the background and the button image, so they meet cleanly.
namespace theme {
constexpr Colour kPanel = {46, 50, 62};
constexpr Colour kPanelDark = {30, 33, 42};
constexpr Colour kPanelLight = {74, 80, 98};
constexpr Colour kLabel = {150, 160, 184};
constexpr Colour kTitle = {236, 200, 110};
}  // namespace theme

// One 8 by 8 terrain tile (0 to 15), the empty look (16) or a free slot (17
// to 23) at (x, y) of the sheet.
void DrawGroundTile(Canvas& sheet, int tile, int x, int y);
// One object tile (24 to 63), scaled, over whatever is there (magenta on the sheet).
void DrawObjectTile(Canvas& canvas, int tile, int x, int y, int scale = 1);

Canvas MakeTileSheet();
// The palette: every tile at four times its size, magenta left as magenta.
Canvas MakeBigTileSheet(const Canvas& tileSheet);
Canvas MakeEditorTiles();
Canvas MakeBackground();
Canvas MakeQuitButton();
Canvas MakeFontImage();
