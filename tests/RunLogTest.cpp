/*
 * Pins the bytes RunLog leaves in runlog.txt, written directly or through ReadConfig, by reading
 * the file back in binary after the calls. The stamps are predictable because utcClock is hooked
 * to a function that returns fixedTime, which SetUp resets to 09:05:03. A new process is imitated
 * by assigning a fresh RunLogStream to the global runLogStream; until then, further lines append.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/Config.h"
#include "config/RunLog.h"
#include "platform/Clock.h"
#include "tests/ScopedHook.h"
#include "tests/TestScreen.h"

namespace {
TimeOfDay fixedTime;
TimeOfDay FixedClock() { return fixedTime; }

std::string ReadFile(const std::string& name) {
    std::ostringstream bytes;
    bytes << std::ifstream(name, std::ios::binary).rdbuf();
    return bytes.str();
}

class RunLogTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fixedTime = {9, 5, 3};
    }
    // The hook goes in when the fixture is built and comes out when it is destroyed. FixedClock
    // reads fixedTime at the call, so a test changes the time by plain assignment.
    ScopedHook<decltype(utcClock)> clock{utcClock, FixedClock};
};

// Read while the log is still open: every line must already be in the file.
TEST_F(RunLogTest, LineIsStampedWithZeroFilledTimeAndEndsWithCrLf) {
    const struct {
        TimeOfDay time;
        const char* line;
    } cases[] = {
        {{9, 5, 3}, "[09:05:03]  h_res = 800\r\n"},
        {{0, 0, 0}, "[00:00:00]  h_res = 800\r\n"},
        {{23, 59, 59}, "[23:59:59]  h_res = 800\r\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        fixedTime = c.time;
        RunLog("h_res = 800");
        expected += c.line;
        EXPECT_EQ(ReadFile("runlog.txt"), expected);
    }
}

TEST_F(RunLogTest, TextIsWrittenUnchangedWithoutFill) {
    RunLog(" 7  x ");
    EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]   7  x \r\n");
}

// The earlier log is written over, not emptied first: shorter than the new
// line, longer, and longer than a file system block.
TEST_F(RunLogTest, EachRunStartsANewLog) {
    // The new line takes 23 bytes. The earlier logs take 2, 27 and 10000, so with the second one 4
    // old bytes would remain if the file were not cut to length.
    for (const std::string& earlier :
         {std::string("x\n"), std::string("a line from an earlier run\n"), std::string(10000, 'y')}) {
        SCOPED_TRACE(earlier.size());
        runLogStream = RunLogStream();  // as a new process starts
        std::ofstream("runlog.txt", std::ios::binary) << earlier;
        RunLog("first run");
        EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]  first run\r\n");
        RunLog("second line");
        EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]  first run\r\n[09:05:03]  second line\r\n");
        runLogStream = RunLogStream();  // as the process ends
        RunLog("second run");
        EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]  second run\r\n");
    }
}

TEST_F(RunLogTest, TwoConfigurationsInOneRunAppendBothDumps) {
    std::ofstream("engine.cfg") << "h_res = 800\nmapname = town\n";
    std::ofstream("sprite.cfg") << "bitmap = images\\hero.bmp\n";
    Config engine, sprite;
    ReadConfig(engine, "engine.cfg");
    ReadConfig(sprite, "sprite.cfg");
    EXPECT_EQ(ReadFile("runlog.txt"),
              "[09:05:03]  h_res = 800\r\n"
              "[09:05:03]  mapname = town\r\n"
              "[09:05:03]  Size of map: 2\r\n"
              "[09:05:03]  bitmap = images\\hero.bmp\r\n"
              "[09:05:03]  Size of map: 1\r\n");
}

TEST_F(RunLogTest, UnwritableLogDropsLinesSilently) {
    // A directory under the log's name makes opening it for writing fail even for a user whom
    // permission bits do not stop.
    ASSERT_EQ(mkdir("runlog.txt", 0755), 0);
    std::ofstream("engine.cfg") << "h_res = 800\n";
    Config config;
    ::testing::internal::CaptureStderr();
    RunLog("dropped");
    ReadConfig(config, "engine.cfg");
    RunLog("dropped too");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The configuration must still be read in full when its dump cannot be logged.
    EXPECT_EQ(config["h_res"].number, 800.0f);
    struct stat info {};
    ASSERT_EQ(stat("runlog.txt", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}
}  // namespace
