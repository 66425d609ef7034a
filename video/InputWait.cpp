#include "video/InputWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "platform/Readable.h"

namespace {
const int LookEveryMs = 17;

// Reads what the display has sent into SDL's queue first: Xlib may hold
// events that it read from the connection while the frame was presented.
bool InputQueued() {
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The X server's connection, or -1 where the display has none.
int DisplayConnection() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

void SleepOn(int connection, int msLeft) {
#ifndef _WIN32
    if (connection >= 0) {
        WaitUntilReadable(connection, msLeft);
        return;
    }
#endif
    SDL_Delay(static_cast<Uint32>(msLeft < 0 ? LookEveryMs : std::min(msLeft, LookEveryMs)));
}
}  // namespace

void WaitForInput(int msLeft) {
    const Uint32 start = SDL_GetTicks();
    const int connection = DisplayConnection();
    while (!InputQueued()) {
        int left = msLeft;
        if (msLeft >= 0) {
            left = msLeft - static_cast<int>(SDL_GetTicks() - start);
            if (left <= 0) return;
        }
        SleepOn(connection, left);
    }
}
