// The editor's own pixel font: one hand-drawn pattern for every printable
// character from "!" to "~", used for Font2.bmp and for the labels painted
// into the background and the button image.
#pragma once

#include <string>
#include <vector>

#include "tools/images/Canvas.h"

// Rows 0 to 8 hold capitals and digits (the baseline lies under row 8); rows 9
// and 10 hold descenders.
constexpr int kGlyphRows = 11;

struct GlyphPattern {
    int width = 0;
    std::vector<std::string> rows;  // kGlyphRows strings of '#' (ink) and '.'
};

// The pattern of ch, 33 to 126; aborts with a message for any other code.
const GlyphPattern& FontGlyph(char ch);

// Label text: glyphs one pixel apart, a blank 5 pixels wide; (x, y) is the
// top-left of row 0. Returns the width of the text.
int DrawPixelText(Canvas& canvas, const std::string& text, int x, int y, Colour ink);
int PixelTextWidth(const std::string& text);
// The same text turned a quarter left, read from bottom to top; (x, y) is the
// top-left of the turned text's bounding box.
void DrawPixelTextUpwards(Canvas& canvas, const std::string& text, int x, int y, Colour ink);
