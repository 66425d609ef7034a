/*
 * Forwards each free function to the one chosen action set, asserting in debug builds that a set
 * was chosen before the first call.
 */
#include "editor/ActionSet.h"

#include <cassert>

ActionSet* actionSet = nullptr;

ActionSet& ChosenActions() {
    assert(actionSet && "ChooseActionSet must run before any action");
    return *actionSet;
}

void pressAction() { ChosenActions().press(); }

void dragAction() { ChosenActions().drag(); }

void releaseAction(int button) { ChosenActions().release(button); }

void loadAction() { ChosenActions().load(); }

bool DesignerLayersShown() { return ChosenActions().showsDesignerLayers(); }
