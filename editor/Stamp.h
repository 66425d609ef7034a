// The stamp: cells and objects taken from the map to be put down elsewhere,
// and the map-wide steps on sets of cells - taking a stamp of them, giving
// them the initial tile, selecting or replacing every cell of one tile.
// Only WriteTile notes the history; the tools make the rest one step.
#pragma once

#include <vector>

#include "map/MapGeometry.h"
#include "mapfile/MapObject.h"

// A set of the map's cells, [x * MapSize + y].
using CellSet = std::vector<bool>;
CellSet NoCells();
inline bool Holds(const CellSet& cells, Cell c) {
    return OnMap(c) && cells[static_cast<std::size_t>(c.x * MapSize + c.y)];
}

// The cells from (left, top) to (right, bottom), all included.
struct CellBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
CellBox BoxBetween(Cell a, Cell b);
// The smallest box around the set; an empty box for no cells.
CellBox BoxAround(const CellSet& cells);
CellSet CellsOf(CellBox box);

struct Stamp {
    int w = 0, h = 0;
    // [x * h + y]: whether the stamp holds the cell, and its tile.
    std::vector<bool> holds;
    std::vector<int> tiles;
    // Places relative to the stamp's top-left cell, in list order.
    std::vector<MapObject> objectsA, objectsB;

    bool empty() const { return w == 0; }
    // The number of cells it holds.
    int cells() const;
};
bool operator==(const Stamp& a, const Stamp& b);

// The cells of the set and the objects of both kinds on them, within the
// set's box.
Stamp TakeStamp(const CellSet& cells);
// Mirrored left-right or top-bottom, or turned a quarter clockwise: the
// places of its cells and objects, not their pictures.
Stamp FlippedLeftRight(const Stamp& stamp);
Stamp FlippedTopBottom(const Stamp& stamp);
Stamp TurnedClockwise(const Stamp& stamp);
// Puts the stamp down with its top-left cell at `at`: its cells replace the
// map's, its objects are appended after those of the lists; whatever falls
// off the map is left out.
void PutStamp(const Stamp& stamp, Cell at);

// Gives the cells the initial tile and removes the objects on them.
void ClearCells(const CellSet& cells);
// The objects of both kinds on the cells.
int ObjectsOn(const CellSet& cells);
// Every cell of the map that holds tile.
CellSet CellsHolding(int tile);
// Writes tile into every cell of the set, each noted in the history; gives
// how many cells changed.
int WriteTile(const CellSet& cells, int tile);
