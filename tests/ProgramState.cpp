/*
 * Checks after every test that program-wide state is back as it was at the start. A listener,
 * registered before main runs, records the hooks and the working directory when the test program
 * starts. After each test it compares the current state with that record and with fixed defaults.
 * If anything differs, it fails the test with a list of what was left and then resets everything,
 * so one careless test does not make later ones fail.
 */
#include "tests/ProgramState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Managers.h"
#include "config/RunLog.h"
#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/FrameCache.h"
#include "map/ObjectLists.h"
#include "platform/Clock.h"
#include "video/BitmapFont.h"
#include "video/Presenter.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
// The hooks and switches as the program starts, and the working directory.
struct Start {
    // The two hooks are recorded rather than compared with null, since they point to real
    // functions from the start.
    SetVideoModeFunction setVideoMode;
    TimeOfDay (*utcClock)();
    std::string workingDirectory;
};

// What a test left that differs from the start, in words; empty when nothing.
std::vector<std::string> Leftovers(const Start& start) {
    std::vector<std::string> left;
    // Adds the description only when the state differs, so the result keeps the order of the
    // checks below.
    const auto note = [&left](bool differs, const char* what) {
        if (differs) left.push_back(what);
    };
    note(application != nullptr, "the application");
    note(idleManagerA || idleManagerB || videoManager || inputManager || idleManagerC ||
             screenManager || mapManager,
         "managers");
    note(!taskList.empty(), "tasks");
    note(!widgetList.empty(), "widgets");
    note(!objectListA.empty() || !objectListB.empty(), "objects");
    note(!keyNameQueue.empty(), "key names");
    note(tileSheet || bigTileSheet || editorTileSheet || backgroundImage, "loaded sheets");
    note(bitmapFont.fontLoaded || bitmapFont.fontSurface, "the loaded font");
    note(!statusMessage.text.empty(), "a status message");
    note(editMode != PaintTiles || selectedObjectA != 0 || selectedObjectB != 0 || brushSize != 1,
         "editing state");
    note(actionSet != nullptr, "a chosen set of actions");
    note(tools.gridShown || tools.helpShown || tools.rectangleDrag || tools.bucketPress ||
             tools.stroking || tools.keyCursor,
         "the designer tools' state");
    const StampToolState& s = stampTools;
    note(s.selectMode || s.selected != 0 || s.drag != CellDrag::None || s.takingStamp || s.rightCancelled ||
             s.stampHeld || !s.held.empty() || !s.clipboard.empty() || !s.moving.empty(),
         "the stamp tools' state");
    note(history.bytes() != 0, "undo steps");
    note(runLogStream.opened, "an open run log");
    note(setVideoMode != start.setVideoMode, "the setVideoMode hook");
    note(utcClock != start.utcClock, "the utcClock hook");
    note(presentObserver != nullptr, "the presentObserver hook");
    note(!skipUnchangedFrames, "skipUnchangedFrames off");
    // SDL_WasInit returns a mask of the subsystems still running, so any bit left means that SDL
    // was not shut down.
    note(SDL_WasInit(SDL_INIT_EVERYTHING) != 0, "SDL started");
    note(std::filesystem::current_path() != start.workingDirectory, "the working directory");
    return left;
}

// Fails the test that leaves program-wide state behind, naming what, and puts
// it back so that the tests after it start clean.
class LeftoverCheck : public ::testing::EmptyTestEventListener {
    // Recorded here and not in a constructor, because the listener is made during static
    // initialisation, when globals of other source files may not be set yet.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        start = {setVideoMode, utcClock, std::filesystem::current_path().string()};
    }
    // Runs after the fixture's TearDown and destructor, so whatever a fixture cleans up itself is
    // not reported.
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::vector<std::string> left = Leftovers(start);
        if (left.empty()) return;
        std::string list;
        for (const std::string& what : left) list += (list.empty() ? "" : ", ") + what;
        ADD_FAILURE() << "the test left program-wide state behind: " << list;
        ResetProgramState();
        // ResetProgramState does not touch the hooks, the frame-skipping switch or the working
        // directory, so they are put back here. A new hook needs a check in Leftovers and a line
        // here.
        setVideoMode = start.setVideoMode;
        utcClock = start.utcClock;
        presentObserver = nullptr;
        skipUnchangedFrames = true;
        std::filesystem::current_path(start.workingDirectory);
    }
    Start start{};
};

// Listeners get OnTestEnd in reverse order, so this one runs before the
// printer reports the test's result.
[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCheck);
    // The value is of no use. The variable exists so that its initialiser registers the listener,
    // which GoogleTest then owns and deletes.
    return true;
}();
}  // namespace
