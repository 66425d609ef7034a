// Frames that repaint and present only what changed, against the whole
// composition: after every frame of a scripted session both the screen and
// the picture presented so far (every presented rectangle copied from the
// screen) must equal a full compose, pixel for pixel, while the map and the
// selection marks change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/FrameCache.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/ProgramReset.h"
#include "tests/ScopedHook.h"
#include "tests/TestEvents.h"
#include "tests/TestScreen.h"
#include "video/LoadImage.h"
#include "video/Presenter.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
// Checks that a video layer which skips and narrows its repaints still ends up with the picture a
// full compose gives. A fixture writes seeded noise images, starts the editor managers on them and
// fills screen and display with different noise. Frame then runs input before video, composes a
// reference, compares both pictures with it and sums up what was presented as one character.
// SeePresent runs during the video update and fills the shared display and presented globals. One
// suite runs scripted lists of steps at four depths; the other counts frames at rest, moving
// outlines, resizes and exposes.
const Uint32 Magenta = 0xFF00FF;

// A 32-bit image of random colours, a quarter of them magenta where keyed.
SDL_Surface* NoiseImage(int w, int h, std::mt19937& random, bool magenta) {
    // The masks put red in the high byte and leave out alpha, so 0xFF00FF is pure magenta. The
    // caller owns the surface.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int y = 0; y < h; ++y) {
        // pitch counts bytes and may exceed w * 4, so the row is found through a byte pointer
        // before the cast.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = magenta && random() % 4 == 0 ? Magenta : random() & 0xFFFFFF;
    }
    return s;
}

// Takes over the surface and frees it once it is written. ASSERT_EQ returns from the function it
// stands in, so this has to stay void.
void Save(SDL_Surface* surface, const char* name) {
    ASSERT_EQ(SDL_SaveBMP(surface, (std::string("images/") + name).c_str()), 0);
    SDL_FreeSurface(surface);
}

// Every tile of the sheet is distinct and partly magenta, so a tile drawn at
// a wrong place, or drawn without its key, shows.
void WriteNoiseImages() {
    // A fixed seed gives the same images on each run. The images share one generator, so adding or
    // reordering one changes those after it.
    std::mt19937 random(11);
    std::filesystem::create_directory("images");
    Save(NoiseImage(800, 600, random, false), "background.bmp");
    Save(NoiseImage(64, 64, random, true), "tiles.bmp");
    Save(NoiseImage(256, 256, random, true), "bigtiles.bmp");
    Save(NoiseImage(256, 256, random, true), "editortiles.bmp");
    Save(NoiseImage(32, 32, random, false), "quitbutton.bmp");
    // The font is a column of 94 cells, 16 by 16 pixels each.
    SDL_Surface* font = NoiseImage(16, 94 * 16, random, false);
    for (int y = 0; y < font->h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(font->pixels) + y * font->pitch);
        // Black columns left and right give the cells different widths. For cell 7 (rows 112 to
        // 127) 7 % 5 = 2 blanks columns below 4 and 7 % 4 = 3 blanks those above 12, so columns 4
        // to 12 remain. About a third of the remaining pixels are blanked as well.
        for (int x = 0; x < 16; ++x)
            if (x < 2 + y / 16 % 5 || x > 9 + y / 16 % 4 || random() % 3 == 0) row[x] = 0;
    }
    Save(font, "Font2.bmp");
}

// A surface's pixel bytes, row after row with no padding, so == compares nothing but pixels.
struct Picture {
    std::vector<Uint8> rows;
    bool operator==(const Picture& o) const { return rows == o.rows; }
};

// Copies w * BytesPerPixel bytes of each row and leaves out the rest of the pitch, whose bytes
// belong to no pixel and could make equal pictures differ.
Picture Snapshot(SDL_Surface* s) {
    Picture p;
    const int rowBytes = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        p.rows.insert(p.rows.end(), row, row + rowBytes);
    }
    return p;
}

