/*
 * Works out and draws what the designer tools lay over the map. CurrentOutline turns the state of
 * the tools and the pointer into an OutlineView, a plain value that can be compared with an
 * earlier one and that DrawOutline paints without asking the tools again. DrawGrid and GridRects
 * describe the same lines, one as dots and the other as rectangles to repaint, so a change of
 * spacing or ends has to reach both.
 */
#include "frame/ToolLayers.h"

#include <SDL.h>

#include <algorithm>

#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/InputManager.h"
#include "editor/StampTools.h"
#include "engine/Registry.h"
#include "frame/SelectionMarks.h"
#include "frame/StampLayers.h"
#include "map/MapGeometry.h"
#include "map/MapManager.h"
#include "video/BitmapFont.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

const HelpLine KeyHelpLines[] = {
    {"Left press, drag", "paint with the brush"},
    {"Shift + left drag", "fill a rectangle"},
    {"Ctrl + left click", "fill the region of one tile"},
    {"Ctrl+Shift + click", "replace the tile everywhere"},
    {"Middle click", "pick the tile or object"},
    {"Right click", "next tile"},
    {"Arrows, Space, [ ]", "cursor, paint there, tile -/+"},
    {"Shift + drag object", "move it (placing objects)"},
    {"Delete, Backspace", "remove the object there"},
    {"R", "select: drag, Ctrl+click tile"},
    {"Drag in selection", "move the selection"},
    {"F", "fill the selection"},
    {"Ctrl+C, Ctrl+X", "copy, cut the selection"},
    {"Ctrl+V, then click", "paste the stamp"},
    {"Shift + right drag", "take a stamp from the map"},
    {"X, Y, Z", "flip, flip, turn the stamp"},
    {"G", "grid every 8 cells"},
    {"F1, ?", "this help"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+S", "save"},
    {"Escape", "cancel; or quit, work kept"},
    {"Any key or click", "hides this help"},
};
const int KeyHelpLineCount = sizeof KeyHelpLines / sizeof KeyHelpLines[0];

namespace {
const int HelpLinePixels = 20;
const int HelpMargin = 12;
const int GridStep = 8 * CellPixels;

// All four arguments are cells inside the frame, so a frame around one cell passes that cell
// twice. The dashed flag keeps its default, false.
OutlineView CellsFrame(int left, int top, int right, int bottom) {
    const ScreenRect r = CellsRectangle(left, top, right, bottom);
    return {true, r.x, r.y, r.w, r.h};
}

void Dot(SDL_Surface* target, int x, int y, Uint32 colour) {
    SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(target, &dot, colour);
}
}  // namespace

bool operator==(const OutlineView& a, const OutlineView& b) {
    return a.shown == b.shown && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.dashed == b.dashed;
}

OutlineView CurrentOutline() {
    if (!DesignerLayersShown() || tools.helpShown) return {};
    if (tools.rectangleDrag) {
        const Cell a = tools.anchor, b = RectangleCorner();
        // A drag may run up or left, so the corners are put in order first: anchor (9, 4) and
        // corner (3, 7) give columns 3 to 9 and rows 4 to 7.
        return CellsFrame(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y));
    }
    CellBox box;
    bool dashed = false;
    if (StampToolFrame(box, dashed)) {
        OutlineView frame = CellsFrame(box.left, box.top, box.right, box.bottom);
        frame.dashed = dashed;
        return frame;
    }
    // Tested after the rectangle and the stamp frames, so that a held button does not hide them.
    if (inputManager->leftButtonHeld || inputManager->rightButtonHeld) return {};
    if (!tools.keyCursor && !inputManager->pointerOverMap()) return {};
    const Cell c = tools.keyCursor ? tools.cursorCell : inputManager->pointerCell();
    if (editMode != PaintTiles) return CellsFrame(c.x, c.y, c.x, c.y);
    // The - 1 turns the end of the brush into its last cell. With a MapSize of 64, a brush of 4 at
    // column 62 gives min(66, 64) - 1 = 63.
    return CellsFrame(c.x, c.y, std::min(c.x + brushSize, MapSize) - 1,
                      std::min(c.y + brushSize, MapSize) - 1);
}

