// The proportional bitmap font of images/Font2.bmp: a column of 16 x 16 cells
// for "!" (33) onwards, light ink on black. Loaded and measured on the first
// text drawn; a font that cannot be loaded is reported once and draws no text.
#pragma once

struct SDL_Surface;

struct BitmapFont {
    bool fontLoaded = false;
    SDL_Surface* fontSurface = nullptr;
    int glyphWidth[256] = {};
    int glyphLeft[256] = {};
};

extern BitmapFont bitmapFont;

// Every glyph lies within this many rows from the y it is drawn at.
constexpr int FontLineHeight = 16;

void LoadFont();
// Draws text with the top-left of its first cell at (x, y). A blank moves the
// pen half a cell; characters outside 32..126 are skipped without moving it.
void DrawFontText(const char* text, int x, int y);
// How far DrawFontText(text, x, y) moves the pen: every glyph it draws lies
// within that many columns from x. Loads the font as drawing would; 0 without one.
int FontTextWidth(const char* text);
// Draws the glyph of ch with the top-left of its ink span at (x, y).
void DrawGlyph(int x, int y, char ch);
