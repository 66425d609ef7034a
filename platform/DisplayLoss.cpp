#include "platform/DisplayLoss.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {
// Xlib's own types, without its headers: the library is the one SDL uses.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

void (*lastCall)() = nullptr;
bool installed = false;

// Xlib would end the process with exit(1) once the handlers return; its exit
// handlers then include SDL's shutdown, which on SDL 2 waits for ever on the
// display that is gone. So the process ends here, as Xlib would, at once.
int OnDisplayLoss(void*) {
    if (lastCall) lastCall();
    _exit(1);
}
}  // namespace

void CallBeforeDisplayLoss(void (*last)()) {
    lastCall = last;
    if (installed || !last) return;
    // Only a library already loaded (by SDL's X11 driver) is looked at.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    const auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set) {
        set(OnDisplayLoss);
        installed = true;
    }
    dlclose(xlib);
}
