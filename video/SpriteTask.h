// A task that shows one bitmap at a fixed position, both given by a
// configuration file of its own ("bitmap", "posx", "posy").
#pragma once

#include "config/Config.h"
#include "engine/Task.h"

struct SDL_Surface;

class SpriteTask : public Task {
public:
    ~SpriteTask() override;
    // Reads the configuration and loads the bitmap. A bitmap that cannot be
    // loaded is reported on standard error and the task then draws nothing.
    void init(std::string configFileName) override;
    // Frees the bitmap; safe for a task that never loaded one.
    void shutdown() override;
    void update() override;
    void draw() override;

    SDL_Surface* surface = nullptr;
    int posX = 0;
    int posY = 0;
    Config config;
};
