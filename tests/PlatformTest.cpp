#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "platform/SaveFile.h"
#include "tests/ScopedHook.h"
#include "tests/TestScreen.h"

namespace fs = std::filesystem;

namespace {
TimeOfDay Midnight() { return {0, 0, 0}; }

// Seconds between the clock's reading and the C library's UTC time, across midnight too.
int SecondsFromSystemTime(const TimeOfDay& t) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    const int diff = (parts.tm_hour - t.hour) * 3600 + (parts.tm_min - t.minute) * 60 +
                     (parts.tm_sec - t.second);
    // Brings the difference into 0 to 86399, and the next line takes the shorter way round the
    // day. With the clock at 23:59:59 and the system at 00:00:01, -86398 becomes 2.
    const int wrapped = ((diff % 86400) + 86400) % 86400;
    return wrapped > 43200 ? 86400 - wrapped : wrapped;
}

TEST(PlatformTest, NativePathUsesForwardSlashes) {
    EXPECT_EQ(NativePath("images\\tiles.bmp"), "images/tiles.bmp");
    EXPECT_EQ(NativePath("a\\b\\c"), "a/b/c");
    EXPECT_EQ(NativePath("engine.cfg"), "engine.cfg");
}

TEST(PlatformTest, SystemClockGivesTheUtcTimeOfDayAndCanBeRestored) {
    EXPECT_LE(SecondsFromSystemTime(CurrentUtcTime()), 2);
    {
        ScopedHook clock(utcClock, Midnight);
        const TimeOfDay fixed = CurrentUtcTime();
        EXPECT_EQ(fixed.hour * 3600 + fixed.minute * 60 + fixed.second, 0);
    }
    const TimeOfDay restored = CurrentUtcTime();
    EXPECT_GE(restored.hour, 0);
    EXPECT_LT(restored.hour, 24);
    EXPECT_LE(SecondsFromSystemTime(restored), 2);
}
// Where a save writes, which torq-map also asks before writing: each link
// read relative to its own folder, also one that leads nowhere; a loop stops
// at the name it reached, with the system's reason.
class FollowLinksTest : public TempDirTest {};

TEST_F(FollowLinksTest, LeadsWhereASaveWrites) {
    fs::create_directories("game");
    fs::create_directories("maps");
    std::ofstream("game/village") << "64";
    fs::create_symlink("../game/village", "maps/village");
    fs::create_symlink("maps/village", "chain");
    fs::create_symlink("nowhere/map", "dangling");
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    struct Case {
        const char* path;
        const char* target;
        bool followed;
    } cases[] = {
        {"game/village", "game/village", true},
        {"missing", "missing", true},
        {"maps/village", "maps/../game/village", true},
        {"chain", "./maps/../game/village", true},
        {"dangling", "./nowhere/map", true},
        {"loop-a", "./loop-a", false},  // 40 links followed, an even number
    };
    for (const Case& c : cases) {
        std::string target;
        std::string reason;
        EXPECT_EQ(FollowLinks(c.path, target, reason), c.followed) << c.path;
        EXPECT_EQ(target, c.target) << c.path;
        EXPECT_EQ(reason, c.followed ? "" : std::strerror(ELOOP)) << c.path;
    }
}
}  // namespace
