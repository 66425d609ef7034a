// What the mouse does to the map: choosing from the palette, painting with a
// square brush, placing and removing objects, brush size, save and load; and,
// with extras, undo and redo. Called by the input manager at its hooks.
#pragma once

enum EditMode { PaintTiles = 0, PlaceObjectA = 1, PlaceObjectB = 2 };

extern int editMode;
extern int selectedObjectA;
extern int selectedObjectB;
extern int brushSize;
// engine.cfg's extras: on, the palette shows selection marks, the keys undo,
// redo and save act, and the designer tools (DesignerTools.h) are there;
// off, every key but Escape does nothing. Read at the input manager's init.
extern bool extras;

// Paints the brush square whose top-left cell is under the pointer, clipped
// at the map's edge.
void paintAtCursor();
// The same with the square's top-left at cell (cx, cy).
void PaintBrushAt(int cx, int cy);
// Left button pressed (leftButtonHeld is already set).
void pressAction();
// Pointer moved (the new position is already stored).
void dragAction();
// Any button released: widgets first, then the regions under the pointer.
// With extras, only a left release reaches the widgets, and only those that
// also held its press; a release outside the window acts on nothing.
void releaseAction(int button);

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z), which extras adds: each says on the
// status line what it took back or did again, or that there was nothing.
void undoAction();
void redoAction();
// The Save button, and Ctrl+S with extras.
void saveAction();
// The Load button: the map named by the application, undoable with extras.
void loadAction();
