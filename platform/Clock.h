// The UTC time of day that stamps run-log lines.
#pragma once

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

TimeOfDay CurrentUtcTime();
