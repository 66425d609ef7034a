// The map in memory: a 64 x 64 grid of terrain cells addressed [x][y], the
// terrain tile definitions and the tile that painting writes. Draws the map
// and saves and loads it with the two object lists (MapObject.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Manager.h"

struct MapContents;
struct MapObject;
struct SDL_Surface;

constexpr int MapSize = 64;
constexpr int InitialTile = 16;

struct TileDef {
    std::int32_t id;
    bool flag;
};

struct MapCell {
    std::int32_t tile;
    std::int32_t reserved;  // set to 0 by init; nothing else reads or writes it
};

class MapManager : public Manager {
public:
    ~MapManager() override;
    void init(std::string configFileName) override;
    void shutdown() override;
    void update() override;
    // Draws the grid and both object lists onto the screen (DrawMap).
    void draw() override;

    // Writes the map to <maps directory>/<name>, atomically; reports the
    // outcome on the status line.
    void saveMap(const char* name);
    // Replaces the grid and both lists with the file's, only when the whole
    // file is good; reports the outcome on the status line.
    void loadMap(const char* name);
    // Puts a map that was read in place: the grid's tiles and both lists.
    // Each cell's second member and selectedTile stay as they are.
    void replaceMap(const MapContents& contents);

    TileDef tileDefs[16];
    MapCell grid[MapSize][MapSize];
    std::int32_t selectedTile;
    // How many maps replaceMap has put in place; a frame after one presents whole.
    unsigned long replacements = 0;
};

// Draws a map as MapManager::draw does, onto target: the terrain column by
// column, then kind A at type + 24, then kind B at type + 40.
void DrawMap(SDL_Surface* target, const MapCell (&grid)[MapSize][MapSize],
             const std::vector<MapObject>& objectsA, const std::vector<MapObject>& objectsB);
