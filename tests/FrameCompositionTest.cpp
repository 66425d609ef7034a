// The composed frame, checked pixel by pixel on the dummy driver with images
// of known colours made by the test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/CellReadout.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/TestScreen.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
// Each layer has a colour of its own, so a single pixel tells which layer was drawn last at that
// point.
const std::uint32_t Background = 0x203040;
const std::uint32_t Unpainted = 0x556677;
const std::uint32_t Palette = 0x884400;
const std::uint32_t Buttons = 0x448800;
const std::uint32_t Quit = 0xCC0000;
const std::uint32_t Ink = 0xFFFFFF;
const std::uint32_t Magenta = 0xFF00FF;

// Tile 16 has its own colour because it is what untouched cells show. The others follow from their
// number: tile 5 is 0x101000 * 6 + 7 = 0x606007.
std::uint32_t TileColour(int n) { return n == 16 ? Unpainted : 0x101000u * (n + 1) + 7; }

// Takes over the surface and frees it, so the caller must not use it afterwards. A failed
// assertion returns from this function only, and WriteTestImages goes on with the next image.
void Save(SDL_Surface* surface, const char* name) {
    ASSERT_EQ(SDL_SaveBMP(surface, (std::string("images/") + name).c_str()), 0);
    SDL_FreeSurface(surface);
}

// Terrain tiles are solid; the object tiles 24 and 40 are magenta but for
// their centre pixel, so the terrain shows around it.
void WriteTestImages() {
    std::filesystem::create_directory("images");
    Save(MakeSurface(800, 600, Background), "background.bmp");
    // Starting from magenta leaves everything below the three solid rows transparent once the
    // sheet is keyed.
    SDL_Surface* tiles = MakeSurface(64, 64, Magenta);
    for (int n = 0; n < 24; ++n) {
        // Eight tiles to a row, 8 pixels square: tile 13 lies at column 5, row 1, so its corner is
        // (40, 8).
        SDL_Rect r = {static_cast<Sint16>(8 * (n % 8)), static_cast<Sint16>(8 * (n / 8)), 8, 8};
        SDL_FillRect(tiles, &r,
                     SDL_MapRGB(tiles->format, TileColour(n) >> 16, TileColour(n) >> 8 & 0xFF,
                                TileColour(n) & 0xFF));
    }
    // Type 0 of kind A is drawn from tile 24 and type 0 of kind B from tile 40. These start rows 3
    // and 5 of the sheet, and the added 4 reaches the middle of the tile.
    PutPixel(tiles, 4, 24 + 4, 0x00FFFF);  // tile 24
    PutPixel(tiles, 4, 40 + 4, 0xFFFF00);  // tile 40
    Save(tiles, "tiles.bmp");
    SDL_Surface* palette = MakeSurface(256, 256, Palette);
    // One magenta pixel in the palette and one in the button image show which of the two is
    // colour-keyed: keyed, the background shows through; unkeyed, magenta itself appears.
    PutPixel(palette, 10, 10, Magenta);
    Save(palette, "bigtiles.bmp");
    SDL_Surface* buttons = MakeSurface(256, 256, Buttons);
    PutPixel(buttons, 5, 5, Magenta);
    Save(buttons, "editortiles.bmp");
    Save(MakeSurface(32, 32, Quit), "quitbutton.bmp");
    SDL_Surface* font = MakeSurface(16, 94 * 16, 0x000000);
    // The bar runs down the whole column of 16-pixel glyphs, so each glyph has ink at x 2 to 5 and
    // the checks do not depend on which characters are printed.
    SDL_Rect stroke = {2, 0, 4, 94 * 16};
    SDL_FillRect(font, &stroke, SDL_MapRGB(font->format, 255, 255, 255));
    Save(font, "Font2.bmp");
}

class FrameTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The images must be on disk before the managers start, since they are loaded then.
        WriteTestImages();
        StartEditorManagers();
    }
    // Sets the position directly, without an event, so no input pass is needed before
    // ComposeFrame.
    void PointAt(int x, int y) {
        inputManager->mouseX = x;
        inputManager->mouseY = y;
    }
    // Counts the pixels of a rectangle that differ from colour.
    int PixelsOtherThan(std::uint32_t colour, int x0, int y0, int x1, int y1) const {
        // Both corners count: 258 to 400 by 530 to 545 is 143 * 16 = 2288 pixels.
        int other = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) other += PixelAt(x, y) != colour;
        return other;
    }
};

TEST_F(FrameTest, LayersLandWhereTheScreenLayoutPutsThem) {
    // The first index is the column: cell (2, 3) has its corner at 8 + 8 * 2 = 24, 8 + 8 * 3 = 32.
    // The object goes on the same cell, so its keyed pixels must show tile 5 and its centre, (28,
    // 36), its own colour.
    mapManager->grid[2][3].tile = 5;
    objectListA.push_back({0, 2, 3});
    ASSERT_TRUE(ComposeFrame());
    EXPECT_EQ(PixelAt(0, 0), Background);
    EXPECT_EQ(PixelAt(530, 300), Background);  // between map and panel
    EXPECT_EQ(PixelAt(8, 8), Unpainted);       // cell (0, 0)
    // The map's last pixel: 8 + 63 * 8 + 7 = 519.
    EXPECT_EQ(PixelAt(519, 519), Unpainted);   // cell (63, 63)
    EXPECT_EQ(PixelAt(520, 519), Background);
    EXPECT_EQ(PixelAt(24, 32), TileColour(5));  // magenta of the object not drawn
    EXPECT_EQ(PixelAt(28, 36), 0x00FFFFu);      // the object's own pixel
    EXPECT_EQ(PixelAt(544, 0), Palette);
    EXPECT_EQ(PixelAt(554, 10), Background);  // palette's magenta is keyed
    EXPECT_EQ(PixelAt(799, 255), Palette);
    EXPECT_EQ(PixelAt(600, 280), Background);  // gap between palette and buttons
    // Pixel (5, 5) of the button image, whose corner is at (544, 300).
    EXPECT_EQ(PixelAt(549, 305), Magenta);     // the button image has no key
    EXPECT_EQ(PixelAt(700, 400), Buttons);
    // The button is 32 pixels wide, from 750 to 781, so 749 still belongs to the image beneath.
    EXPECT_EQ(PixelAt(750, 550), Quit);  // quit button over the buttons
    EXPECT_EQ(PixelAt(781, 555), Quit);
    EXPECT_EQ(PixelAt(749, 550), Buttons);
}

