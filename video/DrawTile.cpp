#include "video/DrawTile.h"

#include <SDL.h>

#include "engine/Registry.h"
#include "video/PixelValue.h"
#include "video/Sheets.h"
#include "video/SurfaceFields.h"
#include "video/VideoManager.h"

namespace {
const int TileSize = 8;
const int TilesPerRow = 8;
}  // namespace

bool FitsRectPosition(long long value) { return value >= -32768 && value <= 32767; }

bool TileIsOpaque(int n, SDL_Surface* sheet) {
    if (n < 0 || !sheet || sheet->format->Amask || (sheet->flags & SDL_SRCALPHA)) return false;
    const long long top = static_cast<long long>(TileSize) * (n / TilesPerRow);
    const int left = TileSize * (n % TilesPerRow);
    // A tile cut by the sheet's edge is drawn only in part.
    if (top + TileSize > sheet->h || left + TileSize > sheet->w) return false;
    if (!(sheet->flags & SDL_SRCCOLORKEY)) return true;
    if (SDL_MUSTLOCK(sheet) && SDL_LockSurface(sheet) < 0) return false;
    bool keyed = false;
    for (int y = 0; y < TileSize && !keyed; ++y)
        for (int x = 0; x < TileSize && !keyed; ++x)
            keyed = PixelValue(sheet, left + x, static_cast<int>(top) + y) == ColorKeyOf(sheet);
    if (SDL_MUSTLOCK(sheet)) SDL_UnlockSurface(sheet);
    return !keyed;
}

void DrawTile(int n, int x, int y) { DrawTile(n, x, y, videoManager->screen, tileSheet); }

void DrawTile(int n, int x, int y, SDL_Surface* target, SDL_Surface* sheet) {
    // Tile numbers come from map files unchecked: the rectangle is worked out
    // wide, so a number far beyond the sheet cannot wrap onto a real tile.
    const long long top = static_cast<long long>(TileSize) * (n / TilesPerRow);
    if (n < 0 || !sheet || top >= sheet->h || !FitsRectPosition(top) || !FitsRectPosition(x) ||
        !FitsRectPosition(y)) {
        return;
    }
    SDL_Rect source = {static_cast<Sint16>(TileSize * (n % TilesPerRow)), static_cast<Sint16>(top),
                       TileSize, TileSize};
    SDL_Rect destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(sheet, &source, target, &destination);
}
