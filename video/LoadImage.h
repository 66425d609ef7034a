// Loads BMP images converted to the screen's pixel format, or copies parts of
// one onto a surface; an image loaded is freed with FreeImage. The file is
// checked before SDL reads it, since SDL 1.2 trusts a BMP header it cannot
// fully read.
#pragma once

#include <string>
#include <vector>

#include "platform/Refusal.h"

struct SDL_PixelFormat;
struct SDL_Rect;
struct SDL_Surface;

// Checks, loads and converts the BMP at nativePath to format into image, or
// refuses the file (image then null) with the reason, such as "not a BMP
// file": the file is checked whole first. For callers that go on without it.
Refused LoadConvertedBmp(const std::string& nativePath, SDL_PixelFormat* format,
                         SDL_Surface*& image);
// The same in the screen's format.
Refused LoadConvertedBmp(const std::string& nativePath, SDL_Surface*& image);
// The size in pixels of the BMP at nativePath, read as LoadConvertedBmp reads
// it; or the file refused.
Refused ReadBmpSize(const std::string& nativePath, int& width, int& height);

// Copies rects of the BMP at nativePath onto the same places of target,
// reading only those pixels of the file: the pixels that LoadImage and a blit
// give there. Only for an uncompressed image of 24 or 32 bits per pixel that
// covers target, onto pixels of bytes R, G, B in memory; false, drawing
// nothing, for any other.
bool CopyBmpRects(const std::string& nativePath, const std::vector<SDL_Rect>& rects,
                  SDL_Surface* target);

// Reads the image at path (a Windows-style name such as "images\tiles.bmp")
// into image, converted to format and, when wanted, with magenta as its
// colour key; or refuses the file, naming it by its native path.
Refused LoadImageAs(const char* path, bool magentaKey, SDL_PixelFormat* format,
                    SDL_Surface*& image);
// The same in the screen's format, for the editor's start: throws
// StartupFailure with CouldNotLoad's text.
SDL_Surface* LoadImage(const char* path, bool magentaKey);

// Frees an image that the functions above gave, and its pixels, which may be
// memory of the loader's own that SDL_FreeSurface leaves.
void FreeImage(SDL_Surface* image);

// "Could not load <path>: <reason>", for an image refused.
std::string CouldNotLoad(const Refusal& refusal);
