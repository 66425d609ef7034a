// A page sets its video mode at once: there is no window manager to wait for.
#include "platform/StartupDeadline.h"

StartupDeadline::StartupDeadline(unsigned, const std::string&) {}
StartupDeadline::~StartupDeadline() {}
