/*
 * Copies a rendered map into a pixel buffer of its own and paints one-pixel frames on the copy.
 * DrawFramed runs the whole sequence: render, copy, frame the cells, frame the objects. The copy
 * is needed because the RenderedMap ends with that function while the framed picture is returned.
 * picture() gives a view of the buffer, not another copy.
 */
#include "torq-map/FramedPicture.h"

#include <algorithm>
#include <cstdio>

#include "torq-map/RenderMap.h"
#include "video/ScreenLayout.h"

namespace {
const int PixelBytes = 3;
const int Side = MapSize * CellPixels;
const std::uint8_t CellColour[3] = {255, 0, 255};
const std::uint8_t ObjectColour[3] = {0, 255, 255};
}  // namespace

// The rows are packed without padding, 3 bytes for each of Side pixels. The source may have a
// longer stride, hence the copy row by row, and it must be at least Side pixels wide and high.
FramedPicture::FramedPicture(const RgbPicture& drawn) : stride_(PixelBytes * Side) {
    pixels_.resize(std::size_t{1} * stride_ * Side);
    for (int y = 0; y < Side; ++y) {
        std::copy_n(drawn.pixels + std::size_t{1} * y * drawn.stride, stride_,
                    pixels_.data() + std::size_t{1} * y * stride_);
    }
}

void FramedPicture::frameCells(const CellMask& cells) {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            // The mask is indexed by column first, then row.
            if (cells[x][y]) frame(x, y, 0, CellColour);
        }
    }
}

void FramedPicture::frameObjects(const std::vector<MapObject>& objects) {
    for (const MapObject& o : objects) {
        // frame does not check its cell, so this test is what keeps an object off the map from
        // being painted outside the buffer.
        if (0 <= o.x && o.x < MapSize && 0 <= o.y && o.y < MapSize)
            frame(o.x, o.y, 1, ObjectColour);
    }
}

RgbPicture FramedPicture::picture() const { return {pixels_.data(), Side, Side, stride_}; }

void FramedPicture::frame(int x, int y, int inset, const std::uint8_t (&colour)[3]) {
    const int left = x * CellPixels + inset, top = y * CellPixels + inset;
    // Both ends are inclusive, hence the 1 taken off. For x = 0 and inset 1 the frame runs from
    // pixel 1 to CellPixels - 2, inside the cell's own frame, so a changed cell with an object
    // shows both.
    const int right = (x + 1) * CellPixels - 1 - inset, bottom = (y + 1) * CellPixels - 1 - inset;
    const auto paint = [&](int px, int py) {
        std::copy_n(colour, PixelBytes,
                    pixels_.data() + std::size_t{1} * py * stride_ + px * PixelBytes);
    };
    for (int px = left; px <= right; ++px) paint(px, top), paint(px, bottom);
    for (int py = top; py <= bottom; ++py) paint(left, py), paint(right, py);
}

std::unique_ptr<FramedPicture> DrawFramed(const MapContents& map, const std::string& imagesDir,
                                          const CellMask& cells,
                                          const std::vector<MapObject>& objects) {
    // Only the folder is set. The other options keep their defaults, which must give a picture of
    // the size the copy expects.
    RenderOptions options;
    options.imagesDir = imagesDir;
    RenderedMap rendered;
    std::string reason;
    if (!rendered.draw(map, options, reason)) {
        std::fprintf(stderr, "torq-map: %s\n", reason.c_str());
        return nullptr;
    }
    auto framed = std::make_unique<FramedPicture>(rendered.picture());
    framed->frameCells(cells);
    framed->frameObjects(objects);
    return framed;
}
