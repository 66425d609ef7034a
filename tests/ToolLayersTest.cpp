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
#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "frame/SelectionMarks.h"
#include "frame/ToolLayers.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/ProgramReset.h"
#include "tests/TestScreen.h"
#include "video/BitmapFont.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
// Packed as 0xRRGGBB, the layout in which the tests compare it with a repainted frame's pixels.
const std::uint32_t MarkColour = MarkRed << 16 | MarkGreen << 8 | MarkBlue;

using Pixels = std::vector<std::uint32_t>;
using Spots = std::set<std::pair<int, int>>;

// The one-pixel border of a w by h rectangle whose top left pixel is x, y. Corners are inserted
// twice and the set merges them, so a ring has 2w + 2h - 4 pixels, 28 for a single 8 by 8 cell.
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
        // Neighbouring cells get different tiles: one step right adds 3 and one step down adds 1,
        // modulo 16. A layer that shifted or replaced part of the map picture would therefore show
        // up in a comparison.
        for (int x = 0; x < MapSize; ++x)
            for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = (x * 3 + y) % 16;
        // The first object stands on cell 36, 36, the cell under the pointer at 300, 300 that many
        // tests use, so outlines are also checked over an object.
        objectListA = {{2, 36, 36}, {5, 10, 10}};
    }
    // The pixels where two pictures differ.
    static Spots Differences(const Pixels& a, const Pixels& b) {
        // Both pictures must be full frames of 800 by 600 pixels stored row by row, since they are
        // indexed without a size check.
        Spots spots;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (a[y * 800 + x] != b[y * 800 + x]) spots.insert({x, y});
        return spots;
    }
    // Sets the stored position without sending a motion event, so whatever a move would trigger
    // has to be called by the test itself.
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
    // The map starts at pixel 8, 8 and a cell is 8 pixels wide, so 300 lies in cell (300 - 8) / 8
    // = 36, which starts at 8 + 36 * 8 = 296. At the corner the brush starts in cell 62, 63,
    // leaving 2 by 1 cells before the map ends at 520. The rectangle spans cells 5 to 11 and 4 to
    // 6, hence 56 by 24 pixels from 48, 40.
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
        // The rectangle case needs the button held as during a drag; the other cases need it up,
        // because a held button hides the outline.
        inputManager->leftButtonHeld = c.rectangle;
        const Pixels shown = RepaintedFrame();
        // The same pointer with the button held: no outline, the readout the same.
        tools.rectangleDrag = false;
        inputManager->leftButtonHeld = 1;
        const Pixels bare = RepaintedFrame();
        inputManager->leftButtonHeld = 0;
        // Two checks are needed: the ring is fully painted, and nothing outside it changed.
        // Comparing the differences with the ring for equality would fail wherever the bare
        // picture already had the mark's colour.
        for (auto [x, y] : c.ring) EXPECT_EQ(shown[y * 800 + x], MarkColour) << c.name;
        for (auto [x, y] : Differences(shown, bare))
            EXPECT_TRUE(c.ring.count({x, y})) << c.name << ": pixel " << x << ", " << y;
    }
}

TEST_F(ToolLayersTest, TheOutlineFollowsTheCellCursorUntilThePointerMoves) {
    // Finds the outline by repainting with the button up and then held, which hides it. The pixels
    // that differ are the outline, wherever it is, so the tests can compare its position too.
    const auto ringShown = [this] {
        const Pixels shown = RepaintedFrame();
        inputManager->leftButtonHeld = 1;
        const Pixels bare = RepaintedFrame();
        inputManager->leftButtonHeld = 0;
        return Differences(shown, bare);
    };
    brushSize = 2;
    PointAt(300, 300);  // cell 36, 36
    // Two steps right and one up take the cursor from cell 36, 36 to 38, 35, whose first pixel is
    // 312, 288. A brush of 2 makes the ring 16 pixels wide.
    ChosenActions().keyPress(SDLK_RIGHT, KMOD_NONE);
    ChosenActions().keyPress(SDLK_RIGHT, KMOD_NONE);
    ChosenActions().keyPress(SDLK_UP, KMOD_NONE);
    EXPECT_EQ(ringShown(), RingOf(312, 288, 16, 16));
    // Off the map the pointer leaves the cursor's outline where it is.
    PointAt(520, 300);
    EXPECT_EQ(ringShown(), RingOf(312, 288, 16, 16));
    PointAt(100, 40);
    // Runs the handling of a pointer move, after which the outline is expected back at the
    // pointer: 100, 40 is cell 11, 4, starting at 96, 40.
    dragAction();
    EXPECT_EQ(ringShown(), RingOf(96, 40, 16, 16));
}

