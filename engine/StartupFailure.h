// The third of the tiers in platform/Refusal.h: the platform failing so that
// the editor cannot go on. It is thrown, not returned like a refusal of bad
// input: it arises deep inside a manager, nothing between there and main can
// go on without what failed, and main alone shows it and ends the program
// with status 1. At start-up it is a StartupFailure (SDL, the video mode, an
// image the editor cannot run without); while running, a DisplayLost.
#pragma once

#include <stdexcept>
#include <string>

class PlatformFailure : public std::runtime_error {
public:
    // A failure told in our words alone, such as an image that cannot be loaded.
    explicit PlatformFailure(const std::string& text) : std::runtime_error(text), platform(text) {}
    // A platform call that failed: the step in our words, then the platform's
    // own text; what() reads "<step>: <platform text>".
    PlatformFailure(const std::string& step, const std::string& platformText)
        : std::runtime_error(step + ": " + platformText), platform(platformText) {}
    // The platform's text alone (our words where there is none), for the
    // Windows message box, which has always shown SDL's text as it stands.
    const std::string& platformText() const { return platform; }

private:
    std::string platform;
};

// The platform failing before the first frame, inside a manager's init.
class StartupFailure : public PlatformFailure {
public:
    using PlatformFailure::PlatformFailure;
};

// The window lost while running: SDL refused, after a resize, the mode that
// it set at start-up (VideoManager::restoreMode).
class DisplayLost : public PlatformFailure {
public:
    using PlatformFailure::PlatformFailure;
};

// Throws the failure of step at start-up, carrying SDL's error text.
[[noreturn]] void ThrowSdlFailure(const std::string& step);
