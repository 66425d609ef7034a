// The still layers of the picture - fill, background, map, grid, selection, palette,
// button block, selection marks, widgets and key help - and StillState, the
// copy of everything they show. They are drawn from a StillState alone, so
// whatever a layer shows is also what is compared to decide whether a
// picture of them is still current.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/Stamp.h"
#include "frame/SelectionMarks.h"
#include "mapfile/MapFile.h"

struct SDL_Rect;
struct SDL_Surface;

// What of an image changes its drawing: the surface itself, its key and alpha.
// The RLE flag is left out: it changes how SDL copies, not what lands.
struct ImageView {
    SDL_Surface* surface = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t colorKey = 0;
    std::uint8_t alpha = 0;
};

struct WidgetView {
    ImageView image;
    int x, y, w, h;
};

// What of the screen a picture drawn for it depends on: the surface, its size and format.
struct ScreenView {
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0, depth = 0;
    std::uint32_t rMask = 0, gMask = 0, bMask = 0;
};

struct StillState {
    ScreenView screen;
    ImageView background, tiles, palette, buttons;
    MapContents map;  // the grid's tiles and both lists
    MarkView marks;
    std::vector<WidgetView> widgets;
    bool gridShown = false;
    bool helpShown = false;
    CellSet selection;  // empty when none shows
};

bool operator==(const ImageView& a, const ImageView& b);
bool operator==(const WidgetView& a, const WidgetView& b);
bool operator==(const ScreenView& a, const ScreenView& b);

// Copies what the still layers show now into state, reusing its storage.
void CaptureStillState(StillState& state);

// How a state differs from one drawn before it.
enum class StillChange { None, Cells, Grid, More };
// Cells: only tiles of the grid differ, and cells is the screen rectangle
// around them; a cell's tile covers its own square and nothing else. Grid:
// only the dotted grid was shown or hidden (GridRects hold its dots).
StillChange CompareStillStates(const StillState& drawn, const StillState& now, SDL_Rect& cells);

// Paints the layers of state onto target (a surface of the screen's size and
// format), within target's clip rectangle, pixel for pixel as in full.
void DrawStillLayers(const StillState& state, SDL_Surface* target);
