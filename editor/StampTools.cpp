/*
 * Turns presses, releases and key actions into changes of the selection, the held stamp and the
 * map. A press records an anchor and a kind of drag in stampTools; the matching release reads them
 * back and does the work, so neither makes sense alone. Map changes become undoable either through
 * OneStep, which compares whole copies of the map, or through WriteTile followed by endFill.
 * StampToolFrame and PreviewStamp only read the same state to tell what to show while a drag or a
 * held stamp follows the pointer.
 */
#include "editor/StampTools.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "video/StatusLine.h"

StampToolState stampTools;

namespace {
StampToolState& s = stampTools;

std::string Plural(int count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string CellText(Cell c) { return std::to_string(c.x) + ", " + std::to_string(c.y); }

// "6 x 6 cells" for a whole box, else the count.
std::string CellsText(int width, int height, int count) {
    // A set that fills its box has as many cells as the box's area: 36 cells in a 6 x 6 box read
    // "6 x 6 cells", 35 read "35 cells".
    if (count == width * height)
        return std::to_string(width) + " x " + std::to_string(height) + " cells";
    return Plural(count, "cell");
}

std::string StampText(const Stamp& stamp) {
    return CellsText(stamp.w, stamp.h, stamp.cells()) + ", " +
           Plural(static_cast<int>(stamp.objectsA.size() + stamp.objectsB.size()), "object");
}

std::string SelectionText() {
    const CellBox box = BoxAround(s.selection);
    return CellsText(box.width(), box.height(), s.selected) + ", " +
           Plural(ObjectsOn(s.selection), "object");
}

// Any kind other than 'A' gives the B list.
std::vector<MapObject>& ListOf(char kind) { return kind == 'A' ? objectListA : objectListB; }

// Cells and objects changed together as one undoable step: what the map
// held before, noted with what it holds after, unless nothing changed.
class OneStep {
public:
    // Copies the whole map, so a OneStep has to be constructed before the first write; without a
    // call of end nothing is noted.
    OneStep() : before(std::make_unique<MapContents>()) { mapManager->copyMap(*before); }
    void end(const std::string& what) {
        auto after = std::make_unique<MapContents>();
        mapManager->copyMap(*after);
        if (*after != *before) history.noteLoad(*before, what);
    }

private:
    std::unique_ptr<MapContents> before;
};

// Sets the selection and its count together; NothingSelected and cancelOne trust the count instead
// of scanning the cells.
void Select(CellSet cells) {
    s.selection = std::move(cells);
    s.selected = static_cast<int>(std::count(s.selection.begin(), s.selection.end(), true));
}

void DropStamp() {
    s.stampHeld = false;
    s.held = Stamp();
}

// Keeps a copy, so flipping or turning the held stamp leaves the clipboard as it was.
void Hold(const Stamp& stamp) {
    s.held = stamp;
    s.stampHeld = true;
}

// The stamp stays held afterwards, so further clicks place it again, each as a step of its own.
void PlaceHeld(Cell at) {
    OneStep step;
    PutStamp(s.held, at);
    step.end("paste " + CellsText(s.held.w, s.held.h, s.held.cells()));
    ShowStatus("Placed the stamp at " + CellText(at));
}

void SelectPress(Cell c, bool ctrl) {
    // Ctrl selects at the press and starts no drag, so the release that follows finds
    // CellDrag::None and leaves the selection alone.
    if (ctrl) {
        const int tile = mapManager->grid[c.x][c.y].tile;
        Select(CellsHolding(tile));
        ShowStatus("Selected " + Plural(s.selected, "cell") + " of tile " + std::to_string(tile));
        return;
    }
    s.anchor = c;
    if (Holds(s.selection, c)) {
        s.drag = CellDrag::MoveSelection;
        // Taken at the press: PreviewStamp shows this copy during the drag, and MoveSelection puts
        // its tiles down at the release.
        s.moving = TakeStamp(s.selection);
    } else {
        s.drag = CellDrag::Select;
    }
}

void SelectBox(CellBox box) {
    Select(CellsOf(box));
    ShowStatus("Selected " + SelectionText());
}

// False where the cell holds no object of the mode's kind: the press places one.
bool BeginMoveObject(Cell c) {
    const char kind = editMode == PlaceObjectA ? 'A' : 'B';
    const int index = LastOn(ListOf(kind), c);
    if (index < 0) return false;
    s.drag = CellDrag::MoveObject;
    // Besides being the start of the drag, the anchor lets MoveObject check that the index still
    // names an object on this cell.
    s.anchor = c;
    s.movingKind = kind;
    s.movingIndex = index;
    return true;
}

void MoveObject(Cell to) {
    std::vector<MapObject>& list = ListOf(s.movingKind);
    const auto index = static_cast<std::size_t>(s.movingIndex);
    // An undo or a load while the button was held may have taken it away.
    if (index >= list.size() || !(Cell{list[index].x, list[index].y} == s.anchor)) return;
    if (to == s.anchor) return;
    const std::string object =
        std::string("object ") + s.movingKind + " " + std::to_string(list[index].type);
    // Begun after the early returns, so a drag that moves nothing does not copy the map.
    OneStep step;
    list[index].x = to.x;
    list[index].y = to.y;
    step.end("move " + object);
    ShowStatus("Moved " + object + " from " + CellText(s.anchor) + " to " + CellText(to));
}

// Tests each object once, at its old place, so one that lands on another cell of the set is not
// moved twice. Rebuilding the list keeps the order of those that remain.
void MoveObjectsOf(std::vector<MapObject>& list, const CellSet& cells, int dx, int dy) {
    std::vector<MapObject> kept;
    for (MapObject o : list) {
        if (Holds(cells, {o.x, o.y})) {
            o.x += dx;
            o.y += dy;
            if (!OnMap({o.x, o.y})) continue;  // moved off the map
        }
        kept.push_back(o);
    }
    list = std::move(kept);
}

// The selection's objects keep their places in the lists.
void MoveSelection(int dx, int dy) {
    // Worded before anything moves, since both the objects counted and the selection change below.
    const std::string what = SelectionText();
    const CellBox box = BoxAround(s.selection);
    Stamp cells = s.moving;
    // PutStamp would append the stamp's objects at the end of the lists; emptied here, they are
    // moved in place by MoveObjectsOf instead.
    cells.objectsA.clear();
    cells.objectsB.clear();
    OneStep step;
    // The old cells are cleared before the stamp is put down, so an overlap keeps the moved tiles:
    // columns 4 to 6 moved by 1 fill 5 to 7 and leave only 4 initial. The grid is written directly
    // because OneStep notes the whole change.
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (Holds(s.selection, {x, y})) mapManager->grid[x][y].tile = InitialTile;
    PutStamp(cells, {box.left + dx, box.top + dy});
    // Both calls need the selection at its old place, so they come before Select replaces it.
    MoveObjectsOf(objectListA, s.selection, dx, dy);
    MoveObjectsOf(objectListB, s.selection, dx, dy);
    step.end("move " + CellsText(box.width(), box.height(), s.selected));
    // The selection follows its cells; those pushed off the map drop out of it, so the count may
    // shrink.
    CellSet moved = NoCells();
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y)
            if (Holds(s.selection, {x, y}) && OnMap({x + dx, y + dy}))
                moved[static_cast<std::size_t>((x + dx) * MapSize + y + dy)] = true;
    Select(std::move(moved));
    ShowStatus("Moved " + what + " by " + std::to_string(dx) + ", " + std::to_string(dy));
}

void Replace(Cell c) {
    const int from = mapManager->grid[c.x][c.y].tile;
    const int to = mapManager->selectedTile;
    if (from == to) {
        ShowStatus("Nothing to replace: the cell holds tile " + std::to_string(to) + " already");
        return;
    }
    // CellsHolding builds the whole set before the first write, so the cells to change are settled
    // beforehand. endFill must follow, as WriteTile notes the cells one by one.
    const int replaced = WriteTile(CellsHolding(from), to);
    history.endFill();
    ShowStatus("Replaced " + Plural(replaced, "cell") + " of tile " + std::to_string(from) +
               " with tile " + std::to_string(to));
}

bool NothingSelected() {
    if (s.selected > 0) return false;
    ShowStatus("Nothing selected: R, then drag a rectangle or Ctrl+click a tile");
    return true;
}
}  // namespace

