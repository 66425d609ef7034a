#include "tests/FaultSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EditorApplication.h"
#include "app/Managers.h"
#include "config/RunLog.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapObject.h"
#include "tests/Internals.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

const char* const PlainConfig =
    "h_res = 800\nv_res = 600\nbpp = 32\nfull_screen = 0\nuse_opengl = 0\n"
    "mapname = village\nmaps_dir = maps\n";

std::string ReadBytes(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> EntriesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void EditorTest::SetUp() {
    TempDirTest::SetUp();
    CopyShippedImages(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    objectListA.clear();
    objectListB.clear();
    ResetEditingStateForTesting();
    ResetStatusLineForTesting();
    ResetRunLogForTesting();
    ResetBitmapFontForTesting();
}

void EditorTest::TearDown() {
    delete application;  // destroys the managers
    application = nullptr;
    DestroyManagers();
    SDL_Quit();
    TempDirTest::TearDown();
}

void EditorTest::start(const std::string& configText,
                       const std::optional<std::string>& mapArgument) {
    WriteBytes("engine.cfg", configText);
    application = new EditorApplication;
    application->mapArgument = mapArgument;
    application->init("engine.cfg");
}

bool EditorTest::pushMouse(int type, int x, int y, int button) {
    SDL_Event event = {};
    event.type = static_cast<Uint8>(type);
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.button = static_cast<Uint8>(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    return SDL_PushEvent(&event) == 0;
}

void EditorTest::click(int x, int y) {
    pushMouse(SDL_MOUSEMOTION, x, y);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT);
    pushMouse(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT);
    frame();
}

void EditorTest::dragAlongRow(int row, int fromCell, int toCell) {
    const auto at = [](int cell) { return MapOrigin + CellPixels * cell + CellPixels / 2; };
    pushMouse(SDL_MOUSEMOTION, at(fromCell), at(row));
    pushMouse(SDL_MOUSEBUTTONDOWN, at(fromCell), at(row), SDL_BUTTON_LEFT);
    frame();
    for (int cell = fromCell + 1; cell <= toCell; ++cell) {
        pushMouse(SDL_MOUSEMOTION, at(cell), at(row));
        frame();
    }
    pushMouse(SDL_MOUSEBUTTONUP, at(toCell), at(row), SDL_BUTTON_LEFT);
    frame();
}

std::string EditorTest::shownTitle() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title ? title : "";
}

void EditorTest::frame() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
}
