// What changed from one map to another: the cells whose tile differs, grouped
// into rectangles for a reader, and each object list's difference as an edit
// script that keeps the lists' order. Free of SDL.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "mapfile/MapFile.h"

// A set of the map's cells, [x][y] as the grid.
using CellMask = std::array<std::array<bool, MapSize>, MapSize>;

// A rectangle of cells, its edges included.
struct CellRect {
    int left, top, right, bottom;
};

CellMask ChangedCells(const MapContents& from, const MapContents& to);
int CountCells(const CellMask& cells);
// The smallest rectangles that hold every cell of the set: cells that touch,
// also at a corner, share one, and rectangles that would overlap are joined.
// Ordered by their top row, then their left column.
std::vector<CellRect> GroupCells(const CellMask& cells);

// The index pairs (i, j) with from[i] == to[j] of a longest common
// subsequence, both indices increasing. Past a bound of work that only lists
// of many thousands of objects, reordered, reach, the rest of the lists
// counts as different: a common subsequence, no longer the longest.
using ObjectMatches = std::vector<std::pair<std::size_t, std::size_t>>;
ObjectMatches MatchObjects(const std::vector<MapObject>& from, const std::vector<MapObject>& to);

// One step of an edit script from one list to another (the shortest, within
// MatchObjects' bound), in list order; at one place the removals come before
// the additions.
struct ObjectEdit {
    bool added;  // false: removed
    MapObject object;
};
std::vector<ObjectEdit> DiffObjects(const std::vector<MapObject>& from,
                                    const std::vector<MapObject>& to);
