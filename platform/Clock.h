// The UTC time of day that stamps run-log lines.
#pragma once

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

TimeOfDay CurrentUtcTime();

// The clock CurrentUtcTime reads: the system's. Tests put a fixed time in its place.
extern TimeOfDay (*utcClock)();
