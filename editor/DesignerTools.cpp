/*
 * Turns the pointer and key events of the designer's action set into fills, strokes, picks,
 * removals and cursor moves. A press sets flags in the shared tool state, the motions after it
 * read them to decide which cells the brush covers, and the release acts on them and clears them,
 * so the calls must come in that order. Fills and removals are noted in the history, and the
 * status line tells the user what was done.
 */
#include "editor/DesignerTools.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapGeometry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "video/StatusLine.h"

ToolState tools;

namespace {
std::string CellText(Cell c) { return std::to_string(c.x) + ", " + std::to_string(c.y); }

// The object is copied first because the status text needs it after the erase. The history reads
// the object from the list by index, so it must be told before the erase too.
void Remove(char kind, std::vector<MapObject>& objects, int index, Cell c) {
    const MapObject removed = objects[index];
    history.noteRemoved(kind, static_cast<std::size_t>(index));
    objects.erase(objects.begin() + index);
    ShowStatus(std::string("Removed object ") + kind + " " + std::to_string(removed.type) + " at " +
               CellText(c));
}

// The cell must lie on the map. The step is closed here at once, so undo names it a fill; left
// open, the release of the button would record it as painting.
void Bucket(Cell c) {
    const int tile = mapManager->selectedTile;
    const int region = mapManager->grid[c.x][c.y].tile;
    if (region == tile) {
        ShowStatus("Nothing to fill: the region already holds tile " + std::to_string(tile));
        return;
    }
    const int filled = BucketFill(c, tile);
    history.endFill();
    ShowStatus("Filled " + std::to_string(filled) + (filled == 1 ? " cell" : " cells"));
}

void FillDraggedRectangle() {
    const Cell corner = RectangleCorner();
    FillRectangle(tools.anchor, corner, mapManager->selectedTile);
    history.endFill();
    // Both corners belong to the rectangle, hence the + 1: from x 3 to x 7 is 5 cells, and a click
    // without a drag gives 1 x 1.
    const int w = std::abs(corner.x - tools.anchor.x) + 1;
    const int h = std::abs(corner.y - tools.anchor.y) + 1;
    ShowStatus("Filled " + std::to_string(w) + " x " + std::to_string(h) + " cells");
}
}  // namespace

int LastOn(const std::vector<MapObject>& objects, Cell c) {
    // The size becomes an int before the subtraction, so an empty list starts at -1 and the loop
    // is skipped.
    for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
        if (objects[i].x == c.x && objects[i].y == c.y) return i;
    return -1;
}

// Only this corner needs the clamp: the anchor is set by a press that was over the map, while the
// pointer may since have left it.
Cell RectangleCorner() {
    const Cell c = inputManager->pointerCell();
    return {std::clamp(c.x, 0, MapSize - 1), std::clamp(c.y, 0, MapSize - 1)};
}

bool toolPress(bool shift, bool ctrl) {
    // Before the first motion the pointer is nowhere; the stroke starts at the next one.
    tools.stroking = inputManager->mouseX >= 0;
    tools.strokeCell = inputManager->pointerCell();
    // A plain press returns here with the stroke state already set, so the next motion continues
    // from this cell.
    if (editMode != PaintTiles || !inputManager->pointerOverMap() || !(shift || ctrl)) return false;
    tools.stroking = false;
    // Ctrl is tested first, so with both keys held the press fills a region and no rectangle
    // begins.
    if (ctrl) {
        tools.bucketPress = true;
        Bucket(inputManager->pointerCell());
    } else {
        tools.rectangleDrag = true;
        tools.anchor = inputManager->pointerCell();
    }
    return true;
}

std::vector<Cell> StrokeCells() {
    if (tools.rectangleDrag || tools.bucketPress) return {};
    const Cell to = inputManager->pointerCell();
    std::vector<Cell> cells;
    if (!tools.stroking) {
        // The press came before any motion: the stroke starts here.
        if (OnMap(to)) cells.push_back(to);
        tools.stroking = true;
        tools.strokeCell = to;
        return cells;
    }
    // The line may run through cells off the map; they are dropped one by one below. From (2, 2)
    // to (5, 2) the result is x 3, 4 and 5; when the pointer is still in the same cell it is
    // empty.
    const std::vector<Cell> line = LineCells(tools.strokeCell, to);
    // The first cell was painted by the press or the motion before.
    for (std::size_t i = 1; i < line.size(); ++i)
        if (OnMap(line[i])) cells.push_back(line[i]);
    // Kept even when it is off the map, so a stroke that comes back in enters along the line the
    // pointer took.
    tools.strokeCell = to;
    return cells;
}

void toolRelease(bool fill) {
    // The fill needs the flag and the anchor, so it runs before they are reset. It closes its own
    // step, and the endStroke below then finds no open cells and adds none.
    if (tools.rectangleDrag && fill) FillDraggedRectangle();
    tools.rectangleDrag = false;
    tools.bucketPress = false;
    tools.stroking = false;
    history.endStroke();
}

void pickAction() {
    if (!inputManager->pointerOverMap()) return;
    const Cell c = inputManager->pointerCell();
    const int b = LastOn(objectListB, c);
    const int a = LastOn(objectListA, c);
    // Objects of kind B win over those of kind A, and either wins over the tile. The edit mode
    // changes along with the choice, so the next press uses what was picked.
    if (b >= 0) {
        selectedObjectB = objectListB[b].type;
        editMode = PlaceObjectB;
        ShowStatus("Picked object B " + std::to_string(selectedObjectB));
    } else if (a >= 0) {
        selectedObjectA = objectListA[a].type;
        editMode = PlaceObjectA;
        ShowStatus("Picked object A " + std::to_string(selectedObjectA));
    } else {
        mapManager->selectedTile = mapManager->grid[c.x][c.y].tile;
        editMode = PaintTiles;
        ShowStatus("Picked tile " + std::to_string(mapManager->selectedTile));
    }
}

void removeObjectAction() {
    if (!inputManager->pointerOverMap()) return;
    const Cell c = inputManager->pointerCell();
    // The same order as in pickAction, so this removes the object that a pick at the cell would
    // choose.
    if (const int b = LastOn(objectListB, c); b >= 0) {
        Remove('B', objectListB, b, c);
    } else if (const int a = LastOn(objectListA, c); a >= 0) {
        Remove('A', objectListA, a, c);
    } else {
        ShowStatus("No object at " + CellText(c));
    }
}

Cell KeyCursorCell() {
    // The start cell is worked out only on the first call after the pointer had control; later
    // calls return the cursor where it stands.
    if (!tools.keyCursor) {
        tools.keyCursor = true;
        tools.cursorCell = inputManager->pointerOverMap() ? inputManager->pointerCell() : Cell{0, 0};
    }
    return tools.cursorCell;
}

void moveCursorAction(int dx, int dy) {
    // The first arrow key both starts the cursor and moves it: with the pointer at (4, 4), a dx of
    // 1 leads to (5, 4).
    const Cell c = KeyCursorCell();
    tools.cursorCell = {std::clamp(c.x + dx, 0, MapSize - 1), std::clamp(c.y + dy, 0, MapSize - 1)};
}

void pointerTakesCursor() { tools.keyCursor = false; }

void toggleGridAction() { tools.gridShown = !tools.gridShown; }

void showKeyHelpAction() { tools.helpShown = true; }

bool hideKeyHelp() {
    if (!tools.helpShown) return false;
    tools.helpShown = false;
    return true;
}
