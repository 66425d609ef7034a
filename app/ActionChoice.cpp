#include "app/ActionChoice.h"

#include "editor/ActionSet.h"
#include "editor/DesignerActions.h"
#include "editor/EditingActions.h"

namespace {
PlainActions plainActions;
DesignerActions designerActions;
}  // namespace

bool ChooseActionSet(const Config& config) {
    // Looked up without adding the key, so the configuration stays as read.
    const auto entry = config.find("extras");
    const bool designer = entry != config.end() && entry->second.number != 0;
    actionSet = designer ? &designerActions : &plainActions;
    return designer;
}
