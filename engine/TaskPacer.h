// Paces the task list's passes by the time that has passed, not by frames:
// when frames come as fast as input brings them, a task still moves one step
// per period, as fast as in frames that each end in the fixed sleep.
#pragma once

#include <cstdint>

class TaskPacer {
public:
    explicit TaskPacer(std::uint32_t periodMs) : periodMs(periodMs) {}
    // Whether the passes run in the frame at nowMs (SDL_GetTicks): the first
    // frame's do, and then one per period, on the period's own beat. After a
    // stall longer than a period (a slow frame) the beat starts again from
    // now: nothing catches up in a burst, as the fixed sleep never did.
    bool due(std::uint32_t nowMs);

private:
    std::uint32_t periodMs;
    bool started = false;
    std::uint32_t beatMs = 0;  // when the last passes were due
};
