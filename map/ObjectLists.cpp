/*
 * Defines the two object lists, both empty at program start.
 */
#include "map/ObjectLists.h"

std::vector<MapObject> objectListA;
std::vector<MapObject> objectListB;