// Asks for the outline's state without painting. Each condition that hides it is undone before the
// next is set, so that every check rests on one cause; switching the extras off comes last.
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
    // With the pointer off the map neither picture holds an outline, and the grid is the one
    // difference between them.
    PointAt(-1, -1);
    const Pixels plain = RepaintedFrame();
    tools.gridShown = true;
    const Pixels grid = RepaintedFrame();
    const Spots changed = Differences(plain, grid);
    // Seven lines each way, at 72, 136 and so on to 456, with every second of their 512 pixels
    // dotted, make 3535 dots once the 49 crossings are counted once. The bound is lower because a
    // dot that matches the picture beneath is no difference.
    EXPECT_GT(changed.size(), 2000u);
    for (auto [x, y] : changed) {
        // The strict y > 8 and x > 8 leave out the map's own edge, where the remainder is 0 as
        // well.
        const bool onLine = (x >= 8 && x < 520 && (y - 8) % 64 == 0 && y > 8 && y < 520) ||
                            (y >= 8 && y < 520 && (x - 8) % 64 == 0 && x > 8 && x < 520);
        EXPECT_TRUE(onLine && (x + y) % 2 == 0) << "pixel " << x << ", " << y;
        const std::uint32_t p = grid[y * 800 + x];
        EXPECT_TRUE(p == 0xFFFFFF || p == 0) << "pixel " << x << ", " << y;
    }
    // Under the outline: the outline's ring is in the mark colour on the grid too.
    brushSize = 8;
    // Cell 8, 8 starts at pixel 72, so the top and left sides of this outline lie right on grid
    // lines. The check fails if the grid is painted over the outline.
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
    // Counts the pixels inside the panel's one-pixel frame that are not black; the frame is left
    // out so that it cannot pass for text.
    for (int y = KeyHelpY + 1; y < bottom - 1; ++y)
        for (int x = KeyHelpX + 1; x < KeyHelpX + KeyHelpWidth - 1; ++x)
            ink += help[y * 800 + x] != 0;
    EXPECT_GT(ink, 1000) << "the panel shows no text";
    EXPECT_LE(bottom, 520) << "the panel runs below the map";
    // Each action must end more than 8 pixels before the effects' column and each effect more than
    // 4 before the panel's right side, so a longer help text can fail here.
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

namespace {
// The pixels of the selection's dashed frame: along each edge of a selected
// cell beside an unselected one, its pixels inside the cell.
Spots SelectionEdges(const CellSet& cells) {
    // Cells on the map's border ask about neighbours such as x - 1 = -1, so Holds has to accept
    // cells outside the map and answer false for their outer edges to count.
    Spots edges;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (!Holds(cells, {x, y})) continue;
            const Spots ring = RingOf(8 + 8 * x, 8 + 8 * y, 8, 8);
            for (auto [px, py] : ring) {
                const bool top = py == 8 + 8 * y, bottom = py == 15 + 8 * y;
                const bool left = px == 8 + 8 * x, right = px == 15 + 8 * x;
                // A corner pixel belongs to two edges and counts if either neighbour is
                // unselected. Diagonal neighbours are not asked, so two cells touching just at a
                // corner both keep their whole rings.
                if ((top && !Holds(cells, {x, y - 1})) || (bottom && !Holds(cells, {x, y + 1})) ||
                    (left && !Holds(cells, {x - 1, y})) || (right && !Holds(cells, {x + 1, y})))
                    edges.insert({px, py});
            }
        }
    }
    return edges;
}

TEST_F(ToolLayersTest, TheSelectionIsADashedFrameAlongItsOuterEdgesOnly) {
    PointAt(-1, -1);
    CellSet corner = CellsOf({60, 0, 63, 2});
    // Covers a diagonal touch (10, 10 and 11, 11), a shared edge (11, 11 and 12, 11) and a lone
    // cell. The flags are stored column by column, hence x * MapSize + y.
    CellSet scattered = NoCells();
    for (Cell c : {Cell{10, 10}, Cell{11, 11}, Cell{12, 11}, Cell{30, 40}})
        scattered[static_cast<std::size_t>(c.x * MapSize + c.y)] = true;
    const Pixels plain = RepaintedFrame();
    for (const CellSet& cells : {CellsOf({4, 5, 9, 10}), corner, scattered}) {
        stampTools.selection = cells;
        stampTools.selected = 1;
        const Pixels framed = RepaintedFrame();
        const Spots edges = SelectionEdges(cells);
        int marks = 0;
        for (auto [x, y] : edges) {
            const std::uint32_t p = framed[y * 800 + x];
            EXPECT_TRUE(p == MarkColour || p == 0) << "pixel " << x << ", " << y;
            marks += p == MarkColour;
        }
        // Gaps between dashes may be black or mark coloured pixels alone, so an entirely black
        // frame would pass the loop above; more than a third must be in the mark's colour.
        EXPECT_GT(marks * 3, static_cast<int>(edges.size())) << "too few dashes";
        for (auto [x, y] : Differences(plain, framed))
            EXPECT_TRUE(edges.count({x, y})) << "pixel " << x << ", " << y;
    }
    ChooseActions(false);
    const Pixels withoutExtras = RepaintedFrame();
    stampTools = StampToolState();
    EXPECT_TRUE(Differences(withoutExtras, RepaintedFrame()).empty())
        << "a selection shows without extras";
}

