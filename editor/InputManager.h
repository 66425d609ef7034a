// Drains SDL's event queue once per frame: tracks the pointer and the mouse
// buttons, turns Escape and the window's close request into quit, records the
// names of five keys, and hands mouse events (and, with extras, the undo, redo
// and save keys) to the editing actions. The window's title follows the map.
#pragma once

#include <deque>
#include <string>

#include "engine/Manager.h"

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
    // True when this frame's update took any event from the queue, an expose
    // among them; the frame is then repainted.
    bool handledEvent = false;
    // True when this frame's update took an expose event: the picture is
    // then presented whole.
    bool exposed = false;
};

// Names of released keys, newest first. Nothing in the editor consumes them.
extern std::deque<std::string> keyNameQueue;
