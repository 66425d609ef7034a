// The images made of tiles and glyphs: the tile sheet, the palette drawn from
// it, and the font image.
#include "tools/images/Images.h"
#include "tools/images/PixelFont.h"
#include "video/ScreenLayout.h"

Canvas MakeTileSheet() {
    Canvas sheet(64, 64, kMagenta);
    for (int tile = 0; tile < kTileCount; ++tile) {
        const int x = tile % 8 * 8, y = tile / 8 * 8;
        if (tile < kFirstObjectA)
            DrawGroundTile(sheet, tile, x, y);
        else
            DrawObjectTile(sheet, tile, x, y);
    }
    return sheet;
}

Canvas MakeBigTileSheet(const Canvas& tileSheet) {
    Canvas big(SheetSide, SheetSide, kMagenta);
    big.copyFrom(tileSheet, 0, 0, 64, 64, 0, 0, SwatchPixels / CellPixels);
    return big;
}

Canvas MakeFontImage() {
    constexpr int kCell = 16;
    constexpr Colour kInk = {230, 230, 210};
    Canvas font(kCell, kCell * 94, {0, 0, 0});
    for (int code = 33; code <= 126; ++code) {
        const GlyphPattern& glyph = FontGlyph(static_cast<char>(code));
        // Two rows of head room keep the glyphs clear of the line above.
        DrawPixelText(font, std::string(1, static_cast<char>(code)), (kCell - glyph.width) / 2,
                      (code - 33) * kCell + 2, kInk);
    }
    return font;
}
