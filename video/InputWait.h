// Waiting for input without looking for it: the program sleeps until the
// display has an event for SDL's queue, instead of waking to poll. On X11
// (classic SDL and SDL 2 under sdl12-compat alike) it sleeps on the X
// server's connection; the browser build has its own (video/WebInputWait.cpp).
#pragma once

// Returns once SDL's queue holds an event, at once if it already does, or
// when msLeft milliseconds have passed (never, when negative). The events
// stay queued for the input manager. Where the display gives nothing to
// sleep on, it looks at the queue once per frame's time.
void WaitForInput(int msLeft);
