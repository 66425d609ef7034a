// A drawn map with cells framed for a reviewer: a one-pixel magenta frame on
// a cell's edge, and a cyan one a pixel inside it for an object. No tile of
// the editor's images shows either colour (magenta is the sheet's key).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapDiff.h"
#include "torq-map/ImageFiles.h"

class FramedPicture {
public:
    // A copy of a map drawn at scale 1, 512 x 512 pixels.
    explicit FramedPicture(const RgbPicture& drawn);

    void frameCells(const CellMask& cells);
    // Objects off the map have no cell to frame.
    void frameObjects(const std::vector<MapObject>& objects);
    // Valid while this lives and is not framed further.
    RgbPicture picture() const;

private:
    void frame(int x, int y, int inset, const std::uint8_t (&colour)[3]);

    std::vector<std::uint8_t> pixels_;
    int stride_;
};

// The map drawn as render draws it, with cells and objects framed; null once
// the reason is printed.
std::unique_ptr<FramedPicture> DrawFramed(const MapContents& map, const std::string& imagesDir,
                                          const CellMask& cells,
                                          const std::vector<MapObject>& objects);
