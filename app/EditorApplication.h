// The one application object: it reads engine.cfg, owns the seven managers
// and runs one frame per update.
#pragma once

#include "engine/Application.h"

class EditorApplication : public Application {
public:
    ~EditorApplication() override;
    // Reads the configuration, creates all managers, then initialises them in
    // registry order; opens the map named on the command line, if any (with
    // extras, else mapname's), and starts keeping unsaved work. A
    // StartupFailure leaves the rest created but not initialised.
    void init(std::string configFileName) override;
    // Destroys the managers in reverse creation order.
    void shutdown() override;
    // One frame: manager updates in frame order, the task passes, a 17 ms sleep.
    void update() override;
    void draw() override;

private:
    void openMapAtStart();
};
