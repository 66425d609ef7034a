// Loads a BMP image converted to the screen's pixel format.
#pragma once

struct SDL_Surface;

// Reads the image at path (a Windows-style name such as "images\tiles.bmp"),
// converts it to the screen's format and, when wanted, sets magenta as its
// colour key. Throws StartupFailure "Could not load <path>: <reason>".
SDL_Surface* LoadImage(const char* path, bool magentaKey);
