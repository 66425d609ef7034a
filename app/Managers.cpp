/*
 * Takes the managers from creation to destruction through the registry's global pointers. Creation
 * fills them, the init and update passes walk them as Manager pointers, and destruction nulls
 * them, so no update may come before creation or after destruction.
 */
#include "app/Managers.h"

#include <cassert>

#include "editor/InputManager.h"
#include "editor/ScreenManager.h"
#include "engine/IdleManagers.h"
#include "engine/Registry.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "video/VideoManager.h"

namespace {
// The pointer comes by reference so that the global itself becomes null; a second call then
// deletes null, which does nothing.
template <typename T>
void Destroy(T*& manager) {
    delete manager;
    manager = nullptr;
}
}  // namespace

void CreateManagers() {
    idleManagerA = new IdleManagerA;
    idleManagerB = new IdleManagerB;
    videoManager = new VideoManager;
    videoManager->presentFrame = PresentFrame;
    inputManager = new InputManager;
    idleManagerC = new IdleManagerC;
    screenManager = new ScreenManager;
    mapManager = new MapManager;
}

void InitManagers(const std::string& configFileName) {
    Manager* const inRegistryOrder[] = {idleManagerA, idleManagerB,  videoManager, inputManager,
                                        idleManagerC, screenManager, mapManager};
    // An init that throws ends the loop, so DestroyManagers may meet managers that were never
    // initialised.
    for (Manager* manager : inRegistryOrder) {
        assert(manager && "CreateManagers must run before InitManagers");
        manager->init(configFileName);
    }
}

void UpdateManagers() {
    Manager* const inFrameOrder[] = {mapManager,   screenManager, inputManager, videoManager,
                                     idleManagerA, idleManagerB,  idleManagerC};
    // Input runs before video, so an edit can show in the same frame.
    for (Manager* manager : inFrameOrder) manager->update();
}

void DestroyManagers() {
    Destroy(mapManager);
    Destroy(screenManager);
    Destroy(idleManagerC);
    Destroy(inputManager);
    Destroy(videoManager);
    Destroy(idleManagerB);
    Destroy(idleManagerA);
}
