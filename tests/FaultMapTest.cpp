// Maps at the edge of what the file allows: a hundred thousand objects of each
// kind, and values at the 32-bit limits. Placed or loaded, saved, loaded back
// and drawn without loss and without undefined behaviour (the sanitizer build
// runs these with UBSan, which stops at the first report).
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "frame/FrameComposition.h"
#include "map/DrawMap.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/FaultSupport.h"
#include "video/ScreenLayout.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const int ObjectsPerKind = 100000;
const int SaveX = 560;
const int LoadX = 592;
const int ButtonY = 348;

class BigMapTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::filesystem::create_directory("maps");
        start();
    }

    // Every object placed through the editing action at a cell of the map.
    void place(int mode, int& selected, int n) {
        editMode = mode;
        for (int i = 0; i < n; ++i) {
            selected = i % 16;
            inputManager->mouseX = MapOrigin + 8 * (i % MapSize) + 3;
            inputManager->mouseY = MapOrigin + 8 * (i / MapSize % MapSize) + 3;
            pressAction();
        }
    }
};

TEST_F(BigMapTest, HundredThousandObjectsOfEachKindSurviveSaveLoadAndDraw) {
    place(PlaceObjectA, selectedObjectA, ObjectsPerKind);
    place(PlaceObjectB, selectedObjectB, ObjectsPerKind);
    ASSERT_EQ(objectListA.size(), std::size_t(ObjectsPerKind));
    ASSERT_EQ(objectListB.size(), std::size_t(ObjectsPerKind));
    const std::vector<MapObject> placedA = objectListA;
    const std::vector<MapObject> placedB = objectListB;

    click(SaveX, ButtonY);
    ASSERT_EQ(CurrentStatus(), "Saved maps/village");
    objectListA.clear();
    objectListB.resize(3);
    click(LoadX, ButtonY);
    ASSERT_EQ(CurrentStatus(), "Loaded maps/village");
    EXPECT_EQ(objectListA, placedA);
    EXPECT_EQ(objectListB, placedB);
    EXPECT_TRUE(ComposeFrame());
    videoManager->update();
}

// A map file written by hand with the extremes a 32-bit field can hold.
std::string HostileMapFile() {
    const std::int32_t tiles[] = {INT_MIN, INT_MAX, -1, -8, -9, 63, 64, 2147483640, 3};
    std::string text = "64\r\n";
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) text += std::to_string(tiles[(x + y) % 9]) + " ";
        text += "\r\n";
    }
    text +=
        "2147483647 2147483647 2147483647\r\n-2147483648 -2147483648 -2147483648\r\n"
        "2147483623 -1 64\r\n-25 63 63\r\n9999\r\n";
    text +=
        "2147483647 -2147483648 4095\r\n-2147483648 4096 -4097\r\n2147483607 0 0\r\n"
        "5555\r\n4444\r\n";
    return text;
}

TEST_F(BigMapTest, ValuesAtTheLimitsLoadExactlyAndDrawOnlyWhatFits) {
    WriteBytes("maps/village", HostileMapFile());
    click(LoadX, ButtonY);
    ASSERT_EQ(CurrentStatus(), "Loaded maps/village");
    EXPECT_EQ(mapManager->grid[0][0].tile, INT_MIN);
    EXPECT_EQ(mapManager->grid[0][1].tile, INT_MAX);
    EXPECT_EQ(mapManager->grid[1][6].tile, 2147483640);
    ASSERT_EQ(objectListA.size(), 4u);
    EXPECT_EQ(objectListA[1], (MapObject{INT_MIN, INT_MIN, INT_MIN}));
    ASSERT_EQ(objectListB.size(), 3u);
    EXPECT_EQ(objectListB[0], (MapObject{INT_MAX, INT_MIN, 4095}));

    // Cells whose tile lies outside the sheet draw nothing over what was there.
    SDL_Surface* screen = videoManager->screen;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    auto drawn = std::make_unique<MapContents>();
    mapManager->copyMap(*drawn);
    DrawMap(screen, *drawn, tileSheet);
    EXPECT_EQ(PixelAt(screen, 8 + 3, 8 + 3), 0x010203u) << "INT_MIN tile";
    EXPECT_EQ(PixelAt(screen, 8 + 3, 16 + 3), 0x010203u) << "INT_MAX tile";
    EXPECT_EQ(PixelAt(screen, 8 + 7 * 8 + 3, 8 + 3), 0x010203u) << "tile 2147483640";
    EXPECT_NE(PixelAt(screen, 8 + 8 * 8 + 3, 8 + 3), 0x010203u) << "tile 3 is drawn";
    EXPECT_TRUE(ComposeFrame());
    videoManager->update();

    // And the values go back out as they came in.
    click(SaveX, ButtonY);
    ASSERT_EQ(CurrentStatus(), "Saved maps/village");
    EXPECT_EQ(ReadBytes("maps/village"), HostileMapFile());
}
}  // namespace