// Leaves no pixel of an earlier picture, so a part never presented shows.
void Scribble(SDL_Surface* s, Uint32 seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x) row[x] = random() & 0xFF;
    }
}

// The reverse of Snapshot. The picture must come from a surface of the same size and depth,
// because the offset y * rowBytes is not checked.
void Restore(SDL_Surface* s, const Picture& p) {
    const int rowBytes = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &p.rows[y * rowBytes], rowBytes);
}

// Where the first difference lies, for the failure message.
std::string FirstDifference(const Picture& a, const Picture& b, SDL_Surface* s) {
    // Turns a byte offset into a pixel. On an 800 wide, 32-bit screen byte 3300 is in pixel 825,
    // which is (25, 1). Both pictures must have the same size.
    const int bytes = s->format->BytesPerPixel;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i] != b.rows[i]) {
            return "first at pixel (" + std::to_string(i / bytes % s->w) + ", " +
                   std::to_string(i / bytes / s->w) + ")";
        }
    }
    return "none";
}

// What the display shows: the screen's pixels of every rectangle presented
// so far, over a picture that no frame painted.
Picture display;
// The rectangles of the current frame, since Frame empties the list first, while display goes on
// gathering from frame to frame. Both are globals because the observer is a plain function.
std::vector<SDL_Rect> presented;

// Copies each rectangle at the moment it is presented, so pixels painted later without another
// present stay out of display and the comparison fails.
void SeePresent(const SDL_Rect* rects, int count) {
    SDL_Surface* s = videoManager->screen;
    const int bytes = s->format->BytesPerPixel;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // EXPECT lets the loop go on after a bad rectangle, which is why the copy below limits
        // width and height again.
        EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= s->w &&
                    r.y + r.h <= s->h)
            << "rectangle " << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
        for (int y = r.y; y < r.y + r.h && y < s->h; ++y) {
            // display has no padding, so its offset is (y * w + x) * bytes, while the screen's
            // goes by pitch. At 800 by 32 bits pixel (296, 296) is at byte 948384. The std::size_t
            // factor widens the arithmetic.
            std::memcpy(&display.rows[(std::size_t{1} * y * s->w + r.x) * bytes],
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch + r.x * bytes,
                        std::size_t{1} * std::min<int>(r.w, s->w - r.x) * bytes);
        }
        presented.push_back(r);
    }
}

class EditorScreenTest : public ScreenTest {
protected:
    // The images are written and the maps directory is configured before StartEditorManagers runs.
    // display must have the screen's size before a frame presents, as SeePresent writes into it by
    // offset.
    void StartEditorScreen(int depth) {
        StartScreen(depth);
        WriteNoiseImages();
        std::filesystem::create_directory("maps");
        application->config["maps_dir"].text = "maps";
        StartEditorManagers();
        videoManager->useOpenGL = false;
        // Screen and display start with different noise, seed 2 against seed 1. A pixel left
        // unpainted or unpresented by the first frame therefore differs from the reference.
        Scribble(screen(), 1);
        display = Snapshot(screen());
        Scribble(screen(), 2);
        presented.clear();
    }
    ScopedHook<decltype(presentObserver)> observer{presentObserver, SeePresent};

    // The whole composition of what the layers show now, the screen kept.
    Picture Reference() {
        // The frame's own pixels are put back after the compose. Otherwise the reference would
        // repair whatever the frame had missed, and later frames would build on the repaired
        // screen.
        const Picture kept = Snapshot(screen());
        EXPECT_TRUE(ComposeFrame());
        const Picture p = Snapshot(screen());
        Restore(screen(), kept);
        return p;
    }

