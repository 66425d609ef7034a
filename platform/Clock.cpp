/*
 * Reads the system clock as a UTC time of day, through a pointer that can be swapped, and turns a
 * given moment into local text.
 */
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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    gmtime_r(&now.tv_sec, &parts);
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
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
