// What a frame and its parts cost, with the shipped engine.cfg and images in
// a temporary working directory: headless on SDL's dummy driver, or, with
// SDL_VIDEODRIVER=x11 (scripts/bench does both), in a real X window, where
// presenting costs its copy to the X server and the round trip.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/EditorApplication.h"
#include "config/Config.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/Recovery.h"
#include "editor/StampTools.h"
#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "frame/FrameCache.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/ProgramReset.h"
#include "tests/TestEvents.h"
#include "video/BitmapFont.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/ScreenLayout.h"
#include "video/Sheets.h"
#include "video/VideoManager.h"

namespace fs = std::filesystem;

namespace {
const int BusyObjects = 1000;

std::string workDir;

// A working directory like the shipped one: engine.cfg and images/ (or the
// folder that TORQ_IMAGES names, to weigh other images).
void MakeWorkingDirectory() {
    std::string pattern = (fs::temp_directory_path() / "torq-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::exit(1);
    workDir = pattern;
    const fs::path source(TORQ_SOURCE_DIR);
    const char* images = std::getenv("TORQ_IMAGES");
    fs::copy(images ? fs::path(images) : source / "images", fs::path(workDir) / "images",
             fs::copy_options::recursive);
    fs::copy_file(source / "engine.cfg", fs::path(workDir) / "engine.cfg");
    fs::create_directory(fs::path(workDir) / "maps");
    fs::current_path(workDir);
}

bool StartEditor() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    application = new EditorApplication;
    try {
        application->init("engine.cfg");
    } catch (const StartupFailure& failure) {
        std::fprintf(stderr, "torq-bench: %s\n", failure.what());
        return false;
    }
    return true;
}

void FreshMap() {
    mapManager->init("engine.cfg");
    objectListA.clear();
    objectListB.clear();
    inputManager->mouseX = -1;
    inputManager->mouseY = -1;
}

// Every cell painted, 1,000 objects of each kind, the readout showing.
void BusyMap() {
    FreshMap();
    std::mt19937 random(7);
    for (auto& column : mapManager->grid)
        for (MapCell& cell : column) cell.tile = static_cast<int>(random() % 16);
    for (int i = 0; i < BusyObjects; ++i) {
        const int type = static_cast<int>(random() % 16);
        const int x = static_cast<int>(random() % MapSize);
        const int y = static_cast<int>(random() % MapSize);
        objectListA.push_back({type, x, y});
        objectListB.push_back({(type + 5) % 16, (x + 9) % MapSize, y});
    }
    inputManager->mouseX = 300;
    inputManager->mouseY = 300;
}

// Sets or clears SDL's run-length acceleration on the two keyed sheets.
void UseRle(bool on) {
    for (SDL_Surface* sheet : {tileSheet, bigTileSheet}) {
        const Uint32 flags = SDL_SRCCOLORKEY | (on ? SDL_RLEACCEL : 0);
        SDL_SetColorKey(sheet, flags, sheet->format->colorkey);
    }
}

// The least a whole repaint does: one fill, one blit of the background, and
// presenting the whole screen.
void BM_FloorRepaint(benchmark::State& state) {
    SDL_Surface* screen = videoManager->screen;
    for (auto _ : state) {
        SDL_FillRect(screen, nullptr, 0);
        SDL_BlitSurface(backgroundImage, nullptr, screen, nullptr);
        SDL_Flip(screen);
    }
}

// The least a frame of a drag does: copy two small rectangles (a cell and a
// line of text) onto the screen and present just those.
void BM_FloorDragFrame(benchmark::State& state) {
    SDL_Surface* screen = videoManager->screen;
    const int bytes = screen->format->BytesPerPixel;
    int i = 0;
    for (auto _ : state) {
        SDL_Rect rects[2] = {{static_cast<Sint16>(MapOrigin + 8 * (i % MapSize)), MapOrigin, 8, 8},
                             {ReadoutX, ReadoutY, 104, 16}};
        for (const SDL_Rect& r : rects) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                std::memcpy(static_cast<Uint8*>(screen->pixels) + y * screen->pitch + r.x * bytes,
                            static_cast<const Uint8*>(backgroundImage->pixels) +
                                y * backgroundImage->pitch + r.x * bytes,
                            std::size_t{1} * r.w * bytes);
            }
        }
        SDL_UpdateRects(screen, 2, rects);
        ++i;
    }
}

// A whole frame presented, as after a load or an expose.
void BM_WholeFrame(benchmark::State& state, void (*setUp)()) {
    setUp();
    for (auto _ : state) {
        ForgetScreen();
        inputManager->handledEvent = true;
        videoManager->update();
    }
}

template <bool (*Compose)()>
void BM_Compose(benchmark::State& state, void (*setUp)(), bool rle) {
    const bool hadRle = tileSheet->flags & SDL_RLEACCEL;
    UseRle(rle);
    setUp();
    for (auto _ : state) benchmark::DoNotOptimize(Compose());
    UseRle(hadRle);
}

