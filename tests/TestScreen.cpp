/*
 * Gives a test its own temporary working directory, a real SDL surface to draw on, and the
 * program-wide objects the editor code expects. StartScreen runs TempDirTest::SetUp itself, then
 * creates application and videoManager; StartEditorManagers comes after it because it reads
 * application->config, and RepaintedFrame needs both. Pixels pass through the surface's own
 * format, so tests handle 0xRRGGBB at any depth. TearDown resets the shared objects before the
 * directory goes.
 */
#include "tests/TestScreen.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/ActionChoice.h"
#include "app/EditorApplication.h"
#include "editor/InputManager.h"
#include "editor/ScreenManager.h"
#include "engine/Registry.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "tests/ProgramState.h"
#include "video/VideoManager.h"

namespace fs = std::filesystem;

std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "torq-test-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

void CopyShippedImages(const std::string& dir) {
    fs::copy(fs::path(TORQ_SOURCE_DIR) / "images", fs::path(dir) / "images",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TempDirTest::SetUp() {
    previousDir = fs::current_path().string();
    dir = MakeTempDir();
    fs::current_path(dir);
}

void TempDirTest::TearDown() {
    ResetProgramState();
    // The working directory is left before it is deleted; the error_code overload keeps a failed
    // deletion from throwing.
    fs::current_path(previousDir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

void ScreenTest::StartScreen(int depth, int width, int height) {
    TempDirTest::SetUp();
    // Set before SDL_Init, which reads the driver's name; the 1 overrides a value already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    application = new EditorApplication;
    videoManager = new VideoManager;
    videoManager->presentFrame = PresentFrame;
    videoManager->screen = SDL_SetVideoMode(width, height, depth, 0);
    ASSERT_NE(videoManager->screen, nullptr) << SDL_GetError();
    videoManager->hRes = width;
    videoManager->vRes = height;
    videoManager->bpp = depth;
}

void ScreenTest::StartEditorManagers() {
    ChooseActionSet(application->config);
    inputManager = new InputManager;
    screenManager = new ScreenManager;
    mapManager = new MapManager;
    inputManager->init("engine.cfg");
    screenManager->init("engine.cfg");
    mapManager->init("engine.cfg");
}

SDL_Surface* ScreenTest::screen() const { return videoManager->screen; }

std::uint32_t ScreenTest::PixelAt(int x, int y) const { return ::PixelAt(screen(), x, y); }

std::vector<std::uint32_t> ScreenTest::ReadScreen() const {
    std::vector<std::uint32_t> pixels;
    // The size is fixed, so the screen must be at least 800 x 600.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) pixels.push_back(PixelAt(x, y));
    return pixels;
}

std::vector<std::uint32_t> ScreenTest::RepaintedFrame() {
    inputManager->handledEvent = true;
    videoManager->update();
    // Read before ComposeFrame draws over the same screen.
    const std::vector<std::uint32_t> repainted = ReadScreen();
    EXPECT_TRUE(ComposeFrame());
    const std::vector<std::uint32_t> reference = ReadScreen();
    EXPECT_TRUE(repainted == reference) << "the repainted frame differs from the whole one";
    return reference;
}

std::uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
    const int bytes = surface->format->BytesPerPixel;
    // Rows lie pitch bytes apart, which can be more than width * bytes.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    Uint32 value = 0;
    switch (bytes) {
        case 1: value = *p; break;
        case 2: value = *reinterpret_cast<const Uint16*>(p); break;
        case 3:
            value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                                    : p[2] | p[1] << 8 | p[0] << 16;
            break;
        default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    Uint8 r, g, b;
    // Below 8 bits a channel the colour is the nearest the format kept, so it may differ from the
    // one written.
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

SDL_Surface* MakeSurface(int w, int h, std::uint32_t rgb) {
    // Needs StartScreen to have run; the caller owns the surface returned.
    SDL_PixelFormat* f = videoManager->screen->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                          f->Bmask, f->Amask);
    SDL_FillRect(s, nullptr, SDL_MapRGB(f, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    return s;
}

void PutPixel(SDL_Surface* surface, int x, int y, std::uint32_t rgb) {
    // A 1 x 1 fill lets SDL write any pixel size and clip a point outside the surface.
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(surface, &r,
                 SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
}