bool stampToolPress(bool shift, bool ctrl) {
    if (!inputManager->pointerOverMap()) return false;
    const Cell c = inputManager->pointerCell();
    // Tested before select mode, so a pasted stamp can be placed while select mode is on.
    if (s.stampHeld) {
        PlaceHeld(c);
        return true;
    }
    if (s.selectMode) {
        SelectPress(c, ctrl);
        return true;
    }
    // Outside painting only Shift on an existing object is taken; false leaves the press to
    // others.
    if (editMode != PaintTiles) return shift && BeginMoveObject(c);
    if (!(shift && ctrl)) return false;
    Replace(c);
    tools.bucketPress = true;  // its drag paints nothing
    return true;
}

bool stampToolHoldsDrag() { return s.selectMode || s.stampHeld || s.drag != CellDrag::None; }

void stampToolRelease(bool act) {
    // The drag is ended before act is looked at, so a release that does not act still leaves no
    // drag behind.
    const CellDrag drag = s.drag;
    s.drag = CellDrag::None;
    if (act) {
        const Cell to = RectangleCorner();
        switch (drag) {
            case CellDrag::None: break;
            case CellDrag::Select: SelectBox(BoxBetween(s.anchor, to)); break;
            case CellDrag::MoveSelection:
                // A click inside the selection selects that cell alone.
                if (to == s.anchor) {
                    SelectBox(BoxBetween(to, to));
                } else {
                    // Pressed at 5, 5 and released at 8, 4, the selection moves by 3, -1.
                    MoveSelection(to.x - s.anchor.x, to.y - s.anchor.y);
                }
                break;
            case CellDrag::MoveObject: MoveObject(to); break;
        }
    }
    // Cleared last, because MoveSelection copies it above.
    s.moving = Stamp();
}

