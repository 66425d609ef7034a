// The few OpenGL functions the editor calls, taken from the library that SDL
// loads for an OpenGL window (SDL_GL_GetProcAddress), so that software mode
// never loads OpenGL at all.
#pragma once

#include <GL/gl.h>

// Each entry gives the result type, the name without its gl prefix, and the parameter list in
// parentheses, so that the list's commas stay inside one macro argument. The list is expanded once
// to declare the members of OpenGLFunctions and once to look them up in LoadOpenGLFunctions, so a
// line added here gives both. The Viewport entry, for instance, becomes the member gl.Viewport and
// a lookup of "glViewport". Every entry is required, as one missing function fails the whole load.
// The types must match the real function exactly, because the lookup casts the address without
// checking it.
#define TORQ_GL_FUNCTIONS(F)                                                               \
    F(void, BindTexture, (GLenum, GLuint))                                                 \
    F(void, Begin, (GLenum))                                                               \
    F(void, ClearColor, (GLclampf, GLclampf, GLclampf, GLclampf))                          \
    F(void, CullFace, (GLenum))                                                            \
    F(void, Disable, (GLenum))                                                             \
    F(void, Enable, (GLenum))                                                              \
    F(void, End, ())                                                                       \
    F(void, FrontFace, (GLenum))                                                           \
    F(void, Frustum, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))         \
    F(void, GenTextures, (GLsizei, GLuint*))                                               \
    F(void, LoadIdentity, ())                                                              \
    F(void, MatrixMode, (GLenum))                                                          \
    F(void, PixelStorei, (GLenum, GLint))                                                  \
    F(void, PopAttrib, ())                                                                 \
    F(void, PopClientAttrib, ())                                                           \
    F(void, PopMatrix, ())                                                                 \
    F(void, PushAttrib, (GLbitfield))                                                      \
    F(void, PushClientAttrib, (GLbitfield))                                                \
    F(void, PushMatrix, ())                                                                \
    F(void, ShadeModel, (GLenum))                                                          \
    F(void, TexCoord2f, (GLfloat, GLfloat))                                                \
    F(void, TexEnvi, (GLenum, GLenum, GLint))                                              \
    F(void, TexImage2D,                                                                    \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*))      \
    F(void, TexParameteri, (GLenum, GLenum, GLint))                                        \
    F(void, TexSubImage2D,                                                                 \
      (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*))      \
    F(void, Vertex2f, (GLfloat, GLfloat))                                                  \
    F(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// Every pointer is null until the first successful load, so nothing may be called through gl
// before LoadOpenGLFunctions has returned true.
struct OpenGLFunctions {
// APIENTRY gives the pointer the calling convention of the OpenGL library, which matters on 32-bit
// Windows, where a mismatch would upset the stack. The lookup's cast names the same convention,
// and the two must stay alike.
#define TORQ_GL_POINTER(result, name, parameters) result(APIENTRY* name) parameters = nullptr;
    TORQ_GL_FUNCTIONS(TORQ_GL_POINTER)
#undef TORQ_GL_POINTER
};

// Filled by LoadOpenGLFunctions; calls read gl.Viewport(...).
extern OpenGLFunctions gl;

// Looks every function up in the current OpenGL window's library; on failure
// gives the name of the first one missing and leaves gl as it was.
bool LoadOpenGLFunctions(const char*& missing);
