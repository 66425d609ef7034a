// The designer tools that extras adds, driven through SDL's real event queue
// in the whole editor: strokes and fills checked cell by cell against small
// references of their own, picking and removing on stacked objects, the key
// help's keys; and, with extras off, the same events doing what they always did.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "frame/SelectionMarks.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/TestEvents.h"
#include "video/StatusLine.h"

namespace {
const std::string ExtrasConfig = std::string(PlainConfig) + "extras = 1\n";

using Cells = std::set<std::pair<int, int>>;

// Window pixels, not cells: the map's first cell starts at pixel 8 and a cell is 8 pixels wide, so
// At(10, 4) is pixel (91, 45).
struct Point {
    int x, y;
};

// A pixel inside cell (cx, cy), off its edges.
Point At(int cx, int cy) { return {8 + 8 * cx + 3, 8 + 8 * cy + 5}; }

// Reads the live grid, and a cell that held the tile beforehand counts too, so the tests paint
// with a tile the map does not hold yet.
Cells CellsHolding(int tile) {
    Cells cells;
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (mapManager->grid[x][y].tile == tile) cells.insert({x, y});
    return cells;
}

class ToolsTest : public EditorTest {
protected:
    static void Move(Point p) { PushMotion(p.x, p.y); }
    // The motion goes first, so the press lands on p wherever the pointer was before. The release
    // takes no modifier.
    static void ClickAt(Point p, int button = SDL_BUTTON_LEFT, SDLMod mod = KMOD_NONE) {
        Move(p);
        pressButton(button, mod);
        releaseButton(button);
    }
    // A drag with the left button through the points, one frame for each
    // motion, so that SDL hands over each as the X server would.
    static void Drag(const std::vector<Point>& points, SDLMod mod = KMOD_NONE) {
        // Needs at least one point. With exactly one, the loop is skipped and the drag is a plain
        // press and release, which the OneCell rectangle uses.
        Move(points[0]);
        pressButton(SDL_BUTTON_LEFT, mod);
        for (std::size_t i = 1; i < points.size(); ++i) {
            Move(points[i]);
            frame();
        }
        releaseButton();
    }
    // Sets the chosen tile directly and turns on painting as well, because a press places objects
    // in the object modes.
    void Choose(int tile) {
        mapManager->selectedTile = tile;
        editMode = PaintTiles;
    }
};

// The cells of the straight line between two cells, from the line's own
// equation: at each step along the longer axis, the nearest cell on the other.
std::vector<std::pair<int, int>> ReferenceLine(std::pair<int, int> a, std::pair<int, int> b) {
    const int dx = b.first - a.first, dy = b.second - a.second;
    // The longer axis sets the number of steps, so neighbouring cells differ by at most one on
    // either axis. From (0, 0) to (4, 2) n is 4, and the cells are (0, 0), (1, 1), (2, 1), (3, 2),
    // (4, 2), since lround takes halves away from zero.
    const int n = std::max(std::abs(dx), std::abs(dy));
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i <= n; ++i) {
        // Both points may lie in one cell, as early in the Slow stroke; n is then 0 and dividing
        // by it would give NaN.
        const double t = n == 0 ? 0.0 : double(i) / n;
        cells.push_back({a.first + int(std::lround(t * dx)), a.second + int(std::lround(t * dy))});
    }
    return cells;
}

// floor rather than integer division, which rounds toward zero: pixel 1 gives -0.875 and so cell
// -1, off the map, where truncation would give cell 0.
int FloorCell(int pixel) { return int(std::floor((pixel - 8) / 8.0)); }

// (cx, cy) is the top left cell of the square, not its middle, and the part beyond the map is cut
// off: brush 2 at (63, 63) leaves one cell.
Cells BrushSquare(int cx, int cy, int brush) {
    Cells cells;
    for (int x = cx; x < cx + brush; ++x)
        for (int y = cy; y < cy + brush; ++y)
            if (0 <= x && x < MapSize && 0 <= y && y < MapSize) cells.insert({x, y});
    return cells;
}

bool OnMap(std::pair<int, int> c) {
    return 0 <= c.first && c.first < MapSize && 0 <= c.second && c.second < MapSize;
}

