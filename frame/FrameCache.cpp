#include "frame/FrameCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/CellReadout.h"
#include "frame/StampLayers.h"
#include "frame/StillLayers.h"
#include "frame/ToolLayers.h"
#include "map/MapManager.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

bool skipUnchangedFrames = true;

namespace {
// The texts and the pointer's frame drawn over the still layers, and the
// rectangles they lie in.
struct LiveText {
    OutlineView outline;
    SDL_Rect outlineRect = {0, 0, 0, 0};
    PreviewView preview;
    SDL_Rect previewRect = {0, 0, 0, 0};
    bool readoutShown = false;
    char readout[64] = {};
    SDL_Rect readoutRect = {0, 0, 0, 0};
    std::string message;  // the status as shown, and as drawn (cut to its box)
    std::string status;
    SDL_Rect statusRect = {0, 0, 0, 0};
};

bool SameReadout(const LiveText& a, const LiveText& b) {
    return a.readoutShown == b.readoutShown &&
           (!a.readoutShown || std::strcmp(a.readout, b.readout) == 0);
}

// All that is kept between frames.
struct FrameCache {
    bool valid = false;              // the screen shows what drawn, shown and taskDrew say
    StillState drawn;                // what the still layers on screen were drawn from
    LiveText shown;                  // the texts on screen
    bool taskDrew = false;           // a task may have drawn anywhere
    unsigned long replacements = 0;  // the map manager's count when the screen was composed
    StillState now;                  // taken by TakeRepaint
    LiveText text;
    std::vector<SDL_Rect> rects;
};

FrameCache cache;

// Where text drawn at (x, y) lies, cut to the screen; empty when nothing shows.
SDL_Rect TextRect(const char* text, int x, int y) {
    const int width = FontTextWidth(text);
    if (width == 0) return {0, 0, 0, 0};
    const int right = std::min(x + width, videoManager->screen->w);
    const int bottom = std::min(y + FontLineHeight, videoManager->screen->h);
    if (right <= x || bottom <= y) return {0, 0, 0, 0};
    return {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(right - x),
            static_cast<Uint16>(bottom - y)};
}

// Where a frame lies, cut to the screen.
SDL_Rect OutlineRect(const OutlineView& o) {
    if (!o.shown) return {0, 0, 0, 0};
    const int left = std::max(o.x, 0), top = std::max(o.y, 0);
    const int right = std::min(o.x + o.w, videoManager->screen->w);
    const int bottom = std::min(o.y + o.h, videoManager->screen->h);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
            static_cast<Uint16>(bottom - top)};
}

void TakeLiveText(LiveText& text) {
    text.outline = CurrentOutline();
    text.outlineRect = OutlineRect(text.outline);
    text.preview = CurrentPreview();
    text.previewRect = PreviewRect(text.preview);
    text.readoutShown = FormatCellReadout(inputManager->mouseX, inputManager->mouseY, text.readout);
    text.readoutRect =
        text.readoutShown ? TextRect(text.readout, ReadoutX, ReadoutY) : SDL_Rect{0, 0, 0, 0};
    text.message = CurrentStatus();
    text.status = StatusShown();
    text.statusRect = TextRect(text.status.c_str(), StatusX, StatusY);
}

bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Around(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
            static_cast<Uint16>(bottom - top)};
}

// Adds r to the rectangles, joined with any it overlaps so that none is
// repainted twice.
void Add(SDL_Rect r) {
    if (r.w == 0 || r.h == 0) return;
    for (auto other = cache.rects.begin(); other != cache.rects.end();) {
        if (Touch(r, *other)) {
            r = Around(r, *other);
            cache.rects.erase(other);
            other = cache.rects.begin();  // the larger one may touch those passed
        } else {
            ++other;
        }
    }
    cache.rects.push_back(r);
}

// Past this share of the screen, repainting it whole costs no more.
bool CoverMuch() {
    long area = 0;
    for (const SDL_Rect& r : cache.rects) area += long{r.w} * r.h;
    const SDL_Surface* screen = videoManager->screen;
    return 3 * area >= long{screen->w} * screen->h;
}

Repaint Whole() {
    Repaint repaint;
    repaint.whole = true;
    return repaint;
}
}  // namespace

bool PictureOnScreenIsCurrent() {
    if (!skipUnchangedFrames || !cache.valid) return false;
    if (inputManager->handledEvent || !taskList.empty() || cache.taskDrew) return false;
    // Put there by no event of this editor's: a shared map's other designers.
    if (mapManager->replacements != cache.replacements) return false;
    return CurrentStatus() == cache.shown.message;  // lets a message expire, which then repaints
}

Repaint TakeRepaint() {
    CaptureStillState(cache.now);
    TakeLiveText(cache.text);
    cache.rects.clear();
    if (!skipUnchangedFrames || !cache.valid || inputManager->exposed || !taskList.empty() ||
        cache.taskDrew || mapManager->replacements != cache.replacements) {
        return Whole();
    }
    SDL_Rect cells;
    switch (CompareStillStates(cache.drawn, cache.now, cells)) {
        case StillChange::More: return Whole();
        case StillChange::Cells: Add(cells); break;
        case StillChange::Grid:
            for (const SDL_Rect& r : GridRects()) Add(r);
            break;
        case StillChange::None: break;
    }
    if (!(cache.text.outline == cache.shown.outline)) {
        Add(cache.shown.outlineRect);
        Add(cache.text.outlineRect);
    }
    if (!(cache.text.preview == cache.shown.preview)) {
        Add(cache.shown.previewRect);
        Add(cache.text.previewRect);
    }
    if (!SameReadout(cache.text, cache.shown)) {
        Add(cache.shown.readoutRect);
        Add(cache.text.readoutRect);
    }
    if (cache.text.status != cache.shown.status) {
        Add(cache.shown.statusRect);
        Add(cache.text.statusRect);
    }
    if (CoverMuch()) return Whole();
    Repaint repaint;
    repaint.rects = cache.rects.data();
    repaint.count = static_cast<int>(cache.rects.size());
    return repaint;
}

const StillState& StillStateTaken() { return cache.now; }

const OutlineView& OutlineTaken() { return cache.text.outline; }

const PreviewView& PreviewTaken() { return cache.text.preview; }

void RememberScreen() {
    cache.drawn = cache.now;
    cache.shown = cache.text;
    cache.taskDrew = !taskList.empty();
    cache.replacements = mapManager->replacements;
    cache.valid = true;
}

void ForgetScreen() { cache.valid = false; }
