// Undo and redo, Ctrl+S and the unsaved mark, driven through SDL's real event
// queue in the whole editor, with extras on; and the same keys with it off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/History.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/TestEvents.h"
#include "video/StatusLine.h"

namespace {
// PlainConfig is a pointer to a literal, set up before any code runs, so this string can be built
// from it although it is defined in another source file.
const std::string ExtrasConfig = std::string(PlainConfig) + "extras = 1\n";

// Serves for rows as well as columns, since the map starts at 8 both ways. Cell 3 gives 8 + 24 + 3
// = 35, inside its pixels 32 to 39.
int CellX(int c) { return 8 + 8 * c + 3; }
// Swatches are 32 pixels wide, eight to a row, and the 16 aims at the middle. Index 11 is column
// 3, row 1: x = 544 + 96 + 16 = 656 and, with top 0, y = 48.
int SwatchX(int index) { return 544 + 32 * (index % 8) + 16; }
int SwatchY(int index, int top) { return top + 32 * (index / 8) + 16; }
int BrushX(int column) { return 544 + 32 * column + 16; }

// The map in maps/village before the session: a diagonal and an object of each kind.
void WriteVillage() {
    auto map = std::make_unique<MapContents>();
    // Neither 1 nor 2 is a tile the action sequences paint, so their strokes change every cell
    // they cover and the cell counts in the messages are exact.
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) map->tiles[x][y] = x == y ? 1 : 2;
    map->objectsA = {{5, 30, 30}};
    map->objectsB = {{6, 31, 31}};
    std::filesystem::create_directory("maps");
    std::string reason;
    ASSERT_TRUE(SaveMapFile("maps/village", *map, reason)) << reason;
}

class HistoryTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Comes after the base SetUp, which enters the temporary directory, and before start(),
        // which opens this map.
        WriteVillage();
    }

    // The helpers use the left Ctrl for undo and the right one for redo, so both keys are
    // exercised.
    static void PressUndo() { pressKey(SDLK_z, KMOD_LCTRL); }
    static void PressRedo() { pressKey(SDLK_y, KMOD_RCTRL); }
    static void PressRedoWithShift() { pressKey(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT); }
    static void PressSave() { pressKey(SDLK_s, KMOD_LCTRL); }

    void paint(int tile, int brush, int cx, int cy) {
        // Each choice is a click in a frame of its own, so tile and brush are settled before the
        // map is touched. The brush size picks the button's column: 1, 2, 4 and 8 are columns 0 to
        // 3.
        click(SwatchX(tile), SwatchY(tile, 0));
        click(BrushX(brush == 1 ? 0 : brush == 2 ? 1 : brush == 4 ? 2 : 3), 316);
        click(CellX(cx), CellX(cy));
    }
    // Brush 8 with tile 7, pressed on cell (5, 20) and moved cell by cell to (40, 20).
    void drag() {
        click(SwatchX(7), SwatchY(7, 0));
        click(BrushX(3), 316);
        // The pointer visits 36 cells, 5 to 40, and the brush reaches 7 columns further: 43
        // columns by 8 rows make the 344 cells named in the messages.
        dragAlongRow(20, 5, 40);
    }
    // The palette's top decides the kind of object: 96 for kind A, 160 for kind B.
    void place(int paletteTop, int type, int cx, int cy) {
        click(SwatchX(type), SwatchY(type, paletteTop));
        click(CellX(cx), CellX(cy));
    }
};

// What a sequence can do to the editor; perform() turns each value into real clicks or keys.
enum Action {
    Paint,       // tile 5, brush 1, on cell (3, 3)
    PaintOver,   // tile 9, brush 2, on (3, 3): four cells, one of them Paint's
    Drag,        // 43 x 8 cells of tile 7
    PlaceA,      // kind A, type 2, on (20, 20)
    PlaceB,      // kind B, type 4, on (21, 21)
    RemoveA,     // the remove-last-A button
    Load,        // the Load button
    Save,        // the Save button
    SaveKey,     // Ctrl+S
    Choose,      // a tile, objects of each kind, a brush, a right click: no change
    Undo,        // Ctrl+Z
    Redo,        // Ctrl+Y
    RedoShiftZ,  // Ctrl+Shift+Z
};

