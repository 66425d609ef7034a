#include "video/DrawTile.h"

#include <SDL.h>

#include "engine/Registry.h"
#include "video/PixelValue.h"
#include "video/Sheets.h"
#include "video/VideoManager.h"

namespace {
const int TileSize = 8;
const int TilesPerRow = 8;
}  // namespace

bool FitsRectPosition(long long value) { return value >= -32768 && value <= 32767; }

bool TileIsOpaque(int n) {
    if (n < 0 || !tileSheet || tileSheet->format->Amask || (tileSheet->flags & SDL_SRCALPHA))
        return false;
    const long long top = static_cast<long long>(TileSize) * (n / TilesPerRow);
    if (top + TileSize > tileSheet->h) return false;
    if (!(tileSheet->flags & SDL_SRCCOLORKEY)) return true;
    if (SDL_MUSTLOCK(tileSheet) && SDL_LockSurface(tileSheet) < 0) return false;
    const int left = TileSize * (n % TilesPerRow);
    bool keyed = false;
    for (int y = 0; y < TileSize && !keyed; ++y)
        for (int x = 0; x < TileSize && !keyed; ++x)
            keyed = PixelValue(tileSheet, left + x, static_cast<int>(top) + y) ==
                    tileSheet->format->colorkey;
    if (SDL_MUSTLOCK(tileSheet)) SDL_UnlockSurface(tileSheet);
    return !keyed;
}

void DrawTile(int n, int x, int y) { DrawTile(n, x, y, videoManager->screen); }

void DrawTile(int n, int x, int y, SDL_Surface* target) {
    // Tile numbers come from map files unchecked: the rectangle is worked out
    // wide, so a number far beyond the sheet cannot wrap onto a real tile.
    const long long top = static_cast<long long>(TileSize) * (n / TilesPerRow);
    if (n < 0 || !tileSheet || top >= tileSheet->h || !FitsRectPosition(top) ||
        !FitsRectPosition(x) || !FitsRectPosition(y)) {
        return;
    }
    SDL_Rect source = {static_cast<Sint16>(TileSize * (n % TilesPerRow)), static_cast<Sint16>(top),
                       TileSize, TileSize};
    SDL_Rect destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(tileSheet, &source, target, &destination);
}
