// The editing actions, driven through SDL's real event queue and the input
// manager's update, as the editor's frame drives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/ProgramReset.h"
#include "tests/TestEvents.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"
#include "video/StatusLine.h"

namespace {
// Shared fixture for the editing tests. A test pushes SDL events, lets one input manager update
// consume them, then reads the global editor state: grid, object lists, mode, brush and selected
// tile. Nothing pushed has an effect until Frame runs, so the state checked is that after the
// whole batch.
class EditingTest : public ScreenTest {
protected:
    // The base set-up runs first, then the plain actions are chosen, so a test that wants the
    // extras must call ChooseActions(true) itself. The two managers are put in the globals through
    // which both the helpers below and the tests reach them.
    void SetUp() override {
        ScreenTest::SetUp();
        ChooseActions(false);
        inputManager = new InputManager;
        inputManager->init("engine.cfg");
        mapManager = new MapManager;
        mapManager->init("engine.cfg");
    }

    static void Frame() { inputManager->update(); }

    // A left click at (x, y): move there, press, release.
    static void LeftClick(int x, int y) {
        // The motion has to come first: a button event acts at the last motion's position, not at
        // the one it carries itself.
        PushMotion(x, y);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        Frame();
    }
    // No press comes before this release. The plain actions choose swatches and buttons on the
    // release alone, so this is enough to pick something without painting or placing anything on
    // the way.
    static void LeftRelease(int x, int y) {
        PushMotion(x, y);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        Frame();
    }
    // The grid is indexed by column first, then row.
    static int Tile(int x, int y) { return mapManager->grid[x][y].tile; }
    // Counts cells that differ from the initial tile, so painting with that very tile would go
    // unnoticed. Placed objects are not counted, as they live in their own lists.
    static int PaintedCells() {
        int painted = 0;
        for (auto& column : mapManager->grid)
            for (MapCell& cell : column) painted += cell.tile != InitialTile;
        return painted;
    }
};

// A release point followed by the whole state expected after it, including the values that must
// stay as they were.
struct ReleaseCase {
    int x, y;
    int selectedTile, editMode, selectedObjectA, selectedObjectB, brushSize;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct. It makes a failing case show its point rather than its raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

// WithParamInterface adds only the parameter. The fixture already has GoogleTest's Test as a base,
// and TestWithParam would bring in a second one.
class ReleaseRegionTest : public EditingTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Each release starts from mode 0, objects 0, brush 1 and tile 1, so that a
// release outside the tile palette shows as tile 1 kept.
TEST_P(ReleaseRegionTest, LeftReleaseActsInEveryRegionHoldingThePoint) {
    const ReleaseCase& c = GetParam();
    mapManager->selectedTile = 1;
    LeftRelease(c.x, c.y);
    EXPECT_EQ(mapManager->selectedTile, c.selectedTile);
    EXPECT_EQ(editMode, c.editMode);
    EXPECT_EQ(selectedObjectA, c.selectedObjectA);
    EXPECT_EQ(selectedObjectB, c.selectedObjectB);
    EXPECT_EQ(brushSize, c.brushSize);
    EXPECT_EQ(inputManager->leftButtonHeld, 0);
}

// Swatches are 32 pixels wide and high, eight to a row from x = 544: (600, 40) is column 56 / 32 =
// 1, row 1, so 8 + 1 = 9. Object rows count from y = 96 for A and 160 for B, though those lines
// themselves still belong to the palette above. Hence y = 160 is A's row 64 / 32 = 2, type 16, and
// y = 256 is B's row 3, type 24.
INSTANTIATE_TEST_SUITE_P(Regions, ReleaseRegionTest,
                         ::testing::Values(
                             // x, y -> tile, mode, A, B, brush
                             ReleaseCase{600, 40, 9, 0, 0, 0, 1},   // column 1, row 1
                             ReleaseCase{544, 0, 0, 0, 0, 0, 1},    // first swatch
                             ReleaseCase{544, 64, 16, 0, 0, 0, 1},  // index 16
                             ReleaseCase{799, 96, 16, 0, 0, 0, 1},  // index 31 limited to 16
                             ReleaseCase{544, 96, 16, 0, 0, 0,
                                         1},  // still the tile palette: 24 limited
                             ReleaseCase{544, 97, 1, 1, 0, 0, 1},     // palette A, type 0
                             ReleaseCase{700, 130, 1, 1, 12, 0, 1},   // A: column 4, row 1
                             ReleaseCase{560, 160, 1, 1, 16, 0, 1},   // A's last line: no limit
                             ReleaseCase{560, 161, 1, 2, 0, 0, 1},    // palette B, type 0
                             ReleaseCase{799, 250, 1, 2, 0, 23, 1},   // B: column 7, row 2
                             ReleaseCase{560, 256, 1, 2, 0, 24, 1},   // B's last line
                             ReleaseCase{799, 256, 1, 2, 0, 31, 1},   // B's highest type
                             ReleaseCase{560, 257, 1, 0, 0, 0, 1},    // below the palettes: nothing
                             ReleaseCase{590, 320, 1, 0, 0, 0, 2},    // brush 2
                             ReleaseCase{620, 320, 1, 0, 0, 0, 4},    // brush 4
                             ReleaseCase{672, 320, 1, 0, 0, 0, 8},    // brush 8's right edge
                             ReleaseCase{576, 320, 1, 0, 0, 0, 2},    // shared line: 1 then 2
                             ReleaseCase{673, 320, 1, 0, 0, 0, 1}));  // right of the buttons

// The line y = 332 belongs both to the brush 1 button and to the save button below it, and one
// release must trigger both. The brush starts at 4 so that the change to 1 can be seen.
TEST_F(EditingTest, BrushOneThenSaveOnTheirSharedLine) {
    brushSize = 4;
    application->config["mapname"] = {ConfigKind::Text, 0.0f, "shared-line"};
    std::filesystem::create_directory("maps");
    LeftRelease(560, 332);
    EXPECT_EQ(brushSize, 1);
    EXPECT_EQ(CurrentStatus(), "Saved maps/shared-line");
}

// At (576, 332) the buttons for brush 1, brush 2, save and load meet. The later one wins where
// they set the same thing: the brush ends at 2 and the status tells of the load. The load finds
// its file because the save has just written it, so the order of the two matters.
TEST_F(EditingTest, CornerOfFourButtonsSetsBrushesSavesThenLoads) {
    application->config["mapname"] = {ConfigKind::Text, 0.0f, "corner"};
    std::filesystem::create_directory("maps");
    LeftRelease(576, 332);
    EXPECT_EQ(brushSize, 2);
    EXPECT_EQ(CurrentStatus(), "Loaded maps/corner");
    EXPECT_TRUE(std::filesystem::exists("maps/corner"));
}

// A press, the brush size and the square of cells it must paint. The square starts at the pressed
// cell and grows right and down.
struct PaintCase {
    int x, y, brush;
    int firstX, firstY, lastX, lastY;  // painted square, inclusive; firstX < 0: none
};

void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ") brush " << c.brush;
}

class BrushTest : public EditingTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(BrushTest, PressPaintsTheSquareClippedAtTheEdge) {
    const PaintCase& c = GetParam();
    mapManager->selectedTile = 5;
    brushSize = c.brush;
    PushMotion(c.x, c.y);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Frame();
    // The whole map is compared, so paint outside the square fails as well as paint missing from
    // it. ASSERT ends the test at the first wrong cell instead of reporting thousands.
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const bool inSquare =
                c.firstX >= 0 && c.firstX <= x && x <= c.lastX && c.firstY <= y && y <= c.lastY;
            ASSERT_EQ(Tile(x, y), inSquare ? 5 : InitialTile) << "cell " << x << ", " << y;
        }
    }
    // With no release pushed, the button must still count as held after the frame.
    EXPECT_EQ(inputManager->leftButtonHeld, 1);
}

