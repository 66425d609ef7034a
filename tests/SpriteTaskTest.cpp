// The sprite task: its own configuration file names a bitmap and a position,
// and it draws the bitmap there, opaque, clipped at the screen's edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "tests/TestScreen.h"
#include "video/SpriteTask.h"

namespace {
const std::uint32_t Sprite = 0x3366CC;
const std::uint32_t Marker = 0xFFFF00;
const std::uint32_t Magenta = 0xFF00FF;

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before a task reads it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A 20 x 10 bitmap with a marker at (10, 0) and a magenta pixel at (1, 1).
void WriteSprite(const char* path, std::uint32_t colour) {
    // MakeSurface takes its pixel format from the screen, so this can run only after SetUp has
    // created one.
    SDL_Surface* image = MakeSurface(20, 10, colour);
    PutPixel(image, 10, 0, Marker);
    PutPixel(image, 1, 1, Magenta);
    ASSERT_EQ(SDL_SaveBMP(image, path), 0);
    SDL_FreeSurface(image);
}

class SpriteTaskTest : public ScreenTest {
protected:
    // The base SetUp has to come first, as it creates the screen. Filling it with black is what
    // lets a pixel of 0 mean that nothing was drawn there.
    void SetUp() override {
        ScreenTest::SetUp();
        SDL_FillRect(screen(), nullptr, 0);
    }
};

// At (100, 50) the 20 x 10 bitmap covers x 100 to 119 and y 50 to 59, so the test reads both end
// corners and the pixels just outside. The marker from (10, 0) must show at (110, 50). The comment
// key, which the position and bitmap don't use, must still be kept in the config.
TEST_F(SpriteTaskTest, DrawsItsBitmapOpaqueAtItsPosition) {
    WriteSprite("sprite.bmp", Sprite);
    WriteText("sprite.cfg", "bitmap = sprite.bmp\nposx = 100\nposy = 50\ncomment = kept\n");
    SpriteTask task;
    task.init("sprite.cfg");
    EXPECT_EQ(task.posX, 100);
    EXPECT_EQ(task.posY, 50);
    EXPECT_EQ(task.config.count("comment"), 1u);
    task.draw();
    EXPECT_EQ(PixelAt(100, 50), Sprite);
    EXPECT_EQ(PixelAt(119, 59), Sprite);
    EXPECT_EQ(PixelAt(110, 50), Marker);
    EXPECT_EQ(PixelAt(101, 51), Magenta);  // no colour key
    EXPECT_EQ(PixelAt(99, 50), 0u);
    EXPECT_EQ(PixelAt(120, 50), 0u);
    EXPECT_EQ(PixelAt(100, 60), 0u);
    task.shutdown();  // the destructor then finds nothing left to free
    EXPECT_EQ(task.surface, nullptr);
}

// -10.7 becomes -10, where rounding down would give -11. Ten columns fall off the left edge, so
// the marker in column 10 lands at x 0 and the last column, 19, at x 9. From y 595 only five of
// the ten rows fit.
TEST_F(SpriteTaskTest, PositionIsTruncatedTowardZeroAndTheBitmapClippedNotMoved) {
    WriteSprite("sprite.bmp", Sprite);
    WriteText("sprite.cfg", "bitmap = sprite.bmp\nposx = -10.7\nposy = 595.9\n");
    SpriteTask task;
    task.init("sprite.cfg");
    EXPECT_EQ(task.posX, -10);
    EXPECT_EQ(task.posY, 595);
    task.draw();
    EXPECT_EQ(PixelAt(0, 595), Marker);
    EXPECT_EQ(PixelAt(9, 599), Sprite);
    EXPECT_EQ(PixelAt(10, 595), 0u);
    EXPECT_EQ(PixelAt(0, 594), 0u);
}

// The bitmaps overlap at x 110 to 119 and y 105 to 109. Two points are read inside that area, away
// from the second bitmap's marker and magenta pixel, and one where the first lies alone.
TEST_F(SpriteTaskTest, LaterTaskInTheListCoversTheEarlier) {
    WriteSprite("first.bmp", Sprite);
    WriteSprite("second.bmp", 0xCC3300);
    WriteText("first.cfg", "bitmap = first.bmp\nposx = 100\nposy = 100\n");
    WriteText("second.cfg", "bitmap = second.bmp\nposx = 110\nposy = 105\n");
    SpriteTask first;
    SpriteTask second;
    first.init("first.cfg");
    second.init("second.cfg");
    AddTask(&first);
    AddTask(&second);
    RunTaskDrawPass();
    EXPECT_EQ(PixelAt(105, 102), Sprite);
    EXPECT_EQ(PixelAt(112, 107), 0xCC3300u);
    EXPECT_EQ(PixelAt(119, 109), 0xCC3300u);
}

TEST_F(SpriteTaskTest, BitmapThatCannotBeLoadedIsReportedAndNothingDrawn) {
    std::ofstream("empty.bmp").close();
    struct Case {
        const char* config;
        const char* message;
    };
    // A bitmap given as a number is treated like a missing one: both are reported as naming no
    // bitmap.
    const Case cases[] = {
        {"bitmap = missing.bmp\n", "Could not load missing.bmp: no such file\n"},
        {"bitmap = empty.bmp\n", "Could not load empty.bmp: file is too short for a BMP header\n"},
        {"posx = 3\n", "Sprite sprite.cfg names no bitmap\n"},
        {"bitmap = 12\n", "Sprite sprite.cfg names no bitmap\n"},
    };
    for (const Case& c : cases) {
        WriteText("sprite.cfg", c.config);
        // A new task for each case, so that no surface or setting of the case before can affect
        // the result.
        auto task = std::make_unique<SpriteTask>();
        ::testing::internal::CaptureStderr();
        task->init("sprite.cfg");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(task->surface, nullptr);
        // Drawing without a surface must do nothing; the row of pixels read after the loop is
        // still black only if it did.
        task->draw();
        task->shutdown();
        task.reset();  // the destructor after shutdown frees nothing twice
    }
    for (int x = 0; x < 40; ++x) EXPECT_EQ(PixelAt(x, 0), 0u) << x;
    SpriteTask neverInitialised;
    neverInitialised.shutdown();
}
}  // namespace
