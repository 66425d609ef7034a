#include "app/EditorApplication.h"

#include <SDL.h>

#include "app/Managers.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"

namespace {
const Uint32 FrameSleepMs = 17;
}

EditorApplication::~EditorApplication() { EditorApplication::shutdown(); }

void EditorApplication::init(std::string configFileName) {
    quit = false;
    ReadConfig(config, configFileName);
    CreateManagers();
    InitManagers(configFileName);
    if (mapArgument) mapManager->openMap(mapArgument->c_str());
}

void EditorApplication::shutdown() { DestroyManagers(); }

void EditorApplication::update() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    SDL_Delay(FrameSleepMs);
    // The status line's expiry is the one change that comes without input.
    RestUntilInput(StatusMsLeft());
}

void EditorApplication::draw() {}
