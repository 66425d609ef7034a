/*
 * Reads both values from the pixel format that SDL 1.2 attaches.
 */
#include <SDL.h>

#include "video/SurfaceFields.h"

std::uint32_t ColorKeyOf(const SDL_Surface* surface) { return surface->format->colorkey; }

std::uint8_t SurfaceAlphaOf(const SDL_Surface* surface) { return surface->format->alpha; }
