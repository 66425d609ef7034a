// The stamp tools that extras adds, driven through SDL's real event queue in
// the whole editor: copy, cut and paste of a table of selections against a
// reference of their own, select-same-tile, its fill and the replace
// everywhere against a reference on a table of maps, moves that keep the
// lists' order, flips and turns, and the order in which Escape cancels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/Stamp.h"
#include "editor/StampTools.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramReset.h"
#include "tests/TestEvents.h"
#include "video/StatusLine.h"

namespace {
// The setting is appended as a line of its own, so PlainConfig has to end with a line break.
const std::string ExtrasConfig = std::string(PlainConfig) + "extras = 1\n";

struct Point {
    int x, y;
};

// A pixel inside cell (cx, cy), off its edges.
Point At(int cx, int cy) { return {8 + 8 * cx + 3, 8 + 8 * cy + 5}; }

// The map as the reference sees it: a plain copy of what the editor holds.
MapContents Snapshot() {
    MapContents map;
    mapManager->copyMap(map);
    return map;
}

class StampToolsTest : public EditorTest {
protected:
    // The editor is started first because the grid and the lists are then overwritten directly,
    // past the editing actions, which gives every test the same known map. The maps directory is
    // there for the tests that save and load maps/village.
    void SetUp() override {
        EditorTest::SetUp();
        start(ExtrasConfig);
        std::filesystem::create_directories("maps");
        // One step right changes the tile by 7 and one step down by 3, modulo 16, so neighbouring
        // cells differ and a copy that lands one cell off is noticed.
        for (int x = 0; x < MapSize; ++x)
            for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = (x * 7 + y * 3) % 16;
        // Stacked objects of both kinds on cells at the corners and inside.
        objectListA = {{1, 0, 0}, {2, 5, 3}, {3, 0, 0}, {4, 63, 63}, {5, 30, 30}};
        // A cell's top object is the one latest in its list: A 3 lies over A 1 at (0, 0), and B 9
        // over B 6 at (5, 3), where A 2 stands too.
        objectListB = {{6, 5, 3}, {7, 62, 63}, {8, 0, 1}, {9, 5, 3}, {10, 40, 2}};
    }
    // Runs a frame after the motion, so the editor has seen the pointer arrive before a button
    // goes down or up; the button helpers are given no position.
    static void Move(Point p) {
        PushMotion(p.x, p.y);
        frame();
    }
    // The modifier goes with the press alone. The release carries none, so the kind of drag has to
    // be settled when the button goes down.
    static void Drag(Point from, Point to, int button = SDL_BUTTON_LEFT, SDLMod mod = KMOD_NONE) {
        Move(from);
        pressButton(button, mod);
        Move(to);
        releaseButton(button);
    }
    static void ClickAt(Point p, int button = SDL_BUTTON_LEFT, SDLMod mod = KMOD_NONE) {
        Move(p);
        pressButton(button, mod);
        releaseButton(button);
    }
    // Leaves select mode on with the box selected. A test that loops over selections calls
    // LeaveSelectMode before the next one.
    static void SelectBox(Cell a, Cell b) {
        pressKey(SDLK_r);
        Drag(At(a.x, a.y), At(b.x, b.y));
    }
    // Ctrl matters here: Z without it turns a held stamp.
    static void Undo() { pressKey(SDLK_z, KMOD_LCTRL); }
    // Ctrl+V, and a click that places the stamp at cell c.
    static void PasteAt(Cell c) {
        // The stamp stays held after the click, so a further click places another copy.
        pressKey(SDLK_v, KMOD_LCTRL);
        ClickAt(At(c.x, c.y));
    }
    // Escape three times: the stamp, the selection, then select mode go; the editor stays.
    static void LeaveSelectMode() {
        // Needs a held stamp, a selection and select mode all on at the call. With one of them
        // already gone, the last Escape would find nothing to cancel and quit the editor.
        for (int i = 0; i < 3; ++i) pressKey(SDLK_ESCAPE);
        EXPECT_FALSE(application->quit || stampTools.selectMode);
    }
};

// Both corners belong to the box, so a equal to b is one cell. With a to the right of b or below
// it, no cell is inside.
bool InBox(int x, int y, Cell a, Cell b) { return a.x <= x && x <= b.x && a.y <= y && y <= b.y; }

// What pasting the box from..to of `from`, copied, at `at` gives over `onto`.
MapContents ReferencePaste(const MapContents& from, Cell a, Cell b, Cell at, MapContents onto) {
    // Tiles are read from one map and written to another, so a target that overlaps the box cannot
    // feed on cells already pasted. Clipping is per cell: columns 60 to 63 pasted at x 62 would
    // land on 62 to 65, and the last two are dropped.
    for (int x = a.x; x <= b.x; ++x) {
        for (int y = a.y; y <= b.y; ++y) {
            const int tx = at.x + x - a.x, ty = at.y + y - a.y;
            if (0 <= tx && tx < MapSize && 0 <= ty && ty < MapSize)
                onto.tiles[tx][ty] = from.tiles[x][y];
        }
    }
    const std::vector<MapObject>* lists[2] = {&from.objectsA, &from.objectsB};
    std::vector<MapObject>* into[2] = {&onto.objectsA, &onto.objectsB};
    for (int k = 0; k < 2; ++k) {
        // Objects are added behind those already in the list, in the order they had in the source.
        // What stood on the target cells stays, unlike the tiles, which are replaced.
        for (const MapObject& o : *lists[k]) {
            if (!InBox(o.x, o.y, a, b)) continue;
            const MapObject placed = {o.type, at.x + o.x - a.x, at.y + o.y - a.y};
            if (0 <= placed.x && placed.x < MapSize && 0 <= placed.y && placed.y < MapSize)
                into[k]->push_back(placed);
        }
    }
    return onto;
}

// Gives the cut cells InitialTile and drops the objects on them; the objects that stay keep their
// order, which the comparison of the maps depends on.
MapContents ReferenceCut(MapContents map, Cell a, Cell b) {
    for (int x = a.x; x <= b.x; ++x)
        for (int y = a.y; y <= b.y; ++y) map.tiles[x][y] = InitialTile;
    for (auto* list : {&map.objectsA, &map.objectsB}) {
        std::vector<MapObject> kept;
        for (const MapObject& o : *list)
            if (!InBox(o.x, o.y, a, b)) kept.push_back(o);
        *list = kept;
    }
    return map;
}

struct SelectionCase {
    const char* name;
    Cell a, b;  // the dragged corners, a top-left of b
    Cell at;    // where the copy goes
};

// The one-cell case is a drag that ends where it began. The whole map pasted at (10, 20) keeps 54
// columns and 44 rows. The top row pasted at (0, 63) just fits on the last line.
const std::vector<SelectionCase> Selections = {
    {"the top-left corner, stacked objects of both kinds", {0, 0}, {5, 3}, {20, 20}},
    {"the bottom-right corner, pasted clipped at the right", {60, 61}, {63, 63}, {62, 10}},
    {"one cell holding stacked objects", {5, 3}, {5, 3}, {0, 63}},
    {"the whole map, pasted clipped at both edges", {0, 0}, {63, 63}, {10, 20}},
    {"a row along the top edge", {0, 0}, {63, 0}, {0, 63}},
};

// The undo at the end of each case gives back the starting map, so the cases share one editor and
// do not build on each other.
TEST_F(StampToolsTest, CopyAndPasteATableOfSelectionsAsTheReferenceDoes) {
    for (const SelectionCase& c : Selections) {
        SCOPED_TRACE(c.name);
        const MapContents before = Snapshot();
        SelectBox(c.a, c.b);
        pressKey(SDLK_c, KMOD_LCTRL);
        EXPECT_EQ(Snapshot(), before) << "copying changed the map";
        PasteAt(c.at);
        EXPECT_EQ(Snapshot(), ReferencePaste(before, c.a, c.b, c.at, before));
        EXPECT_EQ(CurrentStatus(),
                  "Placed the stamp at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        Undo();
        EXPECT_EQ(Snapshot(), before) << "one undo does not give the map back";
        LeaveSelectMode();
    }
}

// A cut and its paste are two undo steps: the first undo must stop at the map with the hole, the
// second restores the original. The reference takes the contents from before the cut but lays them
// over the map after it.
TEST_F(StampToolsTest, CutEmptiesTheCellsAndTakesTheObjectsAndPastesThemBack) {
    for (const SelectionCase& c : Selections) {
        SCOPED_TRACE(c.name);
        const MapContents before = Snapshot();
        SelectBox(c.a, c.b);
        pressKey(SDLK_x, KMOD_LCTRL);
        const MapContents cut = ReferenceCut(before, c.a, c.b);
        EXPECT_EQ(Snapshot(), cut);
        PasteAt(c.at);
        EXPECT_EQ(Snapshot(), ReferencePaste(before, c.a, c.b, c.at, cut));
        Undo();
        EXPECT_EQ(Snapshot(), cut);
        Undo();
        EXPECT_EQ(Snapshot(), before);
        LeaveSelectMode();
    }
}

// The stamp comes from the first map and is placed on a second one, saved under the name that
// loadAction reads. The second copy needs just a click, and one undo takes back that copy alone.
TEST_F(StampToolsTest, TheStampOutlivesALoadAndEachClickPlacesOneCopy) {
    const MapContents first = Snapshot();
    SelectBox({0, 0}, {5, 3});
    pressKey(SDLK_c, KMOD_LCTRL);
    MapContents other = {};
    for (auto& column : other.tiles)
        for (auto& tile : column) tile = 9;
    other.objectsA = {{11, 2, 2}};
    std::string reason;
    ASSERT_TRUE(SaveMapFile("maps/village", other, reason)) << reason;
    loadAction();
    ASSERT_EQ(Snapshot(), other);
    PasteAt({30, 30});
    ClickAt(At(50, 40));
    const MapContents once = ReferencePaste(first, {0, 0}, {5, 3}, {30, 30}, other);
    EXPECT_EQ(Snapshot(), ReferencePaste(first, {0, 0}, {5, 3}, {50, 40}, once));
    Undo();
    EXPECT_EQ(Snapshot(), once);
}

// A stamp of a selection that is no rectangle leaves the rest of its box as it is.
TEST_F(StampToolsTest, APasteOfTheSameTileSelectionWritesOnlyItsCells) {
    MapContents before = Snapshot();
    // Ctrl+click selects the cells with the clicked tile. Cell (0, 0) is among them, so the
    // stamp's box begins there, and pasting at (1, 0) moves each copied cell one to the right.
    pressKey(SDLK_r);
    ClickAt(At(0, 0), SDL_BUTTON_LEFT, KMOD_LCTRL);
    const int tile = before.tiles[0][0];
    pressKey(SDLK_c, KMOD_LCTRL);
    PasteAt({1, 0});
    MapContents expected = before;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            // A cell in column 63 would land outside the map and is dropped. Tests read the
            // untouched map, so a cell just written is not taken for a source.
            if (before.tiles[x][y] != tile || x + 1 >= MapSize) continue;
            expected.tiles[x + 1][y] = tile;
        }
    }
    for (const MapObject& o : before.objectsA)
        if (before.tiles[o.x][o.y] == tile && o.x + 1 < MapSize)
            expected.objectsA.push_back({o.type, o.x + 1, o.y});
    for (const MapObject& o : before.objectsB)
        if (before.tiles[o.x][o.y] == tile && o.x + 1 < MapSize)
            expected.objectsB.push_back({o.type, o.x + 1, o.y});
    EXPECT_EQ(Snapshot(), expected);
}

