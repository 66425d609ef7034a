// Error tiers: assertions for programmer mistakes; a result with a message for
// bad files and input (see the map and configuration readers); and this
// exception, for a platform failure at start-up, which ends the program.
#pragma once

#include <stdexcept>
#include <string>

class StartupFailure : public std::runtime_error {
public:
    explicit StartupFailure(const std::string& text) : std::runtime_error(text) {}
};

// Throws the failure carrying SDL's error text.
[[noreturn]] void ThrowSdlFailure();
