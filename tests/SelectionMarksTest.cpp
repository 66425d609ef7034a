// The selection marks over the shipped images: with extras, exactly the rings
// of the chosen swatch and brush button change, to the mark's colour; without
// it, no choice changes a pixel of the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/ActionSet.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "frame/SelectionMarks.h"
#include "tests/ProgramReset.h"
#include "tests/TestEvents.h"
#include "tests/TestScreen.h"
#include "video/VideoManager.h"

namespace {
// Packed as 0x00RRGGBB, the layout of the frame's pixels, so that a whole pixel can be compared at
// once with its top byte zero.
const std::uint32_t MarkColour = MarkRed << 16 | MarkGreen << 8 | MarkBlue;

// A mouse button let go at a screen position. Choose sends no press before it, so a choice has to
// take effect on the release alone.
struct Release {
    int x, y, button;
};

// The releases are made in order; swatchX, swatchY and brushX give the top-left corners of the
// rings expected afterwards. The brush ring's y is 300 in all cases, so it is not stored.
struct MarkCase {
    const char* name;
    std::vector<Release> releases;
    int swatchX, swatchY, brushX;  // brushX -1: no brush mark, as while placing objects
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

using Pixels = std::vector<std::uint32_t>;

// The pixels of the outermost ring of the 32 x 32 square at (x, y).
std::set<std::pair<int, int>> Ring(int x, int y) {
    // A set, because the four sides share their corners: 4 * 32 insertions leave 124 different
    // pixels.
    std::set<std::pair<int, int>> ring;
    for (int i = 0; i < 32; ++i) {
        ring.insert({x + i, y});
        ring.insert({x + i, y + 31});
        ring.insert({x, y + i});
        ring.insert({x + 31, y + i});
    }
    return ring;
}

class MarksTest : public ScreenTest {
protected:
    // extras as engine.cfg would give it: 1, 0, or absent (nullopt).
    void start(std::optional<float> extrasValue) {
        // The images and the setting are in place before the managers start, so that they start
        // with both.
        CopyShippedImages(dir);
        if (extrasValue) application->config["extras"] = {ConfigKind::Number, *extrasValue, ""};
        StartEditorManagers();
    }

