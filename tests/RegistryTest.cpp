/*
 * Checks the order in which the seven global managers are initialised, updated and destroyed, and
 * what is left when start-up fails part way. Recording subclasses placed in the registry's
 * pointers append to one shared list, which a test compares whole, so a missing, extra or
 * misplaced call fails it. The start-up test uses the real managers instead and counts the
 * registered pointers at the moment the video mode is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "app/Managers.h"
#include "config/RunLog.h"
#include "editor/InputManager.h"
#include "editor/ScreenManager.h"
#include "editor/Widget.h"
#include "engine/IdleManagers.h"
#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "tests/ProgramState.h"
#include "tests/ScopedHook.h"
#include "tests/TestScreen.h"
#include "video/Sheets.h"
#include "video/VideoManager.h"

namespace {
// Destructors append here as well as calls, so a test must start from a cleared list or it may see
// entries left by earlier recorders.
std::vector<std::string> calls;

// A real manager of each class with its operations recorded, so the
// registry's sequences are seen through the same virtual calls the program makes.
template <typename Base>
class Recorder : public Base {
public:
    explicit Recorder(std::string name) : name(std::move(name)) {}
    // The body runs before the members are destroyed, so name is still usable here.
    ~Recorder() override { calls.push_back(name + ".destroy"); }
    // Neither this nor update() calls Base's version, so a recorder does none of the manager's
    // real work.
    void init(std::string configFileName) override {
        calls.push_back(name + ".init(" + configFileName + ")");
    }
    void update() override { calls.push_back(name + ".update"); }
    std::string name;
};

class RecordingTask : public Task {
public:
    void init(std::string) override {}
    void shutdown() override {}
    void update() override { calls.push_back("task.update"); }
    // Recorded although no test expects it: a draw made during the application's update would show
    // up as an extra entry.
    void draw() override { calls.push_back("task.draw"); }
    bool isFinished() override {
        calls.push_back("task.asked");
        return false;
    }
};

// Reads the globals afresh at each call; a non-null pointer adds 1, so the result runs from 0 to
// 7.
int RegisteredCount() {
    const void* const pointers[] = {idleManagerA, idleManagerB,  videoManager, inputManager,
                                    idleManagerC, screenManager, mapManager};
    int count = 0;
    for (const void* pointer : pointers) count += pointer != nullptr;
    return count;
}

// Creates the recorders in registry order. The registry's teardown deletes them, so tests must
// not.
void RegisterRecorders() {
    idleManagerA = new Recorder<IdleManagerA>("idleA");
    idleManagerB = new Recorder<IdleManagerB>("idleB");
    videoManager = new Recorder<VideoManager>("video");
    inputManager = new Recorder<InputManager>("input");
    idleManagerC = new Recorder<IdleManagerC>("idleC");
    screenManager = new Recorder<ScreenManager>("screen");
    mapManager = new Recorder<MapManager>("map");
}

class RegistryTest : public ProgramStateTest {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(RegistryTest, InitRunsInRegistryOrderWithTheFileName) {
    RegisterRecorders();
    InitManagers("engine.cfg");
    EXPECT_EQ(calls, (std::vector<std::string>{"idleA.init(engine.cfg)", "idleB.init(engine.cfg)",
                                               "video.init(engine.cfg)", "input.init(engine.cfg)",
                                               "idleC.init(engine.cfg)", "screen.init(engine.cfg)",
                                               "map.init(engine.cfg)"}));
}

// Input is handled before the picture is composed, so a click shows in the same frame;
// the task passes follow all manager updates.
TEST_F(RegistryTest, FrameUpdatesManagersInFrameOrderThenRunsTheTaskPasses) {
    RegisterRecorders();
    RecordingTask task;
    AddTask(&task);
    application = new EditorApplication;
    // No init is needed first, because the recorders already fill the pointers that the frame goes
    // through.
    application->update();
    EXPECT_EQ(calls, (std::vector<std::string>{"map.update", "screen.update", "input.update",
                                               "video.update", "idleA.update", "idleB.update",
                                               "idleC.update", "task.update", "task.asked"}));
}

TEST_F(RegistryTest, DestructionReversesCreationAndClearsThePointers) {
    RegisterRecorders();
    application = new EditorApplication;
    // Deleting the application is what destroys the managers; the test makes no call to
    // DestroyManagers itself.
    delete application;
    application = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"map.destroy", "screen.destroy", "idleC.destroy",
                                               "input.destroy", "video.destroy", "idleB.destroy",
                                               "idleA.destroy"}));
    EXPECT_EQ(RegisteredCount(), 0);
}

TEST_F(RegistryTest, DestructionAfterPartialCreationThenAgainDoesNothingMore) {
    // Only the first three pointers are set, as if creation had stopped there, so destruction has
    // to pass over four null ones.
    idleManagerA = new Recorder<IdleManagerA>("idleA");
    idleManagerB = new Recorder<IdleManagerB>("idleB");
    videoManager = new Recorder<VideoManager>("video");
    DestroyManagers();
    EXPECT_EQ(calls, (std::vector<std::string>{"video.destroy", "idleB.destroy", "idleA.destroy"}));
    EXPECT_EQ(RegisteredCount(), 0);
    calls.clear();
    // The pointers must have been nulled by the first call, or this one would delete the same
    // managers twice.
    DestroyManagers();
    EXPECT_TRUE(calls.empty());
}

// Start-up with a video mode that SDL refuses: the failure comes from the third
// manager's init, after all seven were created and before any later one was initialised.
class RegistryStartupTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // -1 means the hook never ran, which a count of 0 could not tell apart from an empty
        // registry.
        registeredAtSetMode = -1;
    }
    // Static, to fit a plain function pointer, so the count it stores has to be static too. It
    // counts first and then passes the request on, leaving the refusal to SDL itself.
    static SDL_Surface* ObserveRegistry(int width, int height, int depth, std::uint32_t flags) {
        registeredAtSetMode = RegisteredCount();
        return SDL_SetVideoMode(width, height, depth, flags);
    }
    ScopedHook<SetVideoModeFunction> observer{setVideoMode, ObserveRegistry};
    static int registeredAtSetMode;
};
int RegistryStartupTest::registeredAtSetMode = -1;

TEST_F(RegistryStartupTest, RefusedVideoModeStopsInitAfterAllManagersExist) {
    std::ofstream("engine.cfg") << "h_res = 800\nv_res = 600\nbpp = 7\nfull_screen = 0\n";
    application = new EditorApplication;
    // Caught by hand so that the message can be examined; rfind from position 0 tests the prefix
    // alone, since the reason after it is SDL's own wording.
    try {
        application->init("engine.cfg");
        ADD_FAILURE() << "init succeeded with 7 bits per pixel";
    } catch (const StartupFailure& failure) {
        const std::string text = failure.what();
        EXPECT_EQ(text.rfind("video mode 800x600 at 7 bits per pixel refused: ", 0), 0u) << text;
    }
    // The configuration was read before the failure and stays available after it.
    EXPECT_EQ(application->config["bpp"].number, 7.0f);
    EXPECT_EQ(registeredAtSetMode, 7);
    EXPECT_EQ(RegisteredCount(), 7);
    // The screen manager's init, which creates the quit button and loads the images, never ran.
    EXPECT_TRUE(widgetList.empty());
    EXPECT_EQ(tileSheet, nullptr);
    EXPECT_EQ(backgroundImage, nullptr);
    // Destruction must also cope with managers whose init failed or never ran: the count goes from
    // 7 to 0.
    delete application;
    application = nullptr;
    EXPECT_EQ(RegisteredCount(), 0);
}
}  // namespace
