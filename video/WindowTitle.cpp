#include "video/WindowTitle.h"

#include <SDL.h>

void ShowWindowTitle(const std::string& mapName, bool unsaved) {
    const std::string title = "Torq map editor - " + mapName + (unsaved ? " *" : "");
    // Asks SDL for the shown title, which a restart of its video clears.
    char* shown = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&shown, &icon);
    if (shown && title == shown) return;
    SDL_WM_SetCaption(title.c_str(), title.c_str());
}
