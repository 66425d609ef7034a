// The picture of one frame, painted back to front onto the screen.
#pragma once

// Paints every layer of the editor's screen onto videoManager's screen, the
// still ones copied from the kept backdrop (Backdrop.h); false when the
// screen could not be locked and nothing was drawn.
bool ComposeFrame();
// The same picture the straightforward way: every cell and object drawn with
// DrawTile. ComposeFrame must match it pixel for pixel.
bool ComposeFrameTileByTile();
// The cell readout text for a pointer position; false outside the map area.
bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]);
