// The designer tools' layers, shown only with the designer's set of actions
// (DesignerLayersShown): the grid every 8 cells and the key help panel,
// still layers drawn from StillState; and the pointer's frame - the outline
// of what the next press paints or places on, or the rectangle being
// dragged - a live layer over them all; and the status line cut to its box.
#pragma once

#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

// The pointer's frame in screen pixels: the 1-pixel ring of this rectangle,
// dashed for a rectangle being selected or taken as a stamp.
struct OutlineView {
    bool shown = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool dashed = false;
};

bool operator==(const OutlineView& a, const OutlineView& b);

// The frame for the editor's state now: while a rectangle is dragged, the
// rectangle; else what the stamp tools frame (StampTools.h); else, with no button held and the
// pointer over the map or the arrow keys moving the cell cursor last, the brush square there
// (clipped to the map) or, placing objects, that cell; none while the key help shows.
OutlineView CurrentOutline();
void DrawOutline(const OutlineView& outline, SDL_Surface* target);

// Dotted lines every 8 cells across the map, over its tiles and objects.
void DrawGrid(SDL_Surface* target);
// The rectangles that hold the grid's dots, none touching another, so that a
// frame showing or hiding the grid repaints only those.
std::vector<SDL_Rect> GridRects();
// The panel over the map listing every mouse action and key. Its text is
// drawn, as all text is, onto the screen, within the screen's clip rectangle.
void DrawKeyHelp(SDL_Surface* target);

// The help's lines, each an action and what it does, and where the panel lies.
struct HelpLine {
    const char* action;
    const char* effect;
};
extern const HelpLine KeyHelpLines[];
extern const int KeyHelpLineCount;
constexpr int KeyHelpX = 24, KeyHelpY = 24, KeyHelpWidth = 480;
constexpr int KeyHelpEffectX = KeyHelpX + 200;
int KeyHelpHeight();

// The status on show as the status line draws it: with the designer's set, a
// text too wide for the box under the map is cut to end in "...".
std::string StatusShown();
