// Test support: the one way tests put input on SDL's queue, each event built
// as SDL builds it. Each returns whether SDL took the event (its queue holds
// a fixed number); a test that needs every event asserts on it.
#pragma once

#include <SDL.h>

// The pointer moved to (x, y).
bool PushMotion(int x, int y);
// A mouse button pressed (SDL_MOUSEBUTTONDOWN) or released (SDL_MOUSEBUTTONUP)
// at (x, y).
bool PushButton(Uint8 type, Uint8 button, int x = 0, int y = 0);
// A key pressed (SDL_KEYDOWN) or released (SDL_KEYUP) with the modifiers held.
bool PushKey(Uint8 type, SDLKey key, int modifiers = KMOD_NONE);
// SDL_ACTIVEEVENT: the focus named by state (SDL_APPMOUSEFOCUS, SDL_APPINPUTFOCUS,
// SDL_APPACTIVE) gained (gain 1) or lost (0).
bool PushActive(Uint8 gain, Uint8 state);
// SDL_VIDEORESIZE: the window was made width x height.
bool PushResize(int width, int height);
// An event that carries only its type: SDL_QUIT, SDL_VIDEOEXPOSE, SDL_USEREVENT.
bool PushBare(Uint8 type);
