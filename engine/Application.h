// What every layer reaches of the one application through the global
// `application`: the configuration read at start-up and the quit request.
// The application itself, which owns and runs the managers, is
// EditorApplication (app/EditorApplication.h).
#pragma once

#include "config/Config.h"
#include "engine/Manager.h"

class Application : public Manager {
public:
    // The entries of the configuration file named at init; empty until then.
    Config config;
    // Ends the frame loop once the current frame is done; set by the input manager.
    bool quit = false;
};

// Null until the entry creates the application, null again after the loop.
extern Application* application;
