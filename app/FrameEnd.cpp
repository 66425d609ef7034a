#include "app/FrameEnd.h"

#include <SDL.h>

#include "app/ActionChoice.h"
#include "editor/Recovery.h"
#include "video/InputWait.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"

namespace {
// The sooner of two times left, each -1 for never.
int Sooner(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return a < b ? a : b;
}

// Until what changes without input: the status line's expiry, the autosave.
int RestMs() { return Sooner(StatusMsLeft(), KeepWorkMsLeft()); }
}  // namespace

bool FrameWaitsForInput() { return DesignerSetChosen(); }

void EndFrame(bool quitRequested) {
    if (!FrameWaitsForInput()) {
        SDL_Delay(FrameSleepMs);
        if (!quitRequested) RestUntilInput(RestMs());
        return;
    }
    const bool atRest = !TakePresented() && !quitRequested;
    WaitForInput(atRest ? RestMs() : FrameSleepMs);
}
