/*
 * Defines the two object lists the program shares, both initially empty.
 */
#include "map/MapObject.h"

std::vector<MapObject> objectListA;
std::vector<MapObject> objectListB;