// A map given by a formula, so that the expected cells can be worked out from tileAt without
// asking the editor's grid which tile a cell holds.
struct MapCase {
    const char* name;
    int (*tileAt)(int x, int y);
    Cell clicked;
};

// No formula gives a tile above 12, so filling with tile 15 changes each matching cell. The
// clicked cell of the checker board holds 63 % 2 * 6 = 6. The last map has a single matching cell,
// which brings out the singular in the status text.
const std::vector<MapCase> Maps = {
    {"stripes", [](int x, int) { return x % 3; }, {4, 9}},
    {"a checker board", [](int x, int y) { return (x + y) % 2 * 6; }, {63, 0}},
    {"scattered", [](int x, int y) { return (x * 37 + y * 11 + x * y) % 13; }, {17, 42}},
    {"one tile everywhere", [](int, int) { return 6; }, {0, 0}},
    {"one cell apart", [](int x, int y) { return x == 20 && y == 30 ? 4 : 5; }, {20, 30}},
};

// Writes the grid directly, so painting is no undo step; the object lists stay as they are.
void Paint(const MapCase& m) {
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = m.tileAt(x, y);
}

// Every cell holding the clicked cell's tile, by the map's own formula.
MapContents ReferenceReplace(const MapCase& m, int with) {
    MapContents map = Snapshot();
    const int tile = m.tileAt(m.clicked.x, m.clicked.y);
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (m.tileAt(x, y) == tile) map.tiles[x][y] = with;
    return map;
}

