// The composed frame, with its kept backdrop, against the straightforward
// composition that draws every cell and object with DrawTile: every pixel,
// frame after frame, while the map and the selection marks change under it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/FrameCache.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "map/MapObject.h"
#include "tests/Internals.h"
#include "tests/TestScreen.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const Uint32 Magenta = 0xFF00FF;

// A 32-bit image of random colours, a quarter of them magenta where keyed.
SDL_Surface* NoiseImage(int w, int h, std::mt19937& random, bool magenta) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = magenta && random() % 4 == 0 ? Magenta : random() & 0xFFFFFF;
    }
    return s;
}

void Save(SDL_Surface* surface, const char* name) {
    ASSERT_EQ(SDL_SaveBMP(surface, (std::string("images/") + name).c_str()), 0);
    SDL_FreeSurface(surface);
}

// Every tile of the sheet is distinct and partly magenta, so a tile drawn at
// a wrong place, or drawn without its key, shows.
void WriteNoiseImages() {
    std::mt19937 random(11);
    std::filesystem::create_directory("images");
    Save(NoiseImage(800, 600, random, false), "background.bmp");
    Save(NoiseImage(64, 64, random, true), "tiles.bmp");
    Save(NoiseImage(256, 256, random, true), "bigtiles.bmp");
    Save(NoiseImage(256, 256, random, true), "editortiles.bmp");
    Save(NoiseImage(32, 32, random, false), "quitbutton.bmp");
    SDL_Surface* font = NoiseImage(16, 94 * 16, random, false);
    for (int y = 0; y < font->h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(font->pixels) + y * font->pitch);
        for (int x = 0; x < 16; ++x)
            if (x < 2 + y / 16 % 5 || x > 9 + y / 16 % 4 || random() % 3 == 0) row[x] = 0;
    }
    Save(font, "Font2.bmp");
}

struct Picture {
    std::vector<Uint8> rows;
    bool operator==(const Picture& o) const { return rows == o.rows; }
};

Picture Snapshot(SDL_Surface* s) {
    Picture p;
    const int rowBytes = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        p.rows.insert(p.rows.end(), row, row + rowBytes);
    }
    return p;
}

// Leaves no pixel of an earlier frame, so a layer left undrawn shows.
void Scribble(SDL_Surface* s, Uint32 seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x) row[x] = random() & 0xFF;
    }
}

void Restore(SDL_Surface* s, const Picture& p) {
    const int rowBytes = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &p.rows[y * rowBytes], rowBytes);
}

class EditorScreenTest : public ScreenTest {
protected:
    void StartEditorScreen(int depth) {
        StartScreen(depth);
        WriteNoiseImages();
        std::filesystem::create_directory("maps");
        application->config["maps_dir"].text = "maps";
        StartEditorManagers();
    }
    void TearDown() override {
        ResetFrameCache();
        widgetList.clear();
        taskList.clear();
        ScreenTest::TearDown();
    }
};

class FastFrameTest : public EditorScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartEditorScreen(GetParam()); }

    Picture TileByTile() {
        Scribble(screen(), ++frame);
        EXPECT_TRUE(ComposeFrameTileByTile());
        return Snapshot(screen());
    }

    // Composes twice, once drawing the backdrop and once reusing it, and
    // compares both with the straightforward picture.
    void ExpectSamePicture(const std::string& step) {
        for (int pass = 0; pass < 2; ++pass) {
            Scribble(screen(), ++frame);
            ASSERT_TRUE(ComposeFrame());
            const Picture fast = Snapshot(screen());
            const Picture reference = TileByTile();
            ASSERT_EQ(fast.rows.size(), reference.rows.size());
            std::size_t differ = 0, first = 0;
            for (std::size_t i = 0; i < fast.rows.size(); ++i) {
                if (fast.rows[i] != reference.rows[i] && differ++ == 0) first = i;
            }
            const int bytes = screen()->format->BytesPerPixel;
            EXPECT_EQ(differ, 0u) << step << ", pass " << pass << ": first at pixel ("
                                  << first / bytes % screen()->w << ", "
                                  << first / bytes / screen()->w << ")";
        }
    }

    void PaintRandomCells(int count, int maxTile) {
        for (int i = 0; i < count; ++i)
            mapManager->grid[random() % MapSize][random() % MapSize].tile = random() % maxTile;
    }
    MapObject RandomObject() {
        return {static_cast<int>(random() % 16), static_cast<int>(random() % MapSize),
                static_cast<int>(random() % MapSize)};
    }

    std::mt19937 random{5};
    Uint32 frame = 0;
};

