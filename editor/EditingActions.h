// What the mouse does to the map: choosing from the palette, painting with a
// square brush, placing and removing objects, brush size, save and load.
// Called by the input manager at its three hooks.
#pragma once

enum EditMode { PaintTiles = 0, PlaceObjectA = 1, PlaceObjectB = 2 };

extern int editMode;
extern int selectedObjectA;
extern int selectedObjectB;
extern int brushSize;

// Paints the brush square whose top-left cell is under the pointer, clipped
// at the map's edge.
void paintAtCursor();
// Left button pressed (leftButtonHeld is already set).
void pressAction();
// Pointer moved (the new position is already stored).
void dragAction();
// Any button released: widgets first, then the regions under the pointer.
void releaseAction(int button);