// Each comparison adds 0 or 1. The clicked cell matches itself, so the count is at least 1; the
// map of one tile gives all 64 * 64 = 4096.
int CountOf(const MapCase& m) {
    int count = 0;
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            count += m.tileAt(x, y) == m.tileAt(m.clicked.x, m.clicked.y);
    return count;
}

// Follows the wording of the status line, which says "1 cell" but "4096 cells".
std::string Cells(int count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

TEST_F(StampToolsTest, SelectTheSameTileAndFillItAsTheReferenceDoes) {
    for (const MapCase& m : Maps) {
        SCOPED_TRACE(m.name);
        Paint(m);
        const MapContents before = Snapshot();
        const int tile = m.tileAt(m.clicked.x, m.clicked.y);
        pressKey(SDLK_r);
        ClickAt(At(m.clicked.x, m.clicked.y), SDL_BUTTON_LEFT, KMOD_LCTRL);
        EXPECT_EQ(CurrentStatus(),
                  "Selected " + Cells(CountOf(m)) + " of tile " + std::to_string(tile));
        EXPECT_EQ(Snapshot(), before) << "selecting changed the map";
        // Chosen after the selection is made: the fill has to use the tile that is current when F
        // is pressed, not the one that was clicked.
        mapManager->selectedTile = 15;
        pressKey(SDLK_f);
        EXPECT_EQ(CurrentStatus(), "Filled " + Cells(CountOf(m)));
        EXPECT_EQ(Snapshot(), ReferenceReplace(m, 15));
        Undo();
        EXPECT_EQ(Snapshot(), before);
        // No stamp is held here, so two presses are enough: one clears the selection, the other
        // leaves select mode.
        pressKey(SDLK_ESCAPE);
        pressKey(SDLK_ESCAPE);
        EXPECT_FALSE(stampTools.selectMode);
    }
}

// Ctrl+Shift+click does in one step, without select mode, what selecting the same tile and filling
// it does in two.
TEST_F(StampToolsTest, ReplaceEverywhereIsOneStepWhilePaintingOnly) {
    for (const MapCase& m : Maps) {
        SCOPED_TRACE(m.name);
        Paint(m);
        const MapContents before = Snapshot();
        const int tile = m.tileAt(m.clicked.x, m.clicked.y);
        mapManager->selectedTile = 15;
        editMode = PaintTiles;
        ClickAt(At(m.clicked.x, m.clicked.y), SDL_BUTTON_LEFT,
                static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT));
        EXPECT_EQ(CurrentStatus(), "Replaced " + Cells(CountOf(m)) + " of tile " +
                                       std::to_string(tile) + " with tile 15");
        EXPECT_EQ(Snapshot(), ReferenceReplace(m, 15));
        Undo();
        EXPECT_EQ(Snapshot(), before);
    }
    // The undo has brought back the last map, where cell (0, 0) holds 5. With 5 chosen as well,
    // the click has nothing to change and must say so.
    mapManager->selectedTile = mapManager->grid[0][0].tile;
    ClickAt(At(0, 0), SDL_BUTTON_LEFT, static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT));
    EXPECT_EQ(CurrentStatus(), "Nothing to replace: the cell holds tile " +
                                   std::to_string(mapManager->selectedTile) + " already");
}

