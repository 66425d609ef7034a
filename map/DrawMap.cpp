#include "map/DrawMap.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "map/MapGeometry.h"
#include "mapfile/MapFile.h"
#include "video/DrawTile.h"
#include "video/ScreenLayout.h"

namespace {
// The screen coordinate of a cell index; false when it does not fit a blit
// rectangle's 16 bits, where a wrapped value would draw at a wrong place.
bool CellToScreen(std::int32_t cell, int& pixel) {
    const std::int64_t p = MapOrigin + std::int64_t{CellPixels} * cell;
    if (p < SHRT_MIN || p > SHRT_MAX) return false;
    pixel = static_cast<int>(p);
    return true;
}

// True when the cell square at pixel (x, y) lies outside the clip rectangle,
// where SDL would draw nothing of it anyway.
bool OutsideClip(const SDL_Rect& clip, int x, int y) {
    return x >= clip.x + clip.w || x + CellPixels <= clip.x || y >= clip.y + clip.h ||
           y + CellPixels <= clip.y;
}

// The cells [first, end) of one axis whose squares meet the pixels [from, to).
void CellsMeeting(int from, int to, int& first, int& end) {
    first = std::clamp(CellOf(from), 0, MapSize);
    end = std::clamp(CellOf(to - 1) + 1, 0, MapSize);
}

// A grid of one opaque tile, drawn whole: its first cell is drawn, copied
// across the first row and that row down the map, in place of 4096 blits.
// False, drawing nothing, where that cannot give the same pixels.
bool DrawUniformGrid(SDL_Surface* target, const std::int32_t (&tiles)[MapSize][MapSize],
                     SDL_Surface* sheet) {
    const SDL_Rect& clip = target->clip_rect;
    if (clip.x > MapOrigin || clip.y > MapOrigin || clip.x + clip.w < MapEnd ||
        clip.y + clip.h < MapEnd || SDL_MUSTLOCK(target)) {
        return false;
    }
    const std::int32_t tile = tiles[0][0];
    for (const auto& column : tiles)
        for (std::int32_t cell : column)
            if (cell != tile) return false;
    if (!TileIsOpaque(tile, sheet)) return false;
    DrawTile(tile, MapOrigin, MapOrigin, target, sheet);
    const int bytes = target->format->BytesPerPixel;
    const std::size_t cellBytes = std::size_t{1} * CellPixels * bytes;
    Uint8* origin =
        static_cast<Uint8*>(target->pixels) + MapOrigin * target->pitch + MapOrigin * bytes;
    for (int y = 0; y < CellPixels; ++y) {
        Uint8* row = origin + y * target->pitch;
        for (int x = 1; x < MapSize; ++x) std::memcpy(row + x * cellBytes, row, cellBytes);
    }
    for (int y = CellPixels; y < MapPixels; ++y) {
        std::memcpy(origin + y * target->pitch, origin + y % CellPixels * target->pitch,
                    cellBytes * MapSize);
    }
    return true;
}

// Draws the cells of one repaint. An opaque tile looks the same over
// anything, so once a cell of it is drawn whole, later cells of that tile
// copy its pixels row by row in place of a blit each.
class CellPainter {
public:
    CellPainter(SDL_Surface* target, SDL_Surface* sheet)
        : target(target),
          sheet(sheet),
          tilesOnSheet(sheet && target->format->BytesPerPixel == PixelBytes &&
                               !SDL_MUSTLOCK(target) && !SDL_MUSTLOCK(sheet)
                           ? sheet->h / CellPixels * TilesPerRow
                           : 0),
          opaque(tilesOnSheet, Unknown),
          drawnAt(tilesOnSheet, nullptr) {}

    void draw(int n, int x, int y) {
        if (n < 0 || n >= tilesOnSheet || !WhollyInside(target->clip_rect, x, y)) {
            DrawTile(n, x, y, target, sheet);
            return;
        }
        if (opaque[n] == Unknown) opaque[n] = TileIsOpaque(n, sheet) ? Yes : No;
        Uint8* cell = PixelAddress(x, y);
        if (opaque[n] == Yes && drawnAt[n]) {
            const int pitch = target->pitch;
            for (int row = 0; row < CellPixels; ++row)
                std::memcpy(cell + row * pitch, drawnAt[n] + row * pitch, RowBytes);
            return;
        }
        DrawTile(n, x, y, target, sheet);
        if (opaque[n] == Yes) drawnAt[n] = cell;
    }

private:
    static const int TilesPerRow = 8;
    // A fixed size, so that each row is copied in a move or two.
    static const int PixelBytes = 4;
    static const std::size_t RowBytes = CellPixels * PixelBytes;
    enum Opacity : signed char { Unknown, Yes, No };

    static bool WhollyInside(const SDL_Rect& clip, int x, int y) {
        return x >= clip.x && y >= clip.y && x + CellPixels <= clip.x + clip.w &&
               y + CellPixels <= clip.y + clip.h;
    }

    Uint8* PixelAddress(int x, int y) const {
        return static_cast<Uint8*>(target->pixels) + y * target->pitch +
               x * target->format->BytesPerPixel;
    }

    SDL_Surface* target;
    SDL_Surface* sheet;
    // 0 where the target's pixels are not 32-bit or cannot be reached, or
    // where the sheet is run-length encoded: its blits are quick, and reading
    // it would decode it.
    int tilesOnSheet;
    std::vector<Opacity> opaque;
    std::vector<const Uint8*> drawnAt;
};

// The cells within the clip rectangle, tile by tile: a repaint of a small
// part need not visit all 4096.
void DrawCells(SDL_Surface* target, const std::int32_t (&tiles)[MapSize][MapSize],
               SDL_Surface* sheet) {
    const SDL_Rect& clip = target->clip_rect;
    int firstX, endX, firstY, endY;
    CellsMeeting(clip.x, clip.x + clip.w, firstX, endX);
    CellsMeeting(clip.y, clip.y + clip.h, firstY, endY);
    CellPainter painter(target, sheet);
    for (int x = firstX; x < endX; ++x) {
        for (int y = firstY; y < endY; ++y)
            painter.draw(tiles[x][y], PixelOf(x), PixelOf(y));
    }
}

// Records are drawn as they stand; only those whose numbers cannot be
// represented are left out.
void DrawObjects(SDL_Surface* target, const std::vector<MapObject>& objects, std::int64_t firstTile,
                 SDL_Surface* sheet) {
    for (const MapObject& o : objects) {
        const std::int64_t tile = firstTile + o.type;
        int x = 0;
        int y = 0;
        if (tile > INT_MAX || !CellToScreen(o.x, x) || !CellToScreen(o.y, y)) continue;
        if (OutsideClip(target->clip_rect, x, y)) continue;
        DrawTile(static_cast<int>(tile), x, y, target, sheet);
    }
}
}  // namespace

void DrawMap(SDL_Surface* target, const MapContents& map, SDL_Surface* sheet) {
    if (!DrawUniformGrid(target, map.tiles, sheet)) DrawCells(target, map.tiles, sheet);
    DrawObjects(target, map.objectsA, FirstTileOfKindA, sheet);
    DrawObjects(target, map.objectsB, FirstTileOfKindB, sheet);
}
