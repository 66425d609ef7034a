/*
 * Remembers the first match for each wanted layer, words the places that messages name, and folds
 * one node's shift into a running total. A reader must offer its layers in document order before
 * asking the picker, since a set index is not replaced by a later offer.
 */
#include "tiled/TiledLayers.h"

#include "platform/Text.h"
#include "tiled/TiledMap.h"

void LayerPicker::offerTileLayer(int index, const std::string& name) {
    if (first < 0) first = index;
    if (named < 0 && name == TerrainLayerName) named = index;
}

void LayerPicker::offerObjectLayer(int index, const std::string& name) {
    if (objectsA < 0 && name == ObjectsALayerName) objectsA = index;
    if (objectsB < 0 && name == ObjectsBLayerName) objectsB = index;
}

std::string LayerPlace(const std::string& name) { return "layer " + Quoted(name); }

std::string ObjectPlace(const std::string& layer, std::int64_t id) {
    return LayerPlace(layer) + ", object " + std::to_string(id);
}

std::string GroupPlace(const std::string& name) { return "group " + Quoted(name); }

void AddShift(double offsetX, double offsetY, double parallaxX, double parallaxY, bool group,
              TiledShift& shift) {
    shift.offsetX += offsetX;
    shift.offsetY += offsetY;
    shift.parallaxX *= parallaxX;
    shift.parallaxY *= parallaxY;
    // A group at offset 0 with factors 1 moves nothing, so it leaves the mark as it was.
    if (group && (offsetX != 0 || offsetY != 0 || parallaxX != 1 || parallaxY != 1)) {
        shift.fromGroups = true;
    }
}
