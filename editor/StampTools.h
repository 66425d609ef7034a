// The designer's tools on sets of cells, which the designer's set of actions
// (DesignerActions.h) hands its events to: select mode (R) with its dragged
// rectangle, the same tile everywhere (Ctrl + click) and moving the selection
// (a drag from inside it); filling it (F); replacing a tile everywhere
// (Ctrl + Shift + click while painting); copy, cut and paste (Ctrl+C, X, V)
// and the stamp taken from the map (Shift + right drag), flipped and turned
// with X, Y and Z; moving an object (Shift + drag while placing); and what
// Escape cancels before it ends the editor.
#pragma once

#include "editor/Stamp.h"

// What a held left button is doing with these tools.
enum class CellDrag { None, Select, MoveSelection, MoveObject };

struct StampToolState {
    bool selectMode = false;
    CellSet selection = NoCells();
    int selected = 0;  // cells in the selection
    CellDrag drag = CellDrag::None;
    Cell anchor = {0, 0};  // the press's cell
    // MoveObject: the object's kind and place in its list.
    char movingKind = 'A';
    int movingIndex = 0;
    // MoveSelection: the selection's stamp, which follows the pointer.
    Stamp moving;
    // A Shift + right press began a rectangle at stampAnchor.
    bool takingStamp = false;
    Cell stampAnchor = {0, 0};
    // Escape cancelled that rectangle: the right release does nothing.
    bool rightCancelled = false;
    // The stamp that follows the pointer, over select mode while held, and
    // what Ctrl+C or Ctrl+X kept; both outlive a load.
    bool stampHeld = false;
    Stamp held;
    Stamp clipboard;
};

extern StampToolState stampTools;

// A left press over the map: true when one of these tools took it, so that
// nothing else acts on it.
bool stampToolPress(bool shift, bool ctrl);
// True while a motion with the left button held must paint nothing.
bool stampToolHoldsDrag();
// A left release: finishes the drag in progress; drops it unless act (a
// release outside the window).
void stampToolRelease(bool act);
// A right press with Shift over the map begins taking a stamp.
void stampToolRightPress(bool shift);
// A right release: takes the dragged stamp, or drops the one held; true
// when it did either, so that the tile is not stepped on.
bool stampToolRightRelease();
// The right button came up outside the window: the stamp is not taken.
void dropStampRectangle();
// A choice from the palette: select mode ends and the brush comes back; the
// selection stays.
void paletteChosen();

void toggleSelectMode();
void fillSelectionAction();
void copyAction();
void cutAction();
void pasteAction();
// X, Y or Z: mirrors or turns the stamp held.
void flipStampAction(int key);
// Escape: cancels the newest of a drag in progress, a held stamp, the
// selection and select mode; false when there was none of them.
bool cancelOne();

// The cells a drag's frame shows now, and whether dashed (a rectangle being
// selected or taken); false when these tools show none.
bool StampToolFrame(CellBox& box, bool& dashed);
// The stamp that follows the pointer now, and its top-left cell; null when none.
const Stamp* PreviewStamp(Cell& at);
