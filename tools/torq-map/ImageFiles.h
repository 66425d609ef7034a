// The image files of the tools: an RGB picture (rows top to bottom, 3 bytes
// per pixel) written as a PNG file through libpng or as a BMP file through
// SDL, with no partial file left behind on failure; and the editor's images
// found and measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& reason);
bool WriteBmp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& reason);

// dir/name; the name alone for an empty dir.
std::string ImagePath(const std::string& dir, const char* name);
// The size of a BMP file in pixels; false with SDL's reason.
bool ReadBmpSize(const std::string& path, int& width, int& height, std::string& reason);
