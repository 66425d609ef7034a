// The one place engine.cfg's extras is read: on, it chooses the designer's
// set of actions (editor/DesignerActions.h), else the plain set
// (editor/EditingActions.h), the editor without additions.
#pragma once

#include "config/Config.h"

// Sets actionSet; true when it chose the designer's set. Start-up calls it
// once, right after reading the configuration and before any manager starts.
bool ChooseActionSet(const Config& config);
