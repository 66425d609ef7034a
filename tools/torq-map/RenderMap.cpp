#include "tools/torq-map/RenderMap.h"

#include <SDL.h>

#include <cstdlib>

#include "app/Managers.h"
#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "map/MapFile.h"
#include "map/MapManager.h"
#include "map/MapObject.h"
#include "tools/torq-map/ImageFiles.h"
#include "video/LoadImage.h"
#include "video/ScreenLayout.h"
#include "video/Sheets.h"
#include "video/VideoManager.h"

namespace {
// The top-left of the editor's screen as far as the map reaches: the
// background lies under the map exactly as it does there.
const int TargetSide = MapOrigin + RenderedSize;
// Pixels 0x00RRGGBB, read out with shifts alone.
const Uint32 RedMask = 0xFF0000, GreenMask = 0xFF00, BlueMask = 0xFF;

// The surface that the editor's drawing reaches as its screen, and the
// images it draws from, for the length of one render. No video is started:
// surfaces and blits need none, and no window is ever opened.
class HeadlessEditor {
public:
    ~HeadlessEditor() {
        SDL_Surface* target = videoManager ? videoManager->screen : nullptr;
        DestroyManagers();
        if (target) SDL_FreeSurface(target);
        if (tileSheet) SDL_FreeSurface(tileSheet);
        if (backgroundImage) SDL_FreeSurface(backgroundImage);
        tileSheet = nullptr;
        backgroundImage = nullptr;
    }

    bool open(const std::string& imagesDir, std::string& reason) {
        videoManager = new VideoManager;
        videoManager->screen = SDL_CreateRGBSurface(SDL_SWSURFACE, TargetSide, TargetSide, 32,
                                                    RedMask, GreenMask, BlueMask, 0);
        if (!videoManager->screen) {
            return fail(reason, std::string("no surface to draw on: ") + SDL_GetError());
        }
        try {
            tileSheet = LoadImage(ImagePath(imagesDir, "tiles.bmp").c_str(), true);
            backgroundImage = LoadImage(ImagePath(imagesDir, "background.bmp").c_str(), false);
        } catch (const StartupFailure& failure) {
            return fail(reason, failure.what());
        }
        mapManager = new MapManager;
        mapManager->init("engine.cfg");
        return true;
    }

    // The editor's first layers: black, the background, then the map.
    void draw(const MapContents& map, bool objects) {
        mapManager->replaceMap(map);
        if (!objects) {
            objectListA.clear();
            objectListB.clear();
        }
        SDL_Surface* screen = videoManager->screen;
        SDL_FillRect(screen, nullptr, 0);
        SDL_BlitSurface(backgroundImage, nullptr, screen, nullptr);
        mapManager->draw();
    }

private:
    static bool fail(std::string& reason, const std::string& why) {
        reason = why;
        return false;
    }
};

// The map area of the screen, each pixel repeated scale times both ways.
void CopyMapArea(int scale, std::vector<std::uint8_t>& rgb) {
    SDL_Surface* screen = videoManager->screen;
    const std::size_t rowBytes = std::size_t{3} * RenderedSize * scale;
    rgb.assign(rowBytes * RenderedSize * scale, 0);
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    for (int y = 0; y < RenderedSize; ++y) {
        const auto* source =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) +
                                            (MapOrigin + y) * screen->pitch) +
            MapOrigin;
        std::uint8_t* row = &rgb[rowBytes * y * scale];
        for (int x = 0; x < RenderedSize; ++x) {
            const Uint32 pixel = source[x];
            for (int i = 0; i < scale; ++i) {
                std::uint8_t* p = row + 3 * (std::size_t{1} * x * scale + i);
                p[0] = static_cast<std::uint8_t>(pixel >> 16);
                p[1] = static_cast<std::uint8_t>(pixel >> 8);
                p[2] = static_cast<std::uint8_t>(pixel);
            }
        }
        for (int i = 1; i < scale; ++i) std::copy(row, row + rowBytes, row + rowBytes * i);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}
}  // namespace

bool RenderMap(const MapContents& map, const RenderOptions& options, std::vector<std::uint8_t>& rgb,
               std::string& reason) {
    HeadlessEditor editor;
    if (!editor.open(options.imagesDir, reason)) return false;
    editor.draw(map, options.objects);
    CopyMapArea(options.scale, rgb);
    return true;
}
