#include "app/EditorApplication.h"

#include <SDL.h>

#include <cstdio>

#include "app/ActionChoice.h"
#include "app/Managers.h"
#include "config/ConfigCheck.h"
#include "editor/Recovery.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "video/Presenter.h"
#include "video/StatusLine.h"
#include "video/WindowTitle.h"

namespace {
const Uint32 FrameSleepMs = 17;

// The sooner of two times left, each -1 for never.
int Sooner(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return a < b ? a : b;
}

// Every key of engine.cfg that some part of the editor reads.
const std::vector<KnownKey> EngineKeys = {{"h_res", true},
                                          {"v_res", true},
                                          {"bpp", true},
                                          {"full_screen", true},
                                          {"use_opengl", true},
                                          {"extras", true},
                                          {"autosave_seconds", true, 0, MaxAutosaveSeconds},
                                          {"mapname", false},
                                          {"maps_dir", false}};

[[noreturn]] void Refuse(const std::string& why) {
    throw MapRefusedAtStart("Map name refused: " + why);
}

// A path such as a shell's completion gives, maps/village, names the map
// village when the file lies directly in the maps directory; any other path
// is refused, naming that directory. A plain name is taken as it is.
void TakeMapFromPath(std::string& argument) {
    const std::string mapsDir = ConfiguredMapsDirectory();
    std::string name;
    switch (MapNameInDirectory(mapsDir, argument, name)) {
        case PathName::Plain: return;
        case PathName::InDirectory: argument = name; return;
        case PathName::Elsewhere: break;
    }
    Refuse(argument + " is not a file directly in the maps directory " + mapsDir);
}
}  // namespace

EditorApplication::~EditorApplication() { EditorApplication::shutdown(); }

void EditorApplication::init(std::string configFileName) {
    quit = false;
    ReadConfig(config, configFileName);
    for (const std::string& warning : ConfigWarnings(configFileName, EngineKeys))
        std::fprintf(stderr, "%s\n", warning.c_str());
    // Before any manager starts, and once: the actions of the mouse and the
    // keys, and with them what the designer's set brings at start.
    const bool designer = ChooseActionSet(config);
    CreateManagers();
    InitManagers(configFileName);
    openMapAtStart(designer);
    if (designer) StartKeepingWork();
    // The name may have been taken from a path, and the work recovered.
    ShowWindowTitle(mapName(), mapManager->hasUnsavedChanges());
}

void EditorApplication::shutdown() {
    StopKeepingWork();
    DestroyManagers();
}

void EditorApplication::openMapAtStart(bool designer) {
    if (designer && mapArgument) TakeMapFromPath(*mapArgument);
    refuseUnusableMap(designer);
    if (mapArgument || designer) mapManager->openMap(mapName().c_str());
}

// mapname's own refusals are told on the status line, as in the plain editor:
// a configuration without one is no wrong command line.
void EditorApplication::refuseUnusableMap(bool designer) const {
    std::string path;
    std::string why;
    const bool named = BuildMapPath(ConfiguredMapsDirectory(), mapName(), path, why);
    if (mapArgument && !named) Refuse(why);
    if (!designer || !named) return;
    if (const char* refusal = HiddenNamesRefusal(mapName())) Refuse(refusal);
}

void EditorApplication::update() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    SDL_Delay(FrameSleepMs);
    // What changes without input: the status line's expiry, the autosave timer.
    RestUntilInput(Sooner(StatusMsLeft(), KeepWorkMsLeft()));
}

void EditorApplication::draw() {}
