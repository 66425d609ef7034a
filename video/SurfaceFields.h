// A surface's colour key and per-surface alpha. SDL 1.2 keeps them in the
// pixel format; the browser's SDL has no such fields, and its build keeps
// them beside the surface (video/WebSurfaces.cpp).
#pragma once

#include <cstdint>

struct SDL_Surface;

std::uint32_t ColorKeyOf(const SDL_Surface* surface);
std::uint8_t SurfaceAlphaOf(const SDL_Surface* surface);
