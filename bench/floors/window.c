/* The floor of the editor's window: the least an SDL 1.2 program does to show
 * an 800 x 600 picture and keep it, with the editor's frame pacing. One fill
 * and one flip for the first frame; then each frame drains the event queue
 * and sleeps 17 ms, and a frame that took an event with the left button held
 * copies two small rectangles (a cell under the pointer and a line of text)
 * from an off-screen picture and presents just those. Escape or the window's
 * close request end it. */
#include <SDL.h>
#include <stdlib.h>
#include <string.h>

enum { Width = 800, Height = 600 };

static void CopyRect(SDL_Surface* from, SDL_Surface* to, const SDL_Rect* r) {
    const int bytes = to->format->BytesPerPixel;
    for (int y = 0; y < r->h; ++y) {
        memcpy((Uint8*)to->pixels + (r->y + y) * to->pitch + r->x * bytes,
               (Uint8*)from->pixels + y * from->pitch, (size_t)r->w * bytes);
    }
}

static Sint16 Clamp(int v, int low, int high) { return (Sint16)(v < low ? low : v > high ? high : v); }

int main(void) {
    /* As the editor: X11 only, and no compose table for an input method that reads no text. */
    setenv("SDL_VIDEODRIVER", "x11", 0);
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(Width, Height, 32, 0);
    if (!screen) return 1;
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 40, 90, 60));
    SDL_Flip(screen);

    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 104, 16, 32, screen->format->Rmask,
                                               screen->format->Gmask, screen->format->Bmask, 0);
    if (!source) return 1;
    SDL_FillRect(source, NULL, SDL_MapRGB(screen->format, 200, 200, 40));
    int held = 0, x = 0, y = 0, quit = 0;
    while (!quit) {
        SDL_Event event;
        int moved = 0;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_MOUSEMOTION: x = event.motion.x; y = event.motion.y; moved = 1; break;
                case SDL_MOUSEBUTTONDOWN: held = event.button.button == SDL_BUTTON_LEFT; break;
                case SDL_MOUSEBUTTONUP: held = 0; break;
                case SDL_KEYUP: quit = event.key.keysym.sym == SDLK_ESCAPE; break;
                case SDL_QUIT: quit = 1; break;
                default: break;
            }
        }
        if (moved && held) {
            SDL_Rect rects[2] = {{Clamp(x / 8 * 8, 0, Width - 8), Clamp(y / 8 * 8, 0, Height - 8), 8, 8},
                                 {258, 530, 104, 16}};
            CopyRect(source, screen, &rects[0]);
            CopyRect(source, screen, &rects[1]);
            SDL_UpdateRects(screen, 2, rects);
        }
        SDL_Delay(17);
    }
    SDL_FreeSurface(source);
    SDL_Quit();
    return 0;
}