struct StrokeCase {
    const char* name;
    std::vector<Point> points;  // pressed at the first
};

void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

// Combine pairs the seven strokes with the four brush sizes, which makes 28 tests.
class StrokeTest : public ToolsTest,
                   public ::testing::WithParamInterface<std::tuple<StrokeCase, int>> {};

TEST_P(StrokeTest, PaintsTheBrushAtEveryCellOfTheLineBetweenPointerCells) {
    const auto& [stroke, brush] = GetParam();
    start(ExtrasConfig);
    brushSize = brush;
    Choose(4);
    const auto fresh = MapNow();
    Drag(stroke.points);
    Cells expected;
    const Point& first = stroke.points[0];
    // Pixels 8 to 519 are the map's 64 cells of 8 pixels. A press outside them paints no square of
    // its own, though the line from there may still enter the map.
    if (8 <= first.x && first.x <= 519 && 8 <= first.y && first.y <= 519) {
        expected = BrushSquare(FloorCell(first.x), FloorCell(first.y), brush);
    }
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
        const Point& p = stroke.points[i - 1];
        const Point& q = stroke.points[i];
        for (auto c :
             ReferenceLine({FloorCell(p.x), FloorCell(p.y)}, {FloorCell(q.x), FloorCell(q.y)})) {
            // A cell off the map adds no square, even where a wide brush set there would reach
            // back onto the map: at (-1, 5) brush 4 would cover columns 0 to 2, yet nothing is
            // expected.
            if (!OnMap(c)) continue;
            const Cells square = BrushSquare(c.first, c.second, brush);
            expected.insert(square.begin(), square.end());
        }
    }
    EXPECT_EQ(CellsHolding(4), expected);
    // One press to release is one step, whatever the line painted.
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_TRUE(*MapNow() == *fresh);
    pressKey(SDLK_z, KMOD_LCTRL);
    // A second undo finds nothing, which proves that the stroke left exactly one step.
    EXPECT_EQ(CurrentStatus(), "Nothing to undo");
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StrokeTest,
    ::testing::Combine(
        ::testing::Values(
            StrokeCase{"Slow", {At(10, 10), {93, 93}, {95, 96}, {97, 100}, {102, 104}, At(13, 12)}},
            StrokeCase{"OneJumpAcrossTheMap", {At(0, 30), At(63, 30)}},
            StrokeCase{"DiagonalCornerToCorner", {{8, 8}, {519, 519}}},
            StrokeCase{"Shallow", {At(2, 5), At(61, 20), At(3, 22)}},
            StrokeCase{"LeavingAndReentering", {At(50, 40), {700, 90}, {700, 400}, At(40, 55)}},
            StrokeCase{"OffTheTopAndBackBelow", {At(20, 2), {200, 1}, At(30, 10)}},
            StrokeCase{"PressedInThePaletteDraggedIn", {{600, 40}, At(60, 5), At(55, 9)}}),
        ::testing::Values(1, 2, 4, 8)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "Brush" +
               std::to_string(std::get<1>(info.param));
    });

// Every cell of the line from (a) to (b) one step from the one before.
TEST(LineCellsTest, LinesLeaveNoGapAndEndWhereTheyShould) {
    // Takes in a single cell, a shallow and a steep line, and ends off the map: a drag may leave
    // the map, and LineCells has to return such ends unclipped.
    const std::vector<std::pair<Cell, Cell>> lines = {{{0, 0}, {0, 0}},
                                                      {{0, 0}, {63, 1}},
                                                      {{5, 9}, {-3, 40}},
                                                      {{70, -2}, {-6, 80}},
                                                      {{3, 3}, {4, 63}}};
    for (auto [a, b] : lines) {
        const std::vector<Cell> cells = LineCells(a, b);
        ASSERT_FALSE(cells.empty());
        EXPECT_TRUE(cells.front() == a && cells.back() == b);
        for (std::size_t i = 1; i < cells.size(); ++i) {
            EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x), 1);
            EXPECT_LE(std::abs(cells[i].y - cells[i - 1].y), 1);
        }
    }
}

