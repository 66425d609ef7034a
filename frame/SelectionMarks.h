// The selection marks, a still layer shown only with the designer's set of
// actions (DesignerLayersShown): a 1-pixel frame around the chosen palette
// swatch (the tile, or the object type while placing objects) and, while
// painting, one around the chosen brush-size button.
#pragma once

struct SDL_Surface;

// Where the two frames go; each frame is the outermost ring of pixels of its
// 32 x 32 square, whose top-left corner these are.
struct MarkView {
    bool swatchShown = false;
    int swatchX = 0, swatchY = 0;
    bool brushShown = false;
    int brushX = 0, brushY = 0;
};

bool operator==(const MarkView& a, const MarkView& b);

// The marks for the editor's choices now; none without the designer's set.
MarkView CurrentMarks();
// Draws the marks onto target within its clip rectangle.
void DrawSelectionMarks(const MarkView& marks, SDL_Surface* target);
// Draws the 1-pixel frame around the w x h rectangle at (x, y), in the mark's colour.
void DrawMarkFrame(SDL_Surface* target, int x, int y, int w, int h);

// The frames' colour: magenta, the images' key colour, which the keyed
// palette never shows and the button image does not hold.
constexpr unsigned char MarkRed = 255, MarkGreen = 0, MarkBlue = 255;
