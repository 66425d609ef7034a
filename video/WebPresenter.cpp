// The browser build's presenter: the screen is a surface in the program's
// memory (video/WebSurfaces.cpp), and each changed rectangle goes onto the
// page's canvas with one image copy (web/library.js). Between frames that
// present nothing the loop waits for input instead of polling.
#include <SDL.h>

#include <vector>

#include "video/InputWait.h"
#include "video/Presenter.h"

// web/library.js
extern "C" void torq_put_pixels(const void* rgba, int x, int y, int w, int h);

namespace {
// A canvas takes bytes R, G, B, A; the screen holds words 0x00RRGGBB.
std::vector<Uint32> staging;
bool presented = true;

void Present(SDL_Surface* screen, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    staging.resize(static_cast<std::size_t>(r.w) * r.h);
    Uint32* to = staging.data();
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(screen->pixels) +
                                                           y * screen->pitch) +
                           r.x;
        for (int x = 0; x < r.w; ++x) {
            const Uint32 p = from[x];
            *to++ = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }
    torq_put_pixels(staging.data(), r.x, r.y, r.w, r.h);
    presented = true;
}
}  // namespace

SDL_Surface* OpenDisplay(int width, int height, int, std::uint32_t flags) {
    if (flags & SDL_OPENGL) {
        SDL_SetError("a browser page has no OpenGL mode; set use_opengl = 0 in engine.cfg");
        return nullptr;
    }
    // Emscripten's SDL sizes the canvas and listens to its input; the
    // surface it gives is a canvas and is not drawn on. A page has no full
    // screen without the user's gesture, so the canvas stands in for it.
    SDL_Surface* canvas = SDL_SetVideoMode(width, height, 32, 0);
    if (!canvas) return nullptr;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, canvas->w, canvas->h, 32, 0x00FF0000, 0x0000FF00,
                                0x000000FF, 0);
}

SDL_Surface* CreateOpenGLCanvas(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00,
                                0x000000FF, 0);
}

// A page has no OpenGL mode, and so no texture to forget.
void ForgetCanvasTexture() {}

void PresentWhole(SDL_Surface* screen, bool) { Present(screen, {0, 0, screen->w, screen->h}); }

void PresentRects(SDL_Surface* screen, bool, SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) Present(screen, rects[i]);
}

bool TakePresented() {
    const bool was = presented;
    presented = false;
    return was;
}

void RestUntilInput(int msLeft) {
    if (!TakePresented()) WaitForInput(msLeft);
}
