// placeholder
#include "map/MapManager.h"
MapManager::~MapManager() { MapManager::shutdown(); }
void MapManager::init(std::string) {
    for (auto& column : grid) for (auto& cell : column) cell = {InitialTile, 0};
    selectedTile = 0;
}
void MapManager::shutdown() {}
void MapManager::update() {}
void MapManager::draw() {}
void MapManager::saveMap(const char*) {}
void MapManager::loadMap(const char*) {}
