// The one application object: it reads engine.cfg, owns the seven managers
// and runs one frame per update.
#pragma once

#include "app/FrameEnd.h"
#include "engine/Application.h"
#include "engine/TaskPacer.h"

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
    // One frame: manager updates in frame order, the task passes, the frame's
    // sleep (app/FrameEnd.h). When the sleep ends at input, the task passes
    // run once per 17 ms that have passed, not once per frame.
    void update() override;
    void draw() override;

private:
    void openMapAtStart();

    TaskPacer taskPacer{FrameSleepMs};
};
