// The image loader on arbitrary bytes, as the editor calls it: the bytes
// become a BMP file, LoadImage checks it and has SDL's own BMP reader load it
// and convert it to the screen's format (a 32-bit screen on the dummy video
// driver), and the image is blitted the way the editor draws. Besides what the
// sanitizers catch, a refusal must name the file and give a reason, and a
// loaded image must be in the screen's format. The same bytes also go through
// the direct copy that torq-map render uses, which must give the loaded
// image's pixels and never take a file that the loader refuses. And they go
// through the browser build's own reader (video/WebBmp.h), which must give a
// reason for a refusal and, where SDL's reader takes the file too, its pixels.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "fuzz/ScratchFolder.h"
#include "video/LoadImage.h"
#include "video/PixelValue.h"
#include "video/VideoManager.h"
#include "video/WebBmp.h"

namespace {
const int ScreenWidth = 800;
const int ScreenHeight = 600;
const int ScreenDepth = 32;

std::string imagePath;

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_image: %s\n", what);
    std::abort();
}

// The direct copy onto a small target of bytes R, G, B; true when it took the file.
bool CopiedMatches(SDL_Surface* image, bool& matches) {
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    SDL_Surface* target =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, little ? 0x0000FF : 0xFF0000, 0x00FF00,
                             little ? 0xFF0000 : 0x0000FF, 0);
    Check(target != nullptr, "no target surface");
    const bool copied = CopyBmpRects(imagePath, {{-1, 1, 3, 9}}, target);
    matches = true;
    for (int y = 1; copied && image && y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            Uint8 r, g, b, wantR, wantG, wantB;
            SDL_GetRGB(PixelValue(target, x, y), target->format, &r, &g, &b);
            SDL_GetRGB(PixelValue(image, x, y), image->format, &wantR, &wantG, &wantB);
            matches = matches && r == wantR && g == wantG && b == wantB;
        }
    }
    SDL_FreeSurface(target);
    return copied;
}

// The browser's reader on the bytes; image is what SDL's made of them, or null.
void ReadAsTheBrowserDoes(const std::uint8_t* data, std::size_t size, SDL_Surface* image) {
    const std::vector<unsigned char> bytes(data, data + size);
    WebBmpLayout layout;
    std::string reason;
    if (!ReadWebBmpLayout(bytes, layout, reason)) {
        Check(!reason.empty(), "the browser's reader refuses a file without a reason");
        return;
    }
    std::vector<std::uint32_t> pixels(std::size_t{1} * layout.width * layout.height);
    CopyWebBmpPixels(bytes, layout, pixels.data(), layout.width * 4);
    if (!image) return;
    Check(image->w == layout.width && image->h == layout.height,
          "the browser's reader gives another size than SDL's");
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(PixelValue(image, x, y), image->format, &r, &g, &b);
            const std::uint32_t rgb = std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
            Check(pixels[std::size_t{1} * y * layout.width + x] == rgb,
                  "the browser's reader gives other pixels than SDL's");
        }
    }
}

void UseLoaded(SDL_Surface* image) {
    SDL_Surface* screen = videoManager->screen;
    Check(image->format->BitsPerPixel == screen->format->BitsPerPixel &&
              image->format->Rmask == screen->format->Rmask &&
              image->format->Gmask == screen->format->Gmask &&
              image->format->Bmask == screen->format->Bmask,
          "a loaded image is not in the screen's format");
    SDL_BlitSurface(image, nullptr, screen, nullptr);
    FreeImage(image);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Check(SDL_Init(SDL_INIT_VIDEO) == 0, "SDL does not start");
    videoManager = new VideoManager;
    videoManager->screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
    Check(videoManager->screen != nullptr, "no video mode");
    imagePath = ScratchFolder() + "/image.bmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(imagePath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The editor keys the tile sheets and the quit button, not the others.
    const bool magentaKey = size % 2 == 1;
    SDL_Surface* image = nullptr;
    try {
        image = LoadImage(imagePath.c_str(), magentaKey);
    } catch (const StartupFailure& failure) {
        const std::string prefix = "Could not load " + imagePath + ": ";
        const std::string what = failure.what();
        Check(what.size() > prefix.size() && what.compare(0, prefix.size(), prefix) == 0,
              "a refusal does not name the file and a reason");
    }
    bool matches = false;
    const bool copied = CopiedMatches(image, matches);
    Check(!copied || image, "the direct copy takes a file that the loader refuses");
    Check(matches, "the direct copy differs from the loaded image");
    ReadAsTheBrowserDoes(data, size, image);
    if (image) UseLoaded(image);
    return 0;
}
