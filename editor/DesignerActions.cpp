#include "editor/DesignerActions.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "editor/DesignerTools.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "video/StatusLine.h"

namespace {
void UndoAction() {
    std::string what;
    ShowStatus(history.undo(what) ? "Undone: " + what : "Nothing to undo");
}

void RedoAction() {
    std::string what;
    ShowStatus(history.redo(what) ? "Redone: " + what : "Nothing to redo");
}

void CtrlKey(int key, bool shift) {
    if (key == SDLK_z) {
        shift ? RedoAction() : UndoAction();
    } else if (key == SDLK_y && !shift) {
        RedoAction();
    } else if (key == SDLK_s && !shift) {
        saveAction();
    }
}

// "?" is Shift and the slash key on most layouts; SDL names the key, not the character.
bool IsQuestionMark(int key, int modifiers) {
    return key == SDLK_QUESTION || (key == SDLK_SLASH && (modifiers & KMOD_SHIFT));
}
}  // namespace

void DesignerActions::press() {
    if (toolPress(inputManager->shiftHeld, inputManager->ctrlHeld)) return;
    PlainActions::press();
}

void DesignerActions::drag() {
    if (inputManager->leftButtonHeld != 1 || editMode != PaintTiles) return;
    for (const Cell& cell : StrokeCells()) paintBrushAt(cell.x, cell.y);
}

void DesignerActions::release(int button) {
    InputManager& input = *inputManager;
    if (!input.pointerInWindow) {
        // Released outside the window: SDL gives the last position clamped to
        // the window's edge, where no region or widget was meant.
        if (button == SDL_BUTTON_LEFT) {
            PlainActions::endLeftDrag();
            toolRelease(false);
        }
        if (button == SDL_BUTTON_RIGHT) input.rightButtonHeld = 0;
        return;
    }
    if (button == SDL_BUTTON_LEFT) {
        DispatchPressAndRelease(input.pressX, input.pressY, input.mouseX, input.mouseY);
        leftRelease(input.mouseX, input.mouseY);
    }
    if (button == SDL_BUTTON_MIDDLE) pickAction();
    if (button == SDL_BUTTON_RIGHT) rightRelease();
}

void DesignerActions::load() {
    const std::string name = application->mapName();
    auto before = std::make_unique<MapContents>();
    mapManager->copyMap(*before);
    const char* note = mapManager->hasUnsavedChanges() ? " (Ctrl+Z brings back the changes)" : "";
    if (mapManager->loadMap(name.c_str(), note)) history.noteLoad(*before, "load " + name);
}

// While the key help shows, a key or a click only hides it.
bool DesignerActions::takesPress() { return hideKeyHelp(); }

// The designer's keys act on the press, as in other editors.
void DesignerActions::keyPress(int key, int modifiers) {
    if (modifiers & KMOD_CTRL) {
        CtrlKey(key, modifiers & KMOD_SHIFT);
    } else if (key == SDLK_DELETE || key == SDLK_BACKSPACE) {
        removeObjectAction();
    } else if (key == SDLK_g) {
        toggleGridAction();
    } else if (key == SDLK_F1 || IsQuestionMark(key, modifiers)) {
        showKeyHelpAction();
    }
}

void DesignerActions::paintCell(int cx, int cy) {
    history.notePaint(cx, cy);
    PlainActions::paintCell(cx, cy);
}

void DesignerActions::place(char kind, std::vector<MapObject>& objects, int type) {
    PlainActions::place(kind, objects, type);
    history.notePlaced(kind, objects.back());
}

void DesignerActions::removeLast(char kind, std::vector<MapObject>& objects) {
    if (objects.empty()) {
        ShowStatus(std::string("Nothing to remove of kind ") + kind);
        return;
    }
    history.noteRemoved(kind, objects.size() - 1);
    PlainActions::removeLast(kind, objects);
}

void DesignerActions::endLeftDrag() {
    PlainActions::endLeftDrag();
    toolRelease(true);
}
