// An event flood: SDL 1.2's queue filled to its limit of 127 events before
// each of 1,000 frames. Every event must be handled in its own frame, and the
// map must end up exactly as the events painted it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "app/EditorApplication.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "tests/FaultSupport.h"
#include "video/ScreenLayout.h"

namespace {
const int Frames = 1000;
const int QueueLimit = 127;
const int ClicksPerFrame = (QueueLimit - 1) / 3;  // after one right release

int CellCentre(int cell) { return MapOrigin + 8 * cell + 4; }

using EventFloodTest = EditorTest;

TEST_F(EventFloodTest, AFullQueueEveryFrameIsHandledWhole) {
    start();
    std::int32_t expected[MapSize][MapSize];
    for (auto& column : expected) {
        for (std::int32_t& tile : column) tile = InitialTile;
    }
    std::int32_t tile = 0;
    int cell = 0;
    for (int f = 0; f < Frames; ++f) {
        // The right release steps the tile on; then each click paints one cell.
        ASSERT_TRUE(pushMouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT));
        tile = (tile + 1) % 16;
        for (int k = 0; k < ClicksPerFrame; ++k, cell = (cell + 7) % (MapSize * MapSize)) {
            const int x = cell / MapSize;
            const int y = cell % MapSize;
            ASSERT_TRUE(pushMouse(SDL_MOUSEMOTION, CellCentre(x), CellCentre(y)));
            ASSERT_TRUE(pushMouse(SDL_MOUSEBUTTONDOWN, CellCentre(x), CellCentre(y), 1));
            ASSERT_TRUE(pushMouse(SDL_MOUSEBUTTONUP, CellCentre(x), CellCentre(y), 1));
            expected[x][y] = tile;
        }
        ASSERT_FALSE(pushMouse(SDL_MOUSEMOTION, 1, 1)) << "the queue holds more than 127";
        frame();
        SDL_Event left;
        ASSERT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0) << "frame " << f;
        ASSERT_EQ(mapManager->selectedTile, tile) << "frame " << f;
    }
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            ASSERT_EQ(mapManager->grid[x][y].tile, expected[x][y]) << x << "," << y;
        }
    }
    const int last = (cell + MapSize * MapSize - 7) % (MapSize * MapSize);
    EXPECT_EQ(inputManager->mouseX, CellCentre(last / MapSize));
    EXPECT_EQ(inputManager->mouseY, CellCentre(last % MapSize));
    EXPECT_EQ(inputManager->leftButtonHeld, 0);
    EXPECT_FALSE(application->quit);
}
}  // namespace
