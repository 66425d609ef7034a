// The entry: create the application, start it, run frames until quit.
#include <SDL.h>

#include "engine/EditorApplication.h"
#include "engine/StartupFailure.h"
#include "platform/MessageBox.h"

int main(int, char**) {
    int status = 0;
    try {
        application = new EditorApplication;
        application->init("engine.cfg");
        while (!application->quit) application->update();
    } catch (const StartupFailure& failure) {
        ShowFailureBox(failure.what());
        status = 1;
    }
    // Destroying the application destroys the managers, so nothing is left
    // for leak checkers to report.
    delete application;
    application = nullptr;
    SDL_Quit();
    return status;
}
