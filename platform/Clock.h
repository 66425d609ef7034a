// The UTC time of day that stamps run-log lines. Tests may put a fixed
// clock in place of the system's.
#pragma once

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

TimeOfDay CurrentUtcTime();

// Replaces the system clock; nullptr puts it back.
void SetClockForTesting(TimeOfDay (*clock)());
