#include "editor/InputManager.h"

#include <SDL.h>

#include "editor/EditingActions.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "video/WindowTitle.h"

std::deque<std::string> keyNameQueue;

namespace {
const char* KeyName(SDLKey key) {
    switch (key) {
        case SDLK_SPACE: return "SPACE";
        case SDLK_UP: return "UP";
        case SDLK_DOWN: return "DOWN";
        case SDLK_RIGHT: return "RIGHT";
        case SDLK_LEFT: return "LEFT";
        default: return nullptr;
    }
}

void HandleKeyRelease(SDLKey key) {
    if (key == SDLK_ESCAPE) {
        application->quit = true;
    } else if (const char* name = KeyName(key)) {
        keyNameQueue.push_front(name);
    }
}

// The keys extras adds act on the press, as in other editors.
void HandleKeyPress(const SDL_keysym& key) {
    if (!extras || !(key.mod & KMOD_CTRL)) return;
    const bool shift = key.mod & KMOD_SHIFT;
    if (key.sym == SDLK_z) {
        shift ? redoAction() : undoAction();
    } else if (key.sym == SDLK_y && !shift) {
        redoAction();
    } else if (key.sym == SDLK_s && !shift) {
        saveAction();
    }
}
}  // namespace

InputManager::~InputManager() { InputManager::shutdown(); }

void InputManager::init(std::string) {
    leftButtonHeld = 0;
    rightButtonHeld = 0;
    // Looked up without adding the key, so the configuration stays as read.
    const Config& config = application->config;
    const auto entry = config.find("extras");
    extras = entry != config.end() && entry->second.number != 0;
}

void InputManager::shutdown() {}

void InputManager::update() {
    SDL_Event event;
    handledEvent = false;
    exposed = false;
    while (SDL_PollEvent(&event)) {
        handledEvent = true;
        switch (event.type) {
            case SDL_KEYDOWN: HandleKeyPress(event.key.keysym); break;
            case SDL_KEYUP: HandleKeyRelease(event.key.keysym.sym); break;
            case SDL_MOUSEMOTION:
                mouseX = event.motion.x;
                mouseY = event.motion.y;
                dragAction();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    leftButtonHeld = 1;
                    pressAction();
                } else if (event.button.button == SDL_BUTTON_RIGHT) {
                    rightButtonHeld = 1;
                }
                break;
            case SDL_MOUSEBUTTONUP: releaseAction(event.button.button); break;
            case SDL_QUIT: application->quit = true; break;
            case SDL_VIDEOEXPOSE: exposed = true; break;
            default: break;
        }
    }
    // Only events change the map, so only then can the unsaved mark change.
    if (handledEvent) ShowWindowTitle(application->mapName(), mapManager->hasUnsavedChanges());
}

void InputManager::draw() {}
