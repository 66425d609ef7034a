// The editor's one fixed screen layout, in screen pixels: where each part of
// the picture is drawn and where the mouse acts on it. Regions are inclusive
// on all four sides; neighbouring buttons share their edge line.
#pragma once

// A screen rectangle with every bound inclusive.
struct ScreenRegion {
    int left, right, top, bottom;
    bool contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// Map cells are 8 x 8 pixels; cell (0, 0) has its top-left pixel at (8, 8).
// The map area and the cells under pixels follow from these (map/MapGeometry.h).
constexpr int CellPixels = 8;
constexpr int MapOrigin = 8;

// The palette column: bigtiles.bmp, rows of 32 x 32 swatches, eight to a row.
constexpr int PaletteX = 544;
constexpr int PaletteY = 0;
constexpr int SheetSide = 256;
constexpr int SwatchPixels = 32;
constexpr int SwatchesPerRow = 8;
constexpr ScreenRegion TilePalette = {544, 799, 0, 96};
constexpr ScreenRegion PaletteA = {544, 799, 97, 160};
constexpr ScreenRegion PaletteB = {544, 799, 161, 256};
// The first screen row of kind A's and kind B's swatch rows.
constexpr int PaletteAOriginY = 96;
constexpr int PaletteBOriginY = 160;

// The swatch index under (x, y) in a palette whose rows are counted from originY.
constexpr int SwatchIndex(int x, int y, int originY) {
    return (x - PaletteX) / SwatchPixels + SwatchesPerRow * ((y - originY) / SwatchPixels);
}
// The object types a palette gives, 0 to the index at its bottom-right pixel:
// kind A 0 to 23, kind B 0 to 31 (the last row of each only on its bottom line).
constexpr int PaletteATypes = SwatchIndex(PaletteA.right, PaletteA.bottom, PaletteAOriginY) + 1;
constexpr int PaletteBTypes = SwatchIndex(PaletteB.right, PaletteB.bottom, PaletteBOriginY) + 1;

// The button block: editortiles.bmp; brush sizes on the top row, save, load
// and the two removals on the second.
constexpr int ButtonsX = 544;
constexpr int ButtonsY = 300;
constexpr ScreenRegion Brush1 = {544, 576, 300, 332};
constexpr ScreenRegion Brush2 = {576, 608, 300, 332};
constexpr ScreenRegion Brush4 = {608, 640, 300, 332};
constexpr ScreenRegion Brush8 = {640, 672, 300, 332};
constexpr ScreenRegion SaveButton = {544, 576, 332, 364};
constexpr ScreenRegion LoadButton = {576, 608, 332, 364};
constexpr ScreenRegion RemoveLastA = {608, 640, 332, 364};
constexpr ScreenRegion RemoveLastB = {640, 672, 332, 364};

// Text below the map: the cell under the pointer, then the status line.
constexpr int ReadoutX = 258;
constexpr int ReadoutY = 530;
constexpr int StatusX = 8;
constexpr int StatusY = 550;

// The quit button's rectangle.
constexpr int QuitButtonX = 750;
constexpr int QuitButtonY = 550;
constexpr int QuitButtonSide = 32;