    // Queues a motion ahead of each release, so the pointer is already at the spot, then lets one
    // update handle the whole queue in order.
    static void Choose(const std::vector<Release>& releases) {
        for (const Release& r : releases) {
            PushMotion(r.x, r.y);
            PushButton(SDL_MOUSEBUTTONUP, static_cast<Uint8>(r.button), r.x, r.y);
        }
        inputManager->update();
        // The pointer leaves the map alone, so no readout differs.
        inputManager->mouseX = inputManager->mouseY = -1;
    }
};

class MarkPlaceTest : public MarksTest, public ::testing::WithParamInterface<MarkCase> {};

// Draws the same choices twice, with the marks and then after ChooseActions(false) has taken them
// away. The second frame is the reference for the pixels outside the rings, so no stored picture
// is needed.
TEST_P(MarkPlaceTest, OnlyTheChosenSwatchAndBrushRingsChange) {
    const MarkCase& c = GetParam();
    start(1.0f);
    ASSERT_TRUE(DesignerLayersShown());
    Choose(c.releases);
    const Pixels marked = RepaintedFrame();
    ChooseActions(false);
    const Pixels plain = RepaintedFrame();
    std::set<std::pair<int, int>> expected = Ring(c.swatchX, c.swatchY);
    if (c.brushX >= 0) {
        const auto brush = Ring(c.brushX, 300);
        expected.insert(brush.begin(), brush.end());
    }
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const std::size_t i = y * 800 + x;
            const bool inRing = expected.count({x, y}) > 0;
            // A ring pixel must have the mark's colour exactly; a pixel elsewhere must equal the
            // plain frame. The first five misses are reported one by one, the rest are just
            // counted.
            if (inRing ? marked[i] != MarkColour : marked[i] != plain[i]) {
                if (++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

const int Left = SDL_BUTTON_LEFT, Right = SDL_BUTTON_RIGHT;

// Swatches are 32 pixels wide, eight to a row from x 544. A release at (600, 40) falls in column
// 56 / 32 = 1 and row 40 / 32 = 1, which is tile 9 with its ring at (576, 32). The brush buttons
// start at x 544, 576, 608 and 640; x 576 lies on the line between two of them and counts for the
// right one, while 672 still counts for the last.
INSTANTIATE_TEST_SUITE_P(
    Choices, MarkPlaceTest,
    ::testing::Values(
        MarkCase{"AtStart", {}, 544, 0, 544}, MarkCase{"Tile9", {{600, 40, Left}}, 576, 32, 544},
        MarkCase{"Tile16", {{544, 64, Left}}, 544, 64, 544},
        MarkCase{"RightClickAfter16GivesTile0", {{544, 64, Left}, {300, 300, Right}}, 544, 0, 544},
        MarkCase{"ThreeRightClicks",
                 {{700, 450, Right}, {10, 10, Right}, {799, 599, Right}},
                 640,
                 0,
                 544},
        MarkCase{"ObjectA12", {{700, 130, Left}}, 672, 128, -1},
        MarkCase{"ObjectA16OnPaletteALastLine", {{560, 160, Left}}, 544, 160, -1},
        MarkCase{"RightClickKeepsTheObject", {{700, 130, Left}, {300, 300, Right}}, 672, 128, -1},
        MarkCase{"ObjectB23", {{799, 250, Left}}, 768, 224, -1},
        MarkCase{"ObjectB24BelowThePalette", {{560, 256, Left}}, 544, 256, -1},
        MarkCase{"BackToTilesAfterAnObject", {{799, 250, Left}, {600, 8, Left}}, 576, 0, 544},
        MarkCase{"Brush2", {{590, 320, Left}}, 544, 0, 576},
        MarkCase{"Brush4", {{620, 320, Left}}, 544, 0, 608},
        MarkCase{"Brush8OnItsRightEdge", {{672, 320, Left}}, 544, 0, 640},
        MarkCase{"SharedLineEndsOnBrush2", {{576, 320, Left}}, 544, 0, 576}),
    [](const auto& info) { return std::string(info.param.name); });

class MarksOffTest : public MarksTest,
                     public ::testing::WithParamInterface<std::optional<float>> {};

// The choices pile up on each other, and after each one the frame must equal the one taken at the
// start.
TEST_P(MarksOffTest, NoChoiceChangesThePicture) {
    start(GetParam());
    ASSERT_FALSE(DesignerLayersShown());
    const Pixels atStart = RepaintedFrame();
    const std::vector<Release> choices = {{600, 40, Left},  {300, 300, Right}, {700, 130, Left},
                                          {799, 250, Left}, {560, 256, Left},  {672, 320, Left},
                                          {590, 320, Left}, {544, 64, Left}};
    for (const Release& choice : choices) {
        Choose({choice});
        EXPECT_TRUE(RepaintedFrame() == atStart)
            << "after a release at " << choice.x << ", " << choice.y;
    }
}

// The name depends on whether the optional holds a value, not on the value, so 0.0f is named Zero.
INSTANTIATE_TEST_SUITE_P(Extras, MarksOffTest, ::testing::Values(std::nullopt, 0.0f),
                         [](const auto& info) { return info.param ? "Zero" : "Absent"; });

// Every pixel of every swatch's and brush button's ring, as the frame shows
// them, differs clearly from the mark's colour.
TEST_F(MarksTest, TheMarkColourReadsOnEverySwatchAndButton) {
    start(std::nullopt);
    const Pixels plain = RepaintedFrame();
    std::vector<std::pair<int, int>> squares;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) squares.push_back({544 + 32 * column, 32 * row});
    for (int column = 0; column < 4; ++column) squares.push_back({544 + 32 * column, 300});
    for (auto [left, top] : squares) {
        // 765 is the greatest distance two colours can have by this measure, so the first ring
        // pixel can only lower it or leave it.
        int closest = 3 * 255;
        for (auto [x, y] : Ring(left, top)) {
            const std::uint32_t p = plain[y * 800 + x];
            // The distance is the sum of the differences in red, green and blue. Red is shifted
            // down without a mask, which relies on the pixel's top byte being zero.
            const int distance = std::abs(int(p >> 16) - MarkRed) +
                                 std::abs(int(p >> 8 & 0xFF) - MarkGreen) +
                                 std::abs(int(p & 0xFF) - MarkBlue);
            closest = std::min(closest, distance);
        }
        EXPECT_GE(closest, 160) << "the square at (" << left << ", " << top << ")";
    }
}
}  // namespace
