#include "video/Backdrop.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/ScreenManager.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/MapObject.h"
#include "video/VideoManager.h"

namespace {
// What of an image changes its drawing: the surface itself, its key and alpha.
// The RLE flag is left out: it changes how SDL copies, not what lands.
struct ImageView {
    SDL_Surface* surface = nullptr;
    Uint32 flags = 0;
    Uint32 colorKey = 0;
    Uint8 alpha = 0;

    explicit ImageView(SDL_Surface* image = nullptr) : surface(image) {
        if (!image) return;
        flags = image->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA);
        colorKey = image->format->colorkey;
        alpha = image->format->alpha;
    }
    bool operator==(const ImageView& o) const {
        return surface == o.surface && flags == o.flags && colorKey == o.colorKey &&
               alpha == o.alpha;
    }
};

struct WidgetView {
    ImageView image;
    int x, y, w, h;
    bool operator==(const WidgetView& o) const {
        return image == o.image && x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

struct ScreenView {
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0, depth = 0;
    Uint32 rMask = 0, gMask = 0, bMask = 0;

    explicit ScreenView(SDL_Surface* screen = nullptr) : surface(screen) {
        if (!screen) return;
        w = screen->w;
        h = screen->h;
        depth = screen->format->BitsPerPixel;
        rMask = screen->format->Rmask;
        gMask = screen->format->Gmask;
        bMask = screen->format->Bmask;
    }
    bool operator==(const ScreenView& o) const {
        return surface == o.surface && w == o.w && h == o.h && depth == o.depth &&
               rMask == o.rMask && gMask == o.gMask && bMask == o.bMask;
    }
};

// A copy of everything the still layers show, taken when they were drawn.
struct StillState {
    ScreenView screen;
    ImageView images[4];
    MapCell grid[MapSize][MapSize];
    std::vector<MapObject> objectsA;
    std::vector<MapObject> objectsB;
    std::vector<WidgetView> widgets;
};

SDL_Surface* backdrop = nullptr;
StillState drawn;
unsigned long drawCount = 0;

void ViewImages(ImageView (&images)[4]) {
    images[0] = ImageView(backgroundImage);
    images[1] = ImageView(tileSheet);
    images[2] = ImageView(bigTileSheet);
    images[3] = ImageView(editorTileSheet);
}

bool WidgetsAsDrawn() {
    if (widgetList.size() != drawn.widgets.size()) return false;
    for (std::size_t i = 0; i < widgetList.size(); ++i) {
        const Widget* w = widgetList[i];
        if (!(drawn.widgets[i] == WidgetView{ImageView(w->image), w->x, w->y, w->w, w->h}))
            return false;
    }
    return true;
}

void RememberState() {
    drawn.screen = ScreenView(videoManager->screen);
    ViewImages(drawn.images);
    std::memcpy(drawn.grid, mapManager->grid, sizeof drawn.grid);
    drawn.objectsA = objectListA;
    drawn.objectsB = objectListB;
    drawn.widgets.clear();
    for (const Widget* w : widgetList)
        drawn.widgets.push_back({ImageView(w->image), w->x, w->y, w->w, w->h});
}

SDL_Surface* CreateBackdrop(SDL_Surface* screen) {
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask,
                             f->Gmask, f->Bmask, f->Amask);
    if (surface && f->palette) SDL_SetColors(surface, f->palette->colors, 0, f->palette->ncolors);
    return surface;
}

void Blit(SDL_Surface* image, int x, int y, int w, int h) {
    SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)};
    SDL_BlitSurface(image, nullptr, videoManager->screen, &where);
}

// Draws the still layers onto the backdrop by pointing the screen at it, so
// every drawing call lands there exactly as it would on the screen. With a
// clip rectangle only that part is drawn anew, pixel for pixel as in full.
void RedrawBackdrop(const SDL_Rect* clip) {
    SDL_Surface* screen = videoManager->screen;
    videoManager->screen = backdrop;
    SDL_SetClipRect(backdrop, clip);
    DrawStillLayers();
    SDL_SetClipRect(backdrop, nullptr);
    videoManager->screen = screen;
    RememberState();
    ++drawCount;
}

// What differs from the drawn state: nothing, some cells, or more.
enum class Change { None, Cells, More };

bool ImagesAsDrawn() {
    ImageView images[4];
    ViewImages(images);
    for (int i = 0; i < 4; ++i)
        if (!(images[i] == drawn.images[i])) return false;
    return true;
}

// The rectangle around the cells whose tile differs from the drawn one.
Change CompareWithDrawn(SDL_Rect& cells) {
    if (!backdrop || !(drawn.screen == ScreenView(videoManager->screen)) || !ImagesAsDrawn() ||
        !(drawn.objectsA == objectListA) || !(drawn.objectsB == objectListB) || !WidgetsAsDrawn())
        return Change::More;
    if (std::memcmp(drawn.grid, mapManager->grid, sizeof drawn.grid) == 0) return Change::None;
    int left = MapSize, right = -1, top = MapSize, bottom = -1;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (drawn.grid[x][y].tile == mapManager->grid[x][y].tile) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Only the reserved members changed: nothing is drawn differently.
    if (right < 0) return Change::None;
    // A cell's tile covers its own 8 x 8 square and nothing else.
    cells = {static_cast<Sint16>(MapOrigin + 8 * left), static_cast<Sint16>(MapOrigin + 8 * top),
             static_cast<Uint16>(8 * (right - left + 1)),
             static_cast<Uint16>(8 * (bottom - top + 1))};
    return Change::Cells;
}
}  // namespace

void DrawStillLayers() {
    SDL_Surface* screen = videoManager->screen;
    SDL_FillRect(screen, nullptr, 0);
    SDL_BlitSurface(backgroundImage, nullptr, screen, nullptr);
    mapManager->draw();
    Blit(bigTileSheet, 544, 0, 256, 256);
    Blit(editorTileSheet, 544, 300, 256, 256);
    for (Widget* widget : widgetList)
        Blit(widget->image, widget->x, widget->y, widget->w, widget->h);
}

bool BackdropIsCurrent() {
    SDL_Rect cells;
    return CompareWithDrawn(cells) == Change::None;
}

SDL_Surface* CurrentBackdrop() {
    SDL_Rect cells;
    const Change change = CompareWithDrawn(cells);
    if (change == Change::None) return backdrop;
    if (change == Change::Cells) {
        RedrawBackdrop(&cells);
        return backdrop;
    }
    if (!backdrop || !(drawn.screen == ScreenView(videoManager->screen))) {
        DiscardBackdrop();
        backdrop = CreateBackdrop(videoManager->screen);
        if (!backdrop) return nullptr;
    }
    RedrawBackdrop(nullptr);
    return backdrop;
}

void DiscardBackdrop() {
    if (backdrop) SDL_FreeSurface(backdrop);
    backdrop = nullptr;
    drawn.screen = ScreenView();
}

unsigned long BackdropDrawCount() { return drawCount; }
