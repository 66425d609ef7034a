// The still layers of the picture - fill, background, map, palette, buttons
// and widgets - kept in a surface of the screen's size and format, redrawn
// only when something they show differs from the copy kept of it: when only
// cells changed, only the rectangle around them.
#pragma once

struct SDL_Surface;

// Paints the still layers onto videoManager's screen, every cell and object
// with DrawTile: the straightforward way, and how the kept surface is drawn.
void DrawStillLayers();
// True when the kept surface shows the current map, lists, images and widgets.
bool BackdropIsCurrent();
// The kept surface, redrawn first if it is not current; null if it cannot be made.
SDL_Surface* CurrentBackdrop();
// Frees the kept surface; the next frame draws it anew.
void DiscardBackdrop();
// How many times the kept surface has been drawn (tests, benchmarks).
unsigned long BackdropDrawCount();