    // One frame's input and video updates. Both the screen and the display
    // must then equal the reference. Gives "-" when nothing was presented,
    // "w" for the whole screen and "r" for smaller rectangles.
    std::string Frame(const std::string& step) {
        // Emptied so that the result describes this frame alone. display is kept, because what
        // earlier frames presented still counts.
        presented.clear();
        inputManager->update();
        videoManager->update();
        // Reference has restored the screen by the time it returns, so the snapshot after it still
        // shows what the frame painted.
        const Picture reference = Reference();
        const Picture shown = Snapshot(screen());
        EXPECT_TRUE(shown == reference)
            << step << ": screen, " << FirstDifference(shown, reference, screen());
        EXPECT_TRUE(display == reference)
            << step << ": display, " << FirstDifference(display, reference, screen());
        if (presented.empty()) return "-";
        const SDL_Rect& r = presented[0];
        // "w" needs exactly one rectangle of the full size. Several that together cover the screen
        // still give "r".
        const bool whole = presented.size() == 1 && r.x == 0 && r.y == 0 && r.w == screen()->w &&
                           r.h == screen()->h;
        return whole ? "w" : "r";
    }
};

// One entry of a script. Steps run in order on the same editor, so each starts from what the ones
// before it left.
struct Step {
    const char* name;
    // Its length sets how many frames the step runs.
    const char* presents;  // as Frame gives it, for each frame of the step
    std::function<void()> change;
};

class FastFrameTest : public EditorScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartEditorScreen(GetParam()); }

    // A frame after a change: an event comes with it, as every change of the
    // map does in the editor.
    std::string FrameAfterChange(const std::string& step) {
        PushBare(SDL_USEREVENT);
        return Frame(step);
    }
    // Each step's change, then as many frames as it names, each checked
    // against the whole composition and by what it presents.
    void RunSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            step.change();
            std::string seen;
            for (std::size_t i = 0; i < std::strlen(step.presents); ++i)
                seen += FrameAfterChange(step.name);
            EXPECT_EQ(seen, step.presents) << step.name;
        }
    }

    // Cells may be drawn twice or get the tile they already had, so count is an upper limit on the
    // cells changed.
    void PaintRandomCells(int count, int maxTile) {
        for (int i = 0; i < count; ++i)
            mapManager->grid[random() % MapSize][random() % MapSize].tile = random() % maxTile;
    }
    MapObject RandomObject() {
        return {static_cast<int>(random() % 16), static_cast<int>(random() % MapSize),
                static_cast<int>(random() % MapSize)};
    }

    // gtest builds a new fixture for each test, so each starts the same sequence, at each depth.
    std::mt19937 random{5};
};

// Gives a cell another tile, whatever it held.
void Change(int& tile) { tile = tile == 9 ? 10 : 9; }