void DrawOutline(const OutlineView& outline, SDL_Surface* target) {
    if (!outline.shown) return;
    if (outline.dashed) {
        DrawDashedFrame(target, outline.x, outline.y, outline.w, outline.h);
    } else {
        DrawMarkFrame(target, outline.x, outline.y, outline.w, outline.h);
    }
}

void DrawGrid(SDL_Surface* target) {
    // Dots on every other pixel, white and black by turns, show on any tile.
    const Uint32 white = SDL_MapRGB(target->format, 255, 255, 255);
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    // The loops cover only the clipped part of the map, but dots are chosen by absolute pixel, so
    // a partial repaint continues the pattern around it. A coordinate sum of 72 gives white, 74
    // black and 73 no dot; crossing lines agree on the colour.
    const int first = std::max(MapOrigin, int{clip.y}), last = std::min(MapEnd, clip.y + clip.h);
    const int left = std::max(MapOrigin, int{clip.x}), right = std::min(MapEnd, clip.x + clip.w);
    for (int line = MapOrigin + GridStep; line < MapEnd; line += GridStep) {
        if (clip.x <= line && line < clip.x + clip.w) {
            for (int y = first; y < last; ++y)
                if ((line + y) % 2 == 0) Dot(target, line, y, (line + y) % 4 ? black : white);
        }
        if (clip.y <= line && line < clip.y + clip.h) {
            for (int x = left; x < right; ++x)
                if ((line + x) % 2 == 0) Dot(target, x, line, (line + x) % 4 ? black : white);
        }
    }
}

std::vector<SDL_Rect> GridRects() {
    std::vector<SDL_Rect> rects;
    const auto rect = [&rects](int x, int y, int w, int h) {
        rects.push_back({static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                         static_cast<Uint16>(h)});
    };
    const int side = MapEnd - MapOrigin;
    for (int line = MapOrigin + GridStep; line < MapEnd; line += GridStep) {
        rect(line, MapOrigin, 1, side);
        // The horizontal line in pieces between the vertical ones.
        for (int left = MapOrigin; left < MapEnd; left += GridStep) {
            // The vertical line already holds the crossing pixel, so later pieces start one pixel
            // on and are one shorter. The last piece ends at MapEnd only while the map's side is a
            // multiple of GridStep.
            const int from = left == MapOrigin ? left : left + 1;
            rect(from, line, left + GridStep - from, 1);
        }
    }
    return rects;
}

// With 23 lines this is 24 + 460 - 4 = 480 pixels; each line added to the table makes the panel 20
// taller.
int KeyHelpHeight() { return 2 * HelpMargin + KeyHelpLineCount * HelpLinePixels - 4; }

void DrawKeyHelp(SDL_Surface* target) {
    // SDL_FillRect cuts the rectangle it is given to the clip rectangle.
    SDL_Rect panel = {KeyHelpX, KeyHelpY, KeyHelpWidth, static_cast<Uint16>(KeyHelpHeight())};
    SDL_FillRect(target, &panel, SDL_MapRGB(target->format, 0, 0, 0));
    // Uses the constants again, because the fill may have shrunk panel.
    DrawMarkFrame(target, KeyHelpX, KeyHelpY, KeyHelpWidth, KeyHelpHeight());
    for (int i = 0; i < KeyHelpLineCount; ++i) {
        const int y = KeyHelpY + HelpMargin + i * HelpLinePixels;
        DrawFontText(KeyHelpLines[i].action, KeyHelpX + HelpMargin, y);
        DrawFontText(KeyHelpLines[i].effect, KeyHelpEffectX, y);
    }
}

std::string StatusShown() {
    const std::string& text = CurrentStatus();
    if (!DesignerLayersShown() || FontTextWidth(text.c_str()) <= MapPixels) return text;
    // The whole text went to standard error when it was shown.
    std::string cut = text;
    while (!cut.empty() && FontTextWidth((cut + "...").c_str()) > MapPixels) cut.pop_back();
    // The loop counted the dots in the width. If they alone are too wide, it stops at the empty
    // text and only the dots are returned.
    return cut + "...";
}
