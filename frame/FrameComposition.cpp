#include "frame/FrameComposition.h"

#include <SDL.h>

#include <cassert>
#include <cstring>
#include <memory>

#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/CellReadout.h"
#include "frame/FrameCache.h"
#include "frame/StillLayers.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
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

void DrawStillLayersNow(SDL_Surface* screen) {
    auto state = std::make_unique<StillState>();
    CaptureStillState(*state);
    DrawStillLayers(*state, screen);
}

template <typename DrawStill>
bool Compose(DrawStill drawStill) {
    assert(videoManager && videoManager->screen && "the video manager must be initialised");
    SDL_Surface* screen = videoManager->screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;
    drawStill(screen);
    DrawLiveLayers();
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return true;
}
}  // namespace

bool ComposeFrame() {
    return Compose([](SDL_Surface* screen) {
        if (SDL_Surface* backdrop = CurrentBackdrop()) {
            CopyBackdrop(backdrop, screen);
        } else {
            DrawStillLayersNow(screen);
        }
    });
}

bool ComposeFrameTileByTile() { return Compose(DrawStillLayersNow); }

void VideoManager::update() {
    if (PresentedPictureIsCurrent()) return;
    if (!ComposeFrame()) return;
    Present();
    RememberPresentedPicture();
}