TEST_P(FastFrameTest, EveryFrameEqualsTheWholeCompositionAsTheMapChanges) {
    int& someCell = mapManager->grid[10][20].tile;
    const int wasThere = someCell;
    const std::vector<Step> steps = {
        {"fresh map", "w", [] {}},
        {"nothing changed", "-", [] {}},
        {"painted cells all over", "w", [&] { PaintRandomCells(300, 16); }},
        {"one cell changed", "r", [&] { someCell = (wasThere + 3) % 16; }},
        {"and changed back", "r", [&] { someCell = wasThere; }},
        {"objects of kind A", "w",
         [&] {
             for (int i = 0; i < 50; ++i) objectListA.push_back(RandomObject());
         }},
        {"kind B over kind A, and records sharing cells", "w",
         [&] {
             for (const MapObject& a :
                  std::vector<MapObject>(objectListA.begin(), objectListA.begin() + 20))
                 objectListB.push_back({a.type, a.x, a.y});
             objectListA.push_back({3, 5, 5});
             objectListA.push_back({7, 5, 5});
             objectListB.push_back({2, 5, 5});
         }},
        {"a record changed in place", "w",
         [] { objectListA[3].type = (objectListA[3].type + 1) % 16; }},
        {"a brush square painted under objects", "r",
         [] {
             for (int x = 3; x < 7; ++x)
                 for (int y = 3; y < 7; ++y) Change(mapManager->grid[x][y].tile);
         }},
        {"cells at opposite corners", "w",
         [] {
             mapManager->grid[0][0].tile = 1;
             mapManager->grid[63][63].tile = 2;
         }},
        {"only a cell's reserved member", "-", [] { mapManager->grid[9][9].reserved = 5; }},
        {"objects at and beyond the map's edges", "w",
         [] {
             for (MapObject o : {MapObject{1, -1, 0}, MapObject{2, 64, 10}, MapObject{3, 10, 64},
                                 MapObject{4, -2, -3}, MapObject{5, 66, 70}, MapObject{6, 95, 30},
                                 MapObject{7, -1, 74}})
                 objectListB.push_back(o);
         }},
        {"a cell beside an object off the map, at the left edge", "r",
         [] { Change(mapManager->grid[0][30].tile); }},
        {"a cell at the bottom edge", "r", [] { Change(mapManager->grid[10][63].tile); }},
        {"hostile numbers", "w",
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
        {"readout and status line appear", "r",
         [] {
             inputManager->mouseX = 300;
             inputManager->mouseY = 300;
             ShowStatus("Saved maps/village");
         }},
        {"the readout changes width", "r", [] { inputManager->mouseX = 8; }},
        {"a cell under the readout's old place and a longer status", "r",
         [] {
             inputManager->mouseX = 519;
             inputManager->mouseY = 519;
             Change(mapManager->grid[40][40].tile);
             ShowStatus(
                 "Could not save maps/village: a reason long enough to run off the screen "
                 "at its right edge, far past the quit button");
         }},
        {"readout and status gone", "r",
         [] {
             inputManager->mouseX = 600;
             statusMessage = StatusMessage();
         }},
        {"saved, then repainted", "w",
         [&] {
             mapManager->saveMap("village");
             PaintRandomCells(500, 16);
             objectListA.clear();
         }},
        {"loaded", "w", [] { mapManager->loadMap("village"); }},
        {"the same map loaded again", "w", [] { mapManager->loadMap("village"); }},
        {"every object removed", "w",
         [] {
             objectListA.clear();
             objectListB.clear();
         }},
        {"the whole grid changed, the objects the same", "w",
         [] { mapManager->init("engine.cfg"); }},
        {"selection marks shown", "w", [] { ChooseActions(true); }},
        {"another tile chosen", "w", [] { mapManager->selectedTile = 9; }},
        {"an object of kind A chosen", "w",
         [] {
             editMode = PlaceObjectA;
             selectedObjectA = 12;
         }},
        {"an object of kind B chosen below the palette", "w",
         [] {
             editMode = PlaceObjectB;
             selectedObjectB = 24;
         }},
        {"brush 8 chosen while placing objects, which hides the brush mark", "-",
         [] { brushSize = 8; }},
        {"painting again: the brush 8 mark", "w", [] { editMode = PaintTiles; }},
        {"one cell painted while marks show", "r", [] { Change(mapManager->grid[30][30].tile); }},
        {"selection marks hidden", "w", [] { ChooseActions(false); }},
        {"quit button moved", "w", [] { widgetList[0]->x = 700; }},
        {"another tile sheet", "w",
         [] {
             SDL_Surface* previous = tileSheet;
             tileSheet = SDL_DisplayFormat(bigTileSheet);
             SDL_SetColorKey(tileSheet, SDL_SRCCOLORKEY, previous->format->colorkey);
             FreeImage(previous);
         }},
        {"tile sheet without its key", "w", [] { SDL_SetColorKey(tileSheet, 0, 0); }},
    };
    RunSteps(steps);
}

TEST_P(FastFrameTest, EveryFrameEqualsTheWholeCompositionWithTheDesignerTools) {
    PaintRandomCells(300, 16);
    for (int i = 0; i < 40; ++i) objectListA.push_back(RandomObject());
    const std::vector<Step> steps = {
        {"extras on", "w", [] { ChooseActions(true); }},
        {"the pointer over the map: the brush outline", "r",
         [] {
             inputManager->mouseX = 300;
             inputManager->mouseY = 300;
         }},
        {"the outline a cell on", "r", [] { inputManager->mouseX = 310; }},
        {"brush 8", "w", [] { brushSize = 8; }},
        {"the outline clipped at the map's corner", "r",
         [] { inputManager->mouseX = inputManager->mouseY = 515; }},
        {"placing objects: the pointer's cell", "w", [] { editMode = PlaceObjectA; }},
        {"a button held: no outline", "r", [] { inputManager->leftButtonHeld = 1; }},
        {"painting, a rectangle dragged", "w",
         [] {
             editMode = PaintTiles;
             tools.rectangleDrag = true;
             tools.anchor = {5, 6};
             inputManager->mouseX = inputManager->mouseY = 100;
         }},
        {"the rectangle grows past the map", "r", [] { inputManager->mouseX = 700; }},
        {"the grid: its lines alone", "r", [] { tools.gridShown = true; }},
        {"the grid hidden", "r", [] { tools.gridShown = false; }},
        {"the grid again", "r", [] { tools.gridShown = true; }},
        {"cells painted under the grid and the rectangle", "r",
         [] {
             for (int x = 4; x < 12; ++x) Change(mapManager->grid[x][8].tile);
         }},
        {"the rectangle filled", "r",
         [] {
             tools.rectangleDrag = false;
             inputManager->leftButtonHeld = 0;
             mapManager->grid[20][20].tile = 3;
         }},
        {"the key help", "w", [] { tools.helpShown = true; }},
        {"a cell painted under the help", "r", [] { Change(mapManager->grid[30][10].tile); }},
        {"the help hidden", "w", [] { tools.helpShown = false; }},
        {"extras off with the grid left on: the plain picture", "w", [] { ChooseActions(false); }},
    };
    RunSteps(steps);
}

// The depths take 4, 3, 2 and 1 bytes per pixel. Test names may not start with a sign or hold
// spaces, hence names such as "16bpp".
INSTANTIATE_TEST_SUITE_P(Depths, FastFrameTest, ::testing::Values(32, 24, 16, 8),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

class QuietFrameTest : public EditorScreenTest {
protected:
    void SetUp() override { StartEditorScreen(32); }
    // Runs frames without adding an event, unlike FrameAfterChange, so after the first frame has
    // used up the queue the others are at rest. The space separates the groups in the expected
    // string.
    std::string run(int count, const std::string& step) {
        std::string seen;
        for (int i = 0; i < count; ++i) seen += Frame(step);
        return seen + " ";
    }
};

// A task that draws straight onto the screen, outside the map and its objects.
struct Patch : Task {
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {
        // Built anew for each draw, because SDL_FillRect may clip the rectangle it is given in
        // place.
        SDL_Rect r = {600, 400, 40, 40};
        SDL_FillRect(videoManager->screen, &r, 0);
    }
};

TEST_F(QuietFrameTest, FramesAtRestDoNothingAndOthersPresentWhatChanged) {
    std::string seen = run(3, "start");  // the first frame paints, then rest
    PushMotion(300, 300);                // the readout appears
    seen += run(2, "readout");
    PushMotion(302, 301);  // the same cell: nothing shows differently
    seen += run(1, "same cell");
    // The button goes down in this group and up in the next, so the drag spans two frames that
    // present.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300);  // a painting drag
    PushMotion(340, 310);
    seen += run(1, "drag");
    PushMotion(380, 330);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 380, 330);
    seen += run(2, "drag ends");
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 380, 330);  // only the chosen tile changes
    PushKey(SDL_KEYUP, SDLK_SPACE);
    seen += run(2, "right click");
    // Pixel 560 is past the map's last column, which ends at 519.
    PushMotion(560, 340);  // off the map: the readout goes
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 560,
               340);  // the save button, with no map name
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 560, 340);
    seen += run(2, "save refused");
    EXPECT_FALSE(CurrentStatus().empty());
    // Just over the three seconds. No event follows, so the next repaint comes from the clock
    // alone.
    SDL_Delay(3050);  // the status line's three seconds
    seen += run(2, "status expired");
    Patch patch;
    AddTask(&patch);
    seen += run(2, "task");
    // patch is a local, so its pointer must leave the list before the test ends.
    taskList.clear();
    seen += run(2, "task gone");
    PushBare(SDL_VIDEOEXPOSE);
    seen += run(2, "expose");
    ScopedHook skipping(skipUnchangedFrames, false);
    seen += run(2, "skipping off");
    // One group for each run above. With a task in the list both frames are whole, and one more
    // whole frame removes what it drew. With skipping off, even frames without a change are
    // presented whole.
    EXPECT_EQ(seen, "w-- r- - r r- -- r- r- ww w- w- ww ");
}

