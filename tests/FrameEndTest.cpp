// How frames end: the task passes paced by time when frames come faster
// than the designed sleep, the wait for input, and a frame at rest sleeping
// until input or until what changes without it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/EditorApplication.h"
#include "app/FrameEnd.h"
#include "engine/TaskPacer.h"
#include "engine/Registry.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramReset.h"
#include "tests/TestEvents.h"
#include "video/InputWait.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
struct PacingCase {
    const char* name;
    std::uint32_t start;
    std::vector<std::uint32_t> frames;  // each frame's time after start
    std::vector<std::uint32_t> passes;  // the frames whose passes run
};

// Named in gtest's output by its name, not by its bytes.
void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class TaskPacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(TaskPacerTest, RunsThePassesOncePerPeriodPassed) {
    const PacingCase& c = GetParam();
    TaskPacer pacer(17);
    std::vector<std::uint32_t> ran;
    for (std::uint32_t at : c.frames) {
        if (pacer.due(c.start + at)) ran.push_back(at);
    }
    EXPECT_EQ(ran, c.passes);
}

std::vector<std::uint32_t> Every(std::uint32_t step, std::uint32_t last) {
    std::vector<std::uint32_t> times;
    for (std::uint32_t t = 0; t <= last; t += step) times.push_back(t);
    return times;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TaskPacerTest,
    ::testing::Values(
        // Input bringing a frame every millisecond: still one pass per 17 ms.
        PacingCase{"EveryMillisecond", 1000, Every(1, 170), Every(17, 170)},
        // Frames 10 ms apart keep the beat: 11 passes in 170 ms, not 9.
        PacingCase{"TenMillisecondsApart",
                   1000,
                   Every(10, 170),
                   {0, 20, 40, 60, 70, 90, 110, 120, 140, 160, 170}},
        // Frames of the fixed sleep, 17 ms and some work: a pass each.
        PacingCase{"FixedSleepFrames", 1000, Every(19, 95), Every(19, 95)},
        // After a stall the beat starts from the late frame; no burst.
        PacingCase{"AfterAStall", 1000, {0, 17, 100, 101, 110, 117, 134}, {0, 17, 100, 117, 134}},
        PacingCase{
            "AcrossTheTickCounterWrap", 0xFFFFFFF0u, {0, 10, 17, 20, 34, 40, 51}, {0, 17, 34, 51}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// The wait under SDL's dummy driver, which has no connection to sleep on.
class InputWaitTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        start(std::string(PlainConfig) + "extras = 1\n");
        frame();  // the first picture
    }
    static int queued() {
        SDL_Event event;
        return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
    }
};

TEST_F(InputWaitTest, QueuedInputEndsTheWaitAndStaysQueued) {
    ASSERT_TRUE(PushMotion(40, 40));
    WaitForInput(-1);
    EXPECT_EQ(queued(), 1);
}

TEST_F(InputWaitTest, InputArrivingDuringAWaitWithoutEndEndsIt) {
    std::thread later([] {
        SDL_Delay(60);
        PushMotion(40, 40);
    });
    WaitForInput(-1);
    later.join();
    EXPECT_EQ(queued(), 1);
}

TEST_F(InputWaitTest, WithoutInputTheWaitEndsWhenItsTimeHasPassed) {
    const Uint32 start = SDL_GetTicks();
    WaitForInput(30);
    EXPECT_GE(SDL_GetTicks() - start, 30u);
    EXPECT_EQ(queued(), 0);
}

// With extras a frame that presented nothing sleeps until the status line
// expires, and so the next frame takes it off the screen.
TEST_F(InputWaitTest, AFrameAtRestSleepsUntilTheStatusLineExpires) {
    ShowStatus("Saved maps/village");
    frame();
    ASSERT_TRUE(TakePresented());
    statusMessage.shownAt = SDL_GetTicks() - 2950;  // 50 ms left
    EndFrame(false);
    EXPECT_EQ(CurrentStatus(), "");
}

// Frames that end within the frame's sleep, not resting until the status
// line expires three seconds on: one that presented (something may still
// move), one in which a quit was requested, and any without extras.
TEST_F(InputWaitTest, FramesThatDoNotRestEndWithinTheFramesSleep) {
    ShowStatus("Saved maps/village");
    frame();
    ASSERT_TRUE(TakePresented());
    PresentWhole(videoManager->screen, videoManager->useOpenGL);
    EndFrame(false);
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
    EndFrame(true);
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
    ChooseActions(false);
    EndFrame(false);
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
}
}  // namespace
