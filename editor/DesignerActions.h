// The designer's set of actions: the plain set with the designer's additions.
// Every change is noted in the undo history; the mouse and the keys reach
// the designer tools (DesignerTools.h); Ctrl+Z, Ctrl+Y (or Ctrl+Shift+Z) and
// Ctrl+S undo, redo and save; any key or click only hides the key help; a
// release outside the window acts on nothing; only a left press and release
// both on a widget click it; only an Escape pressed in the window ends the
// editor. A new tool is handed its events here.
#pragma once

#include <vector>

#include "editor/EditingActions.h"

struct MapObject;

class DesignerActions : public PlainActions {
public:
    // A Shift or Ctrl press in painting mode begins a fill, else the plain
    // press; a drag paints the line from the stroke's last cell.
    void press() override;
    void drag() override;
    // The widgets see only a left release, and only those that also held its
    // press; the middle button picks.
    void release(int button) override;
    // Undoable, saying so on the status line when it drops unsaved changes.
    void load() override;
    bool takesPress() override;
    void keyPress(int key, int modifiers) override;
    bool escapeEnds(bool pressedInWindow) override { return pressedInWindow; }
    bool showsDesignerLayers() const override { return true; }

protected:
    void paintCell(int cx, int cy) override;
    void place(char kind, std::vector<MapObject>& objects, int type) override;
    // Says when there is nothing to remove.
    void removeLast(char kind, std::vector<MapObject>& objects) override;
    // Fills a rectangle being dragged, and ends the stroke.
    void endLeftDrag() override;
};
