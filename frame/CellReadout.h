// The cell readout below the map: the column and row of the cell under the
// pointer, "x, y", while the pointer is over the map area.
#pragma once

// The readout text for a pointer position; false outside the map area.
bool FormatCellReadout(int mouseX, int mouseY, char (&buffer)[64]);
// Draws the readout for the input manager's pointer, if any.
void DrawCellReadout();
