// Loads BMP images converted to the screen's pixel format, or copies parts of
// one onto a surface. The file is checked before SDL reads it, since SDL
// 1.2 trusts a BMP header it cannot fully read.
#pragma once

#include <string>
#include <vector>

struct SDL_PixelFormat;
struct SDL_Rect;
struct SDL_Surface;

// True when the file at nativePath is a regular file holding a whole BMP
// header with sane dimensions and enough pixel data; otherwise false with the
// reason, such as "not a BMP file".
bool CheckBmpFile(const std::string& nativePath, std::string& reason);

// Checks, loads and converts the BMP at nativePath to format; null with the
// reason on failure. For callers that go on without the image.
SDL_Surface* LoadConvertedBmp(const std::string& nativePath, SDL_PixelFormat* format,
                              std::string& reason);
// The same in the screen's format.
SDL_Surface* LoadConvertedBmp(const std::string& nativePath, std::string& reason);

// Copies rects of the BMP at nativePath onto the same places of target,
// reading only those pixels of the file: the pixels that LoadImage and a blit
// give there. Only for an uncompressed image of 24 or 32 bits per pixel that
// covers target, onto pixels of bytes R, G, B in memory; false, drawing
// nothing, for any other.
bool CopyBmpRects(const std::string& nativePath, const std::vector<SDL_Rect>& rects,
                  SDL_Surface* target);

// Reads the image at path (a Windows-style name such as "images\tiles.bmp"),
// converts it to format and, when wanted, sets magenta as its colour key;
// null with the message "Could not load <path>: <reason>" on failure.
SDL_Surface* LoadImageAs(const char* path, bool magentaKey, SDL_PixelFormat* format,
                         std::string& message);
// The same in the screen's format; throws StartupFailure with the message.
SDL_Surface* LoadImage(const char* path, bool magentaKey);
