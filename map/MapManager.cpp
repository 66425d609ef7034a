#include "map/MapManager.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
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

// True when the cell square at pixel (x, y) lies outside the clip rectangle,
// where SDL would draw nothing of it anyway.
bool OutsideClip(const SDL_Rect& clip, int x, int y) {
    return x >= clip.x + clip.w || x + CellPixels <= clip.x || y >= clip.y + clip.h ||
           y + CellPixels <= clip.y;
}

// The cell of one axis that holds pixel p, counted from the map's first;
// negative left of or above the map.
int CellOf(int p) {
    const int d = p - MapOrigin;
    return d >= 0 ? d / CellPixels : -((CellPixels - 1 - d) / CellPixels);
}

// The cells [first, end) of one axis whose squares meet the pixels [from, to).
void CellsMeeting(int from, int to, int& first, int& end) {
    first = std::clamp(CellOf(from), 0, MapSize);
    end = std::clamp(CellOf(to - 1) + 1, 0, MapSize);
}

// A grid of one opaque tile, drawn whole: its first cell is drawn, copied
// across the first row and that row down the map, in place of 4096 blits.
// False, drawing nothing, where that cannot give the same pixels.
bool DrawUniformGrid(SDL_Surface* target, const MapCell (&grid)[MapSize][MapSize]) {
    const int side = MapSize * CellPixels;
    const SDL_Rect& clip = target->clip_rect;
    if (clip.x > MapOrigin || clip.y > MapOrigin || clip.x + clip.w < MapOrigin + side ||
        clip.y + clip.h < MapOrigin + side || SDL_MUSTLOCK(target)) {
        return false;
    }
    const std::int32_t tile = grid[0][0].tile;
    for (const auto& column : grid)
        for (const MapCell& cell : column)
            if (cell.tile != tile) return false;
    if (!TileIsOpaque(tile)) return false;
    DrawTile(tile, MapOrigin, MapOrigin, target);
    const int bytes = target->format->BytesPerPixel;
    const std::size_t cellBytes = std::size_t{1} * CellPixels * bytes;
    Uint8* origin =
        static_cast<Uint8*>(target->pixels) + MapOrigin * target->pitch + MapOrigin * bytes;
    for (int y = 0; y < CellPixels; ++y) {
        Uint8* row = origin + y * target->pitch;
        for (int x = 1; x < MapSize; ++x) std::memcpy(row + x * cellBytes, row, cellBytes);
    }
    for (int y = CellPixels; y < side; ++y) {
        std::memcpy(origin + y * target->pitch, origin + y % CellPixels * target->pitch,
                    cellBytes * MapSize);
    }
    return true;
}

// The cells within the clip rectangle, tile by tile: a repaint of a small
// part need not visit all 4096.
void DrawCells(SDL_Surface* target, const MapCell (&grid)[MapSize][MapSize]) {
    const SDL_Rect& clip = target->clip_rect;
    int firstX, endX, firstY, endY;
    CellsMeeting(clip.x, clip.x + clip.w, firstX, endX);
    CellsMeeting(clip.y, clip.y + clip.h, firstY, endY);
    for (int x = firstX; x < endX; ++x) {
        for (int y = firstY; y < endY; ++y) {
            DrawTile(grid[x][y].tile, MapOrigin + CellPixels * x, MapOrigin + CellPixels * y,
                     target);
        }
    }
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
        if (OutsideClip(target->clip_rect, x, y)) continue;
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
    if (!DrawUniformGrid(target, grid)) DrawCells(target, grid);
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
    ++replacements;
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
