/*
 * Reads SDL's error at the throw, so call it before another SDL call replaces the text.
 */
#include "engine/StartupFailure.h"

#include <SDL.h>

void ThrowSdlFailure(const std::string& step) { throw StartupFailure(step, SDL_GetError()); }
