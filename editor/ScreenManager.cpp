/*
 * Fills the image globals and the widget list once, in init; the per-frame methods are empty.
 */
#include "editor/ScreenManager.h"

#include "editor/Widget.h"
#include "video/LoadImage.h"
#include "video/Sheets.h"

ScreenManager::~ScreenManager() { ScreenManager::shutdown(); }

void ScreenManager::init(std::string) {
    // The button's constructor loads its own image, so a failure there comes before any sheet is
    // loaded. Another init would append a second button.
    widgetList.push_back(new QuitButton);
    LoadTileSheets();
    backgroundImage = LoadImage("images\\background.bmp", false);
}

void ScreenManager::shutdown() {}
void ScreenManager::update() {}
void ScreenManager::draw() {}

void LoadTileSheets() {
    tileSheet = LoadImage("images\\tiles.bmp", true);
    bigTileSheet = LoadImage("images\\bigtiles.bmp", true);
    editorTileSheet = LoadImage("images\\editortiles.bmp", false);
}
