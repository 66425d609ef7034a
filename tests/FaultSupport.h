// Support for the fault tests: the real editor started in a temporary working
// directory (shipped images, an engine.cfg of the test's choosing, dummy
// video), and small file helpers for checking that nothing was lost.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/TestScreen.h"

// The shipped engine.cfg's settings without extras (the plain editor), with maps in ./maps.
extern const char* const PlainConfig;

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The names in a directory, sorted; hidden ones included.
std::vector<std::string> EntriesIn(const std::string& dir);

struct MapContents;
// A copy of the map on screen.
std::unique_ptr<MapContents> MapNow();

// A temporary working directory holding the shipped images; start() runs the
// application's init there the way the entry does, and the fixture stops it.
class EditorTest : public TempDirTest {
protected:
    void SetUp() override;
    // Writes engine.cfg and runs the application's init, with a map named on
    // the command line if given; a StartupFailure propagates, leaving the
    // managers for TearDown to destroy.
    void start(const std::string& configText = PlainConfig,
               const std::optional<std::string>& mapArgument = std::nullopt);
    // A left click at (x, y): motion, press, release, handled in one frame.
    void click(int x, int y);
    // A key pressed and released with the modifiers mod (KMOD_*), in one frame.
    static void pressKey(SDLKey key, int mod = KMOD_NONE);
    // A button pressed where the pointer is, with the left Shift and Ctrl of
    // mod held from just before it to just after it, all in one frame, as a
    // fast hand gives them.
    static void pressButton(int button, int mod = KMOD_NONE);
    // A button released where the pointer is, in one frame.
    static void releaseButton(int button = SDL_BUTTON_LEFT);
    // A left-button drag along one row of map cells, from cell fromCell to
    // toCell, a frame for the press, each cell moved to and the release.
    static void dragAlongRow(int row, int fromCell, int toCell);
    // The window's title as SDL holds it.
    static std::string shownTitle();
    // One frame as the entry runs it, less its 17 ms sleep.
    static void frame();
};
