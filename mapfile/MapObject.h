// A placed object, a record of the map file's lists, one per kind.
// Records are kept as they come: no type or cell is range-checked.
#pragma once

#include <cstdint>

struct MapObject {
    std::int32_t type;
    std::int32_t x;  // cell column
    std::int32_t y;  // cell row
};

inline bool operator==(const MapObject& a, const MapObject& b) {
    return a.type == b.type && a.x == b.x && a.y == b.y;
}
