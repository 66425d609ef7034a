/*
 * Layers selection, stamps, key commands and undo over the plain actions. A press is offered to
 * the tools first and reaches the plain handling only when they decline it; a key goes to the Ctrl
 * commands, or else to the cursor keys and then the tool keys. The overrides that paint, place and
 * remove wrap the plain versions with notes to the shared history, which undo and redo then use.
 */
#include "editor/DesignerActions.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "editor/DesignerTools.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "editor/Widget.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

namespace {
void UndoAction() {
    std::string what;
    // The condition runs before either text is built, so what is already filled in when it is
    // appended.
    ShowStatus(history.undo(what) ? "Undone: " + what : "Nothing to undo");
}

void RedoAction() {
    std::string what;
    ShowStatus(history.redo(what) ? "Redone: " + what : "Nothing to redo");
}

// Shift matters here: Ctrl+Shift+Z redoes, while Shift with any other Ctrl key does nothing.
void CtrlKey(int key, bool shift) {
    if (key == SDLK_z) {
        shift ? RedoAction() : UndoAction();
    } else if (key == SDLK_y && !shift) {
        RedoAction();
    } else if (key == SDLK_s && !shift) {
        saveAction();
    } else if (key == SDLK_c && !shift) {
        copyAction();
    } else if (key == SDLK_x && !shift) {
        cutAction();
    } else if (key == SDLK_v && !shift) {
        pasteAction();
    }
}

// "?" is Shift and the slash key on most layouts; SDL names the key, not the character.
bool IsQuestionMark(int key, int modifiers) {
    return key == SDLK_QUESTION || (key == SDLK_SLASH && (modifiers & KMOD_SHIFT));
}

void ToolKey(int key, int modifiers) {
    if (key == SDLK_r) {
        toggleSelectMode();
    } else if (key == SDLK_f) {
        fillSelectionAction();
    } else if (key == SDLK_x || key == SDLK_y || key == SDLK_z) {
        flipStampAction(key);
    } else if (key == SDLK_DELETE || key == SDLK_BACKSPACE) {
        removeObjectAction();
    } else if (key == SDLK_g) {
        toggleGridAction();
    } else if (key == SDLK_F1 || IsQuestionMark(key, modifiers)) {
        showKeyHelpAction();
    }
}

// Placing objects, the tile chosen shows nowhere else.
void SayTileChosen() {
    if (editMode != PaintTiles)
        ShowStatus("Tile " + std::to_string(mapManager->selectedTile) + " chosen for painting");
}

bool OnPalette(int x, int y) {
    return TilePalette.contains(x, y) || PaletteA.contains(x, y) || PaletteB.contains(x, y);
}
}  // namespace

void DesignerActions::press() {
    // The first tool to return true keeps the press, so the order of these calls decides who wins.
    if (stampToolPress(inputManager->shiftHeld, inputManager->ctrlHeld)) return;
    if (toolPress(inputManager->shiftHeld, inputManager->ctrlHeld)) return;
    PlainActions::press();
}

void DesignerActions::drag() {
    // Runs before the checks below, so a motion with no button held still hands the cursor to the
    // pointer.
    pointerTakesCursor();
    if (inputManager->leftButtonHeld != 1 || editMode != PaintTiles || stampToolHoldsDrag()) return;
    for (const Cell& cell : StrokeCells()) paintBrushAt(cell.x, cell.y);
}

void DesignerActions::release(int button) {
    InputManager& input = *inputManager;
    if (!input.pointerInWindow) {
        // Released outside the window: SDL gives the last position clamped to
        // the window's edge, where no region or widget was meant.
        if (button == SDL_BUTTON_LEFT) {
            // Called by its qualified name because this class's endLeftDrag would tell the tools
            // true, as for a release inside the window; here they must get false.
            PlainActions::endLeftDrag();
            toolRelease(false);
            stampToolRelease(false);
        }
        if (button == SDL_BUTTON_RIGHT) {
            input.rightButtonHeld = 0;
            dropStampRectangle();
        }
        return;
    }
    if (button == SDL_BUTTON_LEFT) {
        DispatchPressAndRelease(input.pressX, input.pressY, input.mouseX, input.mouseY);
        leftRelease(input.mouseX, input.mouseY);
        if (OnPalette(input.mouseX, input.mouseY)) paletteChosen();
    }
    if (button == SDL_BUTTON_MIDDLE) pickAction();
    if (button == SDL_BUTTON_RIGHT) designerRightRelease();
}

