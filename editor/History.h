// The undo history: the editing steps that changed the map - a paint stroke
// from press to release, a fill, an object placed, an object removed, a load
// or a change of cells and objects together - each holding only what it
// changed, so that it can be taken back and done again. Choices and saves
// are no steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "map/MapManager.h"
#include "mapfile/MapObject.h"

class History {
public:
    // Keeps the newest maxSteps steps, and drops older ones while the steps
    // together hold more than maxBytes; the newest step always stays.
    History(std::size_t maxSteps, std::size_t maxBytes);

    // Painting is about to write cell (x, y) of the grid; the first write of
    // a stroke keeps what the cell held.
    void notePaint(int x, int y);
    // The stroke ends (left release, or an undo or redo that comes first):
    // the cells it changed become one step, none if it changed nothing.
    void endStroke();
    // The same for cells written by a fill, which the step then names.
    void endFill();
    // An object of kind 'A' or 'B' was appended to its list; the object at
    // index of its list is about to be taken from it.
    void notePlaced(char kind, const MapObject& object);
    void noteRemoved(char kind, std::size_t index);
    // A whole map was put over `before`, what the map held until then: a
    // load, or recovered work; or a tool changed cells and objects together
    // (a cut, a paste, a move); what names the step ("load village").
    void noteLoad(const MapContents& before, const std::string& what);

    // Takes back the newest step, or does again the step undone last; what
    // says which ("paint 12 cells"). False, changing nothing, when there is none.
    bool undo(std::string& what);
    bool redo(std::string& what);

    void clear();
    // What the steps hold, by the same count the bound uses.
    std::size_t bytes() const { return heldBytes; }

private:
    struct CellChange {
        std::uint16_t cell;  // x * MapSize + y
        std::int32_t before, after;
    };
    enum class Kind { Paint, Fill, Place, Remove, Load };
    struct Step {
        explicit Step(Kind kind) : kind(kind) {}
        Kind kind;
        std::vector<CellChange> cells;  // Paint, Fill, Load
        char objectKind = 'A';          // Place, Remove
        MapObject object = {};          // Place, Remove
        std::size_t index = 0;          // Place, Remove: the object's place in its list
        std::vector<MapObject> before[2], after[2];  // Load: kinds A and B
        std::string what;                            // Load
    };

    void endCells(Kind kind);
    void push(Step step);
    static std::size_t BytesOf(const Step& step);
    static void Apply(const Step& step, bool forward);
    static std::string Describe(const Step& step);

    std::size_t maxSteps;
    std::size_t maxBytes;
    std::deque<Step> steps;
    std::size_t done = 0;  // steps[0, done) are done, the rest undone
    std::size_t heldBytes = 0;
    // The open stroke: the cells written so far, each with what it held first.
    std::vector<CellChange> stroke;
    std::vector<bool> inStroke = std::vector<bool>(MapSize * MapSize);
};

// The editor's history: 1,000 steps within 64 MiB.
extern History history;
