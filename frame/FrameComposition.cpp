#include "frame/FrameComposition.h"

#include <SDL.h>

#include <cassert>
#include <memory>

#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/CellReadout.h"
#include "frame/FrameCache.h"
#include "frame/StampLayers.h"
#include "frame/StillLayers.h"
#include "frame/ToolLayers.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
// The layers that may differ from one frame to the next, over the still ones.
// A repaint of some rectangles draws them in full: a text or frame that did
// not change lands on its own pixels again, and one that did lies within the
// rectangles. The preview is drawn over the map the still layers show.
void DrawLiveLayers(const OutlineView& outline, const PreviewView& preview,
                    const StillState& state) {
    RunTaskDrawPass();
    DrawPreview(preview, state.map, videoManager->screen);
    DrawOutline(outline, videoManager->screen);
    DrawCellReadout();
    DrawStatusLine(StatusShown());
}

template <typename DrawStill>
bool Compose(const OutlineView& outline, const PreviewView& preview, const StillState& state,
             DrawStill drawStill) {
    assert(videoManager && videoManager->screen && "the video manager must be initialised");
    SDL_Surface* screen = videoManager->screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;
    drawStill(screen);
    DrawLiveLayers(outline, preview, state);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return true;
}
}  // namespace

bool ComposeFrame() {
    auto state = std::make_unique<StillState>();
    CaptureStillState(*state);
    return Compose(CurrentOutline(), CurrentPreview(), *state,
                   [&state](SDL_Surface* screen) { DrawStillLayers(*state, screen); });
}

bool ComposeRepaint(const Repaint& repaint) {
    const StillState& state = StillStateTaken();
    return Compose(OutlineTaken(), PreviewTaken(), state, [&repaint, &state](SDL_Surface* screen) {
        if (repaint.whole) {
            DrawStillLayers(state, screen);
            return;
        }
        for (int i = 0; i < repaint.count; ++i) {
            SDL_SetClipRect(screen, &repaint.rects[i]);
            DrawStillLayers(state, screen);
        }
        SDL_SetClipRect(screen, nullptr);
    });
}

void PresentFrame() {
    if (PictureOnScreenIsCurrent()) return;
    const Repaint repaint = TakeRepaint();
    if (repaint.whole || repaint.count > 0) {
        if (!ComposeRepaint(repaint)) {
            ForgetScreen();  // the next frame tries again, whole
            return;
        }
        SDL_Surface* screen = videoManager->screen;
        if (repaint.whole) {
            PresentWhole(screen, videoManager->useOpenGL);
        } else {
            PresentRects(screen, videoManager->useOpenGL, repaint.rects, repaint.count);
        }
    }
    RememberScreen();
}
