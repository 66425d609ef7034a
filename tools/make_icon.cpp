// Draws the editor's desktop icon from its own big tile sheet: a house where
// four kinds of ground meet. The build runs it for each installed size.
// Usage: make-icon BIGTILES SIZE OUT.png (for example images/bigtiles.bmp 48 torq.png).
#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
const int TileSize = 32;
const std::uint32_t Key = 0xFF00FF;  // the sheet's transparent magenta

struct Cell {
    int column, row;
};
// Grass and water above, sand and road below; the house stands where they meet.
const Cell Ground[2][2] = {{{0, 0}, {1, 0}}, {{2, 0}, {4, 0}}};
const Cell House = {4, 3};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The sheet as 32-bit 0xRRGGBB pixels, whatever depth the file has.
Surface LoadSheet(const char* path) {
    Surface file(SDL_LoadBMP(path), &SDL_FreeSurface);
    if (!file) return file;
    Surface layout(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0),
                   &SDL_FreeSurface);
    if (!layout) return layout;
    return Surface(SDL_ConvertSurface(file.get(), layout->format, SDL_SWSURFACE), &SDL_FreeSurface);
}

std::uint32_t SheetPixel(const SDL_Surface* sheet, Cell cell, int x, int y) {
    const auto* row =
        static_cast<const std::uint8_t*>(sheet->pixels) + (cell.row * TileSize + y) * sheet->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[cell.column * TileSize + x] & 0xFFFFFF;
}

// The icon's pixels, RGBA from the top row down.
std::vector<std::uint8_t> DrawIcon(const SDL_Surface* sheet, int size) {
    std::vector<std::uint8_t> rgba(4 * size * size);
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The ground tiles meet at the centre, and the house is centred on it.
            const Cell ground = Ground[y >= centre][x >= centre];
            const int gx = (x - centre + 2 * TileSize) % TileSize;
            const int gy = (y - centre + 2 * TileSize) % TileSize;
            std::uint32_t colour = SheetPixel(sheet, ground, gx, gy);
            const int hx = x - centre + TileSize / 2;
            const int hy = y - centre + TileSize / 2;
            if (hx >= 0 && hx < TileSize && hy >= 0 && hy < TileSize) {
                const std::uint32_t house = SheetPixel(sheet, House, hx, hy);
                if (house != Key) colour = house;
            }
            std::uint8_t* out = &rgba[4 * (y * size + x)];
            out[0] = static_cast<std::uint8_t>(colour >> 16);
            out[1] = static_cast<std::uint8_t>(colour >> 8);
            out[2] = static_cast<std::uint8_t>(colour);
            out[3] = 0xFF;
        }
    }
    return rgba;
}

bool WritePng(const char* path, int size, const std::vector<std::uint8_t>& rgba) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&image, path, 0, rgba.data(), 4 * size, nullptr);
    if (!written) std::fprintf(stderr, "make-icon: cannot write %s: %s\n", path, image.message);
    png_image_free(&image);
    return written;
}
}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 512) {
        std::fprintf(stderr, "usage: make-icon BIGTILES SIZE OUT.png (SIZE 16 to 512)\n");
        return 2;
    }
    const Surface sheet = LoadSheet(argv[1]);
    if (!sheet || sheet->w < 8 * TileSize || sheet->h < 4 * TileSize) {
        std::fprintf(stderr, "make-icon: %s is not a big tile sheet: %s\n", argv[1],
                     sheet ? "too small" : SDL_GetError());
        return 1;
    }
    return WritePng(argv[3], size, DrawIcon(sheet.get(), size)) ? 0 : 1;
}
