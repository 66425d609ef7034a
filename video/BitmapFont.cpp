/*
 * Draws text from a bitmap whose glyph cells are stacked in one column, each glyph as wide as its
 * ink. The first call that draws or measures text loads the font and records the ink span of its
 * cells in bitmapFont; DrawGlyph and Advance then work from those numbers. Drawing and measuring
 * share Printable and Advance, so a text's width agrees with the pen's path.
 */
#include "video/BitmapFont.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Registry.h"
#include "platform/NativePath.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/PixelValue.h"
#include "video/VideoManager.h"

BitmapFont bitmapFont;

namespace {
const char* const FontPath = "images\\Font2.bmp";
const int CellHeight = FontLineHeight;
const int MaxCells = 256;
const unsigned char Blank = 32;
const unsigned char FirstGlyph = 33;
const unsigned char LastPrintable = 126;

// Finds the ink columns of cell i, a square of side w; a cell without ink
// gets width 0, so it draws nothing and the pen moves by the gap alone.
void MeasureCell(const SDL_Surface* font, int i, Uint32 black) {
    const int w = font->w;
    // Starting with left past right makes a cell without ink end as right < left. Ink in columns 3
    // to 9 gives left 3 and width 7.
    int left = w;
    int right = -1;
    for (int j = 0; j < w; ++j) {
        for (int k = 0; k < w; ++k) {
            if (PixelValue(font, k, i * w + j) == black) continue;
            left = std::min(left, k);
            right = std::max(right, k);
        }
    }
    const bool inked = right >= left;
    bitmapFont.glyphWidth[i] = inked ? right - left + 1 : 0;
    bitmapFont.glyphLeft[i] = inked ? left : 0;
}

bool Printable(unsigned char code) { return code >= Blank && code <= LastPrintable; }

// How far the pen moves past a printable character.
int Advance(unsigned char code) {
    // Callers check Printable and the surface first, since a code below 32 would index before the
    // array. A glyph 7 columns wide moves the pen by 8.
    return code == Blank ? bitmapFont.fontSurface->w / 2
                         : bitmapFont.glyphWidth[code - FirstGlyph] + 1;
}
}  // namespace

void LoadFont() {
    // Set before the attempt, so a failed load is not tried again with every text.
    bitmapFont.fontLoaded = true;
    const std::string path = NativePath(FontPath);
    SDL_Surface* font = nullptr;
    if (const Refused refused = LoadConvertedBmp(path, font)) {
        // The editor works without text; saying so once is enough.
        std::fprintf(stderr, "%s\n", CouldNotLoad(*refused).c_str());
        return;
    }
    bitmapFont.fontSurface = font;
    const Uint32 black = SDL_MapRGB(font->format, 0, 0, 0);
    // The limit keeps the index inside the 256-entry arrays. Cells not measured keep width 0 and
    // draw nothing.
    const int cells = std::min(font->h / font->w, MaxCells);
    for (int i = 0; i < cells; ++i) MeasureCell(font, i, black);
    SDL_SetColorKey(font, SDL_SRCCOLORKEY, black);
}

void DrawFontText(const char* text, int x, int y) {
    if (!bitmapFont.fontLoaded) LoadFont();
    if (!bitmapFont.fontSurface) return;
    int pen = x;
    for (const char* p = text; *p; ++p) {
        const unsigned char code = static_cast<unsigned char>(*p);
        if (!Printable(code)) continue;
        DrawGlyph(pen, y, *p);
        pen += Advance(code);
    }
}

int FontTextWidth(const char* text) {
    if (!bitmapFont.fontLoaded) LoadFont();
    if (!bitmapFont.fontSurface) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        const unsigned char code = static_cast<unsigned char>(*p);
        if (Printable(code)) width += Advance(code);
    }
    return width;
}

void DrawGlyph(int x, int y, char ch) {
    const unsigned char code = static_cast<unsigned char>(ch);
    if (!bitmapFont.fontSurface || code == Blank || !Printable(code)) return;
    const int i = code - FirstGlyph;
    const int width = bitmapFont.glyphWidth[i];
    // A position outside 16 bits drops this glyph alone; DrawFontText still moves its pen on.
    if (width == 0 || !FitsRectPosition(x) || !FitsRectPosition(y)) return;
    // For "A" (65) i is 32, so the source starts at row 512.
    SDL_Rect source = {static_cast<Sint16>(bitmapFont.glyphLeft[i]),
                       static_cast<Sint16>(CellHeight * i), static_cast<Uint16>(width), CellHeight};
    SDL_Rect destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(bitmapFont.fontSurface, &source, videoManager->screen, &destination);
}
