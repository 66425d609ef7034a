/*
 * Holds a single message whose expiry is checked only when it is read: CurrentStatus clears the
 * text once its time is up, and StatusMsLeft goes through it first.
 */
#include "video/StatusLine.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Text.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"

StatusMessage statusMessage;

namespace {
const Uint32 ShowForMs = 3000;
}  // namespace

void ShowStatus(const std::string& text, StatusLasts lasts) {
    statusMessage = {text, SDL_GetTicks(), lasts};
    // Names in messages come from the command line and engine.cfg.
    std::fprintf(stderr, "%s\n", Printable(text).c_str());
}

const std::string& CurrentStatus() {
    std::string& text = statusMessage.text;
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps past
    // zero.
    if (!text.empty() && statusMessage.lasts == StatusLasts::ThreeSeconds &&
        SDL_GetTicks() - statusMessage.shownAt >= ShowForMs) {
        text.clear();
    }
    return text;
}

int StatusMsLeft() {
    if (CurrentStatus().empty() || statusMessage.lasts == StatusLasts::UntilAction) return -1;
    // Shown at 1000 and asked at 3500, this gives 3000 - 2500 = 500.
    return static_cast<int>(ShowForMs - (SDL_GetTicks() - statusMessage.shownAt));
}

void EndStatusAtAction() {
    // A timed message is left to run out.
    if (statusMessage.lasts == StatusLasts::UntilAction) statusMessage = StatusMessage();
}

void DrawStatusLine(const std::string& text) {
    if (!text.empty()) DrawFontText(text.c_str(), StatusX, StatusY);
}