// A message that waits for the designer rests like any still picture past
// three seconds, and goes with the next key.
TEST_F(QuietFrameTest, AMessageWaitingForAnActionRestsUntilIt) {
    std::string seen = run(2, "start");
    ShowStatus("Saved maps/village (the file it replaced is kept as maps/.village.replaced-1)",
               StatusLasts::UntilAction);
    seen += run(2, "shown");
    statusMessage.shownAt = SDL_GetTicks() - 3000;
    seen += run(2, "three seconds on");
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYUP, SDLK_a);
    seen += run(2, "a key");
    EXPECT_EQ(seen, "w- r- -- r- ");
}

// A moving outline presents its old and its new place, and the readout.
TEST_F(QuietFrameTest, AMovingOutlinePresentsOnlyWhereItWasAndIs) {
    ChooseActions(true);
    PushMotion(300, 300);
    Frame("outline at 36, 36");
    PushMotion(403, 99);
    EXPECT_EQ(Frame("outline at 49, 11"), "r");
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    const SDL_Rect was = {296, 296, 8, 8}, now = {400, 96, 8, 8};
    int outlines = 0;
    for (const SDL_Rect& r : presented) {
        if (same(r, was) || same(r, now)) {
            ++outlines;
        } else {
            EXPECT_GE(r.y, 530) << "beyond the readout: " << r.x << ", " << r.y << ", " << r.w
                                << " x " << r.h;
        }
    }
    EXPECT_EQ(outlines, 2);
    PushMotion(404, 100);  // the same cell
    EXPECT_EQ(Frame("the same cell"), "-");
}

