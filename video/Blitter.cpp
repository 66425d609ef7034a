/*
 * Copies and fills rectangles of 32-bit pixels after cutting them to size. BlitPixels cuts first
 * to the source, then to the destination's clip rectangle, and hands Copy a rectangle it can use
 * without further checks; FillPixels cuts with Intersect. The clip rectangle must lie inside the
 * plane, as one made by ClipRectFor from the plane's size does, since it is the only bound on
 * writes.
 */
#include "video/Blitter.h"

#include <algorithm>
#include <cstring>

namespace {
// Cuts a to b; an empty result keeps a's corner and gets no size.
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& result) {
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    // Written only once all four edges are known, because FillPixels passes the same rectangle as
    // a and result.
    result = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    return result.w > 0 && result.h > 0;
}

std::uint32_t* Row(const PixelPlane& plane, int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer before x is added in pixels.
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(plane.pixels) +
                                            static_cast<long>(y) * plane.pitch) +
           x;
}

void Copy(const PixelPlane& from, int fromX, int fromY, PixelPlane& to, const PixelRect& drawn,
          const ColorKey* key) {
    for (int row = 0; row < drawn.h; ++row) {
        const std::uint32_t* source = Row(from, fromX, fromY + row);
        std::uint32_t* target = Row(to, drawn.x, drawn.y + row);
        if (!key) {
            std::memmove(target, source, sizeof *target * static_cast<std::size_t>(drawn.w));
            continue;
        }
        // Alpha bits take no part in the match: with alphaMask 0xFF000000 and key 0xFFFF00FF, a
        // pixel 0x00FF00FF is skipped too.
        const std::uint32_t colourBits = ~key->alphaMask;
        const std::uint32_t skipped = key->value & colourBits;
        for (int i = 0; i < drawn.w; ++i)
            if ((source[i] & colourBits) != skipped) target[i] = source[i];
    }
}
}  // namespace

void BlitPixels(const PixelPlane& from, const PixelRect* source, PixelPlane& to,
                PixelRect& destination, const ColorKey* key) {
    // The source rectangle, cut to the source; cutting its left or top
    // moves the landing place along.
    int fromX = 0, fromY = 0, w = from.w, h = from.h;
    int x = destination.x, y = destination.y;
    if (source) {
        fromX = source->x;
        fromY = source->y;
        w = source->w;
        h = source->h;
        // A source x of -3 with w 10 and destination x 5 becomes source x 0, w 7, landing at 8.
        if (fromX < 0) {
            w += fromX;
            x -= fromX;
            fromX = 0;
        }
        if (fromY < 0) {
            h += fromY;
            y -= fromY;
            fromY = 0;
        }
        w = std::min(w, from.w - fromX);
        h = std::min(h, from.h - fromY);
    }
    // Then the copy, cut to the destination's clip rectangle.
    const PixelRect& clip = to.clip;
    // With clip.x 0, a 16-wide copy at x -4 becomes 12 wide and is read from 4 columns further
    // right.
    if (x < clip.x) {
        w -= clip.x - x;
        fromX += clip.x - x;
        x = clip.x;
    }
    if (y < clip.y) {
        h -= clip.y - y;
        fromY += clip.y - y;
        y = clip.y;
    }
    w = std::min(w, clip.x + clip.w - x);
    h = std::min(h, clip.y + clip.h - y);
    // SDL moves the corner along even when nothing is left to draw.
    destination.x = x;
    destination.y = y;
    // The cuts can leave negative sizes, so they are tested here, before any pixel is touched.
    if (w <= 0 || h <= 0) {
        destination.w = destination.h = 0;
        return;
    }
    destination.w = w;
    destination.h = h;
    Copy(from, fromX, fromY, to, destination, key);
}

void FillPixels(PixelPlane& to, PixelRect* rect, std::uint32_t value) {
    PixelRect filled = to.clip;
    if (rect) {
        if (!Intersect(*rect, to.clip, *rect)) return;
        filled = *rect;
    }
    for (int row = 0; row < filled.h; ++row)
        std::fill_n(Row(to, filled.x, filled.y + row), filled.w, value);
}

bool ClipRectFor(int w, int h, const PixelRect* rect, PixelRect& clip) {
    const PixelRect whole = {0, 0, w, h};
    if (!rect) {
        clip = whole;
        return true;
    }
    // The clip is written even when the result is false; its empty size then makes later blits and
    // fills draw nothing.
    return Intersect(*rect, whole, clip);
}
