#include "editor/InputManager.h"

#include <SDL.h>

#include "editor/EditingActions.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "video/VideoManager.h"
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

// Classic SDL queues the focus loss before the releases it makes up for the
// keys held then; sdl12-compat queues it after them.
bool FocusLossQueued() {
    SDL_Event pending[32];
    const int count = SDL_PeepEvents(pending, 32, SDL_PEEKEVENT, SDL_ACTIVEEVENTMASK);
    for (int i = 0; i < count; ++i) {
        if (!pending[i].active.gain && (pending[i].active.state & SDL_APPINPUTFOCUS)) return true;
    }
    return false;
}

// The keys extras adds act on the press, as in other editors.
void HandleCtrlKey(const SDL_keysym& key) {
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

void InputManager::handleKeyPress(const SDL_keysym& key) {
    if (key.sym == SDLK_ESCAPE) escapePressed = true;
    HandleCtrlKey(key);
}

void InputManager::handleKeyRelease(const SDL_keysym& key) {
    if (key.sym == SDLK_ESCAPE) {
        if (!extras || (escapePressed && !FocusLossQueued())) application->quit = true;
        escapePressed = false;
    } else if (const char* name = KeyName(key.sym)) {
        keyNameQueue.push_front(name);
    }
}

void InputManager::handleActive(bool gain, unsigned state) {
    if ((state & SDL_APPINPUTFOCUS) && !gain) escapePressed = false;
    if (state & SDL_APPMOUSEFOCUS) pointerInWindow = gain;
}

InputManager::~InputManager() { InputManager::shutdown(); }

void InputManager::init(std::string) {
    leftButtonHeld = 0;
    rightButtonHeld = 0;
    pointerInWindow = true;
    pressX = pressY = -1;
    escapePressed = false;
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
            case SDL_KEYDOWN: handleKeyPress(event.key.keysym); break;
            case SDL_KEYUP: handleKeyRelease(event.key.keysym); break;
            case SDL_ACTIVEEVENT: handleActive(event.active.gain, event.active.state); break;
            case SDL_MOUSEMOTION:
                mouseX = event.motion.x;
                mouseY = event.motion.y;
                dragAction();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    leftButtonHeld = 1;
                    pressX = mouseX;
                    pressY = mouseY;
                    pressAction();
                } else if (event.button.button == SDL_BUTTON_RIGHT) {
                    rightButtonHeld = 1;
                }
                break;
            case SDL_MOUSEBUTTONUP: releaseAction(event.button.button); break;
            case SDL_QUIT: application->quit = true; break;
            case SDL_VIDEOEXPOSE: exposed = true; break;
            case SDL_VIDEORESIZE:
                videoManager->restoreMode();
                exposed = true;
                break;
            default: break;
        }
    }
    // Only events change the map, so only then can the unsaved mark change.
    if (handledEvent) ShowWindowTitle(application->mapName(), mapManager->hasUnsavedChanges());
}

void InputManager::draw() {}
