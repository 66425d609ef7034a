/* The floors of the time from input to picture: the least an SDL 1.2
 * program does to answer a click, a key and a drag. Each press, each key
 * press and each motion with the left button held fills the 8 x 8 cell under
 * the pointer with the next colour and presents just that cell. Run bare it
 * sleeps on its X connection until the next event and answers at once; with
 * --sleep it drains the queue and sleeps 17 ms a frame instead, as the
 * designed frame loop does. Escape or the window's close request end it. */
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>

enum { Width = 800, Height = 600 };

static int Connection(void) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

static int Queued(void) {
    SDL_Event event;
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

static void Answer(SDL_Surface* screen, int x, int y, Uint32* colour) {
    SDL_Rect cell = {(Sint16)(x / 8 * 8), (Sint16)(y / 8 * 8), 8, 8};
    if (cell.x > Width - 8 || cell.y > Height - 8) return;
    *colour = (*colour * 1103515245u + 12345u) & 0xFFFFFF;
    SDL_FillRect(screen, &cell, *colour);
    SDL_UpdateRects(screen, 1, &cell);
}

int main(int argc, char** argv) {
    const int sleeps = argc > 1 && strcmp(argv[1], "--sleep") == 0;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(Width, Height, 32, 0);
    if (!screen) return 1;
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 40, 90, 60));
    SDL_Flip(screen);
    const int connection = Connection();
    if (!sleeps && connection < 0) return 1;

    Uint32 colour = 1;
    int held = 0, quit = 0;
    while (!quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_MOUSEMOTION:
                    if (held) Answer(screen, event.motion.x, event.motion.y, &colour);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    held = event.button.button == SDL_BUTTON_LEFT;
                    Answer(screen, event.button.x, event.button.y, &colour);
                    break;
                case SDL_MOUSEBUTTONUP: held = 0; break;
                case SDL_KEYDOWN: {
                    int x, y;
                    SDL_GetMouseState(&x, &y);
                    Answer(screen, x, y, &colour);
                    break;
                }
                case SDL_KEYUP: quit = event.key.keysym.sym == SDLK_ESCAPE; break;
                case SDL_QUIT: quit = 1; break;
                default: break;
            }
        }
        if (quit) break;
        if (sleeps) {
            SDL_Delay(17);
        } else {
            struct pollfd wait = {connection, POLLIN, 0};
            while (!Queued()) poll(&wait, 1, -1);
        }
    }
    SDL_Quit();
    return 0;
}
