// The designer tools, which the designer's set of actions (DesignerActions.h)
// hands its events to: strokes without gaps, the rectangle fill (Shift +
// drag), the bucket fill (Ctrl + click), picking with the middle button,
// removing the object under the pointer, the grid and the key help.
#pragma once

#include <vector>

#include "editor/Fill.h"
#include "mapfile/MapObject.h"

struct ToolState {
    bool gridShown = false;
    bool helpShown = false;
    // A Shift press began a rectangle at anchor; the left release fills it.
    bool rectangleDrag = false;
    Cell anchor = {0, 0};
    // A Ctrl press filled a region; its drag paints nothing.
    bool bucketPress = false;
    // The pointer cell a stroke reached last, once one is known; the next
    // motion paints the line from there.
    bool stroking = false;
    Cell strokeCell = {0, 0};
    // The arrow keys moved the cell cursor last, not the pointer: the
    // outline and Space act at cursorCell.
    bool keyCursor = false;
    Cell cursorCell = {0, 0};
};

extern ToolState tools;

// The corner of a rectangle being dragged that follows the pointer, kept on the map.
Cell RectangleCorner();
// The index of the last object of the list on cell c, the one drawn on top; -1 when none.
int LastOn(const std::vector<MapObject>& objects, Cell c);

// A left press: starts the stroke, and in painting mode over the map with
// Ctrl fills the region under the pointer, with Shift begins a rectangle.
// True when it did either, so the press paints nothing itself.
bool toolPress(bool shift, bool ctrl);
// A motion with the left button held in painting mode: the cells of the map
// where the brush goes, in order - those of the line from the stroke's last
// cell to the pointer's, which the stroke reaches.
std::vector<Cell> StrokeCells();
// A left release: fills the rectangle being dragged (drops it unless fill,
// as for a release outside the window), or ends the stroke.
void toolRelease(bool fill);
// A middle release: chooses what is drawn on top at the pointer's cell.
void pickAction();
// Delete or Backspace: removes the object drawn on top at the pointer's cell.
void removeObjectAction();
// An arrow key: moves the cell cursor by (dx, dy), kept on the map. Taking
// over from the pointer, it starts at the pointer's cell, else the top-left.
void moveCursorAction(int dx, int dy);
// The pointer moved: the outline follows it again.
void pointerTakesCursor();
// Where Space paints: the cell cursor, started as an arrow key starts it.
Cell KeyCursorCell();
void toggleGridAction();
void showKeyHelpAction();
// Hides the key help if it shows; true when it did.
bool hideKeyHelp();
