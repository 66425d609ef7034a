/*
 * Turns a pointer position into the text of the cell beneath it; the frame cache calls the same
 * formatter, so the text it compares is the text drawn here.
 */
#include "frame/CellReadout.h"

#include <cstdio>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapGeometry.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"

bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]) {
    if (!OverMap(mouseX, mouseY)) return false;
    const Cell cell = CellAt(mouseX, mouseY);
    std::snprintf(buffer, sizeof buffer, "%d, %d", cell.x, cell.y);
    return true;
}

void DrawCellReadout() {
    char readout[64];
    if (FormatCellReadout(inputManager->mouseX, inputManager->mouseY, readout)) {
        DrawFontText(readout, ReadoutX, ReadoutY);
    }
}
