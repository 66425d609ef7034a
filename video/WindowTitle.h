// The window's title: "Torq map editor - <map name>", with " *" after the
// name while the map on screen differs from what was last saved or loaded.
#pragma once

#include <string>

// Sets the title when it differs from the one shown; SDL's video must be up.
void ShowWindowTitle(const std::string& mapName, bool unsaved);
