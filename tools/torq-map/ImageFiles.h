// Writes an RGB picture (rows top to bottom, 3 bytes per pixel) as a PNG
// file through libpng or as a BMP file through SDL. On failure no partial
// file is left behind and reason says why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& reason);
bool WriteBmp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& reason);