// A map drawn from a function of the cell, to fill on.
struct FillCase {
    const char* name;
    std::function<int(int, int)> tile;
    Point click;
    int chosen;
    const char* status;  // beyond the count of the region, which every fill names
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Writes the grid directly, not through an editing action, so a test takes its snapshot for undo
// after this call.
void Lay(const std::function<int(int, int)>& tile) {
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = tile(x, y);
}

// The 4-connected region of the start cell's tile, grown until nothing joins.
Cells ReferenceRegion(std::pair<int, int> start) {
    const int tile = mapManager->grid[start.first][start.second].tile;
    Cells region = {start};
    // Sweeps the whole map again until a sweep adds nothing, which needs none of the editor's own
    // fill code. Only side neighbours join a cell, so on the checkerboard the region is one cell.
    for (bool grew = true; grew;) {
        grew = false;
        for (int x = 0; x < MapSize; ++x) {
            for (int y = 0; y < MapSize; ++y) {
                if (mapManager->grid[x][y].tile != tile || region.count({x, y})) continue;
                // Neighbours off the map need no bounds test here: the region is a set of pairs,
                // and (-1, y) is simply not in it.
                if (region.count({x - 1, y}) || region.count({x + 1, y}) ||
                    region.count({x, y - 1}) || region.count({x, y + 1})) {
                    region.insert({x, y});
                    grew = true;
                }
            }
        }
    }
    return region;
}

class BucketTest : public ToolsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BucketTest, FillsTheRegionOfTheClickedTileAndOneUndoTakesItBack) {
    const FillCase& c = GetParam();
    start(ExtrasConfig);
    Lay(c.tile);
    // Objects are no boundary.
    objectListA = {{1, 31, 31}, {2, 0, 0}};
    objectListB = {{3, 31, 32}};
    const auto before = MapNow();
    const std::pair<int, int> cell = {FloorCell(c.click.x), FloorCell(c.click.y)};
    const Cells region = ReferenceRegion(cell);
    const bool sameTile = before->tiles[cell.first][cell.second] == c.chosen;
    Choose(c.chosen);
    ClickAt(c.click, SDL_BUTTON_LEFT, KMOD_LCTRL);
    if (c.status) {
        EXPECT_EQ(CurrentStatus(), c.status);
    }
    // When the region already holds the chosen tile, the status is the fixed text of the case and
    // the map stays as it was, so the undo below has no fill to take back.
    if (!sameTile) {
        EXPECT_EQ(CurrentStatus(), "Filled " + std::to_string(region.size()) +
                                       (region.size() == 1 ? " cell" : " cells"));
    }
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const int want = region.count({x, y}) ? c.chosen : before->tiles[x][y];
            ASSERT_EQ(mapManager->grid[x][y].tile, want) << "cell " << x << ", " << y;
        }
    }
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_TRUE(*MapNow() == *before);
    if (!sameTile) {
        EXPECT_EQ(CurrentStatus(), "Undone: fill " + std::to_string(region.size()) +
                                       (region.size() == 1 ? " cell" : " cells"));
    }
}

