// What the mouse and the keys do, as one set of actions chosen once at
// start-up (app/ActionChoice.h): the plain set (EditingActions.h) or
// the designer's (DesignerActions.h), which builds on it. The input manager
// hands every event to the chosen set and never asks which one it is.
#pragma once

class ActionSet {
public:
    virtual ~ActionSet() = default;

    // The left button went down; leftButtonHeld is already set.
    virtual void press() = 0;
    // The pointer moved; the new position is already stored.
    virtual void drag() = 0;
    // A button came up, with its number.
    virtual void release(int button) = 0;
    // The Load button; the web page's open too.
    virtual void load() = 0;
    // A key or a button went down, and the input manager has done nothing
    // with it yet: true when the set took it whole, so that it is no press at
    // all, and a button's release does nothing either.
    virtual bool takesPress() = 0;
    // A key went down that the set did not take whole: SDL's key code and modifiers.
    virtual void keyPress(int key, int modifiers) = 0;
    // Escape came up: true when that ends the editor. pressedInWindow: it went
    // down while the window had the focus, which has not left since, nor
    // leaves by an event still queued.
    virtual bool escapeEnds(bool pressedInWindow) = 0;
    // Whether the frame shows the designer's layers: the selection marks, the
    // pointer's outline, the grid and the key help.
    virtual bool showsDesignerLayers() const = 0;
};

// The chosen set; none until start-up chooses one.
extern ActionSet* actionSet;
// The chosen set, which must be there.
ActionSet& ChosenActions();

// The chosen set's actions, by the names the input manager and the page call.
void pressAction();
void dragAction();
void releaseAction(int button);
void loadAction();
// The frame's one question to the chosen set.
bool DesignerLayersShown();
