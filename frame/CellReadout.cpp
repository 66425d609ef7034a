/*
 * Turns the pointer's position into map cell numbers and draws them while it is over the map area.
 */
#include "frame/CellReadout.h"

#include <cstdio>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"

bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]) {
    // On false the buffer stays unwritten, so the caller must not draw it.
    if (!MapArea.contains(mouseX, mouseY)) return false;
    // Whole cells from the origin: a pointer at MapOrigin + CellPixels reads as 1, one pixel less
    // as 0.
    std::snprintf(buffer, sizeof buffer, "%d, %d", (mouseX - MapOrigin) / CellPixels,
                  (mouseY - MapOrigin) / CellPixels);
    return true;
}

void DrawCellReadout() {
    char readout[64];
    if (FormatCellReadout(inputManager->mouseX, inputManager->mouseY, readout)) {
        DrawFontText(readout, ReadoutX, ReadoutY);
    }
}
