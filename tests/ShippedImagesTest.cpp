// The images in images/ as SDL reads them: sizes, the magenta key where the
// editor uses it, the palette matching the tile sheet, and a font with ink in
// every cell.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/TestScreen.h"

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface LoadShipped(const std::string& name) {
    const std::string path = std::string(TORQ_SOURCE_DIR) + "/images/" + name;
    Surface surface(SDL_LoadBMP(path.c_str()), &SDL_FreeSurface);
    EXPECT_NE(surface, nullptr) << path << ": " << SDL_GetError();
    return surface;
}

int Brightness(std::uint32_t rgb) {
    return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
}

// Counts the pixels of the w by h block at (x, y) for which test holds.
template <typename Test>
int CountPixels(SDL_Surface* s, int x, int y, int w, int h, Test test) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) count += test(PixelAt(s, i, j)) ? 1 : 0;
    return count;
}

bool IsMagenta(std::uint32_t rgb) { return rgb == kMagenta; }

}  // namespace

TEST(ShippedImagesTest, EveryImageLoadsAtItsSize) {
    const struct {
        const char* name;
        int w;
        int h;
    } images[] = {{"tiles.bmp", 64, 64},         {"bigtiles.bmp", 256, 256},
                  {"editortiles.bmp", 256, 256}, {"background.bmp", 800, 600},
                  {"quitbutton.bmp", 32, 32},    {"Font2.bmp", 16, 1504}};
    for (const auto& image : images) {
        Surface s = LoadShipped(image.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, image.w) << image.name;
        EXPECT_EQ(s->h, image.h) << image.name;
        // Stored in the screen's own 32-bit layout, so loading them is a copy.
        EXPECT_EQ(s->format->BitsPerPixel, 32) << image.name;
    }
}

TEST(ShippedImagesTest, TerrainIsOpaqueAndObjectsStandOnTheKey) {
    Surface tiles = LoadShipped("tiles.bmp");
    ASSERT_NE(tiles, nullptr);
    for (int tile = 0; tile < 64; ++tile) {
        const int magenta = CountPixels(tiles.get(), tile % 8 * 8, tile / 8 * 8, 8, 8, IsMagenta);
        if (tile < 24) {
            // Terrain, the empty look and the free slots are drawn in full.
            EXPECT_EQ(magenta, 0) << "tile " << tile;
        } else {
            // An object shows the terrain around it and still has a body.
            EXPECT_GE(magenta, 8) << "tile " << tile;
            EXPECT_LE(magenta, 56) << "tile " << tile;
        }
    }
}

TEST(ShippedImagesTest, PaletteShowsEachTileAtFourTimesItsSize) {
    Surface tiles = LoadShipped("tiles.bmp");
    Surface big = LoadShipped("bigtiles.bmp");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(big, nullptr);
    int mismatches = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (PixelAt(big.get(), x, y) != PixelAt(tiles.get(), x / 4, y / 4)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST(ShippedImagesTest, EveryFontCellHoldsALightGlyphThatFitsItsCell) {
    Surface font = LoadShipped("Font2.bmp");
    ASSERT_NE(font, nullptr);
    for (int cell = 0; cell < 94; ++cell) {
        int left = 16, right = -1, top = 16, bottom = -1, dim = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const std::uint32_t rgb = PixelAt(font.get(), i, cell * 16 + j);
                if (rgb == 0) continue;
                left = std::min(left, i), right = std::max(right, i);
                top = std::min(top, j), bottom = std::max(bottom, j);
                if (Brightness(rgb) < 160) ++dim;
            }
        const char ch = static_cast<char>(33 + cell);
        ASSERT_GE(right, 0) << "no ink for " << ch;
        EXPECT_LE(right - left + 1, 8) << ch;
        EXPECT_LE(bottom - top + 1, 12) << ch;
        EXPECT_GT(top, 0) << ch << " touches the cell above";
        EXPECT_LT(bottom, 15) << ch << " touches the cell below";
        EXPECT_EQ(dim, 0) << ch;
    }
}

// The cell readout and the status line are written in light ink, so the
// background under them must stay dark.
TEST(ShippedImagesTest, TextStripUnderTheMapIsDark) {
    Surface background = LoadShipped("background.bmp");
    ASSERT_NE(background, nullptr);
    auto light = [](std::uint32_t rgb) { return Brightness(rgb) > 60; };
    EXPECT_EQ(CountPixels(background.get(), 258, 530, 240, 16, light), 0);
    EXPECT_EQ(CountPixels(background.get(), 8, 550, 510, 16, light), 0);
}