// The map covers pixels 8 to 519 both ways, at 8 pixels a cell. (500, 20) is cell 492 / 8 = 61, 12
// / 8 = 1; brush 8 would reach column 68 and is cut at 63, while its rows run from 1 to 8 in full.
// Pixels 7 and 520 lie just outside and paint nothing.
INSTANTIATE_TEST_SUITE_P(
    Edges, BrushTest,
    ::testing::Values(PaintCase{8, 8, 1, 0, 0, 0, 0}, PaintCase{519, 519, 8, 63, 63, 63, 63},
                      PaintCase{300, 300, 4, 36, 36, 39, 39}, PaintCase{500, 20, 8, 61, 1, 63, 8},
                      PaintCase{7, 100, 1, -1, 0, 0, 0}, PaintCase{520, 100, 1, -1, 0, 0, 0},
                      PaintCase{519, 8, 2, 63, 0, 63, 1}));

// All the motions are handled in one frame, and each must paint by itself: x = 100, 108 and 116
// are columns 11, 12 and 13. The press on the palette chooses nothing, since choosing happens on
// release; tile 3 therefore stays selected.
TEST_F(EditingTest, DragThatStartedInThePalettePaintsEveryMotionOverTheMap) {
    mapManager->selectedTile = 3;
    PushMotion(600, 40);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMotion(530, 20);  // between the map and the palette
    PushMotion(100, 20);
    PushMotion(108, 20);
    PushMotion(116, 20);
    Frame();
    EXPECT_EQ(PaintedCells(), 3);
    EXPECT_EQ(Tile(11, 1), 3);
    EXPECT_EQ(Tile(12, 1), 3);
    EXPECT_EQ(Tile(13, 1), 3);
}

