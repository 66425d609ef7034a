#include "app/EditorApplication.h"

#include <SDL.h>

#include <cstdio>

#include "app/Managers.h"
#include "config/ConfigCheck.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"

namespace {
const Uint32 FrameSleepMs = 17;

// Every key of engine.cfg that some part of the editor reads.
const std::vector<KnownKey> EngineKeys = {{"h_res", true},
                                          {"v_res", true},
                                          {"bpp", true},
                                          {"full_screen", true},
                                          {"use_opengl", true},
                                          {"extras", true},
                                          {"autosave_seconds", true},
                                          {"mapname", false},
                                          {"maps_dir", false}};
}  // namespace

EditorApplication::~EditorApplication() { EditorApplication::shutdown(); }

void EditorApplication::init(std::string configFileName) {
    quit = false;
    ReadConfig(config, configFileName);
    for (const std::string& warning : ConfigWarnings(configFileName, EngineKeys))
        std::fprintf(stderr, "%s\n", warning.c_str());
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
