// placeholder
#include "video/BitmapFont.h"
BitmapFont bitmapFont;
void SetFontPathForTesting(const char*) {}
void ResetBitmapFontForTesting() {}
void LoadFont() {}
void DrawFontText(const char*, int, int) {}
void DrawGlyph(int, int, char) {}