void DesignerActions::rightPress() { stampToolRightPress(inputManager->shiftHeld); }

void DesignerActions::designerRightRelease() {
    if (stampToolRightRelease()) {
        // rightRelease is skipped on this path, so the held state is cleared here.
        inputManager->rightButtonHeld = 0;
        return;
    }
    rightRelease();
    SayTileChosen();
}

void DesignerActions::load() {
    const std::string name = application->mapName();
    auto before = std::make_unique<MapContents>();
    // Copied before loading, since the old map is gone afterwards; the copy enters the history
    // only if the load succeeds.
    mapManager->copyMap(*before);
    const char* note = mapManager->hasUnsavedChanges() ? " (Ctrl+Z brings back the changes)" : "";
    if (mapManager->loadMap(name.c_str(), note)) history.noteLoad(*before, "load " + name);
}

// While the key help shows, a key or a click only hides it.
bool DesignerActions::takesPress() { return hideKeyHelp(); }

// The designer's keys act on the press, as in other editors.
void DesignerActions::keyPress(int key, int modifiers) {
    // With Ctrl held, a key that CtrlKey does not know is dropped and never tried as a cursor or
    // tool key.
    if (modifiers & KMOD_CTRL) {
        CtrlKey(key, modifiers & KMOD_SHIFT);
    } else if (!cursorKey(key)) {
        ToolKey(key, modifiers);
    }
}

// A press that began outside the window cancels nothing, because cancelOne is not reached.
// Otherwise Escape cancels one thing if it can, and ends the editor only when nothing was left to
// cancel.
bool DesignerActions::escapeEnds(bool pressedInWindow) { return pressedInWindow && !cancelOne(); }

bool DesignerActions::cursorKey(int key) {
    switch (key) {
        case SDLK_LEFT: moveCursorAction(-1, 0); return true;
        case SDLK_RIGHT: moveCursorAction(1, 0); return true;
        case SDLK_UP: moveCursorAction(0, -1); return true;
        case SDLK_DOWN: moveCursorAction(0, 1); return true;
        case SDLK_SPACE: paintAtKeyCursor(); return true;
        case SDLK_LEFTBRACKET: StepSelectedTile(-1); SayTileChosen(); return true;
        case SDLK_RIGHTBRACKET: StepSelectedTile(1); SayTileChosen(); return true;
        default: return false;
    }
}

void DesignerActions::paintAtKeyCursor() {
    if (editMode != PaintTiles) {
        ShowStatus("Space paints only while painting tiles");
        return;
    }
    const Cell c = KeyCursorCell();
    paintBrushAt(c.x, c.y);
    // No button release follows a key, so the stroke is ended here.
    history.endStroke();
}

void DesignerActions::paintCell(int cx, int cy) {
    // Noted first, while the cell still holds its old tile.
    history.notePaint(cx, cy);
    PlainActions::paintCell(cx, cy);
}

void DesignerActions::place(char kind, std::vector<MapObject>& objects, int type) {
    PlainActions::place(kind, objects, type);
    // Relies on the plain place having appended the object; before that call, back() would be
    // another object or none.
    const MapObject& placed = objects.back();
    history.notePlaced(kind, placed);
    const std::string object = std::string(1, kind) + " " + std::to_string(type);
    // Summed in 64 bits, so a type near int's limit cannot overflow before the range check.
    const std::int64_t tile =
        std::int64_t{kind == 'A' ? FirstTileOfKindA : FirstTileOfKindB} + type;
    if (tile < 0 || tile >= SheetTiles) {
        ShowStatus("Object " + object + " has no picture in the sheet");
    } else if (inputManager->ctrlHeld) {
        ShowStatus("Placed object " + object + " at " + std::to_string(placed.x) + ", " +
                   std::to_string(placed.y) + ": Ctrl fills only while painting");
    }
}

void DesignerActions::removeLast(char kind, std::vector<MapObject>& objects) {
    if (objects.empty()) {
        ShowStatus(std::string("Nothing to remove of kind ") + kind);
        return;
    }
    // The index must be taken before the removal: with 3 objects it is 2. The empty check above
    // keeps size() - 1 from wrapping.
    history.noteRemoved(kind, objects.size() - 1);
    PlainActions::removeLast(kind, objects);
}

void DesignerActions::endLeftDrag() {
    PlainActions::endLeftDrag();
    toolRelease(true);
    stampToolRelease(true);
}
