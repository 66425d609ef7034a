/*
 * Drives the whole editor from a test by pushing synthetic events onto SDL's queue and running
 * frames by hand. SetUp prepares the directory and picks the video driver, and start must then run
 * before any input or frame. The input helpers queue their events first and end with frame(), so
 * that one pass takes them together; only dragAlongRow spreads its events over several frames.
 */
#include "tests/FaultSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EditorApplication.h"
#include "app/Managers.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "tests/TestEvents.h"
#include "video/ScreenLayout.h"

namespace fs = std::filesystem;

// Ends in a newline, so a test can append a setting such as "extras = 1" as a line of its own.
const char* const PlainConfig =
    "h_res = 800\nv_res = 600\nbpp = 32\nfull_screen = 0\nuse_opengl = 0\n"
    "mapname = village\nmaps_dir = maps\n";

// A file that cannot be opened reads as an empty string, just like an empty one; a caller that
// must tell them apart checks for existence first.
std::string ReadBytes(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes have left its buffer
    // before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<MapContents> MapNow() {
    auto map = std::make_unique<MapContents>();
    mapManager->copyMap(*map);
    return map;
}

std::vector<std::string> EntriesIn(const std::string& dir) {
    std::vector<std::string> names;
    // With an error code, a missing directory yields no entries instead of an exception.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void EditorTest::SetUp() {
    TempDirTest::SetUp();
    CopyShippedImages(dir);
    // SDL reads this when video is initialised, so it must be set before start().
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

void EditorTest::start(const std::string& configText,
                       const std::optional<std::string>& mapArgument) {
    WriteBytes("engine.cfg", configText);
    // Stored in the global before init, so the object stays reachable if init throws.
    application = new EditorApplication;
    application->mapArgument = mapArgument;
    application->init("engine.cfg");
}

void EditorTest::click(int x, int y) {
    PushMotion(x, y);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    frame();
}

void EditorTest::pressKey(SDLKey key, int mod) {
    PushKey(SDL_KEYDOWN, key, mod);
    PushKey(SDL_KEYUP, key, mod);
    frame();
}

void EditorTest::pressButton(int button, int mod) {
    if (mod & KMOD_SHIFT) PushKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_NONE);
    // Each event carries the modifiers already held: for Ctrl+Shift, Ctrl goes down with Shift
    // set, and the two come up in reverse order.
    if (mod & KMOD_CTRL) PushKey(SDL_KEYDOWN, SDLK_LCTRL, mod & KMOD_SHIFT);
    PushButton(SDL_MOUSEBUTTONDOWN, static_cast<Uint8>(button));
    if (mod & KMOD_CTRL) PushKey(SDL_KEYUP, SDLK_LCTRL, mod);
    if (mod & KMOD_SHIFT) PushKey(SDL_KEYUP, SDLK_LSHIFT, KMOD_LSHIFT);
    frame();
}

void EditorTest::releaseButton(int button) {
    PushButton(SDL_MOUSEBUTTONUP, static_cast<Uint8>(button));
    frame();
}

void EditorTest::dragAlongRow(int row, int fromCell, int toCell) {
    // The middle of a cell: with an origin of 8 and cells of 8 pixels, cell 5 gives 8 + 40 + 4 =
    // 52.
    const auto at = [](int cell) { return MapOrigin + CellPixels * cell + CellPixels / 2; };
    PushMotion(at(fromCell), at(row));
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, at(fromCell), at(row));
    frame();
    // Counts upwards only, so toCell must not be less than fromCell for the cells between to be
    // visited.
    for (int cell = fromCell + 1; cell <= toCell; ++cell) {
        PushMotion(at(cell), at(row));
        frame();
    }
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, at(toCell), at(row));
    frame();
}

std::string EditorTest::shownTitle() {
    char* title = nullptr;
    char* icon = nullptr;
    // SDL hands out pointers to its own strings, null if no title was set; they are copied, not
    // freed.
    SDL_WM_GetCaption(&title, &icon);
    return title ? title : "";
}

void EditorTest::frame() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
}
