#include "frame/SelectionMarks.h"

#include <SDL.h>

#include "editor/ActionSet.h"
#include "editor/EditingActions.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "video/ScreenLayout.h"

namespace {
// The swatch of what a press in the map would use: its palette's origin line
// and index, and the highest index a click in that palette can give (for
// tiles, the last swatch that shows one): a value picked from the map beyond
// it has no swatch to frame.
void ChosenSwatch(int& originY, int& index, int& highest) {
    originY = PaletteY;
    index = mapManager->selectedTile;
    highest = 23;
    if (editMode == PlaceObjectA) {
        originY = PaletteAOriginY;
        index = selectedObjectA;
        highest = PaletteATypes - 1;
    } else if (editMode == PlaceObjectB) {
        originY = PaletteBOriginY;
        index = selectedObjectB;
        highest = PaletteBTypes - 1;
    }
}

int BrushColumn() {
    switch (brushSize) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return 0;
    }
}

void FillLine(SDL_Surface* target, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect line = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    SDL_FillRect(target, &line, colour);
}

}  // namespace

bool operator==(const MarkView& a, const MarkView& b) {
    return a.swatchShown == b.swatchShown && a.swatchX == b.swatchX && a.swatchY == b.swatchY &&
           a.brushShown == b.brushShown && a.brushX == b.brushX && a.brushY == b.brushY;
}

MarkView CurrentMarks() {
    MarkView marks;
    if (!DesignerLayersShown()) return marks;
    int originY = 0, index = 0, highest = 0;
    ChosenSwatch(originY, index, highest);
    if (0 <= index && index <= highest) {
        marks.swatchShown = true;
        marks.swatchX = PaletteX + SwatchPixels * (index % SwatchesPerRow);
        marks.swatchY = originY + SwatchPixels * (index / SwatchesPerRow);
    }
    // The brush acts only while painting, so only then is it marked.
    if (editMode == PaintTiles) {
        marks.brushShown = true;
        marks.brushX = ButtonsX + SwatchPixels * BrushColumn();
        marks.brushY = ButtonsY;
    }
    return marks;
}

void DrawSelectionMarks(const MarkView& marks, SDL_Surface* target) {
    if (marks.swatchShown)
        DrawMarkFrame(target, marks.swatchX, marks.swatchY, SwatchPixels, SwatchPixels);
    if (marks.brushShown)
        DrawMarkFrame(target, marks.brushX, marks.brushY, SwatchPixels, SwatchPixels);
}

void DrawMarkFrame(SDL_Surface* target, int x, int y, int w, int h) {
    const Uint32 colour = SDL_MapRGB(target->format, MarkRed, MarkGreen, MarkBlue);
    FillLine(target, x, y, w, 1, colour);
    FillLine(target, x, y + h - 1, w, 1, colour);
    FillLine(target, x, y + 1, 1, h - 2, colour);
    FillLine(target, x + w - 1, y + 1, 1, h - 2, colour);
}
