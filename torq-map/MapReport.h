// The texts of torq-map's diff, merge and text commands: what changed between
// two maps for a reader, what a merge could not decide, and a map as rows
// of tile numbers for people and for git.
#pragma once

#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "mapfile/MapMerge.h"

// "A 3 at 10, 4": the kind, the type and the cell.
std::string ObjectText(char kind, const MapObject& object);

// The number of changed cells, one line per rectangle of them with the
// changes of tile it holds, then each kind's removed ("- ") and added ("+ ")
// objects in list order. Empty when the maps are the same.
std::string DiffText(const MapContents& from, const MapContents& to);

// One line per rectangle of cells and per run of objects in conflict, then a
// summary; each line starts "merge: ". None when there are no conflicts.
std::vector<std::string> ConflictLines(const MapContents& base, const MapContents& ours,
                                       const MapContents& theirs, const MapConflicts& conflicts);

// The 64 rows from top to bottom, each labelled and holding its tile numbers
// right-aligned to the width of the widest, then the objects one per line.
std::string MapText(const MapContents& map);
