// Reads a map from a Tiled map file, TMX or TMJ as Tiled 1.8 writes them,
// whatever the designer did there: the terrain from the first tile layer
// named "terrain" (else the first tile layer), the objects from the layers
// "objects A" and "objects B" in their order. Anything that would not come
// back as what Tiled shows is refused, the reason naming the place: the
// layer and cell, or the layer and the object's id.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Refusal.h"
#include "tiled/TiledMap.h"

struct MapContents;

// Larger files are refused unread.
constexpr std::size_t MaxTiledFileSize = std::size_t{64} << 20;

// A refusal names the place at fault; map may then hold partial data and
// must be discarded.
Refused ImportTiled(const std::string& bytes, TiledFormat format, MapContents& map);
// The same for the file at path, which the refusal names.
Refused ImportTiledFile(const std::string& path, TiledFormat format, MapContents& map);
