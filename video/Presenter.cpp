#include "video/Presenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "engine/Registry.h"
#include "video/VideoManager.h"

namespace {
// Canvas pixels are 32-bit words 0x00RRGGBB, which OpenGL reads as BGRA
// words with the _REV packing on either byte order.
const GLenum CanvasFormat = GL_BGRA;
const GLenum CanvasType = GL_UNSIGNED_INT_8_8_8_8_REV;

// Draws the canvas over the whole viewport with the caller's GL state kept.
void UploadCanvas(SDL_Surface* canvas) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas->pitch / 4);
    // The canvas's first row is the top; OpenGL's raster grows upwards.
    glRasterPos2f(-1.0f, 1.0f);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(canvas->w, canvas->h, CanvasFormat, CanvasType, canvas->pixels);

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
}  // namespace

SDL_Surface* CreateOpenGLCanvas(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00,
                                0x000000FF, 0);
}

void Present() {
    if (videoManager->useOpenGL) {
        UploadCanvas(videoManager->screen);
        SDL_GL_SwapBuffers();
    } else {
        SDL_Flip(videoManager->screen);
    }
}
