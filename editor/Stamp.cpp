/*
 * Cuts a set of map cells, with their tiles and objects, out as a stamp, mirrors or turns it, and
 * puts it on the map; it also clears, finds and repaints cells. Positions in a stamp count from
 * the top-left of its box, so TakeStamp subtracts that corner and PutStamp adds the new one. The
 * grid and both object lists are changed in place; WriteTile notes its changes in the history,
 * while PutStamp and ClearCells do not.
 */
#include "editor/Stamp.h"

#include <algorithm>

#include "editor/History.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"

namespace {
// Column by column: in a stamp 3 wide and 2 high, cell (2, 1) is at 2 * 2 + 1 = 5. The stride is
// the stamp's own h, so h must be set first.
std::size_t At(const Stamp& s, int x, int y) { return static_cast<std::size_t>(x * s.h + y); }

// The stamp's cells and objects at new places: to(x, y) gives a cell's.
template <typename Place>
Stamp Moved(const Stamp& from, int w, int h, Place to) {
    Stamp s;
    s.w = w;
    s.h = h;
    s.holds.assign(static_cast<std::size_t>(w * h), false);
    s.tiles.assign(static_cast<std::size_t>(w * h), 0);
    for (int x = 0; x < from.w; ++x) {
        for (int y = 0; y < from.h; ++y) {
            // Each cell needs a place of its own inside w by h, as the index is not checked.
            const Cell c = to(x, y);
            s.holds[At(s, c.x, c.y)] = from.holds[At(from, x, y)];
            s.tiles[At(s, c.x, c.y)] = from.tiles[At(from, x, y)];
        }
    }
    for (const auto* list : {&from.objectsA, &from.objectsB}) {
        auto& moved = list == &from.objectsA ? s.objectsA : s.objectsB;
        for (const MapObject& o : *list) {
            const Cell c = to(o.x, o.y);
            moved.push_back({o.type, c.x, c.y});
        }
    }
    return s;
}

void TakeObjects(const std::vector<MapObject>& list, const CellSet& cells, CellBox box,
                 std::vector<MapObject>& into) {
    for (const MapObject& o : list)
        if (Holds(cells, {o.x, o.y})) into.push_back({o.type, o.x - box.left, o.y - box.top});
}

// Appends without looking at what is there: objects already on the target cells stay, and those
// that would land off the map are dropped.
void PutObjects(const std::vector<MapObject>& from, Cell at, std::vector<MapObject>& list) {
    for (const MapObject& o : from) {
        const Cell c = {at.x + o.x, at.y + o.y};
        if (OnMap(c)) list.push_back({o.type, c.x, c.y});
    }
}

void RemoveObjectsOn(const CellSet& cells, std::vector<MapObject>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&cells](const MapObject& o) {
                                  return Holds(cells, {o.x, o.y});
                              }),
               list.end());
}
}  // namespace

CellSet NoCells() { return CellSet(MapSize * MapSize, false); }

CellBox BoxBetween(Cell a, Cell b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

CellBox BoxAround(const CellSet& cells) {
    // Starts inside out, so that the first cell found sets all four sides; (3, 4) and (5, 2) give
    // left 3, top 2, right 5, bottom 4. With no cell, right stays -1.
    CellBox box = {MapSize, MapSize, -1, -1};
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (!Holds(cells, {x, y})) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    }
    return box.right < 0 ? CellBox() : box;
}

// The sides are inclusive and cut to the map: a box from -2 to 1 across gives columns 0 and 1, and
// one wholly outside gives no cells.
CellSet CellsOf(CellBox box) {
    CellSet cells = NoCells();
    for (int x = std::max(box.left, 0); x <= std::min(box.right, MapSize - 1); ++x)
        for (int y = std::max(box.top, 0); y <= std::min(box.bottom, MapSize - 1); ++y)
            cells[static_cast<std::size_t>(x * MapSize + y)] = true;
    return cells;
}