// Only the press at (100, 100) paints. The later motions cross the map with the button up, but
// still move the remembered pointer, which ends at the last of them.
TEST_F(EditingTest, MotionWithoutTheButtonPaintsNothing) {
    PushMotion(100, 100);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushMotion(200, 200);
    PushMotion(600, 40);
    Frame();
    EXPECT_EQ(PaintedCells(), 1);
    EXPECT_EQ(inputManager->mouseX, 600);
    EXPECT_EQ(inputManager->mouseY, 40);
}

// The three releases leave mode A with type 1, showing that the last palette used decides the
// kind. Both presses at (100, 60) hit cell 92 / 8 = 11, 52 / 8 = 6, and a second record on the
// same cell is kept, not merged. The held motion to x = 140 reaches cell 16 and adds nothing.
TEST_F(EditingTest, PlacingTwiceOnOneCellAddsTwoRecordsAndDraggingAddsNone) {
    LeftRelease(700, 130);  // A type 12
    LeftRelease(560, 161);  // B type 0, mode B
    LeftRelease(600, 110);  // A type 1, mode A
    PushMotion(100, 60);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMotion(140, 60);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushMotion(100, 60);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Frame();
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{1, 11, 6}, {1, 11, 6}}));
    EXPECT_TRUE(objectListB.empty());
    EXPECT_EQ(PaintedCells(), 0);
}

// Pixel (8, 519) is the map's bottom left corner, cell (0, 63).
TEST_F(EditingTest, PlacingKindBUsesItsOwnType) {
    LeftRelease(799, 250);  // B type 23
    LeftClick(8, 519);
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{23, 0, 63}}));
    EXPECT_TRUE(objectListA.empty());
}

