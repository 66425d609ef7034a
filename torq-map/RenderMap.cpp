#include "torq-map/RenderMap.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "map/DrawMap.h"
#include "mapfile/MapFile.h"
#include "platform/NativePath.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/ScreenLayout.h"

namespace {
// The top-left of the editor's screen as far as the map reaches: the
// background lies under the map exactly as it does there.
const int TargetSide = MapOrigin + RenderedSize;
const int PixelBytes = 3;
// Bytes R, G, B in memory, as the image files take them, so that the drawn
// surface is written out as it is. The tiles are converted to it as they load.
const bool Little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
const Uint32 RedMask = Little ? 0x0000FF : 0xFF0000;
const Uint32 GreenMask = 0x00FF00;
const Uint32 BlueMask = Little ? 0xFF0000 : 0x0000FF;

// The cells of the map that their tile does not cover whole, where the
// background shows through. Read before the sheet is run-length encoded, when
// looking at its pixels costs nothing.
std::vector<SDL_Rect> SeeThroughCells(const MapContents& map, SDL_Surface* sheet) {
    std::map<std::int32_t, bool> opaque;  // each tile's pixels are looked at once
    std::vector<SDL_Rect> cells;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            const std::int32_t tile = map.tiles[x][y];
            const auto known = opaque.try_emplace(tile, false);
            if (known.second) known.first->second = TileIsOpaque(tile, sheet);
            if (known.first->second) continue;
            cells.push_back({static_cast<Sint16>(MapOrigin + CellPixels * x),
                             static_cast<Sint16>(MapOrigin + CellPixels * y), CellPixels,
                             CellPixels});
        }
    }
    return cells;
}

// The background as the editor shows it, black and then the image, as far as
// the map's tiles let it show: only there is it read, where it can be.
bool DrawBackground(const MapContents& map, SDL_Surface* sheet, const std::string& path,
                    SDL_Surface* target, std::string& reason) {
    if (CopyBmpRects(NativePath(path), SeeThroughCells(map, sheet), target)) return true;
    SDL_Surface* background = nullptr;
    if (const Refused refused = LoadImageAs(path.c_str(), false, target->format, background)) {
        reason = CouldNotLoad(*refused);
        return false;
    }
    SDL_FillRect(target, nullptr, 0);
    SDL_BlitSurface(background, nullptr, target, nullptr);
    FreeImage(background);
    return true;
}

// The editor's first layers onto target: black, the background, then the map.
// No video is started: surfaces and blits need none.
bool DrawEditorLayers(const MapContents& map, const RenderOptions& options, SDL_Surface* target,
                      std::string& reason) {
    const std::string tilesPath = ImagePath(options.imagesDir, "tiles.bmp");
    SDL_Surface* sheet = nullptr;
    if (const Refused refused = LoadImageAs(tilesPath.c_str(), true, target->format, sheet)) {
        reason = CouldNotLoad(*refused);
        return false;
    }
    const bool drawn =
        DrawBackground(map, sheet, ImagePath(options.imagesDir, "background.bmp"), target, reason);
    if (drawn) {
        // Run-length keyed blits: a render draws every cell once.
        SDL_SetColorKey(sheet, SDL_SRCCOLORKEY | SDL_RLEACCEL, sheet->format->colorkey);
        if (options.objects) {
            DrawMap(target, map, sheet);
        } else {
            auto terrain = std::make_unique<MapContents>();
            std::memcpy(terrain->tiles, map.tiles, sizeof terrain->tiles);
            DrawMap(target, *terrain, sheet);
        }
    }
    FreeImage(sheet);
    return drawn;
}

// Each pixel of from repeated scale times both ways into to.
RgbPicture Enlarge(const RgbPicture& from, int scale, std::vector<std::uint8_t>& to) {
    const RgbPicture large{nullptr, from.width * scale, from.height * scale,
                           PixelBytes * from.width * scale};
    to.resize(std::size_t{1} * large.stride * large.height);
    for (int y = 0; y < from.height; ++y) {
        const std::uint8_t* source = from.pixels + std::size_t{1} * y * from.stride;
        std::uint8_t* row = to.data() + std::size_t{1} * y * scale * large.stride;
        std::uint8_t* out = row;
        for (int x = 0; x < from.width; ++x, source += PixelBytes) {
            for (int i = 0; i < scale; ++i, out += PixelBytes) std::copy_n(source, PixelBytes, out);
        }
        for (int i = 1; i < scale; ++i) std::copy_n(row, large.stride, row + i * large.stride);
    }
    return {to.data(), large.width, large.height, large.stride};
}
}  // namespace

void RenderedMap::Unmap::operator()(std::uint8_t* pixels) const { munmap(pixels, bytes); }

RenderedMap::~RenderedMap() {
    if (target_) SDL_FreeSurface(target_);
}

bool RenderedMap::draw(const MapContents& map, const RenderOptions& options, std::string& reason) {
    if (!target_) {
        const int pitch = PixelBytes * TargetSide;
        const std::size_t bytes = std::size_t{1} * pitch * TargetSide;
        // Pages made present in one call cost far less than a fault on each.
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (pages == MAP_FAILED) {
            reason = std::string("no memory to draw on: ") + std::strerror(errno);
            return false;
        }
        pixels_ = {static_cast<std::uint8_t*>(pages), Unmap{bytes}};
        target_ = SDL_CreateRGBSurfaceFrom(pages, TargetSide, TargetSide, 8 * PixelBytes, pitch,
                                           RedMask, GreenMask, BlueMask, 0);
        if (!target_) {
            reason = std::string("no surface to draw on: ") + SDL_GetError();
            return false;
        }
    }
    if (!DrawEditorLayers(map, options, target_, reason)) return false;
    const RgbPicture area{static_cast<const std::uint8_t*>(target_->pixels) +
                              MapOrigin * target_->pitch + MapOrigin * PixelBytes,
                          RenderedSize, RenderedSize, target_->pitch};
    picture_ = options.scale == 1 ? area : Enlarge(area, options.scale, enlarged_);
    return true;
}