// The preview looks as the map will once the stamp is put down there, objects
// already there included, within the stamp's outline; nothing else of the
// picture changes.
TEST_F(ToolLayersTest, TheStampsPreviewIsThePictureOfItsPasteWithinItsOutline) {
    objectListA = {{2, 3, 3}};
    objectListB = {{4, 5, 4}};
    // The stamp's objects lie at offsets 0, 0 and 2, 1 from its first cell. At the corner the
    // stamp starts in cell 61, 63, so the second would land on row 64 and is cut off with the
    // rest.
    stampTools.held = TakeStamp(CellsOf({3, 3, 6, 4}));  // 4 x 2, an object of each kind
    // Objects already where it goes stay, under those it brings.
    objectListA.push_back({7, 37, 36});
    objectListB.push_back({1, 36, 37});
    objectListB.push_back({6, 62, 63});
    const struct {
        const char* name;
        int x, y;
        Spots ring;
    } cases[] = {
        {"inside the map", 300, 300, RingOf(296, 296, 32, 16)},
        {"clipped at the corner", 500, 516, RingOf(496, 512, 24, 8)},
    };
    // Copied after the objects are placed and put back after each paste, so that the second case
    // does not start from the first one's result.
    const MapContents map = [] {
        MapContents m;
        mapManager->copyMap(m);
        return m;
    }();
    for (const auto& c : cases) {
        stampTools.stampHeld = true;
        PointAt(c.x, c.y);
        const Pixels preview = RepaintedFrame();
        // The preview has to be off before the second picture, which must show the map's real
        // contents. The paste goes to the pointer's cell, the same place the preview was drawn
        // for.
        stampTools.stampHeld = false;
        PutStamp(stampTools.held, inputManager->pointerCell());
        inputManager->leftButtonHeld = 1;  // no outline
        const Pixels pasted = RepaintedFrame();
        inputManager->leftButtonHeld = 0;
        mapManager->replaceMap(map);
        for (auto [x, y] : c.ring) EXPECT_EQ(preview[y * 800 + x], MarkColour) << c.name;
        for (auto [x, y] : Differences(preview, pasted)) {
            // The readout below names the tile under the pointer, which the paste changed.
            if (y >= 530) continue;
            EXPECT_TRUE(c.ring.count({x, y})) << c.name << ": pixel " << x << ", " << y;
        }
    }
}

TEST_F(ToolLayersTest, RectanglesBeingSelectedOrTakenAreDashedFrames) {
    PointAt(100, 40);  // cell 11, 4
    inputManager->leftButtonHeld = 1;
    const Pixels bare = RepaintedFrame();
    const Spots ring = RingOf(48, 40, 56, 24);  // from cell 5, 6
    // The first pass drags a selection and the second takes a stamp. Both anchors are set to the
    // same cell, so one ring serves for both.
    for (int taking = 0; taking < 2; ++taking) {
        stampTools.takingStamp = taking;
        stampTools.stampAnchor = {5, 6};
        stampTools.drag = taking ? CellDrag::None : CellDrag::Select;
        stampTools.anchor = {5, 6};
        const Pixels dragged = RepaintedFrame();
        int marks = 0;
        for (auto [x, y] : ring) marks += dragged[y * 800 + x] == MarkColour;
        // The ring has 156 pixels, so between 53 and 155 of them must be in the mark's colour:
        // enough to see a frame, but not a solid one.
        EXPECT_GT(marks * 3, static_cast<int>(ring.size()));
        EXPECT_LT(marks, static_cast<int>(ring.size())) << "not dashed";
        for (auto [x, y] : Differences(bare, dragged)) EXPECT_TRUE(ring.count({x, y}));
    }
    stampTools = StampToolState();
    inputManager->leftButtonHeld = 0;
}

TEST_F(ToolLayersTest, AStatusTooLongForItsBoxIsCutWithDots) {
    PointAt(-1, -1);
    const Pixels plain = RepaintedFrame();
    const std::string longText(200, 'w');
    ShowStatus(longText);
    const std::string shown = StatusShown();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // What is left before the dots must be the unchanged start of the text.
    EXPECT_EQ(longText.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    EXPECT_LE(FontTextWidth(shown.c_str()), 512);
    // The cut must not be too early either: one more letter has to bring the text within a
    // letter's width of the 512 pixel limit or past it.
    EXPECT_GT(FontTextWidth((shown + "w").c_str()), 512 - FontTextWidth("w"));
    const Spots text = Differences(plain, RepaintedFrame());
    EXPECT_GT(text.size(), 100u);
    for (auto [x, y] : text) EXPECT_TRUE(x < 520 && y >= 550) << "pixel " << x << ", " << y;
    ShowStatus("Saved maps/village");
    EXPECT_EQ(StatusShown(), "Saved maps/village");
    // Without the extras the same long text is expected back whole, with no dots.
    ChooseActions(false);
    ShowStatus(longText);
    EXPECT_EQ(StatusShown(), longText);
    statusMessage = StatusMessage();
}
}  // namespace