// A painting drag: every frame the pointer moves to the next cell, which
// changes, and the frame repaints and presents what changed.
void BM_FrameWhilePainting(benchmark::State& state, void (*setUp)()) {
    setUp();
    ForgetScreen();
    videoManager->update();
    int cell = 0;
    for (auto _ : state) {
        const int x = cell % MapSize, y = cell / MapSize % MapSize;
        mapManager->grid[x][y].tile = (mapManager->grid[x][y].tile + 1) % 16;
        inputManager->mouseX = MapOrigin + CellPixels * x;
        inputManager->mouseY = MapOrigin + CellPixels * y;
        inputManager->handledEvent = true;
        videoManager->update();
        ++cell;
    }
}

// From a whole frame on, every frame the pointer moves to the next cell of the
// map, row by row, with no button held.
void FramesMovingThePointer(benchmark::State& state) {
    ForgetScreen();
    videoManager->update();
    int cell = 0;
    for (auto _ : state) {
        inputManager->mouseX = MapOrigin + CellPixels * (cell % MapSize);
        inputManager->mouseY = MapOrigin + CellPixels * (cell / MapSize % MapSize);
        inputManager->handledEvent = true;
        videoManager->update();
        ++cell;
    }
}

// With the designer's set, the pointer moving cell by cell over the map without a button:
// every frame the brush outline and the readout move, and only they are
// repainted and presented.
void BM_FrameMovingOutline(benchmark::State& state, void (*setUp)()) {
    setUp();
    ChooseActions(true);
    brushSize = 4;
    FramesMovingThePointer(state);
    ChooseActions(false);
    brushSize = 1;
}

// The same with a stamp of 8 x 8 cells held: every frame its preview, its
// outline and the readout move, and only they are repainted and presented.
void BM_FrameMovingStamp(benchmark::State& state, void (*setUp)()) {
    setUp();
    ChooseActions(true);
    stampTools.held = TakeStamp(CellsOf({20, 20, 27, 27}));
    stampTools.stampHeld = true;
    FramesMovingThePointer(state);
    stampTools = StampToolState();
    ChooseActions(false);
}

// A frame at rest: nothing came in, so nothing is looked at.
void BM_FrameAtRest(benchmark::State& state) {
    FreshMap();
    ForgetScreen();
    videoManager->update();
    inputManager->handledEvent = false;
    for (auto _ : state) videoManager->update();
}

void BM_DrawTile(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        DrawTile(i % 64, MapOrigin + 8 * (i % MapSize), MapOrigin + 8 * (i / MapSize % MapSize));
        ++i;
    }
}

void BM_DrawFontText(benchmark::State& state) {
    DrawFontText("", 0, 0);  // loads the font outside the timing
    for (auto _ : state) DrawFontText("36, 36", 258, 530);
}

void BM_ReadConfig(benchmark::State& state) {
    Config config;
    for (auto _ : state) ReadConfig(config, "engine.cfg");
}

MapContents BusyContents() {
    BusyMap();
    MapContents map;
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) map.tiles[x][y] = mapManager->grid[x][y].tile;
    map.objectsA = objectListA;
    map.objectsB = objectListB;
    return map;
}

void BM_SaveMap(benchmark::State& state) {
    const MapContents map = BusyContents();
    std::string reason;
    for (auto _ : state)
        if (!SaveMapFile("busy", map, reason)) state.SkipWithError(reason.c_str());
}

void BM_LoadMap(benchmark::State& state) {
    const MapContents map = BusyContents();
    std::string reason;
    if (!SaveMapFile("busy", map, reason)) state.SkipWithError(reason.c_str());
    MapContents loaded;
    for (auto _ : state)
        if (const Refused refused = LoadMapFile("busy", loaded)) {
            state.SkipWithError(refused->describe().c_str());
        }
}

// One write of the recovery file as the autosave timer makes it, of the busy
// map with one cell changed since the last write: what a frame that writes it
// takes on top of its work, beside the frame's fixed sleep.
void BM_RecoveryWrite(benchmark::State& state) {
    BusyMap();
    for (auto _ : state) {
        MapCell& cell = mapManager->grid[0][0];
        cell.tile = (cell.tile + 1) % 16;
        KeepWorkAtEnd();
    }
    if (!fs::exists("maps/.village.unsaved")) state.SkipWithError("no recovery file written");
}

