// The editing actions of the plain set: what the mouse does to the map -
// choosing from the palette, painting with a square brush, placing and
// removing objects, brush size, save and load. Every key but Escape does
// nothing. The designer's set (DesignerActions.h) builds on its steps.
#pragma once

#include <vector>

#include "editor/ActionSet.h"

struct MapObject;

enum EditMode { PaintTiles = 0, PlaceObjectA = 1, PlaceObjectB = 2 };

extern int editMode;
extern int selectedObjectA;
extern int selectedObjectB;
extern int brushSize;

class PlainActions : public ActionSet {
public:
    // Over the map: paints, or places an object, as editMode says.
    void press() override;
    // With the left button held while painting: paints over the map.
    void drag() override;
    // Widgets first, then the regions under the pointer.
    void release(int button) override;
    void rightPress() override {}
    // The map named by the application.
    void load() override;
    bool takesPress() override { return false; }
    void keyPress(int, int) override {}
    bool escapeEnds(bool) override { return true; }
    bool showsDesignerLayers() const override { return false; }

protected:
    // The brush square whose top-left cell is under the pointer, or is
    // (cx, cy), clipped at the map's edge.
    void paintAtCursor();
    void paintBrushAt(int cx, int cy);
    // A left release over the palette and the buttons; a right release anywhere.
    void leftRelease(int x, int y);
    void rightRelease();

    // The steps that the designer's set adds to, each as the plain editor has it.
    // Writes the selected tile into a cell of the map.
    virtual void paintCell(int cx, int cy);
    // Appends an object of the type at the pointer's cell; kind is 'A' or 'B'.
    virtual void place(char kind, std::vector<MapObject>& objects, int type);
    // The remove last buttons: nothing when the list is empty.
    virtual void removeLast(char kind, std::vector<MapObject>& objects);
    // The left button came up: it is no longer held.
    virtual void endLeftDrag();
};

// The tile chosen for painting, step (+1 or -1) on through the terrain tiles, wrapping.
void StepSelectedTile(int step);

// The Save button (and, in the designer's set, Ctrl+S): the map named by the application.
void saveAction();
