// Drains SDL's event queue once per frame: tracks the pointer and the mouse
// buttons, turns Escape and the window's close request into quit, records the
// names of five keys, and hands the mouse events and the key presses to the
// chosen set of actions (ActionSet.h). The window's title follows the map.
#pragma once

// The browser's SDL names the key type SDL_keysym through a macro, so it
// cannot be declared here by that name.
#include <SDL.h>

#include <deque>
#include <string>

#include "engine/Manager.h"
#include "map/MapGeometry.h"

class InputManager : public Manager {
public:
    ~InputManager() override;
    void init(std::string configFileName) override;
    void shutdown() override;
    void update() override;
    void draw() override;

    // Written only by motion events; -1 until the first one, so nothing acts
    // and no readout shows before the pointer has been seen.
    int mouseX = -1;
    int mouseY = -1;
    unsigned char leftButtonHeld = 0;
    unsigned char rightButtonHeld = 0;
    // Shift and Ctrl as the key events before the last left press left them.
    bool shiftHeld = false;
    bool ctrlHeld = false;
    // True when this frame's update took any event from the queue, an expose
    // among them; the frame is then repainted.
    bool handledEvent = false;
    // True when this frame's update took an expose event, or set the video
    // mode again after a resize: the picture is then presented whole.
    bool exposed = false;
    // From SDL's mouse-focus events: false while the pointer is outside the
    // window, where the designer's set lets a release act on nothing.
    bool pointerInWindow = true;
    // Where the left press that is held was made; (-1, -1) once it is
    // released. The designer's set clicks a widget only when both lie on it.
    int pressX = -1;
    int pressY = -1;

    // The cell under the pointer, rounded down off the map too.
    Cell pointerCell() const { return CellAt(mouseX, mouseY); }
    bool pointerOverMap() const { return OverMap(mouseX, mouseY); }

private:
    void handleKeyPress(const SDL_keysym& key);
    void handleKeyRelease(const SDL_keysym& key);
    void handleActive(bool gain, unsigned state);
    void handlePress(int button);
    void handleRelease(int button);
    // Escape went down while the window had the focus and has not lost it
    // since. SDL makes up releases for the keys held when the focus leaves;
    // the designer's set ends the editor only on the release of such a press.
    bool escapePressed = false;
};

// Names of released keys, newest first. Nothing in the editor consumes them.
extern std::deque<std::string> keyNameQueue;
