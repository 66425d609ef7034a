// Draws a map as the editor's map area shows it - the background behind it,
// the terrain, kind A, then kind B - with the editor's own DrawMap, onto a
// surface of its own laid out as the written image's pixels are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "torq-map/ImageFiles.h"

struct MapContents;
struct SDL_Surface;

struct RenderOptions {
    std::string imagesDir = DefaultImagesDir;  // holds tiles.bmp and background.bmp
    int scale = 1;                             // each pixel repeated scale x scale times
    bool objects = true;
};

// The map area's edge in pixels at scale 1.
constexpr int RenderedSize = 512;

// A drawn map, held until it is written.
class RenderedMap {
public:
    RenderedMap() = default;
    RenderedMap(const RenderedMap&) = delete;
    RenderedMap& operator=(const RenderedMap&) = delete;
    ~RenderedMap();

    // False with the reason (naming the image that could not be loaded, for instance).
    bool draw(const MapContents& map, const RenderOptions& options, std::string& reason);
    // The picture of the last successful draw; valid while this lives.
    const RgbPicture& picture() const { return picture_; }

private:
    struct Unmap {
        std::size_t bytes;
        void operator()(std::uint8_t* pixels) const;
    };
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<std::uint8_t, Unmap> pixels_{nullptr, Unmap{0}};  // the target's
    std::vector<std::uint8_t> enlarged_;  // the map area at a scale above 1
    RgbPicture picture_;
};
