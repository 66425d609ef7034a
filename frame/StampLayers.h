// The stamp tools' pictures, shown only with the designer's set of actions
// (DesignerLayersShown): the selection's dashed frame, a still layer drawn
// from the set of cells the still state keeps, and the stamp's preview - the
// stamp held, or the selection being moved - a live layer following the pointer.
#pragma once

#include "editor/Stamp.h"

struct MapContents;
struct SDL_Rect;
struct SDL_Surface;

// The cells selected now; none without the designer's set.
void CaptureSelection(CellSet& cells);
// Dashes in the mark's colour, black between them, along each outer edge of
// the cells: the inner pixels of a selected cell beside an unselected one or
// the map's edge. Drawn within target's clip rectangle.
void DrawSelectionFrame(const CellSet& cells, SDL_Surface* target);
// Dashes along the 1-pixel ring of the w x h rectangle at (x, y).
void DrawDashedFrame(SDL_Surface* target, int x, int y, int w, int h);

// The stamp drawn over the map with its top-left cell at `at`: the cells it
// holds and its objects, all clipped to the map.
struct PreviewView {
    bool shown = false;
    Cell at = {0, 0};
    Stamp stamp;
};
bool operator==(const PreviewView& a, const PreviewView& b);

PreviewView CurrentPreview();
// The screen rectangle the preview covers; empty when none shows.
SDL_Rect PreviewRect(const PreviewView& preview);
// Drawn over map, as the still layers show it, the picture the map will have
// once the stamp is put down: its cells, then on them the map's objects and
// the stamp's, in the order the lists will hold them.
void DrawPreview(const PreviewView& preview, const MapContents& map, SDL_Surface* target);
