/*
 * Holds the lower layers of the picture as a snapshot that can be compared with an earlier one and
 * painted from. CaptureStillState must fill a state before it is compared or drawn.
 * CompareStillStates narrows a change of tiles alone to one rectangle, while a difference in
 * anything else asks for the whole picture. DrawStillLayers runs through all layers each time and
 * leaves it to the target's clip rectangle to limit what is touched.
 */
#include "frame/StillLayers.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "frame/ToolLayers.h"
#include "map/DrawMap.h"
#include "map/MapGeometry.h"
#include "map/MapManager.h"
#include "mapfile/MapObject.h"
#include "video/ScreenLayout.h"
#include "video/Sheets.h"
#include "video/SurfaceFields.h"
#include "video/VideoManager.h"

namespace {
// Records which surface it is and the settings that alter a blit, not its pixels. Without an image
// the other fields keep their defaults, so two missing images compare equal.
ImageView ViewOf(SDL_Surface* image) {
    ImageView view;
    view.surface = image;
    if (!image) return view;
    // Other flag bits are dropped, so a change in them alone causes no repaint.
    view.flags = image->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA);
    view.colorKey = ColorKeyOf(image);
    view.alpha = SurfaceAlphaOf(image);
    return view;
}

// Size, depth and masks are kept beside the pointer because a new video mode may return a surface
// at the same address.
ScreenView ViewOfScreen(SDL_Surface* screen) {
    ScreenView view;
    view.surface = screen;
    if (!screen) return view;
    view.w = screen->w;
    view.h = screen->h;
    view.depth = screen->format->BitsPerPixel;
    view.rMask = screen->format->Rmask;
    view.gMask = screen->format->Gmask;
    view.bMask = screen->format->Bmask;
    return view;
}

// Everything but the grid's tiles.
bool SameBesidesCells(const StillState& a, const StillState& b) {
    return a.screen == b.screen && a.background == b.background && a.tiles == b.tiles &&
           a.palette == b.palette && a.buttons == b.buttons && a.map.objectsA == b.map.objectsA &&
           a.map.objectsB == b.map.objectsB && a.marks == b.marks && a.widgets == b.widgets &&
           a.gridShown == b.gridShown && a.helpShown == b.helpShown;
}

void Blit(const ImageView& image, int x, int y, int w, int h, SDL_Surface* target) {
    // SDL reads only the position from this rectangle and writes the clipped result back into it,
    // hence the local one; the image's own size decides how much is drawn.
    SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)};
    SDL_BlitSurface(image.surface, nullptr, target, &where);
}
}  // namespace

bool operator==(const ImageView& a, const ImageView& b) {
    return a.surface == b.surface && a.flags == b.flags && a.colorKey == b.colorKey &&
           a.alpha == b.alpha;
}

bool operator==(const WidgetView& a, const WidgetView& b) {
    return a.image == b.image && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool operator==(const ScreenView& a, const ScreenView& b) {
    return a.surface == b.surface && a.w == b.w && a.h == b.h && a.depth == b.depth &&
           a.rMask == b.rMask && a.gMask == b.gMask && a.bMask == b.bMask;
}

void CaptureStillState(StillState& state) {
    state.screen = ViewOfScreen(videoManager->screen);
    state.background = ViewOf(backgroundImage);
    state.tiles = ViewOf(tileSheet);
    state.palette = ViewOf(bigTileSheet);
    state.buttons = ViewOf(editorTileSheet);
    mapManager->copyMap(state.map);
    state.marks = CurrentMarks();
    // The state is reused from frame to frame, so without this the widgets would pile up.
    state.widgets.clear();
    for (const Widget* w : widgetList)
        state.widgets.push_back({ViewOf(w->image), w->x, w->y, w->w, w->h});
    state.gridShown = DesignerLayersShown() && tools.gridShown;
    state.helpShown = DesignerLayersShown() && tools.helpShown;
}

StillChange CompareStillStates(const StillState& drawn, const StillState& now, SDL_Rect& cells) {
    if (!SameBesidesCells(drawn, now)) return StillChange::More;
    // Settles the case of equal tiles in one pass and leaves cells unset. The size is that of the
    // whole table, as tiles is an array.
    if (std::memcmp(drawn.map.tiles, now.map.tiles, sizeof drawn.map.tiles) == 0) {
        return StillChange::None;
    }
    // The bounds start inside out, so the first differing cell sets all four. Changes at (3, 5)
    // and (10, 6) give columns 3 to 10 and rows 5 to 6, 16 cells for two changes.
    int left = MapSize, right = -1, top = MapSize, bottom = -1;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (drawn.map.tiles[x][y] == now.map.tiles[x][y]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const ScreenRect r = CellsRectangle(left, top, right, bottom);
    cells = {static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), static_cast<Uint16>(r.w),
             static_cast<Uint16>(r.h)};
    return StillChange::Cells;
}

void DrawStillLayers(const StillState& state, SDL_Surface* target) {
    // Clears what the last frame left wherever the background does not reach.
    SDL_FillRect(target, nullptr, 0);
    SDL_BlitSurface(state.background.surface, nullptr, target, nullptr);
    DrawMap(target, state.map, state.tiles.surface);
    if (state.gridShown) DrawGrid(target);
    Blit(state.palette, PaletteX, PaletteY, SheetSide, SheetSide, target);
    Blit(state.buttons, ButtonsX, ButtonsY, SheetSide, SheetSide, target);
    // The marks lie on the palette and the buttons, so they must follow both blits.
    DrawSelectionMarks(state.marks, target);
    for (const WidgetView& widget : state.widgets)
        Blit(widget.image, widget.x, widget.y, widget.w, widget.h, target);
    if (state.helpShown) DrawKeyHelp(target);
}
