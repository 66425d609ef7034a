#include "video/VideoManager.h"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/StartupFailure.h"
#include "platform/StartupDeadline.h"
#include "video/OpenGL.h"
#include "video/Presenter.h"
#include "video/WindowTitle.h"

SetVideoModeFunction setVideoMode = OpenDisplay;

namespace {
// How long a start-up may take to show its window before it counts as failed.
const unsigned WindowDeadlineSeconds = 10;

// The editor reads no text, so the X input method that SDL opens needs no
// compose table; parsing the locale's own one costs about 10 ms of start-up.
// A compose file that the user names still wins.
void SkipComposeTable() {
#ifndef _WIN32
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

// What gluPerspective multiplies onto the current matrix, without GLU.
void Perspective(double fieldOfViewY, double aspect, double zNear, double zFar) {
    const double pi = 3.14159265358979323846;
    const double top = zNear * std::tan(fieldOfViewY * pi / 360.0);
    gl.Frustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

// The window's OpenGL state as the engine sets it up.
void SetUpOpenGLState(int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    gl.ShadeModel(GL_SMOOTH);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CCW);
    gl.Enable(GL_CULL_FACE);
    gl.ClearColor(0, 0, 0, 0);
    gl.Viewport(0, 0, width, height);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    Perspective(60.0, aspect, 1.0, 1024.0);
}

std::string ModeRefused(const char* kind, int width, int height, int depth) {
    return std::string(kind) + std::to_string(width) + "x" + std::to_string(height) + " at " +
           std::to_string(depth) + " bits per pixel refused";
}

// sdl12-compat sets any full-screen size it is given, larger than the display
// too, and shows a black screen (or a thumbnail under a window manager); so a
// full-screen mode is first asked for among the display's own. A 0 stands for
// the display's current width, height or depth when setting a mode, but not
// when asking, so it is replaced first.
void RequireFullScreenMode(int width, int height, int depth, std::uint32_t flags) {
    const SDL_VideoInfo* display = SDL_GetVideoInfo();
    if (!(flags & SDL_FULLSCREEN) || !display) return;
    if (SDL_VideoModeOK(width ? width : display->current_w, height ? height : display->current_h,
                        depth ? depth : display->vfmt->BitsPerPixel, flags))
        return;
    throw StartupFailure("no full-screen mode " + std::to_string(width) + "x" +
                         std::to_string(height) + " at " + std::to_string(depth) +
                         " bits per pixel on this display");
}
}  // namespace

VideoManager::~VideoManager() { VideoManager::shutdown(); }

void VideoManager::init(std::string) {
    SkipComposeTable();
    // SDL waits for the window to be mapped, for ever if nothing maps it.
    const StartupDeadline deadline(WindowDeadlineSeconds,
                                   "window never shown: the display or its window manager did "
                                   "not map it within " +
                                       std::to_string(WindowDeadlineSeconds) + " s");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) ThrowSdlFailure("cannot start video");

    Config& config = application->config;
    hRes = TruncatedNumber(config["h_res"]);
    vRes = TruncatedNumber(config["v_res"]);
    bpp = TruncatedNumber(config["bpp"]);
    fullScreen = config["full_screen"].number != 0;
    useOpenGL = config["use_opengl"].number != 0;

    if (useOpenGL) {
        initOpenGL();
    } else {
        const std::uint32_t flags = fullScreen ? SDL_FULLSCREEN : 0;
        RequireFullScreenMode(hRes, vRes, bpp, flags);
        screen = setVideoMode(hRes, vRes, bpp, flags);
        if (!screen) ThrowSdlFailure(ModeRefused("video mode ", hRes, vRes, bpp));
    }
    // Window managers list and close a window by its title.
    ShowWindowTitle(application->mapName(), false);
}

void VideoManager::initOpenGL() {
    if (!SDL_GetVideoInfo()) ThrowSdlFailure("no video information");

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const std::uint32_t flags = fullScreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL;
    RequireFullScreenMode(hRes, vRes, bpp, flags);
    glWindow = setVideoMode(hRes, vRes, bpp, flags);
    if (!glWindow) ThrowSdlFailure(ModeRefused("OpenGL video mode ", hRes, vRes, bpp));

    const char* missing = nullptr;
    if (!LoadOpenGLFunctions(missing)) {
        ThrowSdlFailure(std::string("OpenGL function ") + missing + " not found");
    }
    SetUpOpenGLState(hRes, vRes);

    // Every blit goes to a software surface, exactly as in software mode; the
    // presenter uploads it to the window.
    screen = CreateOpenGLCanvas(glWindow->w, glWindow->h);
    if (!screen) ThrowSdlFailure("cannot create the OpenGL canvas");
}

void VideoManager::restoreMode() {
    std::uint32_t flags = fullScreen ? SDL_FULLSCREEN : 0;
    if (useOpenGL) flags |= SDL_OPENGL;
    SDL_Surface* window = setVideoMode(hRes, vRes, bpp, flags);
    // The same mode was set at start-up; without it there is no window to draw on.
    if (!window)
        throw DisplayLost(ModeRefused("after a resize, video mode ", hRes, vRes, bpp),
                          SDL_GetError());
    if (!useOpenGL) {
        screen = window;
        return;
    }
    // The canvas stays; the window's OpenGL state and texture may be new.
    glWindow = window;
    SetUpOpenGLState(hRes, vRes);
    ForgetCanvasTexture();
}

void VideoManager::shutdown() {}

void VideoManager::update() {
    assert(presentFrame && "the application gives the video manager the frame's composition");
    presentFrame();
}

void VideoManager::draw() {}