// The frame looks only at events, tasks and the status line's clock: a
// change made behind its back shows with the next event.
TEST_F(QuietFrameTest, AChangeWithoutAnEventShowsWithTheNextEvent) {
    Frame("start");
    mapManager->grid[4][4].tile = 3;
    // Frame is not used here, because its comparison would fail while the screen is knowingly out
    // of date.
    presented.clear();
    inputManager->update();
    videoManager->update();
    EXPECT_TRUE(presented.empty());
    PushKey(SDL_KEYUP, SDLK_SPACE);
    EXPECT_EQ(Frame("the next event"), "r");
}

// A map put in place between frames, with no event (a shared map's other
// designers), shows at the next frame, whole.
TEST_F(QuietFrameTest, AMapPutInPlaceWithoutAnEventShowsAtTheNextFrame) {
    Frame("start");
    auto map = std::make_unique<MapContents>();
    mapManager->copyMap(*map);
    map->tiles[4][4] = 3;
    mapManager->replaceMap(*map);
    EXPECT_EQ(Frame("the map put in place"), "w");
    EXPECT_EQ(Frame("at rest again"), "-");
}

std::vector<std::string> modesSet;

// Notes the request and then calls SDL itself, not the setVideoMode hook, which would lead back
// here.
SDL_Surface* ObserveSetVideoMode(int width, int height, int depth, std::uint32_t flags) {
    modesSet.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" +
                       std::to_string(depth) + " flags " + std::to_string(flags));
    return SDL_SetVideoMode(width, height, depth, flags);
}

