// The browser build's BMP reader, kept apart from SDL so that the native
// tests and the image fuzzer run it too: where an uncompressed image of 24 or
// 32 bits per pixel keeps its pixels, checked against the file's bytes before
// any is read, and the pixels copied out. The page's SDL_LoadBMP_RW
// (video/WebSurfaces.cpp) makes its surface from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest width and height taken: a page's surfaces are no larger.
constexpr int MaxWebBmpSide = 16384;

// Where the pixels lie in the file; every byte of them lies within it.
struct WebBmpLayout {
    int width = 0;
    int height = 0;                 // rows, whatever the header's sign
    bool topDown = false;           // stored top row first (a negative height)
    std::size_t bytesPerPixel = 0;  // 3 or 4, in the order B, G, R (, unused)
    std::size_t offset = 0;         // of the first stored row
    std::size_t rowBytes = 0;       // a stored row with its padding to 4 bytes
};

// Fills layout from bytes, a whole BMP file, or says why the page cannot read it.
bool ReadWebBmpLayout(const std::vector<unsigned char>& bytes, WebBmpLayout& layout,
                      std::string& reason);
// Copies the pixels of a layout that ReadWebBmpLayout filled as 0x00RRGGBB,
// rows top to bottom, each pitch bytes after the one above.
void CopyWebBmpPixels(const std::vector<unsigned char>& bytes, const WebBmpLayout& layout,
                      std::uint32_t* pixels, int pitch);
