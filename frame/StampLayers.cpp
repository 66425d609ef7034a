/*
 * Paints the dashes of the selection and the preview of a stamp from values captured beforehand,
 * so that what is compared between frames is also what is drawn. CurrentPreview copies the stamp
 * and its place, PreviewRect turns the copy into the pixels to repaint, and DrawPreview clips to
 * the same cells and so stays within them. Dashes take their colour from their place on the
 * screen, which lets separately drawn edges meet without a seam.
 */
#include "frame/StampLayers.h"

#include <SDL.h>

#include <algorithm>

#include "editor/ActionSet.h"
#include "editor/DesignerTools.h"
#include "editor/StampTools.h"
#include "frame/SelectionMarks.h"
#include "mapfile/MapFile.h"
#include "video/DrawTile.h"
#include "video/Sheets.h"

namespace {
const int DashPixels = 2;

// A dash pixel or a gap pixel by its place, so that neighbouring edges join.
void DashPixel(SDL_Surface* target, int x, int y, Uint32 mark, Uint32 gap) {
    SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    // The sum x + y picks the colour in pairs: 16 and 17 halve to 8, even, so mark; 18 and 19
    // halve to 9, odd, so gap.
    SDL_FillRect(target, &dot, (x + y) / DashPixels % 2 ? gap : mark);
}

void DashedLine(SDL_Surface* target, int x, int y, int w, int h, Uint32 mark, Uint32 gap) {
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) DashPixel(target, x + i, y + j, mark, gap);
}

Uint32 MarkOf(SDL_Surface* target) {
    return SDL_MapRGB(target->format, MarkRed, MarkGreen, MarkBlue);
}
}  // namespace

void CaptureSelection(CellSet& cells) {
    if (DesignerLayersShown() && stampTools.selected > 0) {
        cells = stampTools.selection;
    } else {
        // The caller's set may still hold an earlier selection.
        cells.clear();
    }
}

void DrawSelectionFrame(const CellSet& cells, SDL_Surface* target) {
    if (cells.empty()) return;
    const Uint32 mark = MarkOf(target), gap = SDL_MapRGB(target->format, 0, 0, 0);
    const int last = CellPixels - 1;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            // A side is dashed only where the neighbour is not held, so cells (3, 5) and (4, 5)
            // selected together get one outline with no line between them.
            if (!Holds(cells, {x, y})) continue;
            const int px = PixelOf(x), py = PixelOf(y);
            if (!Holds(cells, {x, y - 1})) DashedLine(target, px, py, CellPixels, 1, mark, gap);
            if (!Holds(cells, {x, y + 1}))
                DashedLine(target, px, py + last, CellPixels, 1, mark, gap);
            if (!Holds(cells, {x - 1, y})) DashedLine(target, px, py, 1, CellPixels, mark, gap);
            if (!Holds(cells, {x + 1, y}))
                DashedLine(target, px + last, py, 1, CellPixels, mark, gap);
        }
    }
}

void DrawDashedFrame(SDL_Surface* target, int x, int y, int w, int h) {
    const Uint32 mark = MarkOf(target), gap = SDL_MapRGB(target->format, 0, 0, 0);
    DashedLine(target, x, y, w, 1, mark, gap);
    DashedLine(target, x, y + h - 1, w, 1, mark, gap);
    // The top and bottom lines already hold the corners, so the sides are two pixels shorter. With
    // h at 1 the length is -1 and the loop draws nothing.
    DashedLine(target, x, y + 1, 1, h - 2, mark, gap);
    DashedLine(target, x + w - 1, y + 1, 1, h - 2, mark, gap);
}

bool operator==(const PreviewView& a, const PreviewView& b) {
    // Two hidden previews are equal whatever stamp they carry, so no repaint follows from
    // leftovers.
    return a.shown == b.shown && (!a.shown || (a.at == b.at && a.stamp == b.stamp));
}

PreviewView CurrentPreview() {
    PreviewView view;
    if (!DesignerLayersShown() || tools.helpShown) return view;
    if (const Stamp* stamp = PreviewStamp(view.at)) {
        view.shown = true;
        // A copy, so the view remembered for the screen still tells the old stamp when the tool's
        // own changes.
        view.stamp = *stamp;
    }
    return view;
}

SDL_Rect PreviewRect(const PreviewView& p) {
    if (!p.shown) return {0, 0, 0, 0};
    const int left = std::max(p.at.x, 0), top = std::max(p.at.y, 0);
    // Right and bottom are the last cells covered, not one past them: a stamp 5 wide at column -2
    // covers columns 0 to 2. One wholly off the map ends before it begins and gives the empty
    // rectangle.
    const int right = std::min(p.at.x + p.stamp.w, MapSize) - 1;
    const int bottom = std::min(p.at.y + p.stamp.h, MapSize) - 1;
    if (right < left || bottom < top) return {0, 0, 0, 0};
    const ScreenRect r = CellsRectangle(left, top, right, bottom);
    return {static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), static_cast<Uint16>(r.w),
            static_cast<Uint16>(r.h)};
}

void DrawPreview(const PreviewView& p, const MapContents& map, SDL_Surface* target) {
    if (!p.shown) return;
    const Stamp& s = p.stamp;
    // The cell of the map under the stamp's cell (x, y), when the stamp holds it.
    const auto covers = [&p, &s](int mapX, int mapY) {
        const int x = mapX - p.at.x, y = mapY - p.at.y;
        // The stamp's cells lie column by column: with h at 2, cell (2, 1) is entry 5. The range
        // tests must come first, as they keep the index within the stamp.
        return OnMap({mapX, mapY}) && 0 <= x && x < s.w && 0 <= y && y < s.h &&
               s.holds[static_cast<std::size_t>(x * s.h + y)];
    };
    const auto draw = [target](std::int64_t tile, int x, int y) {
        if (0 <= tile && tile < SheetTiles)
            DrawTile(static_cast<int>(tile), PixelOf(x), PixelOf(y), target, tileSheet);
    };
    for (int x = 0; x < s.w; ++x) {
        for (int y = 0; y < s.h; ++y)
            if (covers(p.at.x + x, p.at.y + y)) draw(s.tiles[x * s.h + y], p.at.x + x, p.at.y + y);
    }
    const struct {
        const std::vector<MapObject>& there;
        const std::vector<MapObject>& stamp;
        std::int64_t first;
    } kinds[] = {{map.objectsA, s.objectsA, FirstTileOfKindA},
                 {map.objectsB, s.objectsB, FirstTileOfKindB}};
    for (const auto& kind : kinds) {
        // The stamp's tiles have just covered these objects, so they are drawn again, but only in
        // cells the stamp holds; elsewhere they still show.
        for (const MapObject& o : kind.there)
            if (covers(o.x, o.y)) draw(kind.first + o.type, o.x, o.y);
        for (const MapObject& o : kind.stamp) {
            const Cell c = {p.at.x + o.x, p.at.y + o.y};
            if (OnMap(c)) draw(kind.first + o.type, c.x, c.y);
        }
    }
}