struct Sequence {
    const char* name;
    std::vector<Action> actions;
    std::size_t sameAsAfter;  // the map equals the one after this many actions
    bool unsaved;
    const char* status;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class HistorySequenceTest : public HistoryTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void perform(Action action) {
        switch (action) {
            case Paint: paint(5, 1, 3, 3); break;
            case PaintOver: paint(9, 2, 3, 3); break;
            case Drag: drag(); break;
            case PlaceA: place(96, 2, 20, 20); break;
            case PlaceB: place(160, 4, 21, 21); break;
            case RemoveA: click(624, 348); break;
            case Load: click(592, 348); break;
            case Save: click(560, 348); break;
            case SaveKey: PressSave(); break;
            // All these only select something, so the history must not gain a step and an undo
            // afterwards must still reach the last change.
            case Choose:
                click(SwatchX(11), SwatchY(11, 0));
                click(SwatchX(3), SwatchY(3, 96));
                click(SwatchX(5), SwatchY(5, 160));
                click(BrushX(2), 316);
                PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 700, 450);
                PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 700, 450);
                frame();
                break;
            case Undo: PressUndo(); break;
            case Redo: PressRedo(); break;
            case RedoShiftZ: PressRedoWithShift(); break;
        }
    }
};

TEST_P(HistorySequenceTest, LeavesTheMapTheMarkAndTheMessage) {
    const Sequence& s = GetParam();
    start(ExtrasConfig);  // which opens the village
    statusMessage = StatusMessage();
    std::vector<std::unique_ptr<MapContents>> after;
    after.push_back(MapNow());
    for (Action action : s.actions) {
        perform(action);
        after.push_back(MapNow());
    }
    ASSERT_LT(s.sameAsAfter, s.actions.size());
    EXPECT_TRUE(*after.back() == *after[s.sameAsAfter]);
    EXPECT_EQ(mapManager->hasUnsavedChanges(), s.unsaved);
    EXPECT_EQ(shownTitle(), std::string("Torq map editor - village") + (s.unsaved ? " *" : ""));
    EXPECT_EQ(CurrentStatus(), s.status);
}

