#include "engine/TaskPacer.h"

bool TaskPacer::due(std::uint32_t nowMs) {
    if (!started) {
        started = true;
        beatMs = nowMs;
        return true;
    }
    // Unsigned differences stay right across the tick counter's wrap.
    if (nowMs - beatMs < periodMs) return false;
    beatMs += periodMs;
    if (nowMs - beatMs >= periodMs) beatMs = nowMs;
    return true;
}
