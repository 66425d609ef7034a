// Reads one pixel of a surface as its format stores it, at any depth.
#pragma once

#include <SDL.h>

// The pixel value at (x, y), read at the surface's own pixel size; the
// surface must be locked where SDL_MUSTLOCK says so.
Uint32 PixelValue(const SDL_Surface* surface, int x, int y);
