// The designer's set of actions: the plain set with the designer's additions.
// Every change is noted in the undo history; the mouse and the keys reach
// the designer tools (DesignerTools.h, StampTools.h); Ctrl+Z, Ctrl+Y (or Ctrl+Shift+Z) and
// Ctrl+S undo, redo and save; Escape cancels what is in progress first; any key or click only hides
// the key help; a release outside the window acts on nothing; only a left press and release both on
// a widget click it; only an Escape pressed in the window ends the editor. A new tool is handed its
// events here.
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
    // Shift + right press begins taking a stamp from the map.
    void rightPress() override;
    // Undoable, saying so on the status line when it drops unsaved changes.
    void load() override;
    bool takesPress() override;
    void keyPress(int key, int modifiers) override;
    // Only when nothing was in progress for it to cancel.
    bool escapeEnds(bool pressedInWindow) override;
    bool showsDesignerLayers() const override { return true; }

protected:
    void paintCell(int cx, int cy) override;
    // Says so when Ctrl was held, which only painting uses, or when the
    // type has no picture in the sheet.
    void place(char kind, std::vector<MapObject>& objects, int type) override;
    // Says when there is nothing to remove.
    void removeLast(char kind, std::vector<MapObject>& objects) override;
    // Fills a rectangle being dragged, finishes a drag of the stamp tools,
    // and ends the stroke.
    void endLeftDrag() override;

private:
    // Takes or drops a stamp, else steps the tile on as the plain set does.
    void designerRightRelease();
    // The arrow keys, Space, [ and ]: true when key was one of them.
    bool cursorKey(int key);
    // Space: the brush at the cell cursor, one undoable step as a click is.
    void paintAtKeyCursor();
};