// An outline one cell thick from 20 to 40: 4 x 21 - 4 = 80 cells, around an inside of 19 x 19 =
// 361. Separate cases fill the two.
int Ring(int x, int y) {
    return (x == 20 || x == 40 || y == 20 || y == 40) && x >= 20 && x <= 40 && y >= 20 && y <= 40
               ? 3
               : 16;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BucketTest,
    ::testing::Values(
        FillCase{"BandTouchingAllEdges",
                 [](int x, int y) {
                     // The conditional binds looser than ||, so the whole test picks 5. The band
                     // in rows 10 to 19 joins the bottom row through the first and last columns,
                     // 810 cells in one region.
                     return (y >= 10 && y < 20) || x == 0 || x == 63 || y == 63 ? 5 : 16;
                 },
                 At(30, 12), 9, nullptr},
        FillCase{"RegionWithHoles",
                 [](int x, int y) {
                     // A 20 x 20 block is 400 cells. Columns 13, 17, 21, 25 and 29 meet the same
                     // rows in 25 holes of tile 6, which leaves 375.
                     return x >= 10 && x < 30 && y >= 10 && y < 30
                                ? (x % 4 == 1 && y % 4 == 1 ? 6 : 5)
                                : 16;
                 },
                 At(11, 10), 2, "Filled 375 cells"},
        FillCase{"OneCell", [](int x, int y) { return x == 7 && y == 8 ? 7 : 16; }, At(7, 8), 1,
                 "Filled 1 cell"},
        FillCase{"CornersDoNotJoin", [](int x, int y) { return (x + y) % 2 ? 1 : 2; }, At(5, 5), 3,
                 "Filled 1 cell"},
        FillCase{"InsideARing", Ring, At(30, 30), 4, "Filled 361 cells"},
        FillCase{"TheRingItself", Ring, At(20, 25), 4, "Filled 80 cells"},
        FillCase{"WholeMap", [](int, int) { return 16; }, {519, 8}, 0, "Filled 4096 cells"},
        FillCase{"SameTile", [](int x, int) { return x < 32 ? 5 : 6; }, At(3, 3), 5,
                 "Nothing to fill: the region already holds tile 5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RectangleCase {
    const char* name;
    std::vector<Point> drag;
    // Top left and bottom right, both included, whichever way the drag ran: UpAndLeft goes from
    // (40, 9) to (2, 3) and fills from (2, 3) to (40, 9).
    Cell from, to;  // the corners filled
    const char* status;
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

class RectangleTest : public ToolsTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, FillsTheRectangleBetweenPressAndReleaseCells) {
    const RectangleCase& c = GetParam();
    start(ExtrasConfig);
    Lay([](int x, int y) { return (x * 7 + y * 3) % 8; });  // no 11 anywhere
    objectListB = {{2, 12, 12}};
    const auto before = MapNow();
    Choose(11);
    Drag(c.drag, KMOD_LSHIFT);
    EXPECT_EQ(CurrentStatus(), c.status);
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const bool inside = c.from.x <= x && x <= c.to.x && c.from.y <= y && y <= c.to.y;
            ASSERT_EQ(mapManager->grid[x][y].tile, inside ? 11 : before->tiles[x][y])
                << "cell " << x << ", " << y;
        }
    }
    EXPECT_EQ(objectListB.size(), 1u);
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_TRUE(*MapNow() == *before);
    pressKey(SDLK_y, KMOD_LCTRL);
    // Redo restores the same area; both corners count, so 24 to 39 is 16 cells a side, 256 in all.
    EXPECT_EQ(CellsHolding(11).size(),
              std::size_t((c.to.x - c.from.x + 1) * (c.to.y - c.from.y + 1)));
}

