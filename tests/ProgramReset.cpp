/*
 * Puts the program-wide objects back to their starting values so that one test cannot affect the
 * next. The application goes first, then the managers, lists, images and editing state, and SDL is
 * shut down last, after the surfaces are freed.
 */
#include "tests/ProgramReset.h"

#include <SDL.h>

#include "app/ActionChoice.h"
#include "app/Managers.h"
#include "config/RunLog.h"
#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "frame/FrameCache.h"
#include "map/ObjectLists.h"
#include "video/BitmapFont.h"
#include "video/LoadImage.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"

namespace {
// Takes the pointer by reference so that the global itself becomes null and a second reset does
// not free the same surface again.
void FreeSurface(SDL_Surface*& surface) {
    FreeImage(surface);
    surface = nullptr;
}
}  // namespace

void ResetProgramState() {
    delete application;  // destroys the managers it made
    application = nullptr;
    DestroyManagers();
    taskList.clear();
    widgetList.clear();
    objectListA.clear();
    objectListB.clear();
    keyNameQueue.clear();
    FreeSurface(tileSheet);
    FreeSurface(bigTileSheet);
    FreeSurface(editorTileSheet);
    FreeSurface(backgroundImage);
    // Must come before the assignment below, which would overwrite the only pointer to the
    // surface.
    FreeSurface(bitmapFont.fontSurface);
    bitmapFont = BitmapFont();
    statusMessage = StatusMessage();
    editMode = PaintTiles;
    selectedObjectA = 0;
    selectedObjectB = 0;
    brushSize = 1;
    actionSet = nullptr;
    tools = ToolState();
    stampTools = StampToolState();
    history.clear();
    runLogStream = RunLogStream();
    ForgetScreen();
    SDL_Quit();
}

void ChooseActions(bool designer) {
    ChooseActionSet({{"extras", {ConfigKind::Number, designer ? 1.0f : 0.0f, ""}}});
}
