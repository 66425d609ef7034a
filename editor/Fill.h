// The cells that the designer tools paint, on the map manager's grid: the
// straight line between two pointer cells that a stroke follows, a rectangle
// fill and a bucket fill. Every cell written is noted in the history first.
#pragma once

#include <vector>

#include "map/MapGeometry.h"

// The cells of the straight line from a to b, both included, in order; each
// is one step from the one before, in x, in y or in both, so a line of them
// leaves no gap. At every step along the longer axis the cell nearest the
// true line is taken (a half away from a).
std::vector<Cell> LineCells(Cell a, Cell b);

// Writes tile into every cell of the rectangle with the corners a and b,
// which must lie on the map.
void FillRectangle(Cell a, Cell b, int tile);
// Writes tile into the cells of the 4-connected region of start's tile, start
// included; gives how many it wrote. Objects are no boundary.
int BucketFill(Cell start, int tile);