int Stamp::cells() const { return static_cast<int>(std::count(holds.begin(), holds.end(), true)); }

bool operator==(const Stamp& a, const Stamp& b) {
    return a.w == b.w && a.h == b.h && a.holds == b.holds && a.tiles == b.tiles &&
           a.objectsA == b.objectsA && a.objectsB == b.objectsB;
}

Stamp TakeStamp(const CellSet& cells) {
    const CellBox box = BoxAround(cells);
    Stamp s;
    s.w = box.width();
    s.h = box.height();
    s.holds.assign(static_cast<std::size_t>(s.w * s.h), false);
    s.tiles.assign(static_cast<std::size_t>(s.w * s.h), 0);
    for (int x = 0; x < s.w; ++x) {
        for (int y = 0; y < s.h; ++y) {
            const Cell c = {box.left + x, box.top + y};
            // Cells of the box outside the set keep false and 0, so stamps compare equal whatever
            // tiles the map has there.
            if (!Holds(cells, c)) continue;
            s.holds[At(s, x, y)] = true;
            s.tiles[At(s, x, y)] = mapManager->grid[c.x][c.y].tile;
        }
    }
    TakeObjects(objectListA, cells, box, s.objectsA);
    TakeObjects(objectListB, cells, box, s.objectsB);
    return s;
}

Stamp FlippedLeftRight(const Stamp& s) {
    return Moved(s, s.w, s.h, [&s](int x, int y) { return Cell{s.w - 1 - x, y}; });
}

Stamp FlippedTopBottom(const Stamp& s) {
    return Moved(s, s.w, s.h, [&s](int x, int y) { return Cell{x, s.h - 1 - y}; });
}

// Width and height swap: in a stamp 3 wide and 2 high, (0, 0) goes to (1, 0) and (2, 1) to (0, 2).
Stamp TurnedClockwise(const Stamp& s) {
    // With y growing downwards the top-left cell goes to the top-right.
    return Moved(s, s.h, s.w, [&s](int x, int y) { return Cell{s.h - 1 - y, x}; });
}

// Cells the stamp does not hold leave the map's tile as it is; a stamp may hang over the map's
// edge, and that part is skipped.
void PutStamp(const Stamp& s, Cell at) {
    for (int x = 0; x < s.w; ++x) {
        for (int y = 0; y < s.h; ++y) {
            const Cell c = {at.x + x, at.y + y};
            if (OnMap(c) && s.holds[At(s, x, y)])
                mapManager->grid[c.x][c.y].tile = s.tiles[At(s, x, y)];
        }
    }
    PutObjects(s.objectsA, at, objectListA);
    PutObjects(s.objectsB, at, objectListB);
}

void ClearCells(const CellSet& cells) {
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (Holds(cells, {x, y})) mapManager->grid[x][y].tile = InitialTile;
    RemoveObjectsOn(cells, objectListA);
    RemoveObjectsOn(cells, objectListB);
}

// Objects that share a cell count one each.
int ObjectsOn(const CellSet& cells) {
    int count = 0;
    for (const auto* list : {&objectListA, &objectListB})
        for (const MapObject& o : *list) count += Holds(cells, {o.x, o.y});
    return count;
}

CellSet CellsHolding(int tile) {
    CellSet cells = NoCells();
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (mapManager->grid[x][y].tile == tile)
                cells[static_cast<std::size_t>(x * MapSize + y)] = true;
    return cells;
}

int WriteTile(const CellSet& cells, int tile) {
    int changed = 0;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            // A cell that already has the tile is neither noted nor counted, so a second call with
            // the same arguments returns 0.
            if (!Holds(cells, {x, y}) || mapManager->grid[x][y].tile == tile) continue;
            // Noted before the write, while the grid still has the old tile.
            history.notePaint(x, y);
            mapManager->grid[x][y].tile = tile;
            ++changed;
        }
    }
    return changed;
}
