// The designer tools' layers over the shipped images: the outline and the
// rectangle frame change exactly their ring of pixels to the mark's colour,
// the grid only its dotted lines, the key help only its panel, whose lines
// fit in it; every picture is the one a repaint gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "frame/SelectionMarks.h"
#include "frame/ToolLayers.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/ProgramReset.h"
#include "tests/TestScreen.h"
#include "video/BitmapFont.h"
#include "video/VideoManager.h"

namespace {
const std::uint32_t MarkColour = MarkRed << 16 | MarkGreen << 8 | MarkBlue;

using Pixels = std::vector<std::uint32_t>;
using Spots = std::set<std::pair<int, int>>;

Spots RingOf(int x, int y, int w, int h) {
    Spots ring;
    for (int i = 0; i < w; ++i) ring.insert({x + i, y}), ring.insert({x + i, y + h - 1});
    for (int i = 0; i < h; ++i) ring.insert({x, y + i}), ring.insert({x + w - 1, y + i});
    return ring;
}

class ToolLayersTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CopyShippedImages(dir);
        StartEditorManagers();
        ChooseActions(true);
        for (int x = 0; x < MapSize; ++x)
            for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = (x * 3 + y) % 16;
        objectListA = {{2, 36, 36}, {5, 10, 10}};
    }
    // The pixels where two pictures differ.
    static Spots Differences(const Pixels& a, const Pixels& b) {
        Spots spots;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (a[y * 800 + x] != b[y * 800 + x]) spots.insert({x, y});
        return spots;
    }
    static void PointAt(int x, int y) {
        inputManager->mouseX = x;
        inputManager->mouseY = y;
    }
};

TEST_F(ToolLayersTest, OutlinesAndTheRectangleFrameAreTheirRingsInTheMarkColour) {
    struct Case {
        const char* name;
        int mode, brush, x, y;  // the pointer
        bool rectangle;
        Spots ring;
    };
    const std::vector<Case> cases = {
        {"brush 1", PaintTiles, 1, 300, 300, false, RingOf(296, 296, 8, 8)},
        {"brush 4", PaintTiles, 4, 300, 300, false, RingOf(296, 296, 32, 32)},
        {"brush 8 clipped at the corner", PaintTiles, 8, 505, 519, false, RingOf(504, 512, 16, 8)},
        {"placing an object", PlaceObjectA, 8, 300, 300, false, RingOf(296, 296, 8, 8)},
        {"a rectangle from cell 5, 6 to the pointer", PaintTiles, 8, 100, 40, true,
         RingOf(48, 40, 56, 24)},
    };
    for (const Case& c : cases) {
        editMode = c.mode;
        brushSize = c.brush;
        PointAt(c.x, c.y);
        tools.rectangleDrag = c.rectangle;
        tools.anchor = {5, 6};
        inputManager->leftButtonHeld = c.rectangle;
        const Pixels shown = RepaintedFrame();
        // The same pointer with the button held: no outline, the readout the same.
        tools.rectangleDrag = false;
        inputManager->leftButtonHeld = 1;
        const Pixels bare = RepaintedFrame();
        inputManager->leftButtonHeld = 0;
        for (auto [x, y] : c.ring) EXPECT_EQ(shown[y * 800 + x], MarkColour) << c.name;
        for (auto [x, y] : Differences(shown, bare))
            EXPECT_TRUE(c.ring.count({x, y})) << c.name << ": pixel " << x << ", " << y;
    }
}

TEST_F(ToolLayersTest, NoOutlineOffTheMapWhileTheHelpShowsOrWithoutExtras) {
    PointAt(300, 300);
    EXPECT_TRUE(CurrentOutline().shown);
    PointAt(520, 300);
    EXPECT_FALSE(CurrentOutline().shown);
    PointAt(300, 300);
    inputManager->rightButtonHeld = 1;
    EXPECT_FALSE(CurrentOutline().shown);
    inputManager->rightButtonHeld = 0;
    tools.helpShown = true;
    EXPECT_FALSE(CurrentOutline().shown);
    tools.helpShown = false;
    ChooseActions(false);
    EXPECT_FALSE(CurrentOutline().shown);
}

TEST_F(ToolLayersTest, TheGridDotsLinesEveryEightCellsOverTheMapOnly) {
    PointAt(-1, -1);
    const Pixels plain = RepaintedFrame();
    tools.gridShown = true;
    const Pixels grid = RepaintedFrame();
    const Spots changed = Differences(plain, grid);
    EXPECT_GT(changed.size(), 2000u);
    for (auto [x, y] : changed) {
        const bool onLine = (x >= 8 && x < 520 && (y - 8) % 64 == 0 && y > 8 && y < 520) ||
                            (y >= 8 && y < 520 && (x - 8) % 64 == 0 && x > 8 && x < 520);
        EXPECT_TRUE(onLine && (x + y) % 2 == 0) << "pixel " << x << ", " << y;
        const std::uint32_t p = grid[y * 800 + x];
        EXPECT_TRUE(p == 0xFFFFFF || p == 0) << "pixel " << x << ", " << y;
    }
    // Under the outline: the outline's ring is in the mark colour on the grid too.
    brushSize = 8;
    PointAt(72, 72);
    const Pixels outlined = RepaintedFrame();
    for (auto [x, y] : RingOf(72, 72, 64, 64)) EXPECT_EQ(outlined[y * 800 + x], MarkColour);
}

TEST_F(ToolLayersTest, TheKeyHelpCoversOnlyItsPanelAndItsLinesFit) {
    PointAt(-1, -1);
    const Pixels plain = RepaintedFrame();
    tools.helpShown = true;
    const Pixels help = RepaintedFrame();
    const int bottom = KeyHelpY + KeyHelpHeight();
    int ink = 0;
    for (auto [x, y] : Differences(plain, help)) {
        EXPECT_TRUE(KeyHelpX <= x && x < KeyHelpX + KeyHelpWidth && KeyHelpY <= y && y < bottom)
            << "pixel " << x << ", " << y;
    }
    for (int y = KeyHelpY + 1; y < bottom - 1; ++y)
        for (int x = KeyHelpX + 1; x < KeyHelpX + KeyHelpWidth - 1; ++x)
            ink += help[y * 800 + x] != 0;
    EXPECT_GT(ink, 1000) << "the panel shows no text";
    EXPECT_LE(bottom, 520) << "the panel runs below the map";
    for (int i = 0; i < KeyHelpLineCount; ++i) {
        EXPECT_LT(KeyHelpX + FontTextWidth(KeyHelpLines[i].action), KeyHelpEffectX - 8)
            << KeyHelpLines[i].action;
        EXPECT_LT(KeyHelpEffectX + FontTextWidth(KeyHelpLines[i].effect),
                  KeyHelpX + KeyHelpWidth - 4)
            << KeyHelpLines[i].effect;
    }
    for (auto [x, y] : RingOf(KeyHelpX, KeyHelpY, KeyHelpWidth, KeyHelpHeight()))
        EXPECT_EQ(help[y * 800 + x], MarkColour);
}
}  // namespace
