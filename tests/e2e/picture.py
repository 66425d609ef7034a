"""The map area as it should look, worked out from the shipped images and the map
a session made, without the editor's drawing code: each cell is its tile of
images/tiles.bmp over images/background.bmp, objects of kind A (tile type + 24)
and then of kind B (type + 40) on top, magenta left out. A screenshot that
differs is reported cell by cell."""

import os
import struct
import subprocess

from harness import MAP_AREA, Failure, Run

MAGENTA = (255, 0, 255)
CELL = 8


class Bitmap:
    """An uncompressed 24- or 32-bit BMP; the shipped images are 32-bit."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        offset, = struct.unpack_from("<I", data, 10)
        self.w, height = struct.unpack_from("<ii", data, 18)
        depth, compression = struct.unpack_from("<HI", data, 28)
        if depth not in (24, 32) or compression != 0:
            raise Failure("%s is not an uncompressed 24- or 32-bit bitmap" % path)
        self.h = abs(height)
        step = depth // 8
        stride = (self.w * step + 3) & ~3
        self.rows = []
        for y in range(self.h):
            row = self.h - 1 - y if height > 0 else y  # bottom-up unless the height is negative
            start = offset + row * stride
            line = data[start:start + self.w * step]
            self.rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), step)])

    def pixel(self, x, y):
        return self.rows[y][x] if 0 <= x < self.w and 0 <= y < self.h else None


def ExpectedMapArea(model, imagesDir):
    """Rows of (r, g, b) for the 512 x 512 map area."""
    tiles = Bitmap(os.path.join(imagesDir, "tiles.bmp"))
    background = Bitmap(os.path.join(imagesDir, "background.bmp"))
    size = MAP_AREA.w
    picture = [[background.pixel(MAP_AREA.x + x, MAP_AREA.y + y) or (0, 0, 0)
                for x in range(size)] for y in range(size)]

    def Draw(tile, cx, cy):
        for dy in range(CELL):
            for dx in range(CELL):
                x, y = cx * CELL + dx, cy * CELL + dy
                colour = tiles.pixel((tile % 8) * CELL + dx, (tile // 8) * CELL + dy)
                if colour and colour != MAGENTA and 0 <= x < size and 0 <= y < size:
                    picture[y][x] = colour

    for cx, column in enumerate(model.grid):
        for cy, tile in enumerate(column):
            Draw(tile, cx, cy)
    for kind, offset in ((model.objectsA, 24), (model.objectsB, 40)):
        for objectType, cx, cy in kind:
            Draw(objectType + offset, cx, cy)
    return picture


def ReadRgb(shot, rect):
    data = subprocess.run(["convert", shot, "-crop", rect.geometry(), "+repage", "-depth", "8",
                           "rgb:-"], capture_output=True, check=True).stdout
    return [[tuple(data[(y * rect.w + x) * 3:(y * rect.w + x) * 3 + 3]) for x in range(rect.w)]
            for y in range(rect.h)]


def ExpectMapPicture(shot, model, imagesDir, folder, why):
    expected = ExpectedMapArea(model, imagesDir)
    seen = ReadRgb(shot, MAP_AREA)
    wrong = []
    for cy in range(64):
        for cx in range(64):
            count = sum(1 for y in range(cy * CELL, cy * CELL + CELL)
                        for x in range(cx * CELL, cx * CELL + CELL)
                        if seen[y][x] != expected[y][x])
            if count:
                wrong.append((cx, cy, count))
    if not wrong:
        return
    path = os.path.join(folder, "expected-" + os.path.basename(shot))
    raw = path + ".rgb"
    with open(raw, "wb") as f:
        f.write(bytes(v for row in expected for pixel in row for v in pixel))
    Run(["convert", "-size", "%dx%d" % (MAP_AREA.w, MAP_AREA.h), "-depth", "8", "rgb:" + raw,
         path])
    os.remove(raw)
    cells = ", ".join("(%d, %d): %d px" % c for c in wrong[:8])
    raise Failure("%s: %d cells of the map area in %s do not show what the session made "
                  "(%s%s); the expected map area is %s"
                  % (why, len(wrong), shot, cells, ", ..." if len(wrong) > 8 else "", path))