// The number in each case is an index into the maps recorded along the way. In SaveIsNoStep the
// two undos take back PaintOver and then Paint, passing over the save, so the map equals entry 0;
// yet it is unsaved, because the file now holds Paint. In LoadUndoneGivesBackTheMapBeforeIt the
// load is a step like any other, and undoing it restores entry 2, with the painted cell and the
// new object.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HistorySequenceTest,
    ::testing::Values(
        Sequence{"PaintUndone", {Paint, Undo}, 0, false, "Undone: paint 1 cell"},
        Sequence{"PaintRedone", {Paint, Undo, Redo}, 1, true, "Redone: paint 1 cell"},
        Sequence{"OverlappingStrokesOneAtATime",
                 {Paint, PaintOver, Undo},
                 1,
                 true,
                 "Undone: paint 4 cells"},
        Sequence{"WholeDragIsOneStep", {Drag, Undo}, 0, false, "Undone: paint 344 cells"},
        Sequence{
            "DragRedoneWithShiftZ", {Drag, Undo, RedoShiftZ}, 1, true, "Redone: paint 344 cells"},
        Sequence{
            "PlaceBUndone", {PlaceA, PlaceB, Undo}, 1, true, "Undone: place object B 4 at 21, 21"},
        Sequence{"BothUndoneOneRedone",
                 {PlaceA, PlaceB, Undo, Undo, Redo},
                 1,
                 true,
                 "Redone: place object A 2 at 20, 20"},
        Sequence{"RemoveUndone",
                 {PlaceA, RemoveA, Undo},
                 1,
                 true,
                 "Undone: remove object A 2 at 20, 20"},
        // Placed and removed again: the map is as it started, so not unsaved.
        Sequence{"RemoveRedone",
                 {PlaceA, RemoveA, Undo, Redo},
                 2,
                 false,
                 "Redone: remove object A 2 at 20, 20"},
        Sequence{"LoadUndoneGivesBackTheMapBeforeIt",
                 {Paint, PlaceB, Load, Undo},
                 2,
                 true,
                 "Undone: load village"},
        Sequence{"LoadRedone", {Paint, Load, Undo, Redo}, 2, false, "Redone: load village"},
        Sequence{
            "SaveIsNoStep", {Paint, Save, PaintOver, Undo, Undo}, 0, true, "Undone: paint 1 cell"},
        Sequence{"UndoBackToTheSavedMapClearsTheMark",
                 {Paint, Save, PaintOver, Undo},
                 2,
                 false,
                 "Undone: paint 4 cells"},
        Sequence{"CtrlSSaves", {Paint, SaveKey}, 1, false, "Saved maps/village"},
        Sequence{"ChoicesAreNoSteps", {Paint, Choose, Undo}, 0, false, "Undone: paint 1 cell"},
        // The redo does nothing, and the undos then go back past Paint alone.
        Sequence{"NewStepAfterUndoDropsRedo",
                 {Paint, Drag, Undo, PaintOver, Redo, Undo, Undo},
                 0,
                 false,
                 "Undone: paint 1 cell"},
        Sequence{"UndoPastTheOldestSaysSo", {Paint, Undo, Undo}, 0, false, "Nothing to undo"},
        Sequence{"NothingToUndoOrRedo", {Undo, Redo}, 0, false, "Nothing to redo"},
        Sequence{"AllUndoneThenAllRedone",
                 {Paint, PlaceA, Drag, RemoveA, Undo, Undo, Undo, Undo, Redo, Redo, Redo, Redo},
                 4,
                 true,
                 "Redone: remove object A 2 at 20, 20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, CtrlSWritesWhatTheSaveButtonWrites) {
    start(ExtrasConfig);
    paint(5, 4, 10, 10);
    place(96, 3, 1, 2);
    click(560, 348);
    const std::string byButton = ReadBytes("maps/village");
    ASSERT_EQ(CurrentStatus(), "Saved maps/village");
    // With the file gone, the bytes read at the end can only have been written by the key.
    std::filesystem::remove("maps/village");
    // Both ways of saving give the same text, so the old message must go first.
    statusMessage = StatusMessage();
    PressSave();
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
    EXPECT_EQ(ReadBytes("maps/village"), byButton);
}

TEST_F(HistoryTest, UndoWhileDraggingTakesBackTheStrokeSoFar) {
    std::filesystem::remove("maps/village");  // the map starts fresh
    start(ExtrasConfig);
    const auto fresh = MapNow();
    click(SwatchX(5), SwatchY(5, 0));
    PushMotion(CellX(10), CellX(10));
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, CellX(10), CellX(10));
    PushMotion(CellX(11), CellX(10));
    frame();
    PressUndo();
    EXPECT_TRUE(*MapNow() == *fresh);
    EXPECT_EQ(CurrentStatus(), "Undone: paint 2 cells");
    // The button is still held: what it paints now is a stroke of its own.
    PushMotion(CellX(12), CellX(10));
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, CellX(12), CellX(10));
    frame();
    PressUndo();
    EXPECT_TRUE(*MapNow() == *fresh);
    EXPECT_EQ(CurrentStatus(), "Undone: paint 1 cell");
    PressRedo();
    EXPECT_EQ(mapManager->grid[12][10].tile, 5);
    EXPECT_EQ(mapManager->grid[11][10].tile, InitialTile);
}

TEST_F(HistoryTest, ALongSessionKeepsTheLastThousandSteps) {
    std::filesystem::remove("maps/village");  // the map starts fresh
    start(ExtrasConfig);
    click(BrushX(3), 316);
    std::unique_ptr<MapContents> afterFifty;
    std::size_t bytesAtThousand = 0;
    // Each drag paints a band of 8 rows across the whole map with a tile that
    // differs from the band's last one, so every drag is a step of 512 cells.
    for (int i = 1; i <= 1050; ++i) {
        const int tile = i / 8 % 3;
        mapManager->selectedTile = tile;
        const int y = CellX(i % 8 * 8);
        PushMotion(CellX(0), y);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, CellX(0), y);
        for (int c = 8; c < MapSize; c += 8) PushMotion(CellX(c), y);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, CellX(56), y);
        frame();
        if (i == 50) afterFifty = MapNow();
        if (i == 1000) bytesAtThousand = history.bytes();
    }
    EXPECT_EQ(history.bytes(), bytesAtThousand);
    EXPECT_LT(history.bytes(), std::size_t{1000} * (512 * 12 + 1024));
    for (int i = 0; i < 1000; ++i) {
        statusMessage = StatusMessage();
        PressUndo();
        ASSERT_EQ(CurrentStatus(), "Undone: paint 512 cells") << "undo " << i + 1;
    }
    EXPECT_TRUE(*MapNow() == *afterFifty);
    statusMessage = StatusMessage();
    PressUndo();
    EXPECT_EQ(CurrentStatus(), "Nothing to undo");
    EXPECT_TRUE(*MapNow() == *afterFifty);
}

