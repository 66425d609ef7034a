#include "platform/Clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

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
