// A three-way merge of maps: BASE, and OURS and THEIRS that both started
// from it. A cell or an object that one side changed takes that side's
// change; where both sides changed the same thing differently the merge keeps
// OURS and names the conflict. Free of SDL.
#pragma once

#include <cstddef>
#include <vector>

#include "mapfile/MapDiff.h"
#include "mapfile/MapFile.h"

// A run of one kind's objects on which the sides disagree: the base's objects
// from `basePosition` on, and what each side made of them.
struct ObjectConflict {
    char kind;  // 'A' or 'B'
    std::size_t basePosition;
    std::vector<MapObject> base, ours, theirs;
};

struct MapConflicts {
    CellMask cells{};  // changed on both sides to different tiles
    std::vector<ObjectConflict> objects;

    bool any() const { return !objects.empty() || CountCells(cells) > 0; }
    // The base's objects in conflict, over all runs.
    std::size_t objectCount() const;
};

// Cells: a cell changed on one side takes that side's tile; changed on both,
// the same tile or, in conflict, ours.
//
// Objects, each kind on its own: each side's changes to the base's list are
// runs of removed objects with the objects added in their place (a change, or
// a removal when nothing is added), and additions between two of the base's
// objects. Changes that touch no common base object both apply, in the base's
// order. Where they meet: the same result from both sides is taken once;
// removals only, and additions at the same place or inside a removal, all
// apply, with additions at one place ours first and the objects both sides
// added there once; anything else, such as a removal against a change, is a
// conflict and keeps ours.
MapConflicts MergeMaps(const MapContents& base, const MapContents& ours, const MapContents& theirs,
                       MapContents& merged);