// The corners come from the press and the release alone; the middle point of Square has no effect.
// In ReleasedOffTheMapIsKeptToIt the release falls in cell (86, 71) and is held to (63, 63),
// giving 64 - 50 = 14 by 64 - 10 = 54 cells.
INSTANTIATE_TEST_SUITE_P(
    Drags, RectangleTest,
    ::testing::Values(
        RectangleCase{"Square",
                      {At(24, 24), At(30, 33), At(39, 39)},
                      {24, 24},
                      {39, 39},
                      "Filled 16 x 16 cells"},
        RectangleCase{"UpAndLeft", {At(40, 9), At(2, 3)}, {2, 3}, {40, 9}, "Filled 39 x 7 cells"},
        RectangleCase{"OneCell", {At(5, 6)}, {5, 6}, {5, 6}, "Filled 1 x 1 cells"},
        RectangleCase{"ReleasedOffTheMapIsKeptToIt",
                      {At(50, 10), {700, 580}},
                      {50, 10},
                      {63, 63},
                      "Filled 14 x 54 cells"},
        RectangleCase{"WholeMap", {{8, 8}, {519, 519}}, {0, 0}, {63, 63}, "Filled 64 x 64 cells"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsTest, AFillPressPaintsNothingWhileDraggedAndBrushStrokesStillWork) {
    start(ExtrasConfig);
    Choose(3);
    brushSize = 2;
    Drag({At(10, 10), At(20, 10)}, KMOD_LCTRL);  // fills the whole map, then drags
    EXPECT_EQ(CellsHolding(3).size(), 4096u);
    Choose(5);
    // With brush 2 the squares at (10, 10), (11, 10) and (12, 10) overlap, so the stroke covers
    // columns 10 to 13 in rows 10 and 11: 8 cells.
    Drag({At(10, 10), At(12, 10)});
    EXPECT_EQ(
        CellsHolding(5),
        (Cells{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}, {11, 11}, {12, 11}, {13, 11}}));
}

TEST_F(ToolsTest, ARectangleReleasedOutsideTheWindowIsDropped) {
    start(ExtrasConfig);
    Choose(3);
    Move(At(5, 5));
    pressButton(SDL_BUTTON_LEFT, KMOD_LSHIFT);
    PushMotion(799, 40);
    // Losing the mouse focus is what tells the editor that the pointer has left the window. A
    // release off the map but inside the window would fill up to the map's edge instead.
    PushActive(0, SDL_APPMOUSEFOCUS);
    releaseButton();
    EXPECT_TRUE(CellsHolding(3).empty());
    EXPECT_FALSE(tools.rectangleDrag);
    EXPECT_EQ(CurrentStatus(), "");
}

TEST_F(ToolsTest, FillsActOnlyWhilePainting) {
    start(ExtrasConfig);
    editMode = PlaceObjectA;
    selectedObjectA = 4;
    // With an object mode on, Shift and Ctrl make no difference and both clicks place object 4
    // like plain ones.
    ClickAt(At(3, 3), SDL_BUTTON_LEFT, KMOD_LSHIFT);
    ClickAt(At(4, 4), SDL_BUTTON_LEFT, KMOD_LCTRL);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{4, 3, 3}, {4, 4, 4}}));
    EXPECT_EQ(CellsHolding(InitialTile).size(), 4096u);
}

// Objects of both kinds stacked on one cell, among others elsewhere.
class StackTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        start(ExtrasConfig);
        // Cell (10, 4) holds A 1 and 3 and B 7 and 9. B is drawn over A and later entries over
        // earlier ones, so from the top they are B 9, B 7, A 3, A 1.
        objectListA = {{1, 10, 4}, {2, 9, 9}, {3, 10, 4}};
        objectListB = {{7, 10, 4}, {8, 1, 1}, {9, 10, 4}, {6, 2, 2}};
        mapManager->grid[10][4].tile = 12;
        Move(At(10, 4));
        frame();
    }
};

TEST_F(StackTest, DeleteRemovesWhatIsDrawnOnTopOneAtATime) {
    const std::vector<std::pair<SDLKey, const char*>> removals = {
        {SDLK_DELETE, "Removed object B 9 at 10, 4"},
        {SDLK_BACKSPACE, "Removed object B 7 at 10, 4"},
        {SDLK_DELETE, "Removed object A 3 at 10, 4"},
        {SDLK_DELETE, "Removed object A 1 at 10, 4"},
        {SDLK_DELETE, "No object at 10, 4"},
    };
    for (auto [key, status] : removals) {
        pressKey(key);
        EXPECT_EQ(CurrentStatus(), status);
    }
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{2, 9, 9}}));
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{8, 1, 1}, {6, 2, 2}}));
    // Undone, each comes back to its own place in its list.
    for (int i = 0; i < 4; ++i) pressKey(SDLK_z, KMOD_LCTRL);
    // The fifth press found nothing and left no undo step: four undos bring everything back, and
    // the last of them names B 9, the first removal.
    EXPECT_EQ(CurrentStatus(), "Undone: remove object B 9 at 10, 4");
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{1, 10, 4}, {2, 9, 9}, {3, 10, 4}}));
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{7, 10, 4}, {8, 1, 1}, {9, 10, 4}, {6, 2, 2}}));
    pressKey(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{7, 10, 4}, {8, 1, 1}, {6, 2, 2}}));
}

TEST_F(StackTest, DeleteOffTheMapDoesNothing) {
    Move({700, 500});
    pressKey(SDLK_DELETE);
    EXPECT_EQ(objectListB.size(), 4u);
    EXPECT_EQ(CurrentStatus(), "");
}

