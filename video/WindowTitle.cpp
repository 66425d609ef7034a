#include "video/WindowTitle.h"

#include <SDL.h>

namespace {
// SDL 1.2 hands the caption out as char*, the browser's SDL as const char*.
template <typename Text>
Text ShownCaption(void (*getCaption)(Text*, Text*)) {
    Text title = nullptr;
    Text icon = nullptr;
    getCaption(&title, &icon);
    return title;
}
}  // namespace

void ShowWindowTitle(const std::string& mapName, bool unsaved) {
    const std::string title = "Torq map editor - " + mapName + (unsaved ? " *" : "");
    // Asks SDL for the shown title, which a restart of its video clears.
    const char* shown = ShownCaption(SDL_WM_GetCaption);
    if (shown && title == shown) return;
    SDL_WM_SetCaption(title.c_str(), title.c_str());
}
