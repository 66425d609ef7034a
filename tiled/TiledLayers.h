// The layers a reader takes from a Tiled map, and how messages name the
// places in them. Both readers, TMX and TMJ, use these, so that a file says
// the same in either format.
#pragma once

#include <cstdint>
#include <string>

#include "tiled/TiledDocument.h"

// Picks the layers in the order a reader meets them, groups walked into:
// the first tile layer named "terrain", else the first tile layer, and the
// first object layer of each kind's name. Layers are counted from 0.
class LayerPicker {
public:
    void offerTileLayer(int index, const std::string& name);
    void offerObjectLayer(int index, const std::string& name);
    int terrain() const { return named >= 0 ? named : first; }
    int objectsA = -1;
    int objectsB = -1;

private:
    int first = -1;
    int named = -1;
};

// "layer \"terrain\"" and the like, for messages: a name from the file is
// quoted as Quoted (platform/Text.h) shows it.
std::string LayerPlace(const std::string& name);
std::string ObjectPlace(const std::string& layer, std::int64_t id);
std::string GroupPlace(const std::string& name);

// Adds a layer's or a group's offset and parallax factors to shift.
void AddShift(double offsetX, double offsetY, double parallaxX, double parallaxY, bool group,
              TiledShift& shift);

// Ends the message on a field that Tiled has long written and old files lack.
constexpr const char* OlderTiled =
    ", as an older Tiled wrote the file; open it in Tiled and save it again";