void stampToolRightPress(bool shift) {
    s.rightCancelled = false;
    if (!shift || !inputManager->pointerOverMap()) return;
    s.takingStamp = true;
    s.stampAnchor = inputManager->pointerCell();
}

// A cancelled rectangle is tested first and uses up the release; otherwise that release would go
// on to drop a stamp still held.
bool stampToolRightRelease() {
    if (s.rightCancelled) {
        s.rightCancelled = false;
        return true;
    }
    if (s.takingStamp) {
        s.takingStamp = false;
        // Replaces any stamp held before. Without a drag both corners are the same cell, which
        // gives a 1 x 1 stamp.
        Hold(TakeStamp(CellsOf(BoxBetween(s.stampAnchor, RectangleCorner()))));
        ShowStatus("Took a stamp of " + StampText(s.held) + ": click to place it");
        return true;
    }
    if (!s.stampHeld) return false;
    DropStamp();
    ShowStatus("Dropped the stamp");
    return true;
}

void dropStampRectangle() {
    s.takingStamp = false;
    s.rightCancelled = false;
}

// Both must end, since stampToolPress would give the next press to either one before the brush.
void paletteChosen() {
    s.selectMode = false;
    DropStamp();
}

void toggleSelectMode() {
    s.selectMode = !s.selectMode;
    ShowStatus(s.selectMode ? "Select: drag a rectangle, Ctrl+click a tile" : "Select mode off");
}

void fillSelectionAction() {
    if (NothingSelected()) return;
    WriteTile(s.selection, mapManager->selectedTile);
    history.endFill();
    ShowStatus("Filled " + Plural(s.selected, "cell"));
}

void copyAction() {
    if (NothingSelected()) return;
    s.clipboard = TakeStamp(s.selection);
    ShowStatus("Copied " + StampText(s.clipboard) + ": Ctrl+V pastes");
}

