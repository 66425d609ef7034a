#include "video/Presenter.h"

#include <SDL.h>

#include <initializer_list>

#include "video/OpenGL.h"

void (*presentObserver)(const SDL_Rect* rects, int count) = nullptr;

namespace {
// Canvas pixels are 32-bit words 0x00RRGGBB, which OpenGL reads as BGRA
// words with the _REV packing on either byte order.
const GLenum CanvasFormat = GL_BGRA;
const GLenum CanvasType = GL_UNSIGNED_INT_8_8_8_8_REV;

// The texture that keeps the canvas on the OpenGL side, so that a frame
// uploads only the rows it changed: sides are powers of two, which every
// OpenGL takes, and the canvas fills its top-left corner.
struct CanvasTexture {
    GLuint name = 0;
    SDL_Surface* canvas = nullptr;  // the canvas it was made for
    int width = 0, height = 0;
};

CanvasTexture texture;
bool presented = false;

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Makes the texture for canvas if it has none yet; true when it is new and
// so holds nothing of the canvas.
bool MakeTexture(SDL_Surface* canvas) {
    if (texture.name && texture.canvas == canvas) return false;
    if (!texture.name) gl.GenTextures(1, &texture.name);
    texture.canvas = canvas;
    texture.width = PowerOfTwoAtLeast(canvas->w);
    texture.height = PowerOfTwoAtLeast(canvas->h);
    gl.BindTexture(GL_TEXTURE_2D, texture.name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, CanvasFormat,
                  CanvasType, nullptr);
    return true;
}

void Upload(SDL_Surface* canvas, const SDL_Rect& r) {
    gl.PixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
    gl.PixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, CanvasFormat, CanvasType,
                     canvas->pixels);
}

// Uploads the rectangles of the canvas (all of it when the texture is new)
// and draws the texture over the whole viewport, the caller's GL state kept.
void DrawCanvas(SDL_Surface* canvas, const SDL_Rect* rects, int count) {
    gl.PushAttrib(GL_ALL_ATTRIB_BITS);
    gl.PushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();

    for (GLenum unused : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_LIGHTING, GL_ALPHA_TEST, GL_FOG,
                          GL_SCISSOR_TEST, GL_STENCIL_TEST})
        gl.Disable(unused);
    gl.Enable(GL_TEXTURE_2D);
    const bool fresh = MakeTexture(canvas);
    gl.BindTexture(GL_TEXTURE_2D, texture.name);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, canvas->pitch / 4);
    const SDL_Rect whole = {0, 0, static_cast<Uint16>(canvas->w), static_cast<Uint16>(canvas->h)};
    if (fresh) {
        Upload(canvas, whole);
    } else {
        for (int i = 0; i < count; ++i) Upload(canvas, rects[i]);
    }
    // The canvas's first row is texture row 0 and the top of the window.
    const float s = static_cast<float>(canvas->w) / static_cast<float>(texture.width);
    const float t = static_cast<float>(canvas->h) / static_cast<float>(texture.height);
    gl.Begin(GL_QUADS);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(-1, 1);
    gl.TexCoord2f(s, 0);
    gl.Vertex2f(1, 1);
    gl.TexCoord2f(s, t);
    gl.Vertex2f(1, -1);
    gl.TexCoord2f(0, t);
    gl.Vertex2f(-1, -1);
    gl.End();

    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    gl.PopClientAttrib();
    gl.PopAttrib();
}
}  // namespace

SDL_Surface* OpenDisplay(int width, int height, int bpp, std::uint32_t flags) {
    return SDL_SetVideoMode(width, height, bpp, flags);
}

bool TakePresented() {
    const bool was = presented;
    presented = false;
    return was;
}

void RestUntilInput(int) {}

SDL_Surface* CreateOpenGLCanvas(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00,
                                0x000000FF, 0);
}

void ForgetCanvasTexture() { texture.canvas = nullptr; }

void PresentWhole(SDL_Surface* screen, bool openGL) {
    const SDL_Rect whole = {0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    if (presentObserver) presentObserver(&whole, 1);
    presented = true;
    if (openGL) {
        DrawCanvas(screen, &whole, 1);
        SDL_GL_SwapBuffers();
    } else {
        SDL_Flip(screen);
    }
}

void PresentRects(SDL_Surface* screen, bool openGL, SDL_Rect* rects, int count) {
    if (presentObserver) presentObserver(rects, count);
    presented = true;
    if (openGL) {
        DrawCanvas(screen, rects, count);
        SDL_GL_SwapBuffers();
    } else {
        SDL_UpdateRects(screen, count, rects);
    }
}
