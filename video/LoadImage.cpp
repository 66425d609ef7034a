// placeholder
#include "video/LoadImage.h"
#include <SDL.h>
#include "engine/StartupFailure.h"
#include "platform/NativePath.h"
#include "video/VideoManager.h"
#include "engine/Registry.h"
SDL_Surface* LoadImage(const char* path, bool magentaKey) {
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromFile(NativePath(path).c_str(), "rb"), 1);
    if (!loaded) throw StartupFailure(std::string("Could not load ") + NativePath(path) + ": " + SDL_GetError());
    SDL_Surface* converted = SDL_ConvertSurface(loaded, videoManager->screen->format, 0);
    SDL_FreeSurface(loaded);
    if (magentaKey) SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(videoManager->screen->format, 255, 0, 255));
    return converted;
}
