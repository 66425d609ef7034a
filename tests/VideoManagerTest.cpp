/*
 * Checks which video mode the configuration leads to, how a refused mode or a failed SDL start is
 * reported, what the window title says, and that the editor program links no OpenGL library. The
 * mode tests run on SDL's dummy driver with setVideoMode hooked: the hook notes each request, and
 * the tests read the notes after VideoManager::init. The configuration must be filled in before
 * init, since the mode and the title are taken from it there. Tests of refusal lay a second hook
 * over the first, which then records nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "engine/StartupFailure.h"
#include "tests/ProgramState.h"
#include "tests/ScopedHook.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"
#include "video/VideoManager.h"
#include "video/WindowTitle.h"

namespace {
struct ModeRequest {
    int width, height, depth;
    std::uint32_t flags;
};
// Global because the hook is a plain function and can carry no state of its own. SetUp empties it,
// so one test does not see the requests of another.
std::vector<ModeRequest> requests;

// Records the request; software modes are really set on the dummy driver,
// OpenGL ones are refused, since the dummy driver has no OpenGL.
SDL_Surface* ObserveSetVideoMode(int width, int height, int depth, std::uint32_t flags) {
    // Noted before the answer is chosen, so that a refused OpenGL request can still be checked.
    requests.push_back({width, height, depth, flags});
    // Software modes are set with flags 0 whatever was asked for, so full screen shows up only in
    // the recorded request.
    return flags & SDL_OPENGL ? nullptr : SDL_SetVideoMode(width, height, depth, 0);
}

ConfigValue Number(float n) { return {ConfigKind::Number, n, ""}; }
ConfigValue Text(const char* t) { return {ConfigKind::Text, 0.0f, t}; }

struct ModeCase {
    const char* name;
    Config config;
    ModeRequest expected;
};

// GoogleTest finds this function by its name and argument type, and prints the case's name where
// it would otherwise dump the bytes of the structure.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class VideoModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before a test
        // calls init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        requests.clear();
        application = new EditorApplication;
    }
    void TearDown() override {
        ResetProgramState();
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // one test names a driver that is not there
    }
    // As a member it is in place before SetUp runs, and so before a test can ask for a mode.
    ScopedHook<SetVideoModeFunction> observer{setVideoMode, ObserveSetVideoMode};
};

TEST_P(VideoModeTest, ConfigurationGivesTheRequestedMode) {
    const ModeCase& c = GetParam();
    application->config = c.config;
    VideoManager video;
    try {
        video.init("engine.cfg");
    } catch (const StartupFailure&) {
        // OpenGL modes are refused here; the request is what is checked.
    }
    // Exactly one request is allowed, so a second try with another mode would fail here. Stopping
    // at this point also keeps requests[0] from being read when there is none.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].width, c.expected.width);
    EXPECT_EQ(requests[0].height, c.expected.height);
    EXPECT_EQ(requests[0].depth, c.expected.depth);
    EXPECT_EQ(requests[0].flags, c.expected.flags);
}

Config Mode(float w, float h, float bpp, ConfigValue full, ConfigValue gl) {
    return {{"h_res", Number(w)},
            {"v_res", Number(h)},
            {"bpp", Number(bpp)},
            {"full_screen", full},
            {"use_opengl", gl}};
}

// The flags are SDL's own bits: 0x80000000 for full screen and 0x2 for OpenGL, which together give
// 0x80000002. Sizes lose their fraction towards zero (800.9 gives 800 and -0.5 gives 0), but
// full_screen at 0.5 still counts as true, so it is not cut to a whole number first.
INSTANTIATE_TEST_SUITE_P(
    Keys, VideoModeTest,
    ::testing::Values(
        ModeCase{"Windowed", Mode(800, 600, 32, Number(0), Number(0)), {800, 600, 32, 0}},
        ModeCase{
            "FractionTruncated", Mode(800.9f, 600.2f, 32, Number(0), Number(0)), {800, 600, 32, 0}},
        ModeCase{"NegativeFractionTruncatedToZero",
                 Mode(-0.5f, 600, 16, Number(0), Number(0)),
                 {0, 600, 16, 0}},
        ModeCase{"FullScreenHalfIsTrue",
                 Mode(640, 480, 32, Number(0.5f), Number(0)),
                 {640, 480, 32, 0x80000000u}},
        ModeCase{"FullScreenAsTextIsFalse",
                 Mode(640, 480, 32, Text("yes"), Number(0)),
                 {640, 480, 32, 0}},
        ModeCase{"OpenGLWindowed", Mode(800, 600, 32, Number(0), Number(1)), {800, 600, 32, 0x2}},
        ModeCase{"OpenGLFullScreen",
                 Mode(800, 600, 32, Number(1), Number(1)),
                 {800, 600, 32, 0x80000002u}},
        ModeCase{"NoKeysAtAll", Config{}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Leaves a known text in SDL's error state, so the tests can compare the whole message, including
// the part that comes from SDL.
SDL_Surface* RefuseVideoMode(int, int, int, std::uint32_t) {
    SDL_SetError("mode refused by the test");
    return nullptr;
}

TEST_F(VideoModeTest, LookupAddsTheFiveKeys) {
    // Whether SDL takes a 0 x 0 mode differs (SDL 1.2 documents that 0 means
    // the current size); refused here, the keys must be there all the same.
    ScopedHook refuse(setVideoMode, RefuseVideoMode);
    VideoManager video;
    // The configuration is still empty here, so the five keys counted below can only have come
    // from init, even though it ends by throwing.
    EXPECT_THROW(video.init("engine.cfg"), StartupFailure);
    for (const char* key : {"h_res", "v_res", "bpp", "full_screen", "use_opengl"}) {
        EXPECT_EQ(application->config.count(key), 1u) << key;
    }
}

TEST_F(VideoModeTest, RefusedModeNamesTheModeBeforeSdlsText) {
    ScopedHook refuse(setVideoMode, RefuseVideoMode);
    application->config = Mode(800, 600, 32, Number(0), Number(0));
    VideoManager video;
    try {
        video.init("engine.cfg");
        FAIL() << "no failure raised";
    } catch (const StartupFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "video mode 800x600 at 32 bits per pixel refused: mode refused by the test");
        EXPECT_EQ(failure.platformText(), "mode refused by the test");
    }
    EXPECT_EQ(video.screen, nullptr);
}

// The same refusal while running loses the window: not a start-up failure,
// though main ends the program the same way.
TEST_F(VideoModeTest, ModeRefusedAfterAResizeIsTheDisplayLost) {
    application->config = Mode(800, 600, 32, Number(0), Number(0));
    VideoManager video;
    // The first mode must succeed, so the refusing hook is set only after init. A refusal here
    // would be a start-up failure instead.
    video.init("engine.cfg");
    ScopedHook refuse(setVideoMode, RefuseVideoMode);
    try {
        video.restoreMode();
        FAIL() << "no failure raised";
    } catch (const StartupFailure&) {
        FAIL() << "thrown as a start-up failure";
    } catch (const DisplayLost& failure) {
        EXPECT_STREQ(failure.what(),
                     "after a resize, video mode 800x600 at 32 bits per pixel refused: mode "
                     "refused by the test");
        EXPECT_EQ(failure.platformText(), "mode refused by the test");
    }
}

TEST_F(VideoModeTest, SdlThatCannotStartNamesTheStepBeforeSdlsText) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    VideoManager video;
    try {
        video.init("engine.cfg");
        FAIL() << "no failure raised";
    } catch (const StartupFailure& failure) {
        const std::string text = failure.what();
        EXPECT_EQ(text.rfind("cannot start video: ", 0), 0u) << text;
        EXPECT_GT(failure.platformText().size(), 0u);
        // SDL's own wording is not fixed by the test, so the message is compared with the platform
        // text carried by the same exception.
        EXPECT_EQ(text, "cannot start video: " + failure.platformText());
    }
    // SDL failed before a mode could be asked for, so the hook must not have been called.
    EXPECT_TRUE(requests.empty());
}
}  // namespace

namespace {
TEST_F(VideoModeTest, WindowIsTitledWithTheEditorAndTheMapName) {
    application->config = Mode(800, 600, 32, Number(0), Number(0));
    application->config["mapname"] = Text("village");
    VideoManager video;
    video.init("engine.cfg");
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Torq map editor - village");
    ShowWindowTitle("village", true);
    // The title is fetched again because SDL hands out a pointer to its own string, which a new
    // caption replaces. For the same reason the test does not free it.
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Torq map editor - village *");
}
}  // namespace

namespace {
// Software mode must not pay for OpenGL: the few GL functions come through
// SDL once an OpenGL window exists, so the editor links no GL library.
// In a folder of its own, where the outputs of readelf go.
using EditorProgramTest = TempDirTest;

TEST_F(EditorProgramTest, LinksNoOpenGLLibrary) {
    const ProgramRun run = RunProgram("readelf", {"--dynamic", TORQ_EDITOR_PATH});
    ASSERT_EQ(run.status, 0) << run.err;
    // Shows that readelf really listed the libraries; on an empty list the searches below would
    // pass without proving anything.
    ASSERT_NE(run.out.find("libSDL-1.2.so"), std::string::npos) << run.out;
    // The bracket and the dot mark off the whole library name, so "[libGL." does not match
    // "[libGLU." and each library needs its own entry.
    for (const char* gl : {"[libGL.", "[libGLU.", "[libGLX.", "[libOpenGL.", "[libGLdispatch."})
        EXPECT_EQ(run.out.find(gl), std::string::npos) << gl;
}
}  // namespace
