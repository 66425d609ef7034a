#include "engine/StartupFailure.h"

#include <SDL.h>

void ThrowSdlFailure() { throw StartupFailure(SDL_GetError()); }
