// Writes the shipped sample map: a village of stone houses on a meadow, between
// a forest edge in the west and a river in the east, with a road that crosses
// the river on a bridge and farm fields beyond it.
// Usage: make-sample-map OUT (for example sample-maps/village).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>

#include "mapfile/MapFile.h"

namespace {
enum Tile : std::int32_t {
    Grass = 0,
    Water = 1,
    Sand = 2,
    Stone = 3,
    Road = 4,
    Forest = 5,
    DarkGrass = 6,
    DeepWater = 7,
    Flowers = 8,
    Rock = 9,
    Wall = 10,
    Dirt = 11,
    Snow = 12,
    Swamp = 13,
    Bridge = 14,
    Floor = 15
};
enum ObjectA : std::int32_t {
    Tree = 0,
    Pine = 1,
    Bush = 2,
    Boulder = 3,
    Well = 6,
    Fence = 7,
    Sign = 8,
    Chest = 9,
    Barrel = 10,
    Lamp = 11,
    Statue = 13,
    Flag = 14
};
enum ObjectB : std::int32_t {
    Villager = 0,
    Guard = 1,
    Merchant = 2,
    Child = 5,
    Dog = 6,
    Chicken = 8,
    Cow = 9,
    Horse = 10,
    Sheep = 11,
    Slime = 12
};

const int RoadRow = 30;

// A fixed pseudo-random value in 0..99 per cell, so the map is the same on every run.
int Noise(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                      static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 100);
}

// The river's west bank, winding gently from north to south.
int RiverWest(int y) { return 44 + static_cast<int>(std::lround(2.5 * std::sin(y / 7.0))); }

// The forest's east edge, ragged.
int ForestEdge(int y) {
    return 6 + static_cast<int>(std::lround(2.0 * std::sin(y / 4.0))) + Noise(0, y, 5) % 2;
}

class SampleMap {
public:
    SampleMap() : map(std::make_unique<MapContents>()) {}

    void paint(int x, int y, std::int32_t tile) {
        if (0 <= x && x < 64 && 0 <= y && y < 64) map->tiles[x][y] = tile;
    }
    void fill(int left, int top, int w, int h, std::int32_t tile) {
        for (int x = left; x < left + w; ++x) {
            for (int y = top; y < top + h; ++y) paint(x, y, tile);
        }
    }
    std::int32_t at(int x, int y) const { return map->tiles[x][y]; }
    void placeA(std::int32_t type, int x, int y) { map->objectsA.push_back({type, x, y}); }
    void placeB(std::int32_t type, int x, int y) { map->objectsB.push_back({type, x, y}); }
    const MapContents& contents() const { return *map; }

private:
    std::unique_ptr<MapContents> map;
};

// Grass with patches of darker grass and a few flower beds.
void Meadow(SampleMap& m) {
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
            const int n = Noise(x, y, 1);
            const bool flowerBed = Noise(x / 4, y / 4, 3) < 10;
            const bool darkPatch = Noise(x / 3, y / 3, 4) < 25;
            std::int32_t tile = n < 4 ? DarkGrass : Grass;
            if (darkPatch && n < 70) tile = DarkGrass;
            if (flowerBed && n < 40) tile = Flowers;
            m.paint(x, y, tile);
        }
    }
}

void ForestAndRocks(SampleMap& m) {
    for (int y = 0; y < 64; ++y) {
        const int edge = ForestEdge(y);
        m.fill(0, y, edge, 1, Forest);
        m.paint(edge, y, DarkGrass);
        if (Noise(edge + 1, y, 2) < 40) m.paint(edge + 1, y, DarkGrass);
    }
    // A rocky knoll in the far south-west, snow on its top, a swamp below it.
    m.fill(1, 52, 7, 6, Rock);
    m.fill(3, 53, 3, 2, Snow);
    m.fill(8, 58, 9, 5, Swamp);
    m.fill(10, 59, 5, 3, Water);
}

void RiverAndBridge(SampleMap& m) {
    for (int y = 0; y < 64; ++y) {
        const int west = RiverWest(y);
        m.paint(west - 1, y, Sand);
        m.fill(west, y, 5, 1, Water);
        m.fill(west + 1, y, 3, 1, DeepWater);
        m.paint(west + 5, y, Sand);
    }
    for (int x = 0; x < 64; ++x) {
        const bool overRiver = RiverWest(RoadRow) - 1 <= x && x <= RiverWest(RoadRow) + 5;
        m.fill(x, RoadRow, 1, 2, overRiver ? Bridge : Road);
    }
}

