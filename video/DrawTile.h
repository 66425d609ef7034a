// Draws one 8 x 8 tile of the tile sheet onto the screen, or of any sheet laid
// out like it onto any surface.
#pragma once

struct SDL_Surface;

// Tile n is at column n mod 8, row n div 8 of tileSheet; (x, y) is its
// top-left pixel on the screen. Numbers whose tile lies outside the sheet
// (negative, beyond its last row, or too large for a blit rectangle) draw
// nothing, and so does a position that does not fit a blit rectangle.
void DrawTile(int n, int x, int y);
// The same from sheet onto target.
void DrawTile(int n, int x, int y, SDL_Surface* target, SDL_Surface* sheet);

// True when tile n lies on sheet and drawing it copies its pixels as
// they are: no pixel has the colour key and no alpha blends them, so the
// tile looks the same whatever lies under it.
bool TileIsOpaque(int n, SDL_Surface* sheet);

// True when value fits an SDL rectangle's 16-bit position; a blit to a
// position that does not would wrap onto the screen somewhere else.
bool FitsRectPosition(long long value);
