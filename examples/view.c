/* Draws a map as a game would: its terrain, then the objects of kind A, then
 * those of kind B, each an 8 x 8 tile of the tile sheet, over the background.
 * Escape or closing the window ends it; with OUT.bmp the picture is written
 * there instead of shown. Usage: torqmap-view MAP [IMAGES [OUT.bmp]] */
#include <SDL.h>
#include <stdio.h>
#include <torqmap.h>

enum { Cell = 8, SheetColumns = 8, Side = TORQMAP_SIZE * Cell, FirstTileA = 24, FirstTileB = 40 };

/* Tile n of the sheet, 8 to a row, with its top-left pixel at (x, y). */
static void DrawTile(SDL_Surface *sheet, SDL_Surface *screen, int32_t n, int32_t x, int32_t y) {
    SDL_Rect from, to;
    /* A tile beyond the sheet draws nothing, as in the editor. */
    if (n < 0 || n >= SheetColumns * (sheet->h / Cell)) return;
    from.x = (Sint16)(n % SheetColumns * Cell);
    from.y = (Sint16)(n / SheetColumns * Cell);
    from.w = from.h = Cell;
    to.x = (Sint16)x;
    to.y = (Sint16)y;
    SDL_BlitSurface(sheet, &from, screen, &to);
}

static void DrawObjects(const torqmap *map, char kind, int32_t firstTile, SDL_Surface *sheet,
                        SDL_Surface *screen) {
    size_t count, i;
    const torqmap_object *objects = torqmap_objects(map, kind, &count);
    for (i = 0; i < count; ++i) {
        const torqmap_object *o = &objects[i];
        /* An object off the map is not seen; its pixel might not fit a blit's. */
        if (o->x < 0 || o->x >= TORQMAP_SIZE || o->y < 0 || o->y >= TORQMAP_SIZE) continue;
        if (o->type > INT32_MAX - firstTile) continue;
        DrawTile(sheet, screen, o->type + firstTile, o->x * Cell, o->y * Cell);
    }
}

static void Draw(const torqmap *map, SDL_Surface *sheet, SDL_Surface *background,
                 SDL_Surface *screen) {
    /* The background as the editor's screen has it: the map starts 8 pixels in. */
    SDL_Rect offset = {-Cell, -Cell, 0, 0};
    int x, y;
    SDL_FillRect(screen, NULL, 0);
    SDL_BlitSurface(background, NULL, screen, &offset);
    for (x = 0; x < TORQMAP_SIZE; ++x)
        for (y = 0; y < TORQMAP_SIZE; ++y)
            DrawTile(sheet, screen, torqmap_tile(map, x, y), x * Cell, y * Cell);
    DrawObjects(map, 'A', FirstTileA, sheet, screen);
    DrawObjects(map, 'B', FirstTileB, sheet, screen);
}

static SDL_Surface *LoadImage(const char *folder, const char *name) {
    char path[1024];
    SDL_Surface *loaded, *converted;
    snprintf(path, sizeof path, "%s/%s", folder, name);
    loaded = SDL_LoadBMP(path);
    if (!loaded) {
        fprintf(stderr, "torqmap-view: cannot load %s: %s\n", path, SDL_GetError());
        return NULL;
    }
    converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

static void WaitForTheEnd(void) {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) return;
        if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) return;
    }
}

int main(int argc, char **argv) {
    const char *images = argc > 2 ? argv[2] : "images";
    torqmap_error error;
    torqmap *map;
    SDL_Surface *screen, *sheet = NULL, *background = NULL;
    int status = 1;
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: torqmap-view MAP [IMAGES [OUT.bmp]]\n");
        return 2;
    }
    map = torqmap_read_file(argv[1], &error);
    if (!map) {
        fprintf(stderr, "torqmap-view: %s: line %d: %s\n", argv[1], error.line, error.message);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "torqmap-view: cannot start video: %s\n", SDL_GetError());
        torqmap_free(map);
        return 1;
    }
    screen = SDL_SetVideoMode(Side, Side, 32, SDL_SWSURFACE);
    if (screen) sheet = LoadImage(images, "tiles.bmp");
    if (sheet) background = LoadImage(images, "background.bmp");
    if (!screen) fprintf(stderr, "torqmap-view: no video mode: %s\n", SDL_GetError());
    if (background) {
        /* Magenta pixels of the sheet let what is below show through. */
        SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, SDL_MapRGB(sheet->format, 255, 0, 255));
        Draw(map, sheet, background, screen);
        if (argc == 4) {
            status = SDL_SaveBMP(screen, argv[3]) == 0 ? 0 : 1;
        } else {
            SDL_Flip(screen);
            SDL_WM_SetCaption(argv[1], argv[1]);
            WaitForTheEnd();
            status = 0;
        }
    }
    SDL_FreeSurface(background);
    SDL_FreeSurface(sheet);
    SDL_Quit();
    torqmap_free(map);
    return status;
}
