#include "editor/InputManager.h"

#include <SDL.h>

#include <vector>

#include "editor/ActionSet.h"
#include "editor/MapFileWatch.h"
#include "editor/Recovery.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"
#include "video/WindowTitle.h"

std::deque<std::string> keyNameQueue;

namespace {
// Shift and Ctrl as the key events so far leave them, in the queue's order:
// SDL's own state is that after the last event it fetched, which may be a
// release that came after a press still to be handled.
int modifiers = KMOD_NONE;
// The button whose press the action set took whole.
int swallowedButton = 0;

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

// One frame's events, all taken from the queue before any is handled, so that
// a handler can look at those still to come (the browser's SDL cannot peek).
std::vector<SDL_Event> frameEvents;
size_t nextEvent = 0;

// Classic SDL queues the focus loss before the releases it makes up for the
// keys held then; sdl12-compat queues it after them.
bool FocusLossQueued() {
    for (size_t i = nextEvent; i < frameEvents.size(); ++i) {
        const SDL_Event& event = frameEvents[i];
        if (event.type == SDL_ACTIVEEVENT && !event.active.gain &&
            (event.active.state & SDL_APPINPUTFOCUS))
            return true;
    }
    return false;
}

int ModifierOf(SDLKey key) {
    switch (key) {
        case SDLK_LSHIFT: return KMOD_LSHIFT;
        case SDLK_RSHIFT: return KMOD_RSHIFT;
        case SDLK_LCTRL: return KMOD_LCTRL;
        case SDLK_RCTRL: return KMOD_RCTRL;
        default: return KMOD_NONE;
    }
}

void TrackModifiers(const SDL_KeyboardEvent& key) {
    const int own = ModifierOf(key.keysym.sym);
    modifiers = key.type == SDL_KEYDOWN ? (key.keysym.mod | own) : (key.keysym.mod & ~own);
}

// The button whose press the action set took whole: its release does nothing either.
bool TakenRelease(int button) {
    if (swallowedButton == 0 || button != swallowedButton) return false;
    swallowedButton = 0;
    return true;
}
}  // namespace

void InputManager::handleKeyPress(const SDL_keysym& key) {
    // A press taken whole is none: an Escape so taken ends nothing when released.
    if (ChosenActions().takesPress()) return;
    if (key.sym == SDLK_ESCAPE) escapePressed = true;
    ChosenActions().keyPress(key.sym, key.mod);
}

void InputManager::handleKeyRelease(const SDL_keysym& key) {
    if (key.sym == SDLK_ESCAPE) {
        const bool pressedInWindow = escapePressed && !FocusLossQueued();
        if (ChosenActions().escapeEnds(pressedInWindow)) application->quit = true;
        escapePressed = false;
    } else if (const char* name = KeyName(key.sym)) {
        keyNameQueue.push_front(name);
    }
}

void InputManager::handleActive(bool gain, unsigned state) {
    if ((state & SDL_APPINPUTFOCUS) && !gain) escapePressed = false;
    if ((state & SDL_APPINPUTFOCUS) && gain) LookAtMapFileSoon();
    if (state & SDL_APPMOUSEFOCUS) pointerInWindow = gain;
}

void InputManager::handlePress(int button) {
    if (ChosenActions().takesPress()) {
        swallowedButton = button;
        return;
    }
    if (button == SDL_BUTTON_LEFT || button == SDL_BUTTON_RIGHT) {
        shiftHeld = modifiers & KMOD_SHIFT;
        ctrlHeld = modifiers & KMOD_CTRL;
    }
    if (button == SDL_BUTTON_LEFT) {
        leftButtonHeld = 1;
        pressX = mouseX;
        pressY = mouseY;
        pressAction();
    } else if (button == SDL_BUTTON_RIGHT) {
        rightButtonHeld = 1;
        ChosenActions().rightPress();
    }
}

void InputManager::handleRelease(int button) {
    if (TakenRelease(button)) return;
    releaseAction(button);
    if (button == SDL_BUTTON_LEFT) pressX = pressY = -1;
}

InputManager::~InputManager() { InputManager::shutdown(); }

void InputManager::init(std::string) {
    leftButtonHeld = 0;
    rightButtonHeld = 0;
    pointerInWindow = true;
    pressX = pressY = -1;
    escapePressed = false;
    modifiers = SDL_GetModState();
    swallowedButton = 0;
}

void InputManager::shutdown() {}

void InputManager::update() {
    handledEvent = false;
    exposed = false;
    frameEvents.clear();
    for (SDL_Event event; SDL_PollEvent(&event);) frameEvents.push_back(event);
    for (nextEvent = 0; nextEvent < frameEvents.size();) {
        const SDL_Event event = frameEvents[nextEvent++];
        handledEvent = true;
        switch (event.type) {
            case SDL_KEYDOWN:
                EndStatusAtAction();
                TrackModifiers(event.key);
                handleKeyPress(event.key.keysym);
                break;
            case SDL_KEYUP:
                TrackModifiers(event.key);
                handleKeyRelease(event.key.keysym);
                break;
            case SDL_ACTIVEEVENT: handleActive(event.active.gain, event.active.state); break;
            case SDL_MOUSEMOTION:
                mouseX = event.motion.x;
                mouseY = event.motion.y;
                dragAction();
                break;
            case SDL_MOUSEBUTTONDOWN:
                EndStatusAtAction();
                handlePress(event.button.button);
                break;
            case SDL_MOUSEBUTTONUP: handleRelease(event.button.button); break;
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
    KeepWork();
}

void InputManager::draw() {}
