// The map manager: the values init gives, and where DrawMap puts the map it
// holds, seen in the pixels of a dummy-driver screen with a tile sheet of one
// colour per tile.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "map/DrawMap.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/ProgramState.h"
#include "tests/TestScreen.h"
#include "video/DrawTile.h"
#include "video/Sheets.h"

namespace {
const std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
const std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

using MapManagerInit = ProgramStateTest;

TEST_F(MapManagerInit, GivesEveryMemberItsValueAndLeavesTheLists) {
    objectListA = {{1, 2, 3}};
    objectListB = {{4, 5, 6}, {7, 8, 9}};
    auto map = std::make_unique<MapManager>();
    map->selectedTile = 5;
    map->grid[10][20] = {3, 99};
    map->init("engine.cfg");

    for (int i = 0; i < 16; ++i) {
        const bool flagged = !(i == 1 || i == 2 || i == 3 || i == 4 || i == 7 || i == 9 || i == 10);
        EXPECT_EQ(map->tileDefs[i].id, i);
        EXPECT_EQ(map->tileDefs[i].flag, flagged) << "entry " << i;
    }
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            ASSERT_EQ(map->grid[x][y].tile, InitialTile) << x << "," << y;
            ASSERT_EQ(map->grid[x][y].reserved, 0) << x << "," << y;
        }
    }
    EXPECT_EQ(map->selectedTile, 0);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{1, 2, 3}}));
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{4, 5, 6}, {7, 8, 9}}));
}

// Tile n of the test sheet is one solid colour of its own.
std::uint32_t TileColour(int n) { return 0x030507u * static_cast<std::uint32_t>(n + 1); }

class MapDrawTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        tileSheet = MakeSurface(64, 48, 0);
        for (int n = 0; n < 48; ++n) {
            const std::uint32_t c = TileColour(n);
            SDL_Rect r = {static_cast<Sint16>(8 * (n % 8)), static_cast<Sint16>(8 * (n / 8)), 8, 8};
            SDL_FillRect(tileSheet, &r,
                         SDL_MapRGB(tileSheet->format, c >> 16, c >> 8 & 0xFF, c & 0xFF));
        }
        map = std::make_unique<MapManager>();
        map->init("engine.cfg");
    }
    void Draw() {
        SDL_FillRect(screen(), nullptr, 0);
        DrawHeldMap();
    }
    // The map as the frame draws it, from a copy.
    void DrawHeldMap() {
        auto contents = std::make_unique<MapContents>();
        map->copyMap(*contents);
        DrawMap(screen(), *contents, tileSheet);
    }
    // The colour of all four corner pixels of the 8 x 8 square at (x, y), or 1 when they differ.
    std::uint32_t SquareAt(int x, int y) const {
        const std::uint32_t c = PixelAt(x, y);
        const bool same =
            PixelAt(x + 7, y) == c && PixelAt(x, y + 7) == c && PixelAt(x + 7, y + 7) == c;
        return same ? c : 1;
    }

    std::unique_ptr<MapManager> map;
};

TEST_F(MapDrawTest, CellsLieEightPixelsApartFromEightEight) {
    Draw();
    EXPECT_EQ(SquareAt(8, 8), TileColour(InitialTile));
    EXPECT_EQ(SquareAt(512, 512), TileColour(InitialTile));
    EXPECT_EQ(PixelAt(7, 7), 0u);
    EXPECT_EQ(PixelAt(520, 520), 0u);

    map->grid[0][0].tile = 4;
    map->grid[63][0].tile = 1;
    map->grid[0][63].tile = 2;
    map->grid[63][63].tile = 3;
    map->grid[1][0].tile = 5;  // a column neighbour, not a row one
    Draw();
    EXPECT_EQ(SquareAt(8, 8), TileColour(4));
    EXPECT_EQ(SquareAt(512, 8), TileColour(1));
    EXPECT_EQ(SquareAt(8, 512), TileColour(2));
    EXPECT_EQ(SquareAt(512, 512), TileColour(3));
    EXPECT_EQ(SquareAt(16, 8), TileColour(5));
    EXPECT_EQ(SquareAt(8, 16), TileColour(InitialTile));
}

TEST_F(MapDrawTest, KindBCoversKindAWhichCoversTerrainAndLaterCoversEarlier) {
    objectListB = {{0, 2, 3}};  // placed first, still on top
    objectListA = {{0, 2, 3}, {1, 5, 5}, {2, 5, 5}, {3, 6, 5}};
    Draw();
    EXPECT_EQ(SquareAt(24, 32), TileColour(40));
    EXPECT_EQ(SquareAt(48, 48), TileColour(26));
    EXPECT_EQ(SquareAt(56, 48), TileColour(27));
    objectListB.clear();
    Draw();
    EXPECT_EQ(SquareAt(24, 32), TileColour(24));
}

