#include "video/FrameComposition.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "video/Backdrop.h"
#include "video/BitmapFont.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const int ReadoutX = 258;
const int ReadoutY = 530;
const int MapAreaFirst = 8;
const int MapAreaLast = 519;

void DrawCellReadout() {
    char readout[64];
    if (FormatCellReadout(inputManager->mouseX, inputManager->mouseY, readout)) {
        DrawFontText(readout, ReadoutX, ReadoutY);
    }
}

// The layers that may differ from one frame to the next, over the still ones.
void DrawLiveLayers() {
    RunTaskDrawPass();
    DrawCellReadout();
    DrawStatusLine();
}

// The backdrop has the screen's size and format and no key or alpha, so SDL's
// blit would be a plain copy; its MMX loop with non-temporal stores is slower
// than memcpy for a picture that stays in cache. Palettes may differ, so
// palettized screens keep SDL's mapping blit.
void CopyBackdrop(SDL_Surface* backdrop, SDL_Surface* screen) {
    if (screen->format->palette) {
        SDL_BlitSurface(backdrop, nullptr, screen, nullptr);
        return;
    }
    const SDL_Rect& clip = screen->clip_rect;
    const int bytes = screen->format->BytesPerPixel;
    const Uint8* from = static_cast<const Uint8*>(backdrop->pixels) + clip.x * bytes;
    Uint8* to = static_cast<Uint8*>(screen->pixels) + clip.x * bytes;
    for (int y = clip.y; y < clip.y + clip.h; ++y)
        std::memcpy(to + y * screen->pitch, from + y * backdrop->pitch, clip.w * bytes);
}

template <typename DrawStill>
bool Compose(DrawStill drawStill) {
    SDL_Surface* screen = videoManager->screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;
    drawStill(screen);
    DrawLiveLayers();
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return true;
}
}  // namespace

bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]) {
    const bool overMap = MapAreaFirst <= mouseX && mouseX <= MapAreaLast &&
                         MapAreaFirst <= mouseY && mouseY <= MapAreaLast;
    if (!overMap) return false;
    std::snprintf(buffer, sizeof buffer, "%d, %d", (mouseX - MapOrigin) / 8,
                  (mouseY - MapOrigin) / 8);
    return true;
}

bool ComposeFrame() {
    return Compose([](SDL_Surface* screen) {
        if (SDL_Surface* backdrop = CurrentBackdrop()) {
            CopyBackdrop(backdrop, screen);
        } else {
            DrawStillLayers();
        }
    });
}

bool ComposeFrameTileByTile() {
    return Compose([](SDL_Surface*) { DrawStillLayers(); });
}
