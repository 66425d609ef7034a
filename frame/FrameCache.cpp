#include "frame/FrameCache.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/CellReadout.h"
#include "frame/StillLayers.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

bool skipUnchangedFrames = true;

namespace {
struct LiveText {
    bool readoutShown = false;
    char readout[64] = {};
    std::string status;
};

bool operator==(const LiveText& a, const LiveText& b) {
    return a.readoutShown == b.readoutShown &&
           (!a.readoutShown || std::strcmp(a.readout, b.readout) == 0) && a.status == b.status;
}

// All that is kept between frames; ResetFrameCache puts it back as at start.
struct FrameCache {
    SDL_Surface* backdrop = nullptr;
    StillState drawn;  // what the backdrop shows
    StillState now;    // taken each frame and compared with drawn
    unsigned long backdropDraws = 0;
    // Valid only while the presented picture holds nothing but backdrop and text.
    bool presentedValid = false;
    LiveText presented;
    unsigned long presentedDraws = 0;
    // Taken before composing: a message that expires while the frame is drawn
    // then costs one more repaint rather than staying on screen.
    LiveText text;
};

FrameCache cache;

SDL_Surface* CreateBackdrop(SDL_Surface* screen) {
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask,
                             f->Gmask, f->Bmask, f->Amask);
    if (surface && f->palette) SDL_SetColors(surface, f->palette->colors, 0, f->palette->ncolors);
    return surface;
}

void FreeBackdrop() {
    if (cache.backdrop) SDL_FreeSurface(cache.backdrop);
    cache.backdrop = nullptr;
}

// What differs between the backdrop and the state just taken.
StillChange TakeStillState(SDL_Rect& cells) {
    CaptureStillState(cache.now);
    if (!cache.backdrop) return StillChange::More;
    return CompareStillStates(cache.drawn, cache.now, cells);
}

// Draws the state just taken onto the backdrop; with a clip rectangle only
// that part is drawn anew.
void RedrawBackdrop(const SDL_Rect* clip) {
    SDL_SetClipRect(cache.backdrop, clip);
    DrawStillLayers(cache.now, cache.backdrop);
    SDL_SetClipRect(cache.backdrop, nullptr);
    cache.drawn = cache.now;
    ++cache.backdropDraws;
}
}  // namespace

SDL_Surface* CurrentBackdrop() {
    SDL_Rect cells;
    const StillChange change = TakeStillState(cells);
    if (change == StillChange::None) return cache.backdrop;
    if (change == StillChange::Cells) {
        RedrawBackdrop(&cells);
        return cache.backdrop;
    }
    if (!cache.backdrop || !(cache.drawn.screen == cache.now.screen)) {
        FreeBackdrop();
        cache.backdrop = CreateBackdrop(videoManager->screen);
        if (!cache.backdrop) return nullptr;
    }
    RedrawBackdrop(nullptr);
    return cache.backdrop;
}

bool PresentedPictureIsCurrent() {
    LiveText& text = cache.text;
    text.readoutShown = FormatCellReadout(inputManager->mouseX, inputManager->mouseY, text.readout);
    text.status = CurrentStatus();  // lets a message expire, which then repaints
    if (!skipUnchangedFrames || !cache.presentedValid) return false;
    if (inputManager->handledEvent || !taskList.empty()) return false;
    if (!(text == cache.presented) || cache.backdropDraws != cache.presentedDraws) return false;
    // The backdrop on screen is the one drawn last, and that one is current.
    SDL_Rect cells;
    return TakeStillState(cells) == StillChange::None;
}

void RememberPresentedPicture() {
    // A task may draw anything, so a picture with one is never reused.
    cache.presentedValid = taskList.empty();
    cache.presented = cache.text;
    cache.presentedDraws = cache.backdropDraws;
}

void ResetFrameCache() {
    FreeBackdrop();
    cache = FrameCache();
}

unsigned long BackdropDrawCount() { return cache.backdropDraws; }
