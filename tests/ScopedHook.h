// Test support: a program-wide hook or switch (setVideoMode, utcClock,
// presentObserver, skipUnchangedFrames...) set for as long as the guard
// lives, and put back as it was when the guard goes, however the test ends.
#pragma once

#include <type_traits>

template <typename T>
class ScopedHook {
public:
    ScopedHook(T& hook, std::common_type_t<T> value) : hook(hook), saved(hook) { hook = value; }
    ~ScopedHook() { hook = saved; }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    T& hook;
    T saved;
};
