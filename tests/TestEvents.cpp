/*
 * Builds SDL events from plain arguments and puts them on SDL's queue, where the code under test
 * reads them like real input. Each builder zeroes the whole event before it sets its own fields,
 * and hands it to one local function that turns SDL's result into a bool.
 */
#include "tests/TestEvents.h"

namespace {
// SDL copies the event into its queue, so passing a local copy's address is enough. SDL_PushEvent
// returns 0 on success.
bool Push(SDL_Event event) { return SDL_PushEvent(&event) == 0; }
}  // namespace

bool PushMotion(int x, int y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    return Push(event);
}

bool PushButton(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    // Derived from the type, so that the two fields can't disagree; a type other than a press
    // counts as a release.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return Push(event);
}

bool PushKey(Uint8 type, SDLKey key, int modifiers) {
    SDL_Event event = {};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<SDLMod>(modifiers);
    return Push(event);
}

bool PushActive(Uint8 gain, Uint8 state) {
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gain;
    event.active.state = state;
    return Push(event);
}

bool PushResize(int width, int height) {
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = width;
    event.resize.h = height;
    return Push(event);
}

bool PushBare(Uint8 type) {
    SDL_Event event = {};
    event.type = type;
    return Push(event);
}
