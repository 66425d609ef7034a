// The four images that the editor's drawing reads: the terrain and object
// tiles, the two palette sheets and the background. The screen manager loads
// them once at start-up (editor/ScreenManager.h); they live until the end.
#pragma once

struct SDL_Surface;

extern SDL_Surface* tileSheet;        // images\tiles.bmp, magenta keyed
extern SDL_Surface* bigTileSheet;     // images\bigtiles.bmp, magenta keyed
extern SDL_Surface* editorTileSheet;  // images\editortiles.bmp
extern SDL_Surface* backgroundImage;  // images\background.bmp
