#include "video/StatusLine.h"

#include <SDL.h>

#include <cstdio>

#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"

namespace {
const Uint32 ShowForMs = 3000;

std::string statusText;
Uint32 shownAt = 0;
}  // namespace

void ShowStatus(const std::string& text) {
    statusText = text;
    shownAt = SDL_GetTicks();
    std::fprintf(stderr, "%s\n", text.c_str());
}

const std::string& CurrentStatus() {
    if (!statusText.empty() && SDL_GetTicks() - shownAt >= ShowForMs) statusText.clear();
    return statusText;
}

void DrawStatusLine() {
    const std::string& text = CurrentStatus();
    if (!text.empty()) DrawFontText(text.c_str(), StatusX, StatusY);
}

void ResetStatusLineForTesting() {
    statusText.clear();
    shownAt = 0;
}
