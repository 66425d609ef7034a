// Tiles are cut from the right place of the sheet, clipped at the screen's
// edges, keyed on magenta, and numbers off the sheet draw nothing at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "tests/TestScreen.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/Sheets.h"

namespace {
const std::uint32_t Background = 0x203040;
const std::uint32_t Magenta = 0xFF00FF;

// Distinct for each of the 64 tiles, and exact at 16 bits per pixel too.
std::uint32_t TileColour(int n) {
    return (8u * (n % 32)) << 16 | (n < 32 ? 0x40u : 0x80u) << 8 | 0x10;
}

class DrawTileTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SDL_Surface* sheet = MakeSurface(64, 64, 0);
        for (int n = 0; n < 64; ++n) {
            SDL_Rect r = {static_cast<Sint16>(8 * (n % 8)), static_cast<Sint16>(8 * (n / 8)), 8, 8};
            const std::uint32_t c = TileColour(n);
            SDL_FillRect(sheet, &r, SDL_MapRGB(sheet->format, c >> 16, c >> 8 & 0xFF, c & 0xFF));
        }
        PutPixel(sheet, 16 + 2, 40 + 5, Magenta);  // pixel (2, 5) of tile 42
        std::filesystem::create_directory("images");
        ASSERT_EQ(SDL_SaveBMP(sheet, "images/tiles.bmp"), 0);
        SDL_FreeSurface(sheet);
        tileSheet = LoadImage("images\\tiles.bmp", true);
        Clear();
    }
    void TearDown() override {
        FreeImage(tileSheet);
        tileSheet = nullptr;
        ScreenTest::TearDown();
    }
    void Clear() {
        SDL_FillRect(screen(), nullptr,
                     SDL_MapRGB(screen()->format, Background >> 16, Background >> 8 & 0xFF,
                                Background & 0xFF));
    }
    std::vector<char> Pixels() const {
        const char* p = static_cast<const char*>(screen()->pixels);
        return std::vector<char>(p, p + screen()->pitch * screen()->h);
    }
    // Pixels of the 10 x 10 square around an 8 x 8 tile at (x, y) that are not as expected.
    int WrongPixels(int n, int x, int y) const {
        int wrong = 0;
        for (int j = -1; j <= 8; ++j) {
            for (int i = -1; i <= 8; ++i) {
                const bool inside = i >= 0 && i < 8 && j >= 0 && j < 8;
                const std::uint32_t expected = inside ? TileColour(n) : Background;
                wrong += PixelAt(x + i, y + j) != expected;
            }
        }
        return wrong;
    }
};

TEST_F(DrawTileTest, TilesComeFromTheirColumnAndRowOfTheSheet) {
    for (int n : {0, 7, 8, 24, 41, 63}) {
        Clear();
        DrawTile(n, 100, 200);
        EXPECT_EQ(WrongPixels(n, 100, 200), 0) << "tile " << n;
    }
}

TEST_F(DrawTileTest, MagentaPixelsLeaveTheScreenUnchanged) {
    DrawTile(42, 100, 200);
    EXPECT_EQ(PixelAt(102, 205), Background);
    EXPECT_EQ(WrongPixels(42, 100, 200), 1);
}

TEST_F(DrawTileTest, NumbersOffTheSheetAndPositionsOffTheRectangleRangeDrawNothing) {
    const std::vector<char> before = Pixels();
    // 64 is the row below the sheet; 65544's row 8193 has the top 65544,
    // which a 16-bit rectangle would wrap to 8, the row of tile 8.
    for (int n : {-1, -8, -65536, INT_MIN, 64, 65544, 65536 * 8 + 8, INT_MAX}) {
        DrawTile(n, 100, 200);
        EXPECT_TRUE(Pixels() == before) << "tile " << n;
    }
    // 65636 would wrap to 100, -65436 to 100.
    for (auto [x, y] : {std::pair{65636, 200}, std::pair{100, 65736}, std::pair{-65436, 200},
                        std::pair{32768, 0}}) {
        DrawTile(0, x, y);
        EXPECT_TRUE(Pixels() == before) << "at " << x << ", " << y;
    }
}

TEST_F(DrawTileTest, TilePartlyOffTheScreenIsClipped) {
    DrawTile(7, -4, -3);
    DrawTile(8, 796, 597);
    EXPECT_EQ(PixelAt(0, 0), TileColour(7));
    EXPECT_EQ(PixelAt(3, 4), TileColour(7));
    EXPECT_EQ(PixelAt(4, 0), Background);
    EXPECT_EQ(PixelAt(0, 5), Background);
    EXPECT_EQ(PixelAt(796, 597), TileColour(8));
    EXPECT_EQ(PixelAt(799, 599), TileColour(8));
    EXPECT_EQ(PixelAt(795, 599), Background);
    EXPECT_EQ(PixelAt(799, 596), Background);
}

}  // namespace
