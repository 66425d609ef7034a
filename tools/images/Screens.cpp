// The images around the map: the background, the button block and the quit
// button. Positions follow the editor's fixed screen layout.
#include "map/MapGeometry.h"
#include "tools/images/Images.h"
#include "tools/images/PixelFont.h"
#include "video/ScreenLayout.h"

namespace {

// Paints three canvases from plain shapes and pixel-font labels, each builder starting from a
// filled canvas and handing it by reference through small drawing helpers. The helpers share no
// state beyond that canvas, and later drawing covers earlier, so frames and faces come before the
// icons on them. The background is laid out in screen coordinates, while the button block
// subtracts its own screen origin from each button's region to get positions inside the image.
constexpr int kMapLeft = MapArea.left, kMapTop = MapArea.top;
// The region's right edge is inclusive, hence the + 1: a left of 10 and a right of 521 give 512.
constexpr int kMapSize = MapArea.right - MapArea.left + 1;

constexpr Colour kShadow = {16, 18, 24};
constexpr Colour kStrip = {20, 22, 30};

// A raised (or, swapped, sunken) edge: light on the top and left, dark on the
// bottom and right.
void Bevel(Canvas& c, int x, int y, int w, int h, Colour light, Colour dark) {
    // The dark edges are painted last, so they own the top-right and bottom-left corner pixels.
    c.fillRect(x, y, w, 1, light);
    c.fillRect(x, y, 1, h, light);
    c.fillRect(x, y + h - 1, w, 1, dark);
    c.fillRect(x + w - 1, y, 1, h, dark);
}

// Two nested bevels make the frame: a raised one 4 pixels outside the map and a sunken one 1 pixel
// outside it, with 2 pixels of the dark fill left between. The black square goes on last and
// covers exactly the map's own pixels.
void DrawMapFrame(Canvas& c) {
    c.fillRect(kMapLeft - 4, kMapTop - 4, kMapSize + 8, kMapSize + 8, theme::kPanelDark);
    Bevel(c, kMapLeft - 4, kMapTop - 4, kMapSize + 8, kMapSize + 8, theme::kPanelLight, kShadow);
    Bevel(c, kMapLeft - 1, kMapTop - 1, kMapSize + 2, kMapSize + 2, kShadow, theme::kPanelLight);
    c.fillRect(kMapLeft, kMapTop, kMapSize, kMapSize, {0, 0, 0});
}

// Behind the object rows of the palette, which are keyed, each object sits
// in a cell of its own.
void DrawPaletteBackdrop(Canvas& c) {
    // First row below the palette sheet, so the closing rule at the end touches no swatch.
    const int bottom = PaletteY + SheetSide;
    for (int y = PaletteAOriginY; y < bottom; y += SwatchPixels)
        for (int col = 0; col < SwatchesPerRow; ++col) {
            const int x = PaletteX + col * SwatchPixels;
            c.fillRect(x, y, SwatchPixels, SwatchPixels, {36, 40, 50});
            Bevel(c, x, y, SwatchPixels, SwatchPixels, {60, 66, 82}, {26, 28, 36});
        }
    c.fillRect(PaletteX, bottom, SheetSide, 1, theme::kPanelLight);
}

// Beside each palette group, its name turned upwards.
void DrawPaletteLabels(Canvas& c) {
    struct Group {
        const char* name;
        ScreenRegion rows;
    };
    const Group groups[] = {{"TILES", TilePalette}, {"OBJECTS A", PaletteA}, {"OBJECTS B", PaletteB}};
    for (const Group& g : groups) {
        // Turned upwards, the text is as tall as it was wide, so its width is what gets centred
        // between top and bottom. With rows 100 to 195 and a width of 35, it starts at (100 + 195
        // - 35) / 2 = 130.
        const int top = g.rows.top, bottom = g.rows.bottom, length = PixelTextWidth(g.name);
        DrawPixelTextUpwards(c, g.name, 529, (top + bottom - length) / 2, theme::kLabel);
        c.fillRect(526, top + 2, 1, bottom - top - 4, theme::kPanelLight);
    }
}

void DrawTitle(Canvas& c) {
    const std::string title = "TORQ MAP EDITOR";
    const int x = PaletteX + (SheetSide - PixelTextWidth(title)) / 2;
    DrawPixelText(c, title, x, 266, theme::kTitle);
    // Glyph rows end at 266 + 10 = 276, so the underline at 279 stays clear of descenders.
    c.fillRect(x, 279, PixelTextWidth(title), 1, Shade(theme::kTitle, -90));
}

// The dark strip under the map where the cell readout and the status line
// are written in light ink.
void DrawTextStrip(Canvas& c) {
    // The map frame reaches 4 pixels past the map, so + 6 leaves a 2-pixel gap. The height stops 4
    // rows short of the 600-row background.
    const int top = kMapTop + kMapSize + 6, height = 600 - 4 - top;
    c.fillRect(kMapLeft - 4, top, kMapSize + 8, height, kStrip);
    Bevel(c, kMapLeft - 4, top, kMapSize + 8, height, kShadow, theme::kPanelLight);
    const std::string label = "CELL";
    // Subtracting the text width right-aligns the label, ending it 10 pixels before the readout.
    DrawPixelText(c, label, ReadoutX - 10 - PixelTextWidth(label), ReadoutY + 2, theme::kLabel);
    c.fillRect(kMapLeft, ReadoutY + 16, kMapSize, 1, {40, 44, 56});
}

void DrawQuitLabel(Canvas& c) {
    const std::string label = "QUIT";
    DrawPixelText(c, label, QuitButtonX - 8 - PixelTextWidth(label), QuitButtonY + 11, theme::kLabel);
}

struct Spot {
    int x, y;
};

// A framed 32 by 32 button face in editortiles.bmp, where the editor, drawing
// the image at (ButtonsX, ButtonsY), shows the button; returns its corner.
Spot DrawButton(Canvas& c, const ScreenRegion& button, Colour face) {
    const int x = button.left - ButtonsX, y = button.top - ButtonsY;
    c.fillRect(x, y, 32, 32, kShadow);
    c.fillRect(x + 1, y + 1, 30, 30, face);
    Bevel(c, x + 1, y + 1, 30, 30, Shade(face, 40), Shade(face, -44));
    return {x, y};
}

void DrawDisk(Canvas& c, int x, int y) {
    c.fillRect(x + 6, y + 6, 20, 20, {16, 20, 44});
    c.fillRect(x + 7, y + 7, 18, 18, {52, 78, 170});
    c.fillRect(x + 11, y + 7, 10, 7, {196, 198, 206});
    // The slot repeats the body colour, so it looks like a hole in the metal shutter painted just
    // before.
    c.fillRect(x + 17, y + 8, 2, 5, {52, 78, 170});
    c.fillRect(x + 9, y + 17, 14, 8, {240, 240, 232});
    c.fillRect(x + 11, y + 19, 10, 1, {150, 150, 160});
    c.fillRect(x + 11, y + 22, 8, 1, {150, 150, 160});
}

void DrawOpenFolder(Canvas& c, int x, int y) {
    const Colour back = {186, 132, 36}, front = {240, 190, 70}, edge = {92, 60, 14};
    c.fillRect(x + 5, y + 8, 9, 3, edge);
    c.fillRect(x + 6, y + 9, 7, 2, back);
    c.fillRect(x + 5, y + 10, 20, 15, edge);
    c.fillRect(x + 6, y + 11, 18, 13, back);
    c.fillRect(x + 10, y + 7, 12, 10, {244, 244, 236});  // a sheet peeping out
    c.fillRect(x + 12, y + 10, 8, 1, {150, 150, 160});
    c.fillRect(x + 12, y + 13, 6, 1, {150, 150, 160});
    // The front flap leans: every three rows it moves one pixel left at constant width. Row 0
    // starts at x + 9 and row 9 at x + 6, each 18 wide. Drawn after the sheet, it hides the
    // sheet's last two rows.
    for (int row = 0; row < 10; ++row) {
        const int left = x + 9 - row / 3, right = x + 27 - row / 3;
        c.fillRect(left, y + 15 + row, right - left, 1, row == 0 ? edge : front);
        c.set(left, y + 15 + row, edge);
        c.set(right - 1, y + 15 + row, edge);
    }
    c.fillRect(x + 6, y + 24, 19, 1, edge);
}

// A red badge with a white bar, meaning "take away".
void DrawMinusBadge(Canvas& c, int cx, int cy) {
    // The larger dark disc goes first and leaves a rim round the red one.
    c.fillCircle(cx, cy, 6, kShadow);
    c.fillCircle(cx, cy, 5, {206, 40, 40});
    c.fillRect(cx - 3, cy - 1, 7, 2, {250, 250, 250});
}

void DrawRemoveButton(Canvas& c, int x, int y, int objectTile) {
    // The badge must follow the object, since it overlaps its lower right part.
    DrawObjectTile(c, objectTile, x + 6, y + 4, 2);
    DrawMinusBadge(c, x + 22, y + 22);
}

void DrawBrushButton(Canvas& c, int x, int y, int cells) {
    // Three pixels stand for each cell of the brush's side, centred on the 32-pixel face: 1 cell
    // gives a size of 3 at offset 14, 8 cells give 24 at offset 4. Above 10 cells the square would
    // spill over the bevel.
    const int size = 3 * cells, offset = (32 - size) / 2;
    c.fillRect(x + offset, y + offset, size, size, {232, 228, 200});
}

void DrawHelp(Canvas& c, int y) {
    const char* lines[] = {"Left click: paint or place", "Drag: paint a trail",
                           "Right click: next tile",     "Palette: choose a tile,",
                           "  an object A or B",         "Esc: quit"};
    for (const char* line : lines) {
        DrawPixelText(c, line, 8, y, theme::kLabel);
        y += 16;
    }
}

}  // namespace