// The floor of the recovery write: the 17 ms sleep that ends every frame.
void BM_FrameSleep(benchmark::State& state) {
    for (auto _ : state) SDL_Delay(17);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// 1,000 drags of brush 8 through the event queue, each across the whole map
// over a band of 8 rows with a tile the band did not hold: 512 cells a drag.
// The floor is one plain copy of the map, as a load would hold it.
void BM_HistoryAfterDrags(benchmark::State& state) {
    const auto pixel = [](int cell) { return MapOrigin + CellPixels * cell + 3; };
    for (auto _ : state) {
        FreshMap();
        history.clear();
        ChooseActions(true);
        brushSize = 8;
        editMode = PaintTiles;
        const std::size_t heapBefore = HeapInUse();
        for (int i = 0; i < 1000; ++i) {
            mapManager->selectedTile = i / 8 % 3;
            const int y = pixel(i % 8 * 8);
            PushMotion(pixel(0), y);
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, pixel(0), y);
            for (int c = 8; c < MapSize; c += 8) PushMotion(pixel(c), y);
            PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, pixel(56), y);
            inputManager->update();
        }
        const std::size_t heap = HeapInUse() - heapBefore;
        const std::size_t floorBefore = HeapInUse();
        auto copy = std::make_unique<MapContents>();
        mapManager->copyMap(*copy);
        const std::size_t floor = HeapInUse() - floorBefore;
        // A label, not counters: the CSV reporter needs every counter in every benchmark.
        state.SetLabel("history=" + std::to_string(history.bytes()) +
                       " heap=" + std::to_string(heap) + " floor=" + std::to_string(floor));
    }
    history.clear();
}

// A load that changed every cell and both lists, as the Load action records it.
std::unique_ptr<MapContents> LoadOverFreshMap() {
    const MapContents busy = BusyContents();
    FreshMap();
    history.clear();
    auto before = std::make_unique<MapContents>();
    mapManager->copyMap(*before);
    mapManager->replaceMap(busy);
    history.noteLoad(*before, "busy");
    return before;
}

// One step across the load each iteration, undo and redo in turn.
void BM_UndoFullMapLoad(benchmark::State& state) {
    LoadOverFreshMap();
    std::string what;
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? history.undo(what) : history.redo(what));
        undo = !undo;
    }
    history.clear();
}

// The floor: the map replaced by a plain copy of the one before or after.
void BM_PlainMapCopy(benchmark::State& state) {
    const auto before = LoadOverFreshMap();
    const MapContents after = BusyContents();
    history.clear();
    bool back = true;
    for (auto _ : state) {
        mapManager->replaceMap(back ? *before : after);
        back = !back;
    }
}

// The six images as the screen manager and the font read them at start.
void BM_LoadShippedImages(benchmark::State& state) {
    const char* const images[] = {"images\\background.bmp", "images\\tiles.bmp",
                                  "images\\bigtiles.bmp",   "images\\editortiles.bmp",
                                  "images\\quitbutton.bmp", "images\\Font2.bmp"};
    for (auto _ : state) {
        for (const char* path : images) FreeImage(LoadImage(path, true));
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("BM_FloorRepaint", BM_FloorRepaint);
    benchmark::RegisterBenchmark("BM_FloorDragFrame", BM_FloorDragFrame);
    struct MapCase {
        const char* name;
        void (*setUp)();
    };
    for (MapCase map : {MapCase{"fresh", FreshMap}, MapCase{"busy", BusyMap}}) {
        const std::string m = map.name;
        for (bool rle : {false, true}) {
            benchmark::RegisterBenchmark(
                ("BM_ComposeFrame/" + m + (rle ? "/rle" : "/plain")).c_str(),
                BM_Compose<ComposeFrame>, map.setUp, rle);
        }
        benchmark::RegisterBenchmark(("BM_WholeFrame/" + m).c_str(), BM_WholeFrame, map.setUp);
        benchmark::RegisterBenchmark(("BM_FrameWhilePainting/" + m).c_str(), BM_FrameWhilePainting,
                                     map.setUp);
        benchmark::RegisterBenchmark(("BM_FrameMovingOutline/" + m).c_str(), BM_FrameMovingOutline,
                                     map.setUp);
        benchmark::RegisterBenchmark(("BM_FrameMovingStamp/" + m).c_str(), BM_FrameMovingStamp,
                                     map.setUp);
    }
    benchmark::RegisterBenchmark("BM_FrameAtRest", BM_FrameAtRest);
    benchmark::RegisterBenchmark("BM_DrawTile", BM_DrawTile);
    benchmark::RegisterBenchmark("BM_DrawFontText", BM_DrawFontText);
    benchmark::RegisterBenchmark("BM_ReadConfig", BM_ReadConfig);
    benchmark::RegisterBenchmark("BM_LoadShippedImages", BM_LoadShippedImages);
    benchmark::RegisterBenchmark("BM_SaveMap", BM_SaveMap);
    benchmark::RegisterBenchmark("BM_LoadMap", BM_LoadMap);
    benchmark::RegisterBenchmark("BM_RecoveryWrite", BM_RecoveryWrite);
    benchmark::RegisterBenchmark("BM_FrameSleep", BM_FrameSleep);
    benchmark::RegisterBenchmark("BM_PlainMapCopy", BM_PlainMapCopy);
    benchmark::RegisterBenchmark("BM_UndoFullMapLoad", BM_UndoFullMapLoad);
    benchmark::RegisterBenchmark("BM_HistoryAfterDrags", BM_HistoryAfterDrags)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MakeWorkingDirectory();
    const bool started = StartEditor();
    if (started) {
        RegisterAll();
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    // Destroying the application ends the keeping of unsaved work before the
    // working directory goes.
    delete application;
    application = nullptr;
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(workDir);
    return started ? 0 : 1;
}
