/*
 * Finds the pixel's address from the pitch, which may include row padding, then reads it at its
 * own width.
 */
#include "video/PixelValue.h"

Uint32 PixelValue(const SDL_Surface* surface, int x, int y) {
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
        case 1: return *p;
        case 2: return *reinterpret_cast<const Uint16*>(p);
        case 3:
            // Bytes 11 22 33 (hex) give 0x332211 on little-endian, 0x112233 otherwise.
            return SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                                   : p[2] | p[1] << 8 | p[0] << 16;
        default: return *reinterpret_cast<const Uint32*>(p);
    }
}