TEST_F(StackTest, PickTakesWhatIsOnTopAndTheMarksFollowAsForItsSwatch) {
    struct Pick {
        int mode, chosen;
        const char* status;
        Point swatch;  // clicking this swatch would choose the same
    };
    // Swatches are 32 pixels square, eight to a row from x = 544. Tile 12 is therefore in row 1,
    // column 4, with its middle at (688, 48), and object B 9 in row 1, column 1, at (592, 208).
    const std::vector<Pick> picks = {
        {PlaceObjectB, 9, "Picked object B 9", {544 + 32 + 16, 160 + 32 + 16}},
        {PlaceObjectA, 3, "Picked object A 3", {544 + 3 * 32 + 16, 96 + 16}},
        {PaintTiles, 12, "Picked tile 12", {544 + 4 * 32 + 16, 32 + 16}},
    };
    for (const Pick& p : picks) {
        Move(At(10, 4));
        pressButton(SDL_BUTTON_MIDDLE);
        releaseButton(SDL_BUTTON_MIDDLE);
        EXPECT_EQ(editMode, p.mode) << p.status;
        EXPECT_EQ(CurrentStatus(), p.status);
        const int chosen = p.mode == PlaceObjectB   ? selectedObjectB
                           : p.mode == PlaceObjectA ? selectedObjectA
                                                    : mapManager->selectedTile;
        EXPECT_EQ(chosen, p.chosen);
        const MarkView picked = CurrentMarks();
        // Clears the choice, so that equal marks below can come only from the swatch click.
        editMode = PaintTiles;
        mapManager->selectedTile = selectedObjectA = selectedObjectB = 0;
        ClickAt(p.swatch);
        EXPECT_TRUE(CurrentMarks() == picked) << p.status;
        // Take the top kind away for the next pick.
        if (p.mode == PlaceObjectB) objectListB.clear();
        if (p.mode == PlaceObjectA) objectListA.clear();
    }
}

TEST_F(StackTest, APickedTileWithoutASwatchIsChosenAndNamedButNotFramed) {
    mapManager->grid[3][3].tile = 40;
    ClickAt(At(3, 3), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(mapManager->selectedTile, 40);
    EXPECT_EQ(CurrentStatus(), "Picked tile 40");
    EXPECT_FALSE(CurrentMarks().swatchShown);
    EXPECT_TRUE(CurrentMarks().brushShown);
    // This cell held tile 40 already; the click on (4, 3) after it is the one that shows the
    // picked tile being painted.
    ClickAt(At(3, 3));
    EXPECT_EQ(mapManager->grid[3][3].tile, 40);
    ClickAt(At(4, 3));
    EXPECT_EQ(mapManager->grid[4][3].tile, 40);
}

TEST_F(ToolsTest, RemoveLastAndUndoSayWhenThereIsNothing) {
    start(ExtrasConfig);
    // The two points clicked here remove the last object of kind A and of kind B; both lists start
    // empty.
    ClickAt({624, 348});
    EXPECT_EQ(CurrentStatus(), "Nothing to remove of kind A");
    ClickAt({656, 348});
    EXPECT_EQ(CurrentStatus(), "Nothing to remove of kind B");
    pressKey(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), "Nothing to redo");
}

TEST_F(ToolsTest, KeyHelpShowsOnF1OrQuestionMarkAndAnyKeyOrClickOnlyHidesIt) {
    start(ExtrasConfig);
    pressKey(SDLK_F1);
    EXPECT_TRUE(tools.helpShown);
    pressKey(SDLK_g);  // hides the help, and is not a grid toggle
    EXPECT_FALSE(tools.helpShown);
    EXPECT_FALSE(tools.gridShown);
    pressKey(SDLK_g);
    EXPECT_TRUE(tools.gridShown);
    // A question mark can arrive as Shift with the slash key or as a key of its own, depending on
    // the keyboard layout; the test sends both.
    pressKey(SDLK_SLASH, KMOD_LSHIFT);
    EXPECT_TRUE(tools.helpShown);
    Choose(6);
    ClickAt(At(5, 5));  // hides the help and paints nothing
    EXPECT_FALSE(tools.helpShown);
    EXPECT_EQ(mapManager->grid[5][5].tile, InitialTile);
    pressKey(SDLK_QUESTION);
    ClickAt({600, 40});  // hides the help and chooses nothing
    EXPECT_EQ(mapManager->selectedTile, 6);
    pressKey(SDLK_F1);
    pressKey(SDLK_ESCAPE);  // hides the help; its release does not end the editor
    EXPECT_FALSE(tools.helpShown);
    EXPECT_FALSE(application->quit);
    pressKey(SDLK_ESCAPE);
    EXPECT_TRUE(application->quit);
}

