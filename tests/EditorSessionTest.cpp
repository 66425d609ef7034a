// A scripted session of the whole editor, as a designer would use it: choose
// a tile and a brush, paint and drag, place objects of both kinds, save, undo
// some of it, load it back, quit with Escape. Frames run as the entry runs
// them, so valgrind can watch the real program (the `valgrind` CTest label).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/EditingActions.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/FaultSupport.h"
#include "tests/TestEvents.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

namespace {
int Cell(int c) { return MapOrigin + 8 * c + 4; }

using EditorSessionTest = EditorTest;

TEST_F(EditorSessionTest, PaintPlaceSaveLoadAndQuit) {
    std::filesystem::create_directory("maps");
    start();
    for (int i = 0; i < 3; ++i) frame();  // idle frames before any input

    click(544 + 5 * 32 + 8, 8);  // tile 5 from the palette
    click(616, 316);             // brush 4
    dragAlongRow(10, 10, 20);
    click(552 + 2 * 32, 104);  // object type 2 of kind A
    click(Cell(30), Cell(31));
    click(552 + 32, 168);  // object type 1 of kind B
    click(Cell(40), Cell(41));
    click(560, 348);  // save
    ASSERT_EQ(CurrentStatus(), "Saved maps/village");

    click(552, 8);  // tile 0, then paint over the strip and drop the kind A object
    click(Cell(15), Cell(11));
    click(624, 348);
    ASSERT_EQ(mapManager->grid[15][11].tile, 0);
    ASSERT_TRUE(objectListA.empty());
    click(592, 348);  // load
    ASSERT_EQ(CurrentStatus(), "Loaded maps/village");
    for (int x = 10; x <= 23; ++x) {
        for (int y = 10; y <= 13; ++y) EXPECT_EQ(mapManager->grid[x][y].tile, 5) << x << "," << y;
    }
    EXPECT_EQ(mapManager->grid[24][10].tile, InitialTile);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{2, 30, 31}}));
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{1, 40, 41}}));
    for (int i = 0; i < 3; ++i) frame();  // the status line and the readout are drawn

    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(application->quit);
}
}  // namespace
