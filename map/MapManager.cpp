#include "map/MapManager.h"

#include <cassert>
#include <climits>
#include <filesystem>
#include <memory>

#include "engine/Registry.h"
#include "map/MapFile.h"
#include "map/MapObject.h"
#include "map/MapPath.h"
#include "video/DrawTile.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const int UnflaggedTiles[] = {1, 2, 3, 4, 7, 9, 10};

// The screen coordinate of a cell index; false when it does not fit a blit
// rectangle's 16 bits, where a wrapped value would draw at a wrong place.
bool CellToScreen(std::int32_t cell, int& pixel) {
    const std::int64_t p = MapOrigin + std::int64_t{CellPixels} * cell;
    if (p < SHRT_MIN || p > SHRT_MAX) return false;
    pixel = static_cast<int>(p);
    return true;
}

// Records are drawn as they stand; only those whose numbers cannot be
// represented are left out.
void DrawObjects(SDL_Surface* target, const std::vector<MapObject>& objects,
                 std::int64_t firstTile) {
    for (const MapObject& o : objects) {
        const std::int64_t tile = firstTile + o.type;
        int x = 0;
        int y = 0;
        if (tile > INT_MAX || !CellToScreen(o.x, x) || !CellToScreen(o.y, y)) continue;
        DrawTile(static_cast<int>(tile), x, y, target);
    }
}

// The path of name in the configured directory; a refused name is reported.
bool MapPathFor(const char* name, std::string& path) {
    std::string why;
    if (BuildMapPath(ConfiguredMapsDirectory(), name ? name : "", path, why)) return true;
    ShowStatus("Map name refused: " + why);
    return false;
}
}  // namespace

MapManager::~MapManager() { MapManager::shutdown(); }

void MapManager::init(std::string) {
    for (int i = 0; i < 16; ++i) tileDefs[i] = {i, true};
    for (int i : UnflaggedTiles) tileDefs[i].flag = false;
    for (auto& column : grid) {
        for (MapCell& cell : column) cell = {InitialTile, 0};
    }
    selectedTile = 0;
    rememberAsFile();
}

void MapManager::shutdown() {}

void MapManager::update() {}

void MapManager::draw() { DrawMap(videoManager->screen, grid, objectListA, objectListB); }

void DrawMap(SDL_Surface* target, const MapCell (&grid)[MapSize][MapSize],
             const std::vector<MapObject>& objectsA, const std::vector<MapObject>& objectsB) {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            DrawTile(grid[x][y].tile, MapOrigin + CellPixels * x, MapOrigin + CellPixels * y,
                     target);
        }
    }
    DrawObjects(target, objectsA, FirstTileOfKindA);
    DrawObjects(target, objectsB, FirstTileOfKindB);
}

void MapManager::saveMap(const char* name) {
    std::string path;
    if (!MapPathFor(name, path)) return;
    auto contents = std::make_unique<MapContents>();
    copyMap(*contents);
    std::string reason;
    if (SaveMapFile(path, *contents, reason)) {
        lastFile = std::move(contents);
        ShowStatus("Saved " + path);
    } else {
        ShowStatus("Could not save " + path + ": " + reason);
    }
}

bool MapManager::loadMap(const char* name) {
    std::string path;
    if (!MapPathFor(name, path)) return false;
    // Read into a map of its own, so that a bad file leaves this one as it was.
    auto contents = std::make_unique<MapContents>();
    std::string reason;
    if (!LoadMapFile(path, *contents, reason)) {
        ShowStatus("Could not load " + path + ": " + reason);
        return false;
    }
    replaceMap(*contents);
    lastFile = std::move(contents);
    ShowStatus("Loaded " + path);
    return true;
}

void MapManager::openMap(const char* name) {
    std::string path;
    if (!MapPathFor(name, path)) return;
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::not_found) loadMap(name);
}

void MapManager::replaceMap(const MapContents& contents) {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) grid[x][y].tile = contents.tiles[x][y];
    }
    objectListA = contents.objectsA;
    objectListB = contents.objectsB;
}

void MapManager::copyMap(MapContents& contents) const {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) contents.tiles[x][y] = grid[x][y].tile;
    }
    contents.objectsA = objectListA;
    contents.objectsB = objectListB;
}

bool MapManager::hasUnsavedChanges() const {
    assert(lastFile && "the map manager must be initialised");
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (grid[x][y].tile != lastFile->tiles[x][y]) return true;
        }
    }
    return objectListA != lastFile->objectsA || objectListB != lastFile->objectsB;
}

void MapManager::rememberAsFile() {
    if (!lastFile) lastFile = std::make_unique<MapContents>();
    copyMap(*lastFile);
}
