// The one application object: it reads engine.cfg, owns the seven managers
// and runs one frame per update.
#pragma once

#include "engine/Application.h"

class EditorApplication : public Application {
public:
    ~EditorApplication() override;
    // Reads the configuration and chooses the set of actions by it, creates
    // all managers, then initialises them in registry order; opens the map
    // named on the command line, if any (with the designer's set, else
    // mapname's), and with the designer's set starts keeping unsaved work. A
    // StartupFailure leaves the rest created but not initialised.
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
};
