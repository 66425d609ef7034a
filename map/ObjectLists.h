// The editor's two program-wide lists of placed objects, one per kind.
#pragma once

#include <vector>

#include "mapfile/MapObject.h"

// In placing order: the last record is the last one placed.
extern std::vector<MapObject> objectListA;
extern std::vector<MapObject> objectListB;
