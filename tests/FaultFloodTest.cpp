// An event flood: SDL's queue filled to its limit before each of 1,000
// frames. Every event must be handled in its own frame, and the map must end
// up exactly as the events painted it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "app/EditorApplication.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "tests/FaultSupport.h"
#include "tests/TestEvents.h"
#include "video/ScreenLayout.h"

namespace {
const int Frames = 1000;

int CellCentre(int cell) { return MapOrigin + 8 * cell + 4; }

class EventFloodTest : public EditorTest {
protected:
    // The limit is the implementation's: classic SDL 1.2 holds 127 events,
    // sdl12-compat 128. Pushes until refused and counts them, then empties it.
    static int QueueLimit() {
        int limit = 0;
        while (limit < 100000 && PushMotion(1, 1)) ++limit;
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        }
        return limit;
    }
    // Motion events onto (x, y) until the queue refuses one; how many went in.
    static int FillWithMotion(int x, int y) {
        int pushed = 0;
        while (pushed < 100000 && PushMotion(x, y)) ++pushed;
        return pushed;
    }
};

TEST_F(EventFloodTest, AFullQueueEveryFrameIsHandledWhole) {
    start();
    const int queueLimit = QueueLimit();
    ASSERT_GE(queueLimit, 64);
    ASSERT_LT(queueLimit, 100000) << "the queue never refused an event";
    const int clicksPerFrame = (queueLimit - 1) / 3;  // after one right release
    std::int32_t expected[MapSize][MapSize];
    for (auto& column : expected) {
        for (std::int32_t& tile : column) tile = InitialTile;
    }
    std::int32_t tile = 0;
    int cell = 0;
    for (int f = 0; f < Frames; ++f) {
        // The right release steps the tile on; then each click paints one cell.
        ASSERT_TRUE(PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0));
        tile = (tile + 1) % 16;
        int x = 0;
        int y = 0;
        for (int k = 0; k < clicksPerFrame; ++k, cell = (cell + 7) % (MapSize * MapSize)) {
            x = cell / MapSize;
            y = cell % MapSize;
            ASSERT_TRUE(PushMotion(CellCentre(x), CellCentre(y)));
            ASSERT_TRUE(
                PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, CellCentre(x), CellCentre(y)));
            ASSERT_TRUE(
                PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, CellCentre(x), CellCentre(y)));
            expected[x][y] = tile;
        }
        // The slots left over take motion onto the last cell, which paints nothing.
        ASSERT_EQ(1 + 3 * clicksPerFrame + FillWithMotion(CellCentre(x), CellCentre(y)), queueLimit)
            << "frame " << f;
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
