// Loads, once at start-up, what the editor shows around the map: the
// background, the three tile sheets and the quit button. The images live
// until the program ends.
#pragma once

#include "engine/Manager.h"

struct SDL_Surface;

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

extern SDL_Surface* tileSheet;        // images\tiles.bmp, magenta keyed
extern SDL_Surface* bigTileSheet;     // images\bigtiles.bmp, magenta keyed
extern SDL_Surface* editorTileSheet;  // images\editortiles.bmp
extern SDL_Surface* backgroundImage;  // images\background.bmp

void LoadTileSheets();
