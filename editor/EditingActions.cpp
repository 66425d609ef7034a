/*
 * Carries out the plain editor's mouse actions on the shared map, object lists and current
 * choices. A press or drag changes the map as editMode says; a release goes to the widgets first
 * and then, by button, changes a choice or the brush, removes an object, saves or loads. The steps
 * that change the map are virtual, so a derived set can add to them and keep this flow.
 */
#include "editor/EditingActions.h"

#include <string>

#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapGeometry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "video/ScreenLayout.h"

int editMode = PaintTiles;
int selectedObjectA = 0;
int selectedObjectB = 0;
int brushSize = 1;

namespace {
const int LeftButton = 1;   // SDL_BUTTON_LEFT
const int RightButton = 3;  // SDL_BUTTON_RIGHT
const int LastTerrainTile = 15;
const int HighestPaletteTile = InitialTile;
// The map library's check takes the types the palettes give as the editor's own.
static_assert(PaletteATypes == TORQMAP_PALETTE_TYPES_A && PaletteBTypes == TORQMAP_PALETTE_TYPES_B);
}  // namespace

void PlainActions::press() {
    // The steps below take the pointer's cell as it is, so this check is what keeps a placed
    // object on the map.
    if (!inputManager->pointerOverMap()) return;
    if (editMode == PaintTiles) paintAtCursor();
    if (editMode == PlaceObjectA) place('A', objectListA, selectedObjectA);
    if (editMode == PlaceObjectB) place('B', objectListB, selectedObjectB);
}

void PlainActions::drag() {
    // Only painting repeats while the button is held; an object is placed once per press.
    if (inputManager->leftButtonHeld != 1 || editMode != PaintTiles) return;
    if (inputManager->pointerOverMap()) paintAtCursor();
}

void PlainActions::release(int button) {
    const int x = inputManager->mouseX;
    const int y = inputManager->mouseY;
    DispatchClick(x, y);
    if (button == LeftButton) leftRelease(x, y);
    if (button == RightButton) rightRelease();
}

void PlainActions::load() { mapManager->loadMap(application->mapName().c_str()); }

void PlainActions::paintAtCursor() {
    const Cell cell = inputManager->pointerCell();
    paintBrushAt(cell.x, cell.y);
}

void PlainActions::paintBrushAt(int cx0, int cy0) {
    // The square grows from its first cell towards higher x and y: size 4 at (10, 10) covers 10 to
    // 13 both ways. Each cell is checked by itself, so at x MapSize - 2 only two columns are
    // written.
    for (int cx = cx0; cx < cx0 + brushSize; ++cx) {
        for (int cy = cy0; cy < cy0 + brushSize; ++cy) {
            if (OnMap({cx, cy})) paintCell(cx, cy);
        }
    }
}

void PlainActions::leftRelease(int x, int y) {
    // Comes before the regions are looked at, so whatever a derived set still has open is finished
    // with the old tile and the old map, before a click here changes either.
    endLeftDrag();
    if (TilePalette.contains(x, y)) {
        int tile = SwatchIndex(x, y, PaletteY);
        // A swatch past the last palette tile chooses that last tile.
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
    if (LoadButton.contains(x, y)) load();
    if (RemoveLastA.contains(x, y)) removeLast('A', objectListA);
    if (RemoveLastB.contains(x, y)) removeLast('B', objectListB);
}

void PlainActions::rightRelease() {
    inputManager->rightButtonHeld = 0;
    StepSelectedTile(1);
}

void PlainActions::paintCell(int cx, int cy) {
    mapManager->grid[cx][cy].tile = mapManager->selectedTile;
}

// The kind is not needed here; it is passed for overrides that must tell the lists apart. The new
// object goes to the end of the list, and others on the same cell stay.
void PlainActions::place(char, std::vector<MapObject>& objects, int type) {
    const Cell cell = inputManager->pointerCell();
    objects.push_back({type, cell.x, cell.y});
}

void PlainActions::removeLast(char, std::vector<MapObject>& objects) {
    // Calling pop_back on an empty vector is undefined, hence the check.
    if (!objects.empty()) objects.pop_back();
}

void PlainActions::endLeftDrag() { inputManager->leftButtonHeld = 0; }

void StepSelectedTile(int step) {
    int& tile = mapManager->selectedTile;
    if (step > 0) {
        // From 14 the step gives 15; from 15, or from a tile past the terrain, it gives 0.
        tile = tile + 1 > LastTerrainTile ? 0 : tile + 1;
    } else {
        // From a tile past the terrain, as from the first, down is the last terrain tile.
        tile = tile <= 0 || tile > LastTerrainTile ? LastTerrainTile : tile - 1;
    }
}

void saveAction() { mapManager->saveMap(application->mapName().c_str()); }