TEST_F(FrameTest, KindBCoversKindAWhateverTheOrderOfPlacing) {
    // Kind B goes in first, so drawing in order of placing would leave kind A's cyan on top
    // instead of yellow.
    objectListB.push_back({0, 2, 3});
    objectListA.push_back({0, 2, 3});
    ASSERT_TRUE(ComposeFrame());
    EXPECT_EQ(PixelAt(28, 36), 0xFFFF00u);
}

TEST_F(FrameTest, ReadoutShowsOnlyWhileThePointerIsOverTheMap) {
    struct Spot {
        int x, y;
        bool shown;
    };
    // The spots lie on both sides of each edge, 8 and 519 inside, 7 and 520 outside. The shown
    // ones come first, so the later ones also prove that an old readout is wiped by the next
    // frame.
    for (Spot spot :
         {Spot{300, 300, true}, Spot{8, 8, true}, Spot{519, 519, true}, Spot{7, 100, false},
          Spot{520, 100, false}, Spot{100, 520, false}, Spot{-1, -1, false}}) {
        PointAt(spot.x, spot.y);
        ASSERT_TRUE(ComposeFrame());
        // This strip lies below the map and above the status line, so with no readout it is pure
        // background.
        const int ink = PixelsOtherThan(Background, 258, 530, 400, 545);
        EXPECT_EQ(ink > 0, spot.shown) << "pointer at " << spot.x << ", " << spot.y;
    }
}

TEST_F(FrameTest, StatusLineIsDrawnBelowTheMap) {
    ASSERT_TRUE(ComposeFrame());
    // The strip must be empty before a message is set, or the ink counted afterwards would prove
    // nothing.
    EXPECT_EQ(PixelsOtherThan(Background, 8, 550, 200, 565), 0);
    ShowStatus("Saved maps/x");
    ASSERT_TRUE(ComposeFrame());
    EXPECT_GT(PixelsOtherThan(Background, 8, 550, 200, 565), 0);
    // The pen starts at x 8 and the stroke 2 pixels into the glyph, hence 10.
    EXPECT_EQ(PixelAt(10, 550), Ink);  // the first glyph's stroke at its pen position
}

TEST_F(FrameTest, TasksDrawAfterTheWidgetsAndBeforeTheReadout) {
    struct Cover : Task {
        void init(std::string) override {}
        void shutdown() override {}
        void update() override {}
        void draw() override {
            // Spans x 250 to 799 and y 520 to 599, covering both the quit button and the place of
            // the readout, so one frame settles the order of all three.
            SDL_Rect r = {250, 520, 550, 80};
            SDL_FillRect(videoManager->screen, &r, 0);
        }
    } cover;
    AddTask(&cover);
    PointAt(300, 300);
    ASSERT_TRUE(ComposeFrame());
    EXPECT_EQ(PixelAt(760, 560), 0x000000u);  // over the quit button
    EXPECT_EQ(PixelAt(260, 531), Ink);        // the readout over the task
}

TEST_F(FrameTest, ScreenManagerLoadsTheQuitButtonAndKeysOnlyTheTwoSheets) {
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(widgetList.size(), 1u);
    const Widget* quit = widgetList[0];
    EXPECT_EQ((std::array<int, 4>{quit->x, quit->y, quit->w, quit->h}),
              (std::array<int, 4>{750, 550, 32, 32}));
    EXPECT_TRUE(tileSheet->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(bigTileSheet->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(editorTileSheet->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(backgroundImage->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(quit->image->flags & SDL_SRCCOLORKEY);
}

TEST_F(FrameTest, QuitButtonEndsTheProcessWithStatusZero) {
    // The click runs in a child process, so the exit ends that child and not the test run. The
    // point is one pixel inside the button's corner at (750, 550).
    EXPECT_EXIT(DispatchClick(751, 551), ::testing::ExitedWithCode(0), "");
}

TEST(CellReadout, TextNamesTheCellUnderThePointer) {
    struct Case {
        int x, y;
        const char* text;
    };
    // A cell is (position - 8) / 8 rounded down: 300 gives 292 / 8 = 36. The case 15, 16 straddles
    // a cell edge and fixes the order, x before y. At 7 a plain integer division of -1 by 8 would
    // give 0, so the edge needs a check of its own.
    for (Case c : {Case{8, 8, "0, 0"}, Case{519, 519, "63, 63"}, Case{300, 300, "36, 36"},
                   Case{15, 16, "0, 1"}, Case{7, 100, nullptr}, Case{520, 100, nullptr},
                   Case{100, 7, nullptr}, Case{100, 520, nullptr}}) {
        // Filled beforehand, so that returning true without writing any text fails the comparison.
        char buffer[64] = "untouched";
        const bool shown = FormatCellReadout(c.x, c.y, buffer);
        EXPECT_EQ(shown, c.text != nullptr) << c.x << ", " << c.y;
        if (c.text) {
            EXPECT_STREQ(buffer, c.text);
        }
    }
}
}  // namespace