TEST_P(FastFrameTest, EveryFrameMatchesTheTileByTilePictureAsTheMapChanges) {
    const unsigned long drawsAtStart = BackdropDrawCount();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"fresh map", [] {}},
        {"painted cells", [&] { PaintRandomCells(300, 16); }},
        {"one cell changed and changed back",
         [&] {
             int& tile = mapManager->grid[10][20].tile;
             const int was = tile;
             tile = (was + 3) % 16;
             ExpectSamePicture("one cell changed");
             tile = was;
         }},
        {"objects of kind A",
         [&] {
             for (int i = 0; i < 50; ++i) objectListA.push_back(RandomObject());
         }},
        {"kind B over kind A, and records sharing cells",
         [&] {
             for (const MapObject& a :
                  std::vector<MapObject>(objectListA.begin(), objectListA.begin() + 20))
                 objectListB.push_back({a.type, a.x, a.y});
             objectListA.push_back({3, 5, 5});
             objectListA.push_back({7, 5, 5});
             objectListB.push_back({2, 5, 5});
         }},
        {"a record changed in place", [] { objectListA[3].type = (objectListA[3].type + 1) % 16; }},
        {"a brush square painted under objects",
         [] {
             for (int x = 3; x < 7; ++x)
                 for (int y = 3; y < 7; ++y) mapManager->grid[x][y].tile = (x + y) % 16;
         }},
        {"cells at opposite corners",
         [] {
             mapManager->grid[0][0].tile = 1;
             mapManager->grid[63][63].tile = 2;
         }},
        {"only a cell's reserved member", [] { mapManager->grid[9][9].reserved = 5; }},
        {"objects at and beyond the map's edges",
         [] {
             for (MapObject o : {MapObject{1, -1, 0}, MapObject{2, 64, 10}, MapObject{3, 10, 64},
                                 MapObject{4, -2, -3}, MapObject{5, 66, 70}, MapObject{6, 95, 30},
                                 MapObject{7, -1, 74}})
                 objectListB.push_back(o);
         }},
        {"cells beside objects off the map",
         [] {
             mapManager->grid[0][0].tile = 9;
             mapManager->grid[63][10].tile = 9;
             mapManager->grid[10][63].tile = 9;
         }},
        {"hostile numbers",
         [] {
             for (MapObject o :
                  {MapObject{INT_MAX, 3, 3}, MapObject{INT_MIN, 4, 4}, MapObject{-24, 5, 6},
                   MapObject{1, INT_MAX, 2}, MapObject{1, 2, INT_MIN}, MapObject{2, 4100, 4100}})
                 objectListA.push_back(o);
             mapManager->grid[0][0].tile = -1;
             mapManager->grid[63][63].tile = 64;
             mapManager->grid[1][1].tile = INT_MAX;
             mapManager->grid[2][2].tile = INT_MIN;
             mapManager->grid[3][2].tile = 39;
         }},
        {"readout and status line",
         [] {
             inputManager->mouseX = 300;
             inputManager->mouseY = 300;
             ShowStatus("Saved maps/village");
         }},
        {"saved, then repainted",
         [&] {
             mapManager->saveMap("village");
             PaintRandomCells(500, 16);
             objectListA.clear();
         }},
        {"loaded", [] { mapManager->loadMap("village"); }},
        {"last of each kind removed",
         [] {
             objectListA.pop_back();
             objectListB.pop_back();
         }},
        {"every object removed",
         [] {
             objectListA.clear();
             objectListB.clear();
         }},
        {"selection marks shown", [] { extras = true; }},
        {"another tile chosen", [] { mapManager->selectedTile = 9; }},
        {"an object of kind A chosen",
         [] {
             editMode = PlaceObjectA;
             selectedObjectA = 12;
         }},
        {"an object of kind B chosen below the palette",
         [] {
             editMode = PlaceObjectB;
             selectedObjectB = 24;
         }},
        {"brush 8 chosen", [] { brushSize = 8; }},
        {"cells painted while marks show", [&] { PaintRandomCells(40, 16); }},
        {"selection marks hidden", [] { extras = false; }},
        {"quit button moved", [] { widgetList[0]->x = 700; }},
        {"another tile sheet",
         [] {
             SDL_Surface* previous = tileSheet;
             tileSheet = SDL_DisplayFormat(bigTileSheet);
             SDL_SetColorKey(tileSheet, SDL_SRCCOLORKEY, previous->format->colorkey);
             SDL_FreeSurface(previous);
         }},
        {"tile sheet without its key", [] { SDL_SetColorKey(tileSheet, 0, 0); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        ExpectSamePicture(name);
    }
    // The kept backdrop is reused, not drawn anew for every frame.
    EXPECT_LT(BackdropDrawCount() - drawsAtStart, 2 * steps.size());
}

