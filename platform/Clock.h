// The UTC time of day that stamps run-log lines, and local dates and times
// that name kept files and tell the designer when work was kept.
#pragma once

#include <ctime>
#include <string>

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

TimeOfDay CurrentUtcTime();

// The clock CurrentUtcTime reads: the system's. Tests put a fixed time in its place.
extern TimeOfDay (*utcClock)();

// t in local time, formatted by strftime's format (at most 63 characters).
std::string LocalTimeText(std::time_t t, const char* format);
