// The entry: read the command line, create the application, start it, run
// frames until quit.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/EditorApplication.h"
#include "engine/StartupFailure.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    CommandLine command;
    if (const Refused refused = ParseCommandLine(argc, argv, command)) {
        std::fprintf(stderr, "torq-editor: %s\n%s", refused->reason.c_str(), Usage);
        return 2;
    }
    if (command.action == CommandLine::Action::Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    int status = 0;
#ifndef _WIN32
    // With no display SDL would fall back to drawing into the terminal; the
    // editor needs a window, so only X11 is tried unless a driver is named.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // SDL's start-up library for Windows shuts SDL down at exit; here it is
    // done the same way, so that the quit button's exit also gives back a
    // full-screen display mode.
    std::atexit(SDL_Quit);
#endif
    try {
        application = new EditorApplication;
        application->mapArgument = command.map;
        application->init("engine.cfg");
        while (!application->quit) application->update();
    } catch (const MapRefusedAtStart& refused) {
        std::fprintf(stderr, "torq-editor: %s\n", refused.what());
        status = 2;
    } catch (const PlatformFailure& failure) {
        ShowFailureBox(failure.what(), failure.platformText().c_str());
        status = 1;
    }
    // Destroying the application destroys the managers, so nothing is left
    // for leak checkers to report.
    delete application;
    application = nullptr;
    SDL_Quit();
    return status;
}
