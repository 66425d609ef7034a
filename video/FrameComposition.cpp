#include "video/FrameComposition.h"

#include <SDL.h>

#include <cstdio>

#include "editor/InputManager.h"
#include "editor/ScreenManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "video/BitmapFont.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const int ReadoutX = 258;
const int ReadoutY = 530;
const int MapAreaFirst = 8;
const int MapAreaLast = 519;

void Blit(SDL_Surface* image, int x, int y, int w, int h) {
    SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)};
    SDL_BlitSurface(image, nullptr, videoManager->screen, &where);
}

void DrawWidgets() {
    for (Widget* widget : widgetList) Blit(widget->image, widget->x, widget->y, widget->w, widget->h);
}

void DrawCellReadout() {
    char readout[64];
    if (FormatCellReadout(inputManager->mouseX, inputManager->mouseY, readout)) {
        DrawFontText(readout, ReadoutX, ReadoutY);
    }
}
}  // namespace

bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]) {
    const bool overMap = MapAreaFirst <= mouseX && mouseX <= MapAreaLast &&
                         MapAreaFirst <= mouseY && mouseY <= MapAreaLast;
    if (!overMap) return false;
    std::snprintf(buffer, sizeof buffer, "%d, %d", (mouseX - MapOrigin) / 8,
                  (mouseY - MapOrigin) / 8);
    return true;
}

bool ComposeFrame() {
    SDL_Surface* screen = videoManager->screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;

    SDL_FillRect(screen, nullptr, 0);
    SDL_BlitSurface(backgroundImage, nullptr, screen, nullptr);
    mapManager->draw();
    Blit(bigTileSheet, 544, 0, 256, 256);
    Blit(editorTileSheet, 544, 300, 256, 256);
    DrawWidgets();
    RunTaskDrawPass();
    DrawCellReadout();
    DrawStatusLine();

    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return true;
}