// A stone house: brick walls round a slab floor, the door in the middle of
// its south or north wall.
int House(SampleMap& m, int left, int top, int w, int h, bool doorBelow) {
    m.fill(left, top, w, h, Wall);
    m.fill(left + 1, top + 1, w - 2, h - 2, Floor);
    const int doorX = left + w / 2;
    m.paint(doorX, doorBelow ? top + h - 1 : top, Floor);
    return doorX;
}

// A house with a dirt path from its door to the road.
void HouseByTheRoad(SampleMap& m, int left, int top, int w, int h) {
    const bool doorBelow = top < RoadRow;
    const int doorX = House(m, left, top, w, h, doorBelow);
    const int from = doorBelow ? top + h : RoadRow + 2;
    const int to = doorBelow ? RoadRow : top;
    for (int y = from; y < to; ++y) m.paint(doorX, y, Dirt);
}

void Village(SampleMap& m) {
    m.fill(22, 22, 8, 6, Stone);  // the square north of the road
    for (int y = 28; y < RoadRow; ++y) m.fill(24, y, 4, 1, Stone);
    HouseByTheRoad(m, 12, 19, 6, 5);
    HouseByTheRoad(m, 12, 35, 5, 5);
    HouseByTheRoad(m, 32, 18, 7, 6);
    HouseByTheRoad(m, 20, 36, 6, 5);
    HouseByTheRoad(m, 30, 37, 5, 4);
    // The hall in the north, up a lane from the square.
    const int hallDoor = House(m, 22, 4, 9, 6, true);
    for (int y = 10; y < 22; ++y) m.paint(hallDoor, y, Road);
}

// East of the river, clear of its widest bend: ploughed fields south of the
// road, a pasture north of it with a track along its west side.
const int FarmWest = 54;

void Fields(SampleMap& m) {
    for (int x = FarmWest; x < 62; ++x) {
        for (int y = 35; y < 47; ++y) m.paint(x, y, (y - 35) % 3 == 2 ? Grass : Dirt);
    }
    for (int y = 12; y < RoadRow; ++y) m.paint(FarmWest, y, Dirt);
}

void Objects(SampleMap& m) {
    for (int y = 1; y < 64; y += 3) {
        const int edge = ForestEdge(y);
        if (m.at(edge + 1, y) != Road) m.placeA(y % 2 ? Pine : Tree, edge + 1, y);
    }
    m.placeA(Well, 25, 24);
    m.placeA(Statue, 28, 26);
    m.placeA(Lamp, 22, 29);
    m.placeA(Lamp, 29, 29);
    m.placeA(Sign, 40, 29);
    m.placeA(Flag, 26, 6);
    m.placeA(Chest, 14, 21);
    m.placeA(Barrel, 33, 20);
    m.placeA(Barrel, 34, 20);
    m.placeA(Bush, 11, 27);
    m.placeA(Boulder, 8, 50);
    for (int x = FarmWest + 1; x < 63; ++x) m.placeA(Fence, x, 12);
    for (int x = 20; x < 27; ++x) m.placeA(Tree, x, 48 + x % 2);

    m.placeB(Guard, 39, 31);
    m.placeB(Merchant, 27, 23);
    m.placeB(Villager, 24, 27);
    m.placeB(Child, 21, 25);
    m.placeB(Dog, 20, 31);
    m.placeB(Chicken, 17, 33);
    m.placeB(Chicken, 18, 34);
    m.placeB(Horse, 52, 31);
    m.placeB(Cow, 57, 16);
    m.placeB(Cow, 60, 19);
    m.placeB(Sheep, 55, 21);
    m.placeB(Sheep, 58, 24);
    m.placeB(Villager, 56, 40);
    m.placeB(Slime, 9, 59);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-map OUT\n");
        return 2;
    }
    SampleMap m;
    Meadow(m);
    ForestAndRocks(m);
    Village(m);
    Fields(m);
    RiverAndBridge(m);
    Objects(m);
    std::ofstream out(argv[1], std::ios::binary);
    WriteMapFile(out, m.contents());
    out.close();
    if (!out) {
        std::fprintf(stderr, "make-sample-map: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