TEST_F(StampToolsTest, MovingAnObjectKeepsItsPlaceInTheSavedList) {
    editMode = PlaceObjectA;
    selectedObjectA = 9;  // moving takes the top object whatever type is chosen
    Drag(At(0, 0), At(12, 9), SDL_BUTTON_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(CurrentStatus(), "Moved object A 3 from 0, 0 to 12, 9");
    // The moved object stays third in the list. Removing it and adding it at the end would give
    // the same picture but another order in the file.
    EXPECT_EQ(objectListA,
              (std::vector<MapObject>{{1, 0, 0}, {2, 5, 3}, {3, 12, 9}, {4, 63, 63}, {5, 30, 30}}));
    EXPECT_EQ(objectListB.size(), 5u) << "kind B moved too";
    saveAction();
    const std::string saved = ReadBytes("maps/village");
    // In the file an object is a line of type, x and y, and 9999 closes the list. Searching for
    // this stretch leaves the rest of the file open.
    EXPECT_NE(saved.find("\r\n1 0 0\r\n2 5 3\r\n3 12 9\r\n4 63 63\r\n5 30 30\r\n9999\r\n"),
              std::string::npos);
    Undo();
    EXPECT_EQ(objectListA[2], (MapObject{3, 0, 0}));
    // Kind B's mode moves kind B's top object; a cell without one places as before.
    editMode = PlaceObjectB;
    // Row 70 means y = 8 + 8 * 70 + 5 = 573, while the map's last row ends before y = 520. The
    // object is held at the edge, in row 63.
    Drag(At(5, 3), At(5, 70), SDL_BUTTON_LEFT, KMOD_LSHIFT);  // released below the map
    EXPECT_EQ(objectListB[3], (MapObject{9, 5, 63}));
    selectedObjectB = 2;
    ClickAt(At(20, 20), SDL_BUTTON_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(objectListB.back(), (MapObject{2, 20, 20}));
}

TEST_F(StampToolsTest, MovingTheSelectionLeavesTheInitialTileAndKeepsTheListsOrder) {
    const MapContents before = Snapshot();
    SelectBox({4, 2}, {6, 3});
    // The drag begins on a selected cell, which makes it a move and not a new selection.
    Drag(At(5, 3), At(8, 6));  // by 3, 3
    MapContents expected = before;
    // The old cells are cleared before the new ones are written, so a moved tile would win where
    // the two boxes overlap. Here columns 4 to 6 go to 7 to 9 and rows 2 to 3 to 5 to 6, and they
    // do not meet.
    for (int x = 4; x <= 6; ++x)
        for (int y = 2; y <= 3; ++y) expected.tiles[x][y] = InitialTile;
    for (int x = 4; x <= 6; ++x)
        for (int y = 2; y <= 3; ++y) expected.tiles[x + 3][y + 3] = before.tiles[x][y];
    // Cell (5, 3) holds A 2, B 6 and B 9, the three objects the status line counts. They go to (8,
    // 6) and are changed in place, keeping their positions in the lists.
    expected.objectsA[1] = {2, 8, 6};
    expected.objectsB[0] = {6, 8, 6};
    expected.objectsB[3] = {9, 8, 6};
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(CurrentStatus(), "Moved 3 x 2 cells, 3 objects by 3, 3");
    // The selection travels with its cells: (9, 6) is the moved box's far corner, and (4, 2) was
    // the old box's first.
    EXPECT_TRUE(Holds(stampTools.selection, {9, 6}));
    EXPECT_FALSE(Holds(stampTools.selection, {4, 2}));
    Undo();
    EXPECT_EQ(Snapshot(), before);
}

// A 3 x 2 stamp with an object on two of its cells, by the formulas of a
// mirror and of a quarter turn clockwise with y downwards.
TEST_F(StampToolsTest, FlipsAndTurnsMoveCellsAndObjectsOfANonSquareStamp) {
    // The objects stand on opposite corners of the stamp, (0, 0) and (2, 1), and belong to
    // different kinds, so a mirror and a turn leave them in different places.
    objectListA = {{1, 10, 10}};
    objectListB = {{2, 12, 11}};
    const MapContents before = Snapshot();
    struct Case {
        const char* name;
        std::vector<SDLKey> keys;
        int w, h;
        // Where the stamp's cell (x, y) lands, in a stamp w x h.
        Cell (*to)(int x, int y);
    };
    const std::vector<Case> cases = {
        {"none",
         {},
         3,
         2,
         [](int x, int y) {
             return Cell{x, y};
         }},
        {"X",
         {SDLK_x},
         3,
         2,
         [](int x, int y) {
             return Cell{2 - x, y};
         }},
        {"Y",
         {SDLK_y},
         3,
         2,
         [](int x, int y) {
             return Cell{x, 1 - y};
         }},
        {"Z",
         {SDLK_z},
         2,
         3,
         [](int x, int y) {
             // The old height less one minus y becomes x, and x becomes y. Cell (0, 0) goes to (1,
             // 0) and cell (2, 1) to (0, 2), so 3 x 2 becomes 2 x 3.
             return Cell{1 - y, x};
         }},
        {"Z Z",
         {SDLK_z, SDLK_z},
         3,
         2,
         [](int x, int y) {
             // Two quarter turns are a half turn, the same as both mirrors together, so the X Y
             // case expects this formula too.
             return Cell{2 - x, 1 - y};
         }},
        {"Z Z Z Z",
         {SDLK_z, SDLK_z, SDLK_z, SDLK_z},
         3,
         2,
         [](int x, int y) {
             return Cell{x, y};
         }},
        {"X Y",
         {SDLK_x, SDLK_y},
         3,
         2,
         [](int x, int y) {
             return Cell{2 - x, 1 - y};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A right drag with Shift takes the stamp straight from the map, without select mode or a
        // selection.
        Drag(At(10, 10), At(12, 11), SDL_BUTTON_RIGHT, KMOD_LSHIFT);
        EXPECT_EQ(CurrentStatus(), "Took a stamp of 3 x 2 cells, 2 objects: click to place it");
        for (SDLKey key : c.keys) pressKey(key);
        EXPECT_EQ(stampTools.held.w, c.w);
        EXPECT_EQ(stampTools.held.h, c.h);
        ClickAt(At(30, 40));
        MapContents expected = before;
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 2; ++y) {
                const Cell t = c.to(x, y);
                expected.tiles[30 + t.x][40 + t.y] = before.tiles[10 + x][10 + y];
            }
        }
        const Cell a = c.to(0, 0), b = c.to(2, 1);
        expected.objectsA.push_back({1, 30 + a.x, 40 + a.y});
        expected.objectsB.push_back({2, 30 + b.x, 40 + b.y});
        EXPECT_EQ(Snapshot(), expected);
        // Ctrl+Z has to undo the placing even though a stamp is held and plain Z would turn it.
        // The next case then takes its stamp from the same map.
        Undo();
        ClickAt(At(30, 40), SDL_BUTTON_RIGHT);  // drops the stamp
        EXPECT_FALSE(stampTools.stampHeld);
    }
    EXPECT_EQ(mapManager->selectedTile, 0) << "a right click with a stamp stepped the tile";
}

TEST_F(StampToolsTest, EscapeCancelsOneThingAtATimeThenEnds) {
    // A rectangle fill being dragged: cancelled, and its release fills nothing.
    const MapContents before = Snapshot();
    // The button stays down while Escape is pressed, and the pointer moves on before the release,
    // so neither the motion nor the release may revive the cancelled fill.
    Move(At(2, 2));
    pressButton(SDL_BUTTON_LEFT, KMOD_LSHIFT);
    Move(At(9, 9));
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(application->quit);
    Move(At(12, 12));
    releaseButton(SDL_BUTTON_LEFT);
    EXPECT_EQ(Snapshot(), before);
    // A stamp being taken, then the stamp held, the selection, select mode.
    SelectBox({1, 1}, {3, 3});
    // Builds up four things to cancel: select mode, a selection of 3 * 3 = 9 cells, a held stamp
    // and, with the right button still down, the taking of another one.
    pressKey(SDLK_c, KMOD_LCTRL);
    pressKey(SDLK_v, KMOD_LCTRL);
    Move(At(20, 20));
    pressButton(SDL_BUTTON_RIGHT, KMOD_LSHIFT);
    Move(At(25, 25));
    // The order is the rule under test: the newest action goes first and the mode last. The
    // lambdas capture nothing, so they convert to plain function pointers and read the global
    // stampTools when called.
    const std::vector<std::pair<bool (*)(), const char*>> steps = {
        {[] { return !stampTools.takingStamp; }, "Cancelled the drag"},
        {[] { return !stampTools.stampHeld; }, "Dropped the stamp"},
        {[] { return stampTools.selected == 0; }, "Selection cleared"},
        {[] { return !stampTools.selectMode; }, "Select mode off"},
    };
    ASSERT_TRUE(stampTools.selectMode && stampTools.stampHeld && stampTools.selected == 9);
    // One Escape ends one thing and reports it, and the editor must not quit while something was
    // left to cancel.
    for (const auto& [done, status] : steps) {
        pressKey(SDLK_ESCAPE);
        EXPECT_TRUE(done()) << status;
        EXPECT_EQ(CurrentStatus(), status);
        EXPECT_FALSE(application->quit) << status;
    }
    // The right button has been down through all four Escapes. Its release must neither take a
    // stamp nor count as the right click that steps the tile.
    releaseButton(SDL_BUTTON_RIGHT);
    EXPECT_FALSE(stampTools.stampHeld) << "the cancelled rectangle became the stamp";
    EXPECT_EQ(mapManager->selectedTile, 0) << "the cancelled rectangle's release stepped the tile";
    // A selection being dragged in select mode.
    pressKey(SDLK_r);
    Move(At(20, 20));
    pressButton(SDL_BUTTON_LEFT);
    Move(At(25, 25));
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(CurrentStatus(), "Cancelled the drag");
    releaseButton(SDL_BUTTON_LEFT);
    EXPECT_EQ(stampTools.selected, 0) << "the cancelled drag selected at its release";
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(CurrentStatus(), "Select mode off");
    EXPECT_EQ(Snapshot(), before);
    // Nothing is left to cancel by now, so this Escape quits.
    pressKey(SDLK_ESCAPE);
    EXPECT_TRUE(application->quit);
}

TEST_F(StampToolsTest, ToolsWithNothingToActOnSaySoAndChangeNothing) {
    const MapContents before = Snapshot();
    const std::vector<std::pair<SDLKey, const char*>> keys = {
        {SDLK_f, "Nothing selected: R, then drag a rectangle or Ctrl+click a tile"},
        {SDLK_x, "No stamp held: Ctrl+V or Shift + right drag takes one"},
    };
    for (const auto& [key, status] : keys) {
        pressKey(key);
        EXPECT_EQ(CurrentStatus(), status);
    }
    // Copying without a selection gives the same hint as filling without one, hence the reuse of
    // the first status.
    pressKey(SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), keys[0].second);
    pressKey(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), "Nothing to paste: Ctrl+C copies the selection");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StampToolsTest, ObjectModesSayWhatARightClickCtrlAndAPicturelessTypeDid) {
    editMode = PlaceObjectA;
    // A right click steps the tile from 0 to 1 in an object mode as well, where the change would
    // go unnoticed without the message.
    ClickAt(At(20, 20), SDL_BUTTON_RIGHT);
    EXPECT_EQ(CurrentStatus(), "Tile 1 chosen for painting");
    selectedObjectA = 4;
    ClickAt(At(21, 20), SDL_BUTTON_LEFT, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), "Placed object A 4 at 21, 20: Ctrl fills only while painting");
    editMode = PlaceObjectB;
    // Type 23 is the last of kind B with a picture, so these three lie past the end of the sheet
    // and the click has to say so.
    for (int type : {24, 27, 31}) {
        selectedObjectB = type;
        ClickAt(At(22, 20));
        EXPECT_EQ(CurrentStatus(),
                  "Object B " + std::to_string(type) + " has no picture in the sheet");
    }
    selectedObjectB = 23;
    // Emptied first, because the message about type 31 would otherwise still be showing and hide
    // whether this click wrote one.
    statusMessage = StatusMessage();
    ClickAt(At(22, 20));
    EXPECT_EQ(CurrentStatus(), "");
}

