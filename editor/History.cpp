/*
 * Keeps the editing steps in one list, split by a count into those in force and those undone. Cell
 * writes gather in an open stroke until it is ended and becomes a step; placing, removing and
 * loading each make a step at once. Undo and redo move the count by one and apply that step
 * backwards or forwards to the shared grid and object lists. Painting and removing must be noted
 * before the change, placing and loading after it, because each call reads what the map holds at
 * that moment.
 */
#include "editor/History.h"

#include <algorithm>
#include <utility>

#include "engine/Registry.h"
#include "map/ObjectLists.h"

History history(1000, std::size_t{64} << 20);

namespace {
std::vector<MapObject>& ListOf(char kind) { return kind == 'A' ? objectListA : objectListB; }

// Reverses the numbering used when a cell is noted: 2 * MapSize + 5 is x 2, y 5.
MapCell& CellAt(std::uint16_t cell) { return mapManager->grid[cell / MapSize][cell % MapSize]; }

std::string Plural(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The record at index when it is object, else the last record equal to it, if any.
void EraseObject(std::vector<MapObject>& list, std::size_t index, const MapObject& object) {
    if (index >= list.size() || !(list[index] == object)) {
        const auto last = std::find(list.rbegin(), list.rend(), object);
        if (last == list.rend()) return;
        // Turns the reverse position into an index: in a list of 5 with the match at index 3, rend
        // - last is 4, less 1 gives 3.
        index = static_cast<std::size_t>(list.rend() - last) - 1;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}
}  // namespace

History::History(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps(maxSteps), maxBytes(maxBytes) {}

void History::notePaint(int x, int y) {
    const auto cell = static_cast<std::uint16_t>(x * MapSize + y);
    // Later writes in the same stroke are ignored, so the value from before the stroke is kept: a
    // cell painted from 2 to 5 and then to 7 is held as 2, and undo returns to 2.
    if (inStroke[cell]) return;
    inStroke[cell] = true;
    // The after value is filled in when the stroke ends.
    stroke.push_back({cell, mapManager->grid[x][y].tile, 0});
}

void History::endStroke() { endCells(Kind::Paint); }

void History::endFill() { endCells(Kind::Fill); }

void History::endCells(Kind kind) {
    Step step(kind);
    for (CellChange change : stroke) {
        // Cleared for every cell, changed or not, or the next stroke could not note it.
        inStroke[change.cell] = false;
        change.after = CellAt(change.cell).tile;
        // A cell that ends with the tile it began with is left out, so painting over the same tile
        // makes no step.
        if (change.after != change.before) step.cells.push_back(change);
    }
    stroke.clear();
    if (!step.cells.empty()) push(std::move(step));
}

void History::notePlaced(char kind, const MapObject& object) {
    Step step(Kind::Place);
    step.objectKind = kind;
    step.object = object;
    // The object is already at the end of its list, so its index is the size less one. Called
    // before the append, an empty list would make this wrap round.
    step.index = ListOf(kind).size() - 1;
    push(std::move(step));
}

void History::noteRemoved(char kind, std::size_t index) {
    Step step(Kind::Remove);
    step.objectKind = kind;
    step.object = ListOf(kind)[index];
    step.index = index;
    push(std::move(step));
}

void History::noteLoad(const MapContents& before, const std::string& what) {
    Step step(Kind::Load);
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const std::int32_t now = mapManager->grid[x][y].tile;
            // Only cells that differ are kept, while the object lists below are stored whole,
            // before and after.
            if (now != before.tiles[x][y]) {
                step.cells.push_back(
                    {static_cast<std::uint16_t>(x * MapSize + y), before.tiles[x][y], now});
            }
        }
    }
    step.before[0] = before.objectsA;
    step.before[1] = before.objectsB;
    step.after[0] = objectListA;
    step.after[1] = objectListB;
    step.what = what;
    push(std::move(step));
}

bool History::undo(std::string& what) {
    // A stroke still open becomes the newest step and is the one taken back.
    endStroke();
    if (done == 0) return false;
    // With 5 steps all done, undo applies steps[4] and leaves done at 4; redo then applies
    // steps[4] again and puts done back to 5.
    const Step& step = steps[--done];
    Apply(step, false);
    what = Describe(step);
    return true;
}

bool History::redo(std::string& what) {
    // If the open stroke changed anything, ending it adds a step, which discards the undone ones,
    // so the check below then returns false.
    endStroke();
    if (done == steps.size()) return false;
    const Step& step = steps[done++];
    Apply(step, true);
    what = Describe(step);
    return true;
}

void History::clear() {
    for (const CellChange& change : stroke) inStroke[change.cell] = false;
    stroke.clear();
    steps.clear();
    done = 0;
    heldBytes = 0;
}

void History::push(Step step) {
    // A new step replaces whatever was undone.
    while (steps.size() > done) {
        // The bytes are taken off while the step still exists to be measured.
        heldBytes -= BytesOf(steps.back());
        steps.pop_back();
    }
    // Spare capacity counts towards the byte limit, so it is given up before the step is measured.
    step.cells.shrink_to_fit();
    heldBytes += BytesOf(step);
    steps.push_back(std::move(step));
    // The oldest steps go first. The size test keeps the newest step even when it alone exceeds
    // the byte limit.
    while (steps.size() > maxSteps || (heldBytes > maxBytes && steps.size() > 1)) {
        heldBytes -= BytesOf(steps.front());
        steps.pop_front();
    }
    done = steps.size();
}

// Counts capacities, not sizes, as that is the memory held. A stored step must not change, or the
// amount subtracted when it is dropped would differ from the amount added.
std::size_t History::BytesOf(const Step& step) {
    std::size_t objects = 0;
    for (int kind = 0; kind < 2; ++kind)
        objects += step.before[kind].capacity() + step.after[kind].capacity();
    return sizeof(Step) + step.cells.capacity() * sizeof(CellChange) + objects * sizeof(MapObject) +
           step.what.capacity();
}

// Another hand may have changed the map since the step (the other designers
// of a shared map): a cell is put back only while it holds what the step left
// there, an object is taken out only where its list still holds it and put
// back at its place as far as the list reaches. On a
// map only this editor changes, every later step is undone first, so each
// cell and list is exactly as the step left it.
void History::Apply(const Step& step, bool forward) {
    for (const CellChange& change : step.cells) {
        std::int32_t& tile = CellAt(change.cell).tile;
        // Going forward, the cell must hold the before value to receive the after value; going
        // back, the reverse. Any other tile is left alone.
        if (tile == (forward ? change.before : change.after))
            tile = forward ? change.after : change.before;
    }
    std::vector<MapObject>& list = ListOf(step.objectKind);
    switch (step.kind) {
        case Kind::Paint:
        case Kind::Fill: break;
        case Kind::Place:
        case Kind::Remove:
            // Redoing a placement and undoing a removal both insert the object; undoing a
            // placement and redoing a removal both erase it.
            if ((step.kind == Kind::Place) == forward) {
                // A list that has become shorter gets the object at its end: index 7 in a list of
                // 4 becomes 4.
                const std::size_t index = std::min(step.index, list.size());
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), step.object);
            } else {
                EraseObject(list, step.index, step.object);
            }
            break;
        case Kind::Load:
            // The loop above has already handled the cells of a load; only the two lists are left
            // to swap.
            objectListA = forward ? step.after[0] : step.before[0];
            objectListB = forward ? step.after[1] : step.before[1];
            break;
    }
}

std::string History::Describe(const Step& step) {
    const MapObject& o = step.object;
    const std::string object = std::string("object ") + step.objectKind + " " +
                               std::to_string(o.type) + " at " + std::to_string(o.x) + ", " +
                               std::to_string(o.y);
    switch (step.kind) {
        case Kind::Paint: return "paint " + Plural(step.cells.size(), "cell");
        case Kind::Fill: return "fill " + Plural(step.cells.size(), "cell");
        case Kind::Place: return "place " + object;
        case Kind::Remove: return "remove " + object;
        case Kind::Load: return step.what;
    }
    return std::string();
}
