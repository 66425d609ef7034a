// Loads, once at start-up, what the editor shows around the map: the
// background, the three tile sheets and the quit button. The images live
// until the program ends.
#pragma once

#include "engine/Manager.h"

class ScreenManager : public Manager {
public:
    ~ScreenManager() override;
    // Creates the quit button, then loads the sheets and the background;
    // an image that cannot be loaded throws StartupFailure naming it.
    void init(std::string configFileName) override;
    void shutdown() override;
    void update() override;
    void draw() override;
};

// Loads tileSheet, bigTileSheet and editorTileSheet (video/Sheets.h).
void LoadTileSheets();