INSTANTIATE_TEST_SUITE_P(Depths, FastFrameTest, ::testing::Values(32, 24, 16, 8),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

class QuietFrameTest : public EditorScreenTest {
protected:
    void SetUp() override {
        StartEditorScreen(32);
        videoManager->useOpenGL = false;
    }
    void TearDown() override {
        skipUnchangedFrames = true;
        EditorScreenTest::TearDown();
    }

    static void Push(Uint8 type, int x = 0, int y = 0, int button = SDL_BUTTON_LEFT) {
        SDL_Event event = {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Uint16>(x);
            event.motion.y = static_cast<Uint16>(y);
        } else if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            event.button.button = static_cast<Uint8>(button);
            event.button.x = static_cast<Uint16>(x);
            event.button.y = static_cast<Uint16>(y);
        } else if (type == SDL_KEYUP) {
            event.key.keysym.sym = SDLK_SPACE;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // One frame's input and video updates, run from the same picture on
    // screen with skipping on and then off; both must leave the same picture.
    // Gives "q" for a quiet frame and "c" for a composed one.
    std::string Frame() {
        inputManager->update();
        const Picture shown = Snapshot(screen());
        skipUnchangedFrames = true;
        const bool quiet = PresentedPictureIsCurrent();
        videoManager->update();
        const Picture skipping = Snapshot(screen());
        Restore(screen(), shown);
        skipUnchangedFrames = false;
        videoManager->update();
        EXPECT_TRUE(skipping == Snapshot(screen())) << "frame " << frames;
        EXPECT_TRUE(Snapshot(screen()) == TileByTile()) << "frame " << frames;
        ++frames;
        return quiet ? "q" : "c";
    }
    Picture TileByTile() {
        const Picture kept = Snapshot(screen());
        EXPECT_TRUE(ComposeFrameTileByTile());
        const Picture p = Snapshot(screen());
        Restore(screen(), kept);
        return p;
    }
    int frames = 0;
};

struct Patch : Task {
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {
        SDL_Rect r = {600, 400, 40, 40};
        SDL_FillRect(videoManager->screen, &r, 0);
    }
};

TEST_F(QuietFrameTest, SkippedFramesLeaveThePictureThatComposingWouldPaint) {
    std::string seen;
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) seen += Frame();
        seen += " ";
    };
    run(3);                           // the first frame paints, then rest
    Push(SDL_MOUSEMOTION, 300, 300);  // the readout appears
    run(2);
    Push(SDL_MOUSEMOTION, 302, 301);  // same cell: an event, so repainted
    run(1);
    Push(SDL_MOUSEBUTTONDOWN, 300, 300);  // painting drag
    Push(SDL_MOUSEMOTION, 340, 310);
    run(1);
    Push(SDL_MOUSEMOTION, 380, 330);
    Push(SDL_MOUSEBUTTONUP, 380, 330);
    run(2);
    Push(SDL_MOUSEBUTTONUP, 380, 330, SDL_BUTTON_RIGHT);
    Push(SDL_KEYUP);
    run(2);
    Push(SDL_MOUSEMOTION, 560, 340);      // off the map: the readout goes
    Push(SDL_MOUSEBUTTONDOWN, 560, 340);  // the save button, with no map name
    Push(SDL_MOUSEBUTTONUP, 560, 340);
    run(2);
    ASSERT_FALSE(CurrentStatus().empty());
    SDL_Delay(3050);  // the status line's three seconds
    run(2);
    mapManager->grid[4][4].tile = 3;  // a change made without an event
    run(2);
    Patch patch;
    AddTask(&patch);
    run(2);
    taskList.clear();
    run(2);
    Push(SDL_VIDEOEXPOSE);
    run(2);
    EXPECT_EQ(seen, "cqq cq c c cq cq cq cq cq cc cq cq ");
}

TEST_F(QuietFrameTest, AnExposeRepaintsWhatRestingLeftAlone) {
    videoManager->update();
    const Picture painted = Snapshot(screen());
    Scribble(screen(), 1);
    videoManager->update();
    EXPECT_FALSE(Snapshot(screen()) == painted);  // at rest nothing is composed
    Push(SDL_VIDEOEXPOSE);
    inputManager->update();
    videoManager->update();
    EXPECT_TRUE(Snapshot(screen()) == painted);
}
}  // namespace