// The cell cursor: the arrow keys move it, Space paints the brush there.
struct CursorCase {
    const char* name;
    bool pointerOnMap;  // at cell (10, 4) before the keys, else never moved
    int brush;
    std::vector<SDLKey> keys;
    Cells painted;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorTest : public ToolsTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, SpacePaintsTheBrushWhereTheArrowsMovedTheCursor) {
    const CursorCase& c = GetParam();
    start(ExtrasConfig);
    Choose(5);
    brushSize = c.brush;
    if (c.pointerOnMap) Move(At(10, 4));
    for (SDLKey key : c.keys) pressKey(key);
    EXPECT_EQ(CellsHolding(5), c.painted);
}

const Cell Last = {MapSize - 1, MapSize - 1};

// The case that uses this asks for MapSize + 1 = 65 downs, more than the 63 steps to the last row,
// so it also checks that the cursor stops there.
std::vector<SDLKey> DownsThenSpace(int downs) {
    std::vector<SDLKey> keys(downs, SDLK_DOWN);
    keys.push_back(SDLK_SPACE);
    return keys;
}

// Right, Right, Down from (10, 4) ends at (12, 5): the first arrow already moves the cursor,
// instead of just bringing it to the pointer's cell.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorTest,
    ::testing::Values(
        CursorCase{"StartsAtThePointersCell", true, 1,
                   {SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE}, {{12, 5}}},
        CursorCase{"SpaceAloneAtThePointer", true, 2, {SDLK_SPACE}, BrushSquare(10, 4, 2)},
        CursorCase{"StartsTopLeftWithoutThePointerAndStaysOnTheMap", false, 1,
                   {SDLK_LEFT, SDLK_UP, SDLK_SPACE, SDLK_RIGHT, SDLK_SPACE}, {{0, 0}, {1, 0}}},
        CursorCase{"TheBrushIsClippedAtTheEdge", false, 2, DownsThenSpace(MapSize + 1),
                   {{0, Last.y}, {1, Last.y}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsTest, TheCursorKeepsOnTheMapAndThePointerTakesItBack) {
    start(ExtrasConfig);
    Choose(5);
    brushSize = 2;
    // 67 presses each way, more than the map is wide; the cursor stops in the corner (63, 63),
    // where just one cell of brush 2 remains.
    for (int i = 0; i < MapSize + 3; ++i) pressKey(SDLK_RIGHT);
    for (int i = 0; i < MapSize + 3; ++i) pressKey(SDLK_DOWN);
    pressKey(SDLK_SPACE);
    EXPECT_EQ(CellsHolding(5), Cells({{Last.x, Last.y}}));
    // A pointer motion moves the cursor to the pointer's cell, so Left then steps from (20, 20) to
    // (19, 20).
    Move(At(20, 20));
    frame();
    pressKey(SDLK_LEFT);
    pressKey(SDLK_SPACE);
    Cells expected = BrushSquare(19, 20, 2);
    expected.insert({Last.x, Last.y});
    EXPECT_EQ(CellsHolding(5), expected);
    // One undo step for each Space, as for each click.
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(CellsHolding(5), Cells({{Last.x, Last.y}}));
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(CellsHolding(5), Cells());
}

TEST_F(ToolsTest, SpacePaintsOnlyWhilePainting) {
    start(ExtrasConfig);
    editMode = PlaceObjectA;
    mapManager->selectedTile = 5;
    pressKey(SDLK_SPACE);
    EXPECT_EQ(CellsHolding(5), Cells());
    EXPECT_EQ(CurrentStatus(), "Space paints only while painting tiles");
}

// [ and ] step the tile down and up through the terrain tiles, wrapping as the right click does.
TEST_F(ToolsTest, BracketsStepTheChosenTileAsTheRightClickDoes) {
    start(ExtrasConfig);
    struct Step {
        int from;
        SDLKey key;
        int to;
    };
    // The steps run through tiles 0 to 15 and wrap at both ends. A chosen tile beyond them, such
    // as 20, enters the range at 0 going up and at 15 going down.
    for (const Step& step : {Step{5, SDLK_RIGHTBRACKET, 6}, Step{5, SDLK_LEFTBRACKET, 4},
                             Step{15, SDLK_RIGHTBRACKET, 0}, Step{0, SDLK_LEFTBRACKET, 15},
                             Step{20, SDLK_RIGHTBRACKET, 0}, Step{20, SDLK_LEFTBRACKET, 15}}) {
        Choose(step.from);
        pressKey(step.key);
        EXPECT_EQ(mapManager->selectedTile, step.to) << step.from << " " << step.key;
        // The key has already moved the choice, so the right click needs the same start set again.
        // It steps upward, hence the comparison with ] alone.
        Choose(step.from);
        if (step.key == SDLK_RIGHTBRACKET) {
            ClickAt(At(3, 3), SDL_BUTTON_RIGHT);
            EXPECT_EQ(mapManager->selectedTile, step.to) << "right click from " << step.from;
        }
    }
    editMode = PlaceObjectB;
    // The loop left tile 20 chosen, so [ gives 15. With objects being placed, the new choice is
    // told in the status line.
    pressKey(SDLK_LEFTBRACKET);
    EXPECT_EQ(CurrentStatus(), "Tile 15 chosen for painting");
}

// With extras absent or 0 the same events do what they always did.
class PlainEventsTest : public ToolsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlainEventsTest, ChangeTheMapAsWithoutTheTools) {
    start(PlainConfig + std::string(GetParam()));
    ASSERT_FALSE(DesignerLayersShown());
    objectListA = {{1, 10, 4}};
    objectListB = {{2, 10, 4}};
    mapManager->selectedTile = 5;
    brushSize = 2;
    Drag({At(0, 0), At(40, 40)}, KMOD_LSHIFT);  // paints at the press and the motion only
    ClickAt(At(20, 2), SDL_BUTTON_LEFT, KMOD_LCTRL);
    ClickAt(At(10, 4), SDL_BUTTON_MIDDLE);
    for (SDLKey key : {SDLK_DELETE, SDLK_BACKSPACE, SDLK_g, SDLK_F1, SDLK_QUESTION, SDLK_RIGHT,
                       SDLK_DOWN, SDLK_SPACE, SDLK_LEFTBRACKET, SDLK_RIGHTBRACKET})
        pressKey(key);
    pressKey(SDLK_SLASH, KMOD_LSHIFT);
    // Brush 2 paints three squares of 4 cells, at (0, 0), (40, 40) and (20, 2): Shift draws no
    // rectangle, no line joins the ends of the drag, and Ctrl fills nothing.
    Cells expected = BrushSquare(0, 0, 2);
    for (const Cells& more : {BrushSquare(40, 40, 2), BrushSquare(20, 2, 2)})
        expected.insert(more.begin(), more.end());
    EXPECT_EQ(CellsHolding(5), expected);
    EXPECT_EQ(mapManager->selectedTile, 5);
    EXPECT_EQ(editMode, PaintTiles);
    EXPECT_EQ(objectListA.size() + objectListB.size(), 2u);
    EXPECT_FALSE(tools.gridShown || tools.helpShown);
    ClickAt({624, 348});
    // Kind A held one object, so the second click asks for a removal from an empty list, which
    // with extras on would be reported.
    ClickAt({624, 348});
    EXPECT_EQ(CurrentStatus(), "");
}

// An empty parameter points at its terminating NUL, which counts as false, and so names the case
// Absent.
INSTANTIATE_TEST_SUITE_P(Extras, PlainEventsTest, ::testing::Values("", "extras = 0\n"),
                         [](const auto& info) { return *info.param ? "Zero" : "Absent"; });
}  // namespace