void cutAction() {
    if (NothingSelected()) return;
    // Must come before ClearCells, which removes the objects and tiles being kept.
    s.clipboard = TakeStamp(s.selection);
    OneStep step;
    ClearCells(s.selection);
    step.end("cut " + CellsText(s.clipboard.w, s.clipboard.h, s.clipboard.cells()));
    ShowStatus("Cut " + StampText(s.clipboard) + ": Ctrl+V pastes");
}

void pasteAction() {
    if (s.clipboard.empty()) {
        ShowStatus("Nothing to paste: Ctrl+C copies the selection");
        return;
    }
    Hold(s.clipboard);
    ShowStatus("Pasting " + StampText(s.held) + ": click to place, Escape drops");
}

void flipStampAction(int key) {
    if (!s.stampHeld) {
        ShowStatus("No stamp held: Ctrl+V or Shift + right drag takes one");
        return;
    }
    if (key == SDLK_x) {
        s.held = FlippedLeftRight(s.held);
        ShowStatus("Stamp flipped left-right");
    } else if (key == SDLK_y) {
        s.held = FlippedTopBottom(s.held);
        ShowStatus("Stamp flipped top-bottom");
    } else {
        // Any key other than X and Y turns the stamp.
        s.held = TurnedClockwise(s.held);
        ShowStatus("Stamp turned a quarter clockwise");
    }
}

bool cancelOne() {
    if (tools.rectangleDrag || s.drag != CellDrag::None || s.takingStamp) {
        tools.rectangleDrag = false;
        // With the drag gone, stampToolHoldsDrag may turn false while the button is still down;
        // this mark keeps the rest of the motion from painting.
        tools.bucketPress = tools.bucketPress || inputManager->leftButtonHeld;
        s.drag = CellDrag::None;
        s.moving = Stamp();
        // Read before takingStamp is cleared: only a cancelled stamp rectangle has a right release
        // still to swallow.
        s.rightCancelled = s.takingStamp;
        s.takingStamp = false;
        ShowStatus("Cancelled the drag");
    } else if (s.stampHeld) {
        DropStamp();
        ShowStatus("Dropped the stamp");
    } else if (s.selected > 0) {
        Select(NoCells());
        ShowStatus("Selection cleared");
    } else if (s.selectMode) {
        s.selectMode = false;
        ShowStatus("Select mode off");
    } else {
        return false;
    }
    return true;
}

bool StampToolFrame(CellBox& box, bool& dashed) {
    dashed = false;
    if (s.takingStamp || s.drag == CellDrag::Select) {
        box = BoxBetween(s.takingStamp ? s.stampAnchor : s.anchor, RectangleCorner());
        dashed = true;
        return true;
    }
    if (s.drag == CellDrag::MoveObject) {
        box = BoxBetween(RectangleCorner(), RectangleCorner());
        return true;
    }
    Cell at;
    if (const Stamp* stamp = PreviewStamp(at)) {
        // Cuts the frame to the map, with right and bottom included: a stamp 5 wide at x = -2
        // shows columns 0 to 2.
        box = {std::max(at.x, 0), std::max(at.y, 0), std::min(at.x + stamp->w, MapSize) - 1,
               std::min(at.y + stamp->h, MapSize) - 1};
        return true;
    }
    if (s.selectMode && inputManager->pointerOverMap() && !inputManager->leftButtonHeld) {
        box = BoxBetween(inputManager->pointerCell(), inputManager->pointerCell());
        return true;
    }
    return false;
}

const Stamp* PreviewStamp(Cell& at) {
    if (s.drag == CellDrag::MoveSelection) {
        const CellBox box = BoxAround(s.selection);
        const Cell to = RectangleCorner();
        // Keeps the grabbed cell under the pointer: with the box's left at 4, a press at 6 and the
        // pointer at 9, the stamp starts at 7.
        at = {box.left + to.x - s.anchor.x, box.top + to.y - s.anchor.y};
        return &s.moving;
    }
    if (!s.stampHeld || !inputManager->pointerOverMap()) return nullptr;
    at = inputManager->pointerCell();
    // Points into stampTools, so the stamp it shows changes with the next flip, drop or paste.
    return &s.held;
}