// Numbers that do not fit a tile number or a blit rectangle are left out:
// cell 8192 would otherwise wrap to pixel 8 in 16 bits, and cell 2^29 to
// pixel 8 in 32 bits, drawing over cell 0.
TEST_F(MapDrawTest, ObjectsBeyondWhatCanBeDrawnAreLeftOut) {
    objectListA = {{1, 8192, 0},      {1, 0, -8192},           {1, 536870912, 0},
                   {1, 0, 536870912}, {1, Int32Max, Int32Min}, {Int32Max, 0, 0}};
    objectListB = {{Int32Max - 30, 0, 0}, {2, 4095, 0}, {2, -4097, 0}};
    Draw();
    EXPECT_EQ(SquareAt(8, 8), TileColour(InitialTile));
    objectListA.push_back({1, 0, 0});
    Draw();
    EXPECT_EQ(SquareAt(8, 8), TileColour(25)) << "the control record is drawn";
}
// An opaque tile is drawn once and its pixels copied to its other cells (a
// grid of one tile row by row, across the map); the picture must be what
// drawing each cell gives, over any background. Mixed grids hold no tile
// (-1), the keyed tile 6 and tiles 48 to 50 beyond the sheet; the narrow
// sheet cuts tile 4 in half.
TEST_F(MapDrawTest, AGridLooksAsDrawnCellByCell) {
    const std::uint32_t magenta = SDL_MapRGB(tileSheet->format, 255, 0, 255);
    PutPixel(tileSheet, 8 * 6 + 3, 5, 0xFF00FF);  // tile 6 holds one keyed pixel
    SDL_SetColorKey(tileSheet, SDL_SRCCOLORKEY, magenta);
    SDL_Surface* wide = tileSheet;
    SDL_Surface* narrow = MakeSurface(36, 48, 0);
    SDL_BlitSurface(wide, nullptr, narrow, nullptr);
    SDL_SetColorKey(narrow, SDL_SRCCOLORKEY, magenta);
    const int Mixed = -2;
    struct Case {
        const char* name;
        int tile;  // Mixed: (7x + 3y) mod 52 - 1
        SDL_Rect clip;
        Uint8 alpha;  // 255: the sheet is not blended
        SDL_Surface* sheet;
    };
    const SDL_Rect whole = {0, 0, 800, 600};
    const SDL_Rect part = {100, 90, 37, 61};
    for (const Case& c : {Case{"an opaque tile", 5, whole, 255, wide},
                          Case{"a tile with a keyed pixel", 6, whole, 255, wide},
                          Case{"a tile beyond the sheet", 60, whole, 255, wide},
                          Case{"within a clip rectangle", 5, part, 255, wide},
                          Case{"a blended sheet", 5, whole, 128, wide},
                          Case{"a tile cut by the sheet's edge", 4, whole, 255, narrow},
                          Case{"mixed tiles", Mixed, whole, 255, wide},
                          Case{"mixed tiles within a clip rectangle", Mixed, part, 255, wide},
                          Case{"mixed tiles, blended", Mixed, whole, 128, wide},
                          Case{"mixed tiles, narrow sheet", Mixed, whole, 255, narrow}}) {
        tileSheet = c.sheet;
        SDL_SetAlpha(tileSheet, c.alpha == 255 ? 0 : SDL_SRCALPHA, c.alpha);
        auto tileOf = [&c](int x, int y) {
            return c.tile == Mixed ? (7 * x + 3 * y) % 52 - 1 : c.tile;
        };
        for (int x = 0; x < MapSize; ++x)
            for (int y = 0; y < MapSize; ++y) map->grid[x][y].tile = tileOf(x, y);
        objectListA = {{3, 10, 10}};
        std::uint32_t seed = 1;
        auto noise = [&seed] { return seed = seed * 1103515245u + 12345u; };
        std::vector<std::uint32_t> pictures[2];
        for (std::vector<std::uint32_t>& picture : pictures) {
            seed = 1;
            SDL_FillRect(screen(), nullptr, 0);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; x += 40) PutPixel(screen(), x + noise() % 40, y, noise());
            SDL_SetClipRect(screen(), &c.clip);
            if (&picture == &pictures[0]) {
                DrawHeldMap();
            } else {
                for (int x = 0; x < MapSize; ++x)
                    for (int y = 0; y < MapSize; ++y)
                        DrawTile(tileOf(x, y), 8 + 8 * x, 8 + 8 * y, screen(), tileSheet);
                DrawTile(3 + 24, 8 + 8 * 10, 8 + 8 * 10, screen(), tileSheet);
            }
            SDL_SetClipRect(screen(), nullptr);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x) picture.push_back(PixelAt(x, y));
        }
        std::size_t first = 0;
        while (first < pictures[0].size() && pictures[0][first] == pictures[1][first]) ++first;
        EXPECT_EQ(first, pictures[0].size())
            << c.name << ": first difference at (" << first % 800 << ", " << first / 800 << ")";
    }
    tileSheet = wide;
    SDL_FreeSurface(narrow);
}
}  // namespace
