#include "frame/SelectionMarks.h"

#include <SDL.h>

#include "editor/EditingActions.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "video/ScreenLayout.h"

namespace {
// The swatch of what a press in the map would use: its palette's origin line and index.
void ChosenSwatch(int& originY, int& index) {
    originY = PaletteY;
    index = mapManager->selectedTile;
    if (editMode == PlaceObjectA) {
        originY = PaletteAOriginY;
        index = selectedObjectA;
    } else if (editMode == PlaceObjectB) {
        originY = PaletteBOriginY;
        index = selectedObjectB;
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

void DrawRing(SDL_Surface* target, int x, int y, Uint32 colour) {
    const int side = SwatchPixels;
    FillLine(target, x, y, side, 1, colour);
    FillLine(target, x, y + side - 1, side, 1, colour);
    FillLine(target, x, y + 1, 1, side - 2, colour);
    FillLine(target, x + side - 1, y + 1, 1, side - 2, colour);
}
}  // namespace

bool operator==(const MarkView& a, const MarkView& b) {
    return a.shown == b.shown && a.swatchX == b.swatchX && a.swatchY == b.swatchY &&
           a.brushX == b.brushX && a.brushY == b.brushY;
}

MarkView CurrentMarks() {
    MarkView marks;
    if (!extras) return marks;
    int originY = 0, index = 0;
    ChosenSwatch(originY, index);
    marks.shown = true;
    marks.swatchX = PaletteX + SwatchPixels * (index % SwatchesPerRow);
    marks.swatchY = originY + SwatchPixels * (index / SwatchesPerRow);
    marks.brushX = ButtonsX + SwatchPixels * BrushColumn();
    marks.brushY = ButtonsY;
    return marks;
}

void DrawSelectionMarks(const MarkView& marks, SDL_Surface* target) {
    if (!marks.shown) return;
    const Uint32 colour = SDL_MapRGB(target->format, MarkRed, MarkGreen, MarkBlue);
    DrawRing(target, marks.swatchX, marks.swatchY, colour);
    DrawRing(target, marks.brushX, marks.brushY, colour);
}