TEST_F(HistoryTest, BeyondItsBytesTheOldestStepsGoAndTheNewestStays) {
    std::filesystem::remove("maps/village");  // the map starts fresh
    start(ExtrasConfig);
    // The many objects make every recorded load large, so ten of them cannot fit in the budget.
    // Positions run along rows of 64: object 100 lies at (36, 1).
    for (int i = 0; i < 3000; ++i) objectListA.push_back({1, i % 64, i / 64});
    const std::size_t budget = 256 * 1024;
    // A history apart from the editor's own, so its limits can be small; its undo still acts on
    // the editor's map and object lists.
    History bounded(1000, budget);
    const auto map = MapNow();
    // The map passed in is the same as the current one, so the undos below leave the 3000 objects
    // as they are.
    for (int i = 0; i < 10; ++i) bounded.noteLoad(*map, "load village");
    EXPECT_LE(bounded.bytes(), budget);
    int kept = 0;
    std::string what;
    while (bounded.undo(what)) ++kept;
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 10);

    // One byte is too little for any step, yet the newest must be kept, or the latest change could
    // not be undone.
    History tiny(1000, 1);
    objectListA.push_back({1, 2, 3});  // as placing does before noting it
    tiny.notePlaced('A', objectListA.back());
    EXPECT_TRUE(tiny.undo(what));
    EXPECT_EQ(what, "place object A 1 at 2, 3");
    // The undo took the extra object off again, from 3001 to 3000.
    EXPECT_EQ(objectListA.size(), 3000u);
}

// Changes made by another hand between a step and its undo, as a shared map's
// other designers make them: they stay as that hand made them.
TEST_F(HistoryTest, UndoAndRedoLeaveWhatAnotherHandChangedSince) {
    start(ExtrasConfig);
    paint(5, 2, 10, 10);
    mapManager->grid[10][10].tile = 9;
    PressUndo();
    EXPECT_EQ(mapManager->grid[10][10].tile, 9);
    EXPECT_EQ(mapManager->grid[11][11].tile, 1);  // the village's diagonal, as it was
    EXPECT_EQ(mapManager->grid[11][10].tile, 2);
    PressRedo();
    EXPECT_EQ(mapManager->grid[10][10].tile, 9);
    EXPECT_EQ(mapManager->grid[11][10].tile, 5);

    // The placed object is found where another hand's records have moved it,
    // and one that hand removed is not there to take out.
    place(96, 2, 20, 20);
    objectListA.insert(objectListA.begin(), {7, 1, 1});
    PressUndo();
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{7, 1, 1}, {5, 30, 30}}));
    PressRedo();  // back at its place in the list
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{7, 1, 1}, {2, 20, 20}, {5, 30, 30}}));
    objectListA.clear();
    PressUndo();
    EXPECT_TRUE(objectListA.empty());
    PressRedo();  // at its place, as far as the list reaches
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{2, 20, 20}}));
}

// The parameter is the text added to the plain configuration: nothing at all, or extras switched
// off.
class WithoutExtrasTest : public HistoryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WithoutExtrasTest, TheKeysDoNothingButTheTitleMarksTheChange) {
    start(std::string(PlainConfig) + GetParam());
    EXPECT_EQ(shownTitle(), "Torq map editor - village");
    paint(5, 1, 3, 3);
    const auto painted = MapNow();
    std::filesystem::remove("maps/village");
    PressUndo();
    PressRedo();
    PressRedoWithShift();
    PressSave();
    EXPECT_TRUE(*MapNow() == *painted);
    EXPECT_TRUE(EntriesIn("maps").empty());
    EXPECT_EQ(CurrentStatus(), "");
    EXPECT_EQ(shownTitle(), "Torq map editor - village *");
    EXPECT_EQ(history.bytes(), 0u);
}

// An empty parameter starts with its terminating null, which selects the name Absent; a test name
// may not be empty itself.
INSTANTIATE_TEST_SUITE_P(Extras, WithoutExtrasTest, ::testing::Values("", "extras = 0\n"),
                         [](const auto& info) { return *info.param ? "Zero" : "Absent"; });
}  // namespace
