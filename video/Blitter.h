// SDL 1.2's software blit, fill and clip rectangle over 32-bit pixels that
// the program holds itself, with SDL's own rules: the source rectangle
// clipped to the source, the copy clipped to the destination's clip
// rectangle, the drawn rectangle written back, pixels equal to a colour key
// left out. The browser build draws with these in place of its SDL's
// canvas calls; no SDL type appears here.
#pragma once

#include <cstdint>

struct PixelRect {
    int x, y, w, h;
};

struct PixelPlane {
    std::uint32_t* pixels;
    int pitch;  // bytes from one row to the next
    int w, h;
    PixelRect clip;
};

// The source's colour key: a pixel whose bits outside alphaMask equal the
// key's is not copied.
struct ColorKey {
    std::uint32_t value;
    std::uint32_t alphaMask;
};

// As SDL_UpperBlit: the whole source without source; the copy lands at
// (destination.x, destination.y), and destination becomes what was drawn;
// when nothing was, its corner is still moved by the cutting and its width
// and height become 0.
void BlitPixels(const PixelPlane& from, const PixelRect* source, PixelPlane& to,
                PixelRect& destination, const ColorKey* key);
// As SDL_FillRect: rect (the whole clip rectangle without one) is cut to the
// clip rectangle and filled; rect becomes the filled part.
void FillPixels(PixelPlane& to, PixelRect* rect, std::uint32_t value);
// As SDL_SetClipRect: the surface without rect, else rect cut to the
// surface (width and height 0 when it misses); false when nothing is left.
bool ClipRectFor(int w, int h, const PixelRect* rect, PixelRect& clip);
