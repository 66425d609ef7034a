/*
 * Fills the shared table of OpenGL pointers by expanding the header's list into one lookup per
 * entry.
 */
#include "video/OpenGL.h"

#include <SDL.h>

OpenGLFunctions gl;

bool LoadOpenGLFunctions(const char*& missing) {
    // Collected here and copied to gl only after the last lookup succeeds, so a failed load never
    // leaves a half-filled table.
    OpenGLFunctions found;
#define TORQ_GL_LOAD(result, name, parameters)                                        \
    found.name = reinterpret_cast<result(APIENTRY*) parameters>(                      \
        SDL_GL_GetProcAddress("gl" #name));                                           \
    if (!found.name) {                                                                \
        missing = "gl" #name;                                                         \
        return false;                                                                 \
    }
    TORQ_GL_FUNCTIONS(TORQ_GL_LOAD)
#undef TORQ_GL_LOAD
    gl = found;
    return true;
}
