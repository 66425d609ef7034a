#include "video/SpriteTask.h"

#include <SDL.h>

#include <cstdio>

#include "engine/Registry.h"
#include "platform/NativePath.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/VideoManager.h"

namespace {
// The bitmap named by the configuration, or null after one line on standard
// error: a sprite that cannot be shown is no reason to stop the program.
SDL_Surface* LoadSpriteBitmap(const std::string& bitmap, const std::string& configFileName) {
    if (bitmap.empty()) {
        std::fprintf(stderr, "Sprite %s names no bitmap\n", configFileName.c_str());
        return nullptr;
    }
    const std::string path = NativePath(bitmap);
    SDL_Surface* surface = nullptr;
    if (const Refused refused = LoadConvertedBmp(path, surface)) {
        std::fprintf(stderr, "%s\n", CouldNotLoad(*refused).c_str());
    }
    return surface;
}
}  // namespace

SpriteTask::~SpriteTask() { SpriteTask::shutdown(); }

void SpriteTask::init(std::string configFileName) {
    ReadConfig(config, configFileName);
    // A second init replaces the bitmap rather than leaking the first.
    SpriteTask::shutdown();
    surface = LoadSpriteBitmap(config["bitmap"].text, configFileName);
    posX = TruncatedNumber(config["posx"]);
    posY = TruncatedNumber(config["posy"]);
}

void SpriteTask::shutdown() {
    FreeImage(surface);
    surface = nullptr;
}

void SpriteTask::update() {}

void SpriteTask::draw() {
    if (!surface || !FitsRectPosition(posX) || !FitsRectPosition(posY)) return;
    const bool mustLock = SDL_MUSTLOCK(surface);
    if (mustLock && SDL_LockSurface(surface) < 0) return;
    SDL_Rect destination = {static_cast<Sint16>(posX), static_cast<Sint16>(posY), 0, 0};
    SDL_UpperBlit(surface, nullptr, videoManager->screen, &destination);
    if (mustLock) SDL_UnlockSurface(surface);
}