// Kind B's last swatches give types whose tiles lie beyond the sheet: the map
// the editor saves with one passes torq-map check, which notes the object.
TEST_F(EditingTest, AMapSavedWithKindBsHighestTypePassesCheckWithANote) {
    application->config["mapname"] = {ConfigKind::Text, 0.0f, "beyond"};
    std::filesystem::create_directory("maps");
    // Column 255 / 32 = 7 and row 96 / 32 = 3 give type 31, the highest the palette can yield.
    LeftRelease(799, 256);  // B type 31
    LeftClick(100, 60);
    LeftRelease(560, 340);  // save
    ASSERT_EQ(CurrentStatus(), "Saved maps/beyond");
    // The check runs as a separate program on the file just saved, so this covers the saved format
    // too. A note must not change the exit status, which stays 0.
    const ProgramRun run = RunProgram(TORQ_MAP_PATH, {"check", "maps/beyond"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "maps/beyond: ok (0 objects of kind A, 1 of kind B)\n"
              "maps/beyond: note: object 1 of kind B (type 31 on cell 11, 6) draws nothing in the "
              "editor or the game: its tile 71 lies beyond the sheet's 64 tiles\n");
}

TEST_F(EditingTest, RemoveLastTakesTheNewestRecordAndLeavesAnEmptyListAlone) {
    LeftRelease(620, 350);  // remove last A, list empty
    LeftRelease(650, 350);  // remove last B, list empty
    EXPECT_TRUE(objectListA.empty());
    // The lists are filled directly, so their order is known: the newest record is the one at the
    // back, and each button must shorten its own list only.
    objectListA = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    objectListB = {{4, 4, 4}};
    LeftRelease(620, 350);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(objectListB.size(), 1u);
    LeftRelease(650, 350);
    EXPECT_TRUE(objectListB.empty());
}

TEST_F(EditingTest, RightReleaseCyclesTheTileWhereverThePointerIsAndKeepsTheMode) {
    editMode = PlaceObjectB;
    // Tile 16 is the last before the cycle returns to 0. The pointer's x differs in each step to
    // show that its place has no influence.
    const std::vector<std::pair<int, int>> steps = {{3, 4}, {15, 0}, {16, 0}, {0, 1}};
    for (auto [before, after] : steps) {
        mapManager->selectedTile = before;
        PushMotion(before * 40, 555);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
        // The comma operator runs the frame before the flag is read, so the press is checked as
        // held before its release is pushed.
        EXPECT_EQ((Frame(), inputManager->rightButtonHeld), 1);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
        Frame();
        EXPECT_EQ(mapManager->selectedTile, after) << "from " << before;
        EXPECT_EQ(inputManager->rightButtonHeld, 0);
    }
    EXPECT_EQ(editMode, PlaceObjectB);
    EXPECT_EQ(PaintedCells(), 0);
}

// If the events' own positions counted, the press would paint cell (11, 11) and the release would
// choose tile 9. Instead both act at (300, 300), cell 292 / 8 = 36 each way.
TEST_F(EditingTest, ButtonEventsActAtTheLastMotionNotTheirOwnPosition) {
    mapManager->selectedTile = 7;
    PushMotion(300, 300);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 600, 40);
    Frame();
    EXPECT_EQ(Tile(36, 36), 7);
    EXPECT_EQ(Tile(11, 11), InitialTile);
    EXPECT_EQ(mapManager->selectedTile, 7);  // the release at (300, 300) chose nothing
}

// Until a motion arrives the pointer stands at -1, outside every region, so neither the press over
// the map nor the release over the palette may do anything.
TEST_F(EditingTest, ButtonsBeforeAnyMotionActOnNothing) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 600, 40);
    Frame();
    EXPECT_EQ(inputManager->mouseX, -1);
    EXPECT_EQ(PaintedCells(), 0);
    EXPECT_EQ(mapManager->selectedTile, 0);
}

TEST_F(EditingTest, OtherButtonsChangeNoFlagAndSelectNothing) {
    PushMotion(600, 40);
    // The middle button and the two wheel steps, which SDL 1.2 reports as buttons 4 and 5. The
    // pointer is over swatch 9, so a release mistaken for a left one would change the selection,
    // and one mistaken for a right one would cycle it.
    for (Uint8 button : {2, 4, 5}) {
        PushButton(SDL_MOUSEBUTTONDOWN, button);
        PushButton(SDL_MOUSEBUTTONUP, button);
    }
    Frame();
    EXPECT_EQ(inputManager->leftButtonHeld, 0);
    EXPECT_EQ(inputManager->rightButtonHeld, 0);
    EXPECT_EQ(mapManager->selectedTile, 0);
}

TEST_F(EditingTest, EscapeActsOnReleaseAndTheRestOfTheQueueIsStillHandled) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(application->quit);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushMotion(8, 8);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(application->quit);
    // The press queued behind the Escape release still painted tile 0, the selected one, so
    // setting quit does not cut the frame's event loop short.
    EXPECT_EQ(Tile(0, 0), 0);
}

TEST_F(EditingTest, CloseRequestSetsQuit) {
    PushBare(SDL_QUIT);
    Frame();
    EXPECT_TRUE(application->quit);
}

