// The image files of the tools: a picture encoded as PNG through libpng or as
// BMP through SDL and saved as a map is, so that a failed write leaves any
// earlier picture whole and no partial file; and where the editor's images are.
#pragma once

#include <cstdint>
#include <string>

// Rows top to bottom, 3 bytes per pixel (R, G, B), each row stride bytes
// after the one above it.
struct RgbPicture {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

bool WritePng(const std::string& path, const RgbPicture& picture, std::string& reason);
// The two halves of WritePng, for a caller that must know the picture can be
// made before it writes anything else.
bool EncodePng(const RgbPicture& picture, std::string& bytes, std::string& reason);
bool WritePngBytes(const std::string& path, const std::string& bytes, std::string& reason);
bool WriteBmp(const std::string& path, const RgbPicture& picture, std::string& reason);

// The folder of the editor's images when --images names none.
constexpr const char* DefaultImagesDir = "images";
// dir/name; the name alone for an empty dir.
std::string ImagePath(const std::string& dir, const char* name);
