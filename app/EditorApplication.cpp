#include "app/EditorApplication.h"

#include <SDL.h>

#include "app/Managers.h"
#include "engine/Task.h"

namespace {
const Uint32 FrameSleepMs = 17;
}

EditorApplication::~EditorApplication() { EditorApplication::shutdown(); }

void EditorApplication::init(std::string configFileName) {
    quit = false;
    ReadConfig(config, configFileName);
    CreateManagers();
    InitManagers(configFileName);
}

void EditorApplication::shutdown() { DestroyManagers(); }

void EditorApplication::update() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    SDL_Delay(FrameSleepMs);
}

void EditorApplication::draw() {}