TEST_F(StampToolsTest, WithoutExtrasTheNewKeysAndClicksDoWhatTheyAlwaysDid) {
    application->quit = false;
    // Switches the running editor to the actions without extras; the fixture has started it with
    // them.
    ChooseActions(false);
    const MapContents before = Snapshot();
    for (SDLKey key : {SDLK_r, SDLK_f, SDLK_x, SDLK_y, SDLK_z}) pressKey(key);
    pressKey(SDLK_c, KMOD_LCTRL);
    pressKey(SDLK_v, KMOD_LCTRL);
    EXPECT_FALSE(stampTools.selectMode || stampTools.stampHeld);
    // With the plain actions this drag is an ordinary right click: it steps the tile once, from 0
    // to 1, and takes no stamp.
    Drag(At(1, 1), At(4, 4), SDL_BUTTON_RIGHT, KMOD_LSHIFT);
    EXPECT_EQ(mapManager->selectedTile, 1) << "the right click steps the tile";
    EXPECT_FALSE(stampTools.stampHeld);
    ClickAt(At(0, 0), SDL_BUTTON_LEFT, static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT));
    // Ctrl+Shift+click paints the one cell under the pointer with tile 1, although other cells
    // hold the same tile 0 as cell (0, 0).
    MapContents painted = before;
    painted.tiles[0][0] = 1;
    EXPECT_EQ(Snapshot(), painted);
    // No mode, stamp or drag stands in the way, so the first Escape already quits.
    pressKey(SDLK_ESCAPE);
    EXPECT_TRUE(application->quit);
}
}  // namespace
