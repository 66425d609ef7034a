// Opens the window in the size, depth and mode that engine.cfg gives, holds
// the surface every part of the program draws onto, and composes and
// presents each frame.
#pragma once

#include <cstdint>

#include "engine/Manager.h"

struct SDL_Surface;

class VideoManager : public Manager {
public:
    ~VideoManager() override;
    // Starts SDL's video and sets the mode; throws StartupFailure with SDL's text.
    void init(std::string configFileName) override;
    void shutdown() override;
    // Composes the frame onto screen and presents it, through presentFrame.
    void update() override;
    void draw() override;
    // The OpenGL branch of init, called only by init.
    virtual void initOpenGL();
    // Sets the mode again, as init set it, after the window was resized
    // behind SDL's back (SDL_VIDEORESIZE): classic SDL 1.2 then clamps every
    // pointer position to the size the window had, which only a new mode
    // undoes. Whatever size the window keeps, the picture stays hRes x vRes
    // at its top left. The next frame must present the whole picture.
    // Throws DisplayLost with SDL's text when the mode is refused.
    void restoreMode();

    // Where every blit lands. In OpenGL mode an off-screen 32-bit surface of
    // the window's size, uploaded to glWindow when presenting.
    SDL_Surface* screen = nullptr;
    int hRes = 0;
    int vRes = 0;
    int bpp = 0;
    bool fullScreen = false;
    bool useOpenGL = false;
    // The OpenGL window's own surface; null in software mode.
    SDL_Surface* glWindow = nullptr;
    // The frame's composition, which draws from every layer above this one
    // (frame/FrameComposition.h); the application sets it when it creates
    // the manager.
    void (*presentFrame)() = nullptr;
};

// The call that sets the video mode. Tests put an observer in its place to
// see the mode a configuration asks for.
using SetVideoModeFunction = SDL_Surface* (*)(int width, int height, int bpp, std::uint32_t flags);
extern SetVideoModeFunction setVideoMode;
