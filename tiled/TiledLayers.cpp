#include "tiled/TiledLayers.h"

#include "tiled/TiledMap.h"

void LayerPicker::offerTileLayer(int index, const std::string& name) {
    if (first < 0) first = index;
    if (named < 0 && name == TerrainLayerName) named = index;
}

void LayerPicker::offerObjectLayer(int index, const std::string& name) {
    if (objectsA < 0 && name == ObjectsALayerName) objectsA = index;
    if (objectsB < 0 && name == ObjectsBLayerName) objectsB = index;
}

std::string LayerPlace(const std::string& name) { return "layer \"" + name + "\""; }

std::string ObjectPlace(const std::string& layer, std::int64_t id) {
    return LayerPlace(layer) + ", object " + std::to_string(id);
}
