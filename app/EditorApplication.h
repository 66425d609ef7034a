// The one application object: it reads engine.cfg, owns the seven managers
// and runs one frame per update.
#pragma once

#include <stdexcept>

#include "engine/Application.h"

// The map to open at start cannot be used: a map argument refused, or with
// the designer's set a name that leaves no room for the editor's files beside it. It
// ends the start before anything is read or written; main says why and ends
// with status 2, as for any wrong command line.
class MapRefusedAtStart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EditorApplication : public Application {
public:
    ~EditorApplication() override;
    // Reads the configuration and chooses the set of actions by it, creates
    // all managers, then initialises them in registry order; opens the map
    // named on the command line, if any (with the designer's set, else
    // mapname's), and with the designer's set starts keeping unsaved work. A
    // StartupFailure leaves the rest created but not initialised; a
    // MapRefusedAtStart leaves them initialised, no map opened.
    void init(std::string configFileName) override;
    // Destroys the managers in reverse creation order.
    void shutdown() override;
    // One frame: manager updates in frame order, the task passes, a 17 ms sleep.
    void update() override;
    void draw() override;

private:
    // designer: the designer's set was chosen, which takes maps/<name> as the
    // map's name and opens mapname's map when none is named.
    void openMapAtStart(bool designer);
    // Ends the start with MapRefusedAtStart when the map cannot be used.
    void refuseUnusableMap(bool designer) const;
};
