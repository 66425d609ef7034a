// What every layer reaches of the one application through the global
// `application`: the configuration read at start-up, the map named on the
// command line and the quit request.
// The application itself, which owns and runs the managers, is
// EditorApplication (app/EditorApplication.h).
#pragma once

#include <optional>
#include <string>

#include "config/Config.h"
#include "engine/Manager.h"

class Application : public Manager {
public:
    // The entries of the configuration file named at init; empty until then.
    Config config;
    // The map named on the command line, if any; set by the entry before init.
    std::optional<std::string> mapArgument;
    // Ends the frame loop once the current frame is done; set by the input manager.
    bool quit = false;

    // The map that Save and Load use: the command line's, else engine.cfg's mapname.
    std::string mapName() const {
        if (mapArgument) return *mapArgument;
        const auto entry = config.find("mapname");
        return entry == config.end() ? std::string() : entry->second.text;
    }
};

// Null until the entry creates the application, null again after the loop.
extern Application* application;
