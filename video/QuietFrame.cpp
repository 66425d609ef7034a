#include "video/QuietFrame.h"

#include <cstring>
#include <string>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "video/Backdrop.h"
#include "video/FrameComposition.h"
#include "video/StatusLine.h"

bool skipUnchangedFrames = true;

namespace {
struct LiveText {
    bool readoutShown = false;
    char readout[64] = {};
    std::string status;
    unsigned long backdropDraws = 0;
};

// Valid only while the presented picture holds nothing but backdrop and text.
bool presentedValid = false;
LiveText presented;
// Taken before composing: a message that expires while the frame is drawn then
// costs one more repaint rather than staying on screen.
LiveText now;

bool SameText(const LiveText& a, const LiveText& b) {
    return a.readoutShown == b.readoutShown &&
           (!a.readoutShown || std::strcmp(a.readout, b.readout) == 0) && a.status == b.status;
}
}  // namespace

bool PresentedPictureIsCurrent() {
    now.readoutShown = FormatCellReadout(inputManager->mouseX, inputManager->mouseY, now.readout);
    now.status = CurrentStatus();  // lets a message expire, which then repaints
    if (!skipUnchangedFrames || !presentedValid) return false;
    if (inputManager->handledEvent || !taskList.empty()) return false;
    // The backdrop on screen is the one drawn last, and that one is current.
    return SameText(now, presented) && BackdropDrawCount() == presented.backdropDraws &&
           BackdropIsCurrent();
}

void RememberPresentedPicture() {
    // A task may draw anything, so a picture with one is never reused.
    presentedValid = taskList.empty();
    presented = now;
    presented.backdropDraws = BackdropDrawCount();
}

void ForgetPresentedPicture() { presentedValid = false; }
