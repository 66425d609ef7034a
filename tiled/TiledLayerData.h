// Turns a tile layer's data, as the file holds it, into its tile ids: CSV,
// base64 of the ids as 32-bit little-endian numbers, and that compressed with
// zlib, gzip or zstd. Compressed data is inflated only as far as the layer
// needs (and one byte more, to see that it goes on), so a small file cannot
// take a great deal of memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tiled/TiledDocument.h"

// Fills ids with exactly width x height ids, row by row; false with the
// reason (naming the cell where one is to blame).
bool DecodeLayerData(const TiledLayerData& data, int width, int height,
                     std::vector<std::uint32_t>& ids, std::string& reason);
