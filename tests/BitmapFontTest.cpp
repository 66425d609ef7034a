// The bitmap font, measured and drawn from a small font image made here, at
// the screen depths the editor can run in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/TestScreen.h"
#include "video/BitmapFont.h"

namespace {
const std::uint32_t Background = 0x203040;
const int Cells = 40;  // "!" (33) up to "H" (72)

struct Glyph {
    char ch;
    int firstColumn, lastColumn;
    char legend;
    std::uint32_t colour;
};
// "1" is hollow: ink in its first and last column only, black between.
const std::vector<Glyph> Glyphs = {
    {'1', 3, 9, 'a', 0xF80000},   {'2', 0, 4, 'b', 0x00FC00}, {',', 6, 7, 'c', 0x0000F8},
    {'3', 10, 15, 'd', 0xF8FC00}, {'4', 2, 2, 'e', 0xF800F8}, {'-', 1, 5, 'f', 0x00FCF8},
};

void Fill(SDL_Surface* s, int x, int y, int w, int h, std::uint32_t rgb) {
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF));
}

// A 24-bit image, as a drawn font file would be, whatever the screen's depth.
void WriteFontImage() {
    SDL_Surface* font =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16 * Cells, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(font, nullptr, 0);
    for (const Glyph& g : Glyphs) {
        const int top = 16 * (g.ch - 33);
        if (g.ch == '1') {
            Fill(font, g.firstColumn, top, 1, 16, g.colour);
            Fill(font, g.lastColumn, top, 1, 16, g.colour);
        } else {
            Fill(font, g.firstColumn, top, g.lastColumn - g.firstColumn + 1, 16, g.colour);
        }
    }
    std::filesystem::create_directory("images");
    ASSERT_EQ(SDL_SaveBMP(font, "images/Font2.bmp"), 0);
    SDL_FreeSurface(font);
}

class BitmapFontTest : public ScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartScreen(GetParam());
        WriteFontImage();
        Fill(screen(), 0, 0, 800, 600, Background);
    }
    // The colour rgb shows as on this screen, which may have fewer bits for it.
    std::uint32_t Seen(std::uint32_t rgb) const {
        Uint8 r, g, b;
        SDL_GetRGB(SDL_MapRGB(screen()->format, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF),
                   screen()->format, &r, &g, &b);
        return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
    // The screen's row y from x0 to x1, one legend letter per pixel: "." for
    // the background, "?" for anything else.
    std::string Row(int y, int x0, int x1) const {
        std::string row;
        for (int x = x0; x <= x1; ++x) {
            const std::uint32_t c = PixelAt(x, y);
            char seen = c == Seen(Background) ? '.' : '?';
            for (const Glyph& g : Glyphs) {
                if (c == Seen(g.colour)) seen = g.legend;
            }
            row += seen;
        }
        return row;
    }
};

class BitmapFontMeasureTest : public BitmapFontTest {};
class BitmapFontDrawTest : public BitmapFontTest {};

TEST_P(BitmapFontMeasureTest, InkSpanOfEachCellIsFoundAtEveryDepth) {
    DrawFontText("", 0, 0);  // the first text, even an empty one, loads and measures
    ASSERT_TRUE(bitmapFont.fontLoaded);
    ASSERT_NE(bitmapFont.fontSurface, nullptr);
    for (const Glyph& g : Glyphs) {
        EXPECT_EQ(bitmapFont.glyphLeft[g.ch - 33], g.firstColumn) << g.ch;
        EXPECT_EQ(bitmapFont.glyphWidth[g.ch - 33], g.lastColumn - g.firstColumn + 1) << g.ch;
    }
    for (int emptyCell : {0, 39, 40, 93}) {
        EXPECT_EQ(bitmapFont.glyphWidth[emptyCell], 0) << emptyCell;
        EXPECT_EQ(bitmapFont.glyphLeft[emptyCell], 0) << emptyCell;
    }
    EXPECT_EQ(Row(0, 0, 20), std::string(21, '.'));
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapFontMeasureTest, ::testing::Values(8, 16, 24, 32));

TEST_P(BitmapFontDrawTest, GlyphsSitSideBySideWithOnePixelGaps) {
    struct Case {
        const char* text;
        const char* row;  // from x = 98, the text drawn at x = 100
    };
    const Case cases[] = {
        {"12, 34", "..a.....a.bbbbb.cc.........dddddd.e..."},
        {"-4", "..fffff.e.."},
        {"!4", "...e.."},    // an empty cell moves the pen by 1
        {"z4", "...e.."},    // so does a character beyond the last cell
        {"\t\n4", "..e.."},  // control characters do not move it
        {"\x7f\xff"
         "4",
         "..e.."},  // nor do DEL and codes above it
    };
    for (const Case& c : cases) {
        Fill(screen(), 0, 0, 800, 600, Background);
        DrawFontText(c.text, 100, 200);
        const int last = 98 + static_cast<int>(std::string(c.row).size()) - 1;
        EXPECT_EQ(Row(200, 98, last), c.row) << c.text;
        EXPECT_EQ(Row(215, 98, last), c.row) << c.text;
        EXPECT_EQ(Row(199, 98, last), std::string(last - 97, '.')) << c.text;
        EXPECT_EQ(Row(216, 98, last), std::string(last - 97, '.')) << c.text;
    }
}

TEST_P(BitmapFontDrawTest, TextIsClippedAtTheScreenEdgeAndOffRangePositionsDrawNothing) {
    DrawFontText("2", -2, 0);
    EXPECT_EQ(Row(0, 0, 3), "bbb.");
    DrawFontText("2", 65536 + 300, 300);  // would wrap to x = 300
    EXPECT_EQ(Row(300, 298, 306), ".........");
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapFontDrawTest, ::testing::Values(16, 24, 32));

using MissingBitmapFontTest = ScreenTest;

TEST_F(MissingBitmapFontTest, IsReportedOnceAndNoTextIsDrawn) {
    SDL_FillRect(screen(), nullptr, 0);
    ::testing::internal::CaptureStderr();
    DrawFontText("12, 34", 100, 200);
    DrawFontText("56", 100, 200);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not load images/Font2.bmp: no such file\n");
    EXPECT_TRUE(bitmapFont.fontLoaded);
    EXPECT_EQ(bitmapFont.fontSurface, nullptr);
    for (int x = 100; x < 140; ++x) EXPECT_EQ(PixelAt(x, 205), 0u) << x;
}
}  // namespace
