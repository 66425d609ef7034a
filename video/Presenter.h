// Brings the composed picture onto the display: SDL_Flip in software mode;
// in OpenGL mode an upload of the off-screen canvas, then a buffer swap.
#pragma once

struct SDL_Surface;

// The off-screen 32-bit canvas that OpenGL mode composes onto.
SDL_Surface* CreateOpenGLCanvas(int width, int height);
void Present();
