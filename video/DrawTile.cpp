// placeholder
#include "video/DrawTile.h"
void DrawTile(int, int, int) {}
