#include "platform/Clock.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <ctime>

namespace {
TimeOfDay SystemUtcTime() {
#ifdef _WIN32
    SYSTEMTIME now;
    GetSystemTime(&now);
    return {now.wHour, now.wMinute, now.wSecond};
#else
    // UTC needs no time zone: the time of day is the seconds since the epoch
    // modulo a day, as gmtime takes them, without its first reading of the
    // zone file (tens of microseconds of every start).
    const int day = 24 * 60 * 60;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int second = static_cast<int>((now.tv_sec % day + day) % day);
    return {second / 3600, second / 60 % 60, second % 60};
#endif
}
}  // namespace

TimeOfDay (*utcClock)() = SystemUtcTime;

TimeOfDay CurrentUtcTime() { return utcClock(); }

std::string LocalTimeText(std::time_t t, const char* format) {
    tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    char text[64];
    // strftime returns 0 when the text and its terminator do not fit in 64 bytes, and the result
    // is then empty.
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}
