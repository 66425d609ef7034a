#include "video/WindowTitle.h"

#include <SDL.h>

namespace {
std::string shownTitle;
}  // namespace

void ShowWindowTitle(const std::string& mapName, bool unsaved) {
    const std::string title = "Torq map editor - " + mapName + (unsaved ? " *" : "");
    if (title == shownTitle) return;
    SDL_WM_SetCaption(title.c_str(), title.c_str());
    shownTitle = title;
}
