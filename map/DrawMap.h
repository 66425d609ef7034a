// Draws a map as the editor's map area shows it: the terrain column by
// column, then kind A at type + 24, then kind B at type + 40, each object
// over what lies under it. The editor's frame and torq-map render draw
// through it alike.
#pragma once

struct MapContents;
struct SDL_Surface;

// Draws map from sheet (the tile sheet, 8 tiles to a row, of target's format)
// onto target, cell (0, 0) at MapOrigin, within target's clip rectangle.
// Values are drawn as they stand; those that no blit can show draw nothing.
void DrawMap(SDL_Surface* target, const MapContents& map, SDL_Surface* sheet);
