// Brings the composed picture onto the display. In software mode the changed
// rectangles go to the window with SDL_UpdateRects (SDL_Flip for the whole);
// in OpenGL mode they are uploaded from the off-screen canvas into a texture
// that keeps the rest, which is drawn over the window before a buffer swap.
// The browser build has a presenter of its own (video/WebPresenter.cpp).
#pragma once

#include <cstdint>

struct SDL_Rect;
struct SDL_Surface;

// Sets the video mode, as SDL_SetVideoMode does, and gives the surface that
// the program draws onto; null, with SDL's error set, when it is refused.
SDL_Surface* OpenDisplay(int width, int height, int bpp, std::uint32_t flags);
// The off-screen 32-bit canvas that OpenGL mode composes onto.
SDL_Surface* CreateOpenGLCanvas(int width, int height);
// Makes the next present upload the whole canvas again, as after a new
// OpenGL window, which may not hold the texture any more.
void ForgetCanvasTexture();
// Presents the whole of screen, the surface that the program draws onto;
// openGL when it is the OpenGL canvas, drawn over the window.
void PresentWhole(SDL_Surface* screen, bool openGL);
// Presents only the rectangles, each within the screen; the rest of the
// picture on display must already equal the screen's.
void PresentRects(SDL_Surface* screen, bool openGL, SDL_Rect* rects, int count);
// Whether anything was presented since the last call: a frame that
// presented nothing has left the picture at rest.
bool TakePresented();
// Called after each frame's fixed sleep. Where a program must not poll (the
// browser), a frame that presented nothing waits until the next input or
// until msLeft passes (for ever when negative); elsewhere it returns at
// once, so the loop keeps its fixed pace.
void RestUntilInput(int msLeft);

// When set, sees the rectangles of every present, the whole screen as one
// (tests compare them with what changed).
extern void (*presentObserver)(const SDL_Rect* rects, int count);
