// A page has no OpenGL mode: OpenDisplay refuses it (video/WebPresenter.cpp)
// before anything would be looked up, and leaving SDL_GL_GetProcAddress out
// keeps Emscripten's whole OpenGL library out of the page's script.
#include "video/OpenGL.h"

OpenGLFunctions gl;

bool LoadOpenGLFunctions(const char*& missing) {
    missing = "glViewport";
    return false;
}
