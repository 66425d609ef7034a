/*
 * Checks that backslashes in paths become slashes, and that the clock hook reads UTC by default
 * and can be replaced for a while.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "tests/ScopedHook.h"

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
        // The replacement lasts until this block ends, so the reading after it uses the system
        // clock again.
        ScopedHook clock(utcClock, Midnight);
        const TimeOfDay fixed = CurrentUtcTime();
        EXPECT_EQ(fixed.hour * 3600 + fixed.minute * 60 + fixed.second, 0);
    }
    const TimeOfDay restored = CurrentUtcTime();
    EXPECT_GE(restored.hour, 0);
    EXPECT_LT(restored.hour, 24);
    EXPECT_LE(SecondsFromSystemTime(restored), 2);
}
}  // namespace