TEST_F(EditingTest, KeyNamesArePushedAtTheFrontOnRelease) {
    PushKey(SDL_KEYUP, SDLK_SPACE);
    PushKey(SDL_KEYUP, SDLK_a);
    PushKey(SDL_KEYUP, SDLK_UP);
    PushKey(SDL_KEYUP, SDLK_DOWN);
    PushKey(SDL_KEYUP, SDLK_LEFT);
    PushKey(SDL_KEYUP, SDLK_RIGHT);
    PushKey(SDL_KEYUP, SDLK_RETURN);
    Frame();
    // The newest name is at the front, so the expected list is the reverse of the pushes. The
    // letter and Return leave no name.
    EXPECT_EQ(keyNameQueue, (std::deque<std::string>{"RIGHT", "LEFT", "DOWN", "UP", "SPACE"}));
    EXPECT_FALSE(application->quit);
}

TEST_F(EditingTest, ChoosingNeverChangesTheMapByItself) {
    LeftRelease(600, 40);
    LeftRelease(640, 320);
    LeftRelease(700, 130);
    EXPECT_EQ(PaintedCells(), 0);
    EXPECT_TRUE(objectListA.empty());
}
// A script of events with the outcome expected from each set of actions.
struct EscapeCase {
    const char* name;
    const char* events;  // D, U: Escape down, up; L, G: focus lost, gained; f: a frame
    bool quitsPlain, quitsWithExtras;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeTest : public EditingTest, public ::testing::WithParamInterface<EscapeCase> {};

// Each script runs with the plain actions, then with the extras, on the same input manager; quit
// is reset in between so the first run's result cannot pass for the second's.
TEST_P(EscapeTest, OnlyAReleaseOfAPressMadeWithTheFocusEndsTheEditorWithExtras) {
    for (bool on : {false, true}) {
        ChooseActions(on);
        application->quit = false;
        for (const char* c = GetParam().events; *c; ++c) {
            bool pushed = true;
            if (*c == 'D') pushed = PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
            if (*c == 'U') pushed = PushKey(SDL_KEYUP, SDLK_ESCAPE);
            if (*c == 'L') pushed = PushActive(0, SDL_APPINPUTFOCUS);
            if (*c == 'G') pushed = PushActive(1, SDL_APPINPUTFOCUS);
            // An event that never got into the queue would make the script test something else, so
            // the test stops there.
            ASSERT_TRUE(pushed);
            if (*c == 'f') Frame();
        }
        // Handles whatever follows the script's last f; without it a final release would never be
        // seen.
        Frame();
        EXPECT_EQ(application->quit, on ? GetParam().quitsWithExtras : GetParam().quitsPlain)
            << (on ? "extras" : "plain");
    }
}

// With the extras, DfUL must not quit although the release comes before the loss, so a release
// cannot be judged without the focus events behind it in the same frame. In the last script the
// release after the loss is ignored, and only the new press and release once focus is back end the
// editor.
INSTANTIATE_TEST_SUITE_P(
    FocusLoss, EscapeTest,
    ::testing::Values(EscapeCase{"pressed and released", "DfU", true, true},
                      EscapeCase{"both in one frame", "DU", true, true},
                      // Classic SDL 1.2: the focus loss, then the made-up release.
                      EscapeCase{"classic: released by the focus loss", "DfLU", true, false},
                      EscapeCase{"classic: loss and release a frame apart", "DfLfU", true, false},
                      // sdl12-compat: the made-up release, then the focus loss.
                      EscapeCase{"compat: released by the focus loss", "DfUL", true, false},
                      EscapeCase{"a release never pressed", "U", true, false},
                      EscapeCase{"pressed again once the focus is back", "DfLUfGDfU", true, true}));

class CountingButton : public Widget {
public:
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// A press and a release with one button, and the clicks expected from each set of actions.
struct QuitCase {
    const char* name;
    int button, pressX, pressY, releaseX, releaseY;
    int clicksPlain, clicksWithExtras;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitButtonTest : public EditingTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    void TearDown() override {
        // The list holds pointers to buttons local to the test body, so it is emptied before the
        // base class tears the rest down.
        widgetList.clear();
        EditingTest::TearDown();
    }
};

// The button covers 750 to 782 across and 550 to 582 down. The plain actions look only at where a
// release lands, whichever button it is; the extras also want a left press inside.
TEST_P(QuitButtonTest, WithExtrasOnlyALeftPressAndReleaseBothOnItClick) {
    const QuitCase& c = GetParam();
    for (bool on : {false, true}) {
        ChooseActions(on);
        CountingButton quit;
        quit.x = 750;
        quit.y = 550;
        quit.w = quit.h = 32;
        widgetList = {&quit};
        PushMotion(c.pressX, c.pressY);
        PushButton(SDL_MOUSEBUTTONDOWN, static_cast<Uint8>(c.button));
        PushMotion(c.releaseX, c.releaseY);
        PushButton(SDL_MOUSEBUTTONUP, static_cast<Uint8>(c.button));
        Frame();
        EXPECT_EQ(quit.clicks, on ? c.clicksWithExtras : c.clicksPlain)
            << (on ? "extras" : "plain");
        // The button dies at the end of this pass, so its pointer must leave the list first.
        widgetList.clear();
    }
}

// A press at x = 750, exactly on the left edge, does not count as on the button with the extras,
// yet the plain actions still click because the release is at its middle.
INSTANTIATE_TEST_SUITE_P(
    Releases, QuitButtonTest,
    ::testing::Values(QuitCase{"left click", 1, 766, 566, 770, 570, 1, 1},
                      QuitCase{"paint stroke ending on it", 1, 300, 300, 766, 566, 1, 0},
                      QuitCase{"pressed on it, released off it", 1, 766, 566, 700, 500, 0, 0},
                      QuitCase{"pressed on its edge line", 1, 750, 566, 766, 566, 1, 0},
                      QuitCase{"right click", 3, 766, 566, 766, 566, 1, 0},
                      QuitCase{"middle click", 2, 766, 566, 766, 566, 1, 0},
                      QuitCase{"wheel step", 4, 766, 566, 766, 566, 1, 0}));

class ReleaseOutsideTest : public EditingTest {
protected:
    // Classic SDL 1.2 clamps a drag past the right edge to x = 799 and then
    // says the pointer left; the release that follows comes at the clamped place.
    static void StrokeReleasedPastTheRightEdge(Uint8 button) {
        // Cell 411 / 8 = 51, 32 / 8 = 4 is where the stroke begins.
        PushMotion(419, 40);
        PushButton(SDL_MOUSEBUTTONDOWN, button);
        PushMotion(799, 40);
        PushActive(0, SDL_APPMOUSEFOCUS);
        PushButton(SDL_MOUSEBUTTONUP, button);
    }
};

TEST_F(ReleaseOutsideTest, WithExtrasItActsOnNothing) {
    ChooseActions(true);
    mapManager->selectedTile = 3;
    StrokeReleasedPastTheRightEdge(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_EQ(mapManager->selectedTile, 3);
    EXPECT_EQ(editMode, PaintTiles);
    EXPECT_EQ(inputManager->leftButtonHeld, 0);
    EXPECT_EQ(Tile(51, 4), 3);
    // The stroke painted the line to the map's edge and still ended: it is one step to undo.
    EXPECT_EQ(Tile(63, 4), 3);
    std::string what;
    EXPECT_TRUE(history.undo(what));
    // Columns 51 to 63 make 13 cells. The extras fill the line between two motions, and the part
    // beyond the map is left out of the count.
    EXPECT_EQ(what, "paint 13 cells");
    EXPECT_EQ(Tile(51, 4), InitialTile);
    StrokeReleasedPastTheRightEdge(SDL_BUTTON_RIGHT);
    Frame();
    // A right release that acted would have moved the tile on to 4. The held flag is cleared all
    // the same, so the button does not stay stuck down.
    EXPECT_EQ(mapManager->selectedTile, 3);
    EXPECT_EQ(inputManager->rightButtonHeld, 0);
    // Back in the window, releases act again.
    PushActive(1, SDL_APPMOUSEFOCUS);
    LeftRelease(600, 40);
    EXPECT_EQ(mapManager->selectedTile, 9);
}

// The clamped point (799, 40) is in the tile palette, column 255 / 32 = 7, row 1, so the end of
// the stroke chooses tile 8 + 7 = 15.
TEST_F(ReleaseOutsideTest, WithoutExtrasItActsWhereSdlLeftThePointer) {
    mapManager->selectedTile = 3;
    StrokeReleasedPastTheRightEdge(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_EQ(mapManager->selectedTile, 15);
}

}  // namespace