Canvas MakeBackground() {
    Canvas c(800, 600, theme::kPanel);
    DrawMapFrame(c);
    DrawPaletteBackdrop(c);
    DrawPaletteLabels(c);
    DrawTitle(c);
    DrawTextStrip(c);
    DrawQuitLabel(c);
    return c;
}

Canvas MakeEditorTiles() {
    Canvas c(SheetSide, SheetSide, theme::kPanel);
    const Colour face = {84, 90, 110};
    const struct {
        ScreenRegion button;
        int cells;
    } brushes[] = {{Brush1, 1}, {Brush2, 2}, {Brush4, 4}, {Brush8, 8}};
    for (const auto& brush : brushes) {
        const Spot at = DrawButton(c, brush.button, face);
        DrawBrushButton(c, at.x, at.y, brush.cells);
    }
    const Spot save = DrawButton(c, SaveButton, face);
    DrawDisk(c, save.x, save.y);
    const Spot load = DrawButton(c, LoadButton, face);
    DrawOpenFolder(c, load.x, load.y);
    const Spot removeA = DrawButton(c, RemoveLastA, face);
    DrawRemoveButton(c, removeA.x, removeA.y, kFirstObjectA);
    const Spot removeB = DrawButton(c, RemoveLastB, face);
    DrawRemoveButton(c, removeB.x, removeB.y, kFirstObjectB);
    // Each row's name beside it; below the rows, a rule and the help.
    const int labelX = Brush8.right - ButtonsX + 10, rowsEnd = SaveButton.bottom - ButtonsY;
    // Capitals are 9 rows high, so an offset of 11 centres them on a 32-pixel button, with 11 rows
    // above and 12 below.
    DrawPixelText(c, "BRUSH", labelX, Brush1.top - ButtonsY + 11, theme::kLabel);
    DrawPixelText(c, "FILE / REMOVE", labelX, SaveButton.top - ButtonsY + 11, theme::kLabel);
    c.fillRect(0, rowsEnd + 8, SheetSide, 1, theme::kPanelLight);
    DrawHelp(c, rowsEnd + 20);
    return c;
}

Canvas MakeQuitButton() {
    Canvas c(QuitButtonSide, QuitButtonSide, kShadow);
    const Colour face = {190, 38, 38};
    c.fillRect(1, 1, 30, 30, face);
    Bevel(c, 1, 1, 30, 30, {240, 110, 100}, {110, 18, 18});
    // Three copies of each diagonal, shifted sideways by one pixel, thicken the cross. Its ends 9
    // and 22 add up to 31, which centres it on pixels 0 to 31.
    for (int d = -1; d <= 1; ++d) {
        c.line(9 + d, 9, 22 + d, 22, {250, 250, 250});
        c.line(22 + d, 9, 9 + d, 22, {250, 250, 250});
    }
    return c;
}
