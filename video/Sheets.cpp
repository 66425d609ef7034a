/*
 * Defines the shared sheet pointers, null until the images are loaded.
 */
#include "video/Sheets.h"

SDL_Surface* tileSheet = nullptr;
SDL_Surface* bigTileSheet = nullptr;
SDL_Surface* editorTileSheet = nullptr;
SDL_Surface* backgroundImage = nullptr;
