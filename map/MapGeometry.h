// Where the map lies on the screen, all of it derived from the map's origin
// and the cell's pixels (video/ScreenLayout.h) and the map's size in cells
// (mapfile/MapFile.h): its extent, the cell under a pixel, and the screen
// rectangle of a block of cells.
#pragma once

#include "mapfile/MapFile.h"
#include "video/ScreenLayout.h"

// A cell of the map, or, under a pixel beside the map, a cell off it.
struct Cell {
    int x, y;
};

constexpr bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }

// The map's side in pixels, and one past its last pixel on either axis.
constexpr int MapPixels = MapSize * CellPixels;
constexpr int MapEnd = MapOrigin + MapPixels;
// The map area, 8 to 519 on both axes.
constexpr ScreenRegion MapArea = {MapOrigin, MapEnd - 1, MapOrigin, MapEnd - 1};

inline bool OverMap(int x, int y) { return MapArea.contains(x, y); }
constexpr bool OnMap(Cell c) { return 0 <= c.x && c.x < MapSize && 0 <= c.y && c.y < MapSize; }

// The cell of one axis that holds pixel p, rounded down: negative before the
// map, MapSize or more beyond it. Over the map it is (p - 8) / 8.
constexpr int CellOf(int p) {
    const int d = p - MapOrigin;
    return d >= 0 ? d / CellPixels : -((CellPixels - 1 - d) / CellPixels);
}

constexpr Cell CellAt(int x, int y) { return {CellOf(x), CellOf(y)}; }

// The first pixel of a cell on one axis.
constexpr int PixelOf(int cell) { return MapOrigin + CellPixels * cell; }

// A screen rectangle: its top-left pixel, its width and height.
struct ScreenRect {
    int x, y, w, h;
};

// The screen rectangle of the cells from (left, top) to (right, bottom), all included.
constexpr ScreenRect CellsRectangle(int left, int top, int right, int bottom) {
    return {PixelOf(left), PixelOf(top), CellPixels * (right - left + 1),
            CellPixels * (bottom - top + 1)};
}
