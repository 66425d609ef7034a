// Draws a map as the editor's map area shows it - the background behind it,
// the terrain, kind A, then kind B - on a headless screen of SDL's dummy
// driver, with the editor's own DrawTile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapContents;

struct RenderOptions {
    std::string imagesDir = "images";  // holds tiles.bmp and background.bmp
    int scale = 1;                     // each pixel repeated scale x scale times
    bool objects = true;
};

// The map area's edge in pixels at scale 1.
constexpr int RenderedSize = 512;

// Fills rgb with the picture, rows top to bottom, 3 bytes per pixel; false
// with the reason (naming the image that could not be loaded, for instance).
bool RenderMap(const MapContents& map, const RenderOptions& options, std::vector<std::uint8_t>& rgb,
               std::string& reason);