// A window resized behind SDL's back, as classic SDL 1.2 reports it: the mode
// is set again at the configured size, with extras on and off, and the
// picture, which a new mode clears, is presented whole.
TEST_F(QuietFrameTest, AResizeSetsTheModeAgainAndPresentsThePictureWhole) {
    const ScopedHook<SetVideoModeFunction> observed(setVideoMode, ObserveSetVideoMode);
    modesSet.clear();
    std::string seen = run(2, "start");
    for (bool on : {false, true}) {
        ChooseActions(on);
        ASSERT_TRUE(PushResize(99, 199));
        seen += run(2, on ? "resized, extras" : "resized");
    }
    EXPECT_EQ(seen, "w- w- w- ");
    EXPECT_EQ(modesSet, (std::vector<std::string>(2, "800x600x32 flags 0")));
    EXPECT_EQ(screen()->w, 800);
    EXPECT_EQ(screen()->h, 600);
}

TEST_F(QuietFrameTest, AnExposeRepaintsWhatRestingLeftAlone) {
    videoManager->update();
    const Picture painted = Snapshot(screen());
    // Noise stands in for a damaged screen. It has to survive the resting update and be gone after
    // the expose.
    Scribble(screen(), 1);
    videoManager->update();
    EXPECT_FALSE(Snapshot(screen()) == painted);  // at rest nothing is composed
    PushBare(SDL_VIDEOEXPOSE);
    inputManager->update();
    videoManager->update();
    EXPECT_TRUE(Snapshot(screen()) == painted);
}
}  // namespace

// A stamp following the pointer presents the stamp's old and new place, with
// its outline, and the readout; a selection shows and rests like the rest.
TEST_F(QuietFrameTest, AMovingStampPresentsOnlyWhereItWasAndIs) {
    ChooseActions(true);
    mapManager->grid[2][2].tile = 5;
    objectListA = {{3, 3, 2}};
    stampTools.selection = CellsOf({2, 2, 4, 3});
    stampTools.selected = 6;
    stampTools.held = TakeStamp(stampTools.selection);
    stampTools.stampHeld = true;
    PushMotion(300, 300);
    EXPECT_EQ(Frame("the stamp and the selection appear"), "w");
    PushMotion(403, 99);
    EXPECT_EQ(Frame("the stamp at 49, 11"), "r");
    const std::vector<SDL_Rect> places = {{296, 296, 24, 16}, {400, 96, 24, 16}};
    for (const SDL_Rect& r : presented) {
        bool stamp = false;
        for (const SDL_Rect& p : places)
            stamp = stamp || (r.x == p.x && r.y == p.y && r.w == p.w && r.h == p.h);
        EXPECT_TRUE(stamp || r.y >= 530) << "beyond the stamp and the readout: " << r.x << ", "
                                         << r.y << ", " << r.w << " x " << r.h;
    }
    PushMotion(404, 100);  // the same cell
    EXPECT_EQ(Frame("the same cell"), "-");
    EXPECT_EQ(Frame("at rest"), "-");
    PushMotion(516, 516);  // clipped at the map's corner
    EXPECT_EQ(Frame("the stamp clipped at 63, 63"), "r");
    PushKey(SDL_KEYDOWN, SDLK_z);
    EXPECT_EQ(Frame("the stamp turned"), "r");
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_EQ(Frame("the stamp dropped"), "r");
    EXPECT_FALSE(stampTools.stampHeld);
    EXPECT_FALSE(application->quit);
}
