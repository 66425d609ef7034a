#include "editor/EditingActions.h"

#include <memory>
#include <string>

#include "editor/DesignerTools.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapFile.h"
#include "map/MapManager.h"
#include "map/MapObject.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

int editMode = PaintTiles;
int selectedObjectA = 0;
int selectedObjectB = 0;
int brushSize = 1;
bool extras = false;

namespace {
const int LeftButton = 1;    // SDL_BUTTON_LEFT
const int MiddleButton = 2;  // SDL_BUTTON_MIDDLE
const int RightButton = 3;   // SDL_BUTTON_RIGHT
const int LastTerrainTile = 15;
const int HighestPaletteTile = InitialTile;

MapObject ObjectUnderPointer(int type) {
    const Cell cell = inputManager->pointerCell();
    return {type, cell.x, cell.y};
}

bool PointerOverMap() { return inputManager->pointerOverMap(); }

void Place(char kind, std::vector<MapObject>& objects, int type) {
    objects.push_back(ObjectUnderPointer(type));
    if (extras) history.notePlaced(kind, objects.back());
}

void RemoveLast(char kind, std::vector<MapObject>& objects) {
    if (objects.empty()) {
        if (extras) ShowStatus(std::string("Nothing to remove of kind ") + kind);
        return;
    }
    if (extras) history.noteRemoved(kind, objects.size() - 1);
    objects.pop_back();
}

// fill: a rectangle being dragged is filled; false drops it.
void EndLeftDrag(bool fill) {
    inputManager->leftButtonHeld = 0;
    if (extras) toolRelease(fill);
}

void LeftRelease(int x, int y) {
    EndLeftDrag(true);
    if (TilePalette.contains(x, y)) {
        int tile = SwatchIndex(x, y, PaletteY);
        mapManager->selectedTile = tile > HighestPaletteTile ? HighestPaletteTile : tile;
        editMode = PaintTiles;
    }
    if (PaletteA.contains(x, y)) {
        selectedObjectA = SwatchIndex(x, y, PaletteAOriginY);
        editMode = PlaceObjectA;
    }
    if (PaletteB.contains(x, y)) {
        selectedObjectB = SwatchIndex(x, y, PaletteBOriginY);
        editMode = PlaceObjectB;
    }
    if (Brush1.contains(x, y)) brushSize = 1;
    if (Brush2.contains(x, y)) brushSize = 2;
    if (Brush4.contains(x, y)) brushSize = 4;
    if (Brush8.contains(x, y)) brushSize = 8;
    if (SaveButton.contains(x, y)) saveAction();
    if (LoadButton.contains(x, y)) loadAction();
    if (RemoveLastA.contains(x, y)) RemoveLast('A', objectListA);
    if (RemoveLastB.contains(x, y)) RemoveLast('B', objectListB);
}

void RightRelease() {
    inputManager->rightButtonHeld = 0;
    int& tile = mapManager->selectedTile;
    tile = tile + 1 > LastTerrainTile ? 0 : tile + 1;
}
}  // namespace

void paintAtCursor() {
    const Cell cell = inputManager->pointerCell();
    PaintBrushAt(cell.x, cell.y);
}

void PaintBrushAt(int cx0, int cy0) {
    for (int cx = cx0; cx < cx0 + brushSize; ++cx) {
        for (int cy = cy0; cy < cy0 + brushSize; ++cy) {
            if (OnMap({cx, cy})) {
                if (extras) history.notePaint(cx, cy);
                mapManager->grid[cx][cy].tile = mapManager->selectedTile;
            }
        }
    }
}

void pressAction() {
    if (extras && toolPress(inputManager->shiftHeld, inputManager->ctrlHeld)) return;
    if (!PointerOverMap()) return;
    if (editMode == PaintTiles) paintAtCursor();
    if (editMode == PlaceObjectA) Place('A', objectListA, selectedObjectA);
    if (editMode == PlaceObjectB) Place('B', objectListB, selectedObjectB);
}

void dragAction() {
    if (inputManager->leftButtonHeld != 1 || editMode != PaintTiles) return;
    if (extras) {
        toolDrag();
    } else if (PointerOverMap()) {
        paintAtCursor();
    }
}

void releaseAction(int button) {
    InputManager& input = *inputManager;
    const int x = input.mouseX;
    const int y = input.mouseY;
    const int pressX = input.pressX;
    const int pressY = input.pressY;
    if (button == LeftButton) input.pressX = input.pressY = -1;
    if (extras && !input.pointerInWindow) {
        // Released outside the window: SDL gives the last position clamped to
        // the window's edge, where no region or widget was meant.
        if (button == LeftButton) EndLeftDrag(false);
        if (button == RightButton) input.rightButtonHeld = 0;
        return;
    }
    if (!extras) {
        DispatchClick(x, y);
    } else if (button == LeftButton) {
        DispatchPressAndRelease(pressX, pressY, x, y);
    }
    if (button == LeftButton) LeftRelease(x, y);
    if (button == MiddleButton && extras) pickAction();
    if (button == RightButton) RightRelease();
}

void undoAction() {
    std::string what;
    ShowStatus(history.undo(what) ? "Undone: " + what : "Nothing to undo");
}

void redoAction() {
    std::string what;
    ShowStatus(history.redo(what) ? "Redone: " + what : "Nothing to redo");
}

void loadAction() {
    const std::string name = application->mapName();
    if (!extras) {
        mapManager->loadMap(name.c_str());
        return;
    }
    auto before = std::make_unique<MapContents>();
    mapManager->copyMap(*before);
    const char* note = mapManager->hasUnsavedChanges() ? " (Ctrl+Z brings back the changes)" : "";
    if (mapManager->loadMap(name.c_str(), note)) history.noteLoad(*before, "load " + name);
}

void saveAction() { mapManager->saveMap(application->mapName().c_str()); }
