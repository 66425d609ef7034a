// A deadline on a start-up step that can block for ever: classic SDL and
// SDL 2 alike wait without end inside SDL_SetVideoMode for a window manager
// that never maps the window. The program has one thread, so a timer signal
// keeps the time; when it passes, the failure line is written and the process
// ends with status 1. Windows has no such wait, and there it does nothing.
#pragma once

#include <string>

class StartupDeadline {
public:
    // Arms the deadline; text is the failure message, as for ShowFailureBox.
    StartupDeadline(unsigned seconds, const std::string& text);
    // Disarms it and puts back what SIGALRM did before.
    ~StartupDeadline();
    StartupDeadline(const StartupDeadline&) = delete;
    StartupDeadline& operator=(const StartupDeadline&) = delete;
};
