// Loads BMP images converted to the screen's pixel format. The file is checked
// before SDL reads it, since SDL 1.2 trusts a BMP header it cannot fully read.
#pragma once

#include <string>

struct SDL_Surface;

// True when the file at nativePath is a regular file holding a whole BMP
// header with sane dimensions and enough pixel data; otherwise false with the
// reason, such as "not a BMP file".
bool CheckBmpFile(const std::string& nativePath, std::string& reason);

// Checks, loads and converts the BMP at nativePath to the screen's format;
// null with the reason on failure. For callers that go on without the image.
SDL_Surface* LoadConvertedBmp(const std::string& nativePath, std::string& reason);

// Reads the image at path (a Windows-style name such as "images\tiles.bmp"),
// converts it to the screen's format and, when wanted, sets magenta as its
// colour key. Throws StartupFailure "Could not load <path>: <reason>".
SDL_Surface* LoadImage(const char* path, bool magentaKey);
