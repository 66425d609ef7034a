"""A designer at the editor: moves and clicks through the real editor, and keeps
beside it the map that those clicks should make, so that a saved file and the
picture on screen can be checked against it."""

from mapfile import MapModel

BRUSHES = (1, 2, 4, 8)


def InMap(x, y):
    return 8 <= x <= 519 and 8 <= y <= 519


def Inside(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def PointerCell(x, y):
    """The cell under a pixel, beyond the map too."""
    return (x - 8) // 8, (y - 8) // 8


def LineCells(a, b):
    """The cells of the straight line from cell a to cell b, both included: at
    each step along the longer axis the nearest cell, a half away from a."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = max(abs(dx), abs(dy))
    if n == 0:
        return [a]

    def Nearest(numerator):
        q = (2 * abs(numerator) + n) // (2 * n)
        return q if numerator >= 0 else -q
    return [(a[0] + Nearest(i * dx), a[1] + Nearest(i * dy)) for i in range(n + 1)]


def CellPixel(cx, cy):
    """A pixel inside cell (cx, cy), off its edges."""
    return 8 + 8 * cx + 3, 8 + 8 * cy + 4


def SwatchPixel(index, top):
    """The middle of swatch index of the palette whose rows start at top."""
    return 544 + 32 * (index % 8) + 16, top + 32 * (index // 8) + 16


def ButtonPixel(column, row):
    """The middle of a button: row 0 the brush sizes, row 1 save, load, remove A, remove B."""
    return 544 + 32 * column + 16, 300 + 32 * row + 16


SAVE, LOAD, REMOVE_A, REMOVE_B = (ButtonPixel(i, 1) for i in range(4))


class Designer:
    """With extras, a drag paints the line between successive pointer cells."""

    def __init__(self, editor, extras=False):
        self.editor = editor
        self.extras = extras
        self.strokeCell = None
        self.map = MapModel()
        self.tile = 0
        self.mode = 0
        self.objectA = 0
        self.objectB = 0
        self.brushSize = 1
        self.held = False
        # The map the file on disk holds, as far as loading goes: set by a save,
        # or by a scenario that writes the file; None where loading must fail.
        self.onDisk = None

    # What the user does

    def move(self, x, y):
        moved = self.editor.pointer != (x, y)
        self.editor.move(x, y)
        if not (moved and self.held and self.mode == 0):
            return
        if self.extras:
            cell = PointerCell(x, y)
            for cx, cy in LineCells(self.strokeCell, cell)[1:]:
                if 0 <= cx < 64 and 0 <= cy < 64:  # a brush is laid only on the map's cells
                    self.map.paint(cx, cy, self.tile, self.brushSize)
            self.strokeCell = cell
        elif InMap(x, y):
            self._paint(x, y)

    def press(self):
        self.editor.press(1)
        self.held = True
        x, y = self.editor.pointer
        self.strokeCell = PointerCell(x, y)
        if not InMap(x, y):
            return
        cell = ((x - 8) // 8, (y - 8) // 8)
        if self.mode == 0:
            self._paint(x, y)
        elif self.mode == 1:
            self.map.objectsA.append((self.objectA,) + cell)
        else:
            self.map.objectsB.append((self.objectB,) + cell)

    def release(self):
        self.editor.release(1)
        self.held = False
        self._leftRelease(*self.editor.pointer)

    def click(self, x, y):
        self.move(x, y)
        self.press()
        self.release()

    def rightClick(self, x, y):
        self.move(x, y)
        self.editor.press(3)
        self.editor.release(3)
        self.tile = 0 if self.tile + 1 > 15 else self.tile + 1

    # The same, by name

    def chooseTile(self, index):
        self.click(*SwatchPixel(index, 0))

    def chooseObjectA(self, kind):
        self.click(*SwatchPixel(kind, 96))

    def chooseObjectB(self, kind):
        self.click(*SwatchPixel(kind, 160))

    def chooseBrush(self, size):
        self.click(*ButtonPixel(BRUSHES.index(size), 0))

    def paintCell(self, cx, cy):
        self.click(*CellPixel(cx, cy))

    def placeOn(self, cx, cy):
        self.click(*CellPixel(cx, cy))

    def drag(self, points):
        """Presses at the first point, moves through the others, releases at the last."""
        self.move(*points[0])
        self.press()
        for point in points[1:]:
            self.move(*point)
        self.release()

    def save(self):
        """Clicks Save; returns the messages it gave once it has given them."""
        return self._withMessages(SAVE, "clicking Save")

    def load(self):
        return self._withMessages(LOAD, "clicking Load")

    def _withMessages(self, button, what):
        seen = len(self.editor.stderr().splitlines())
        self.click(*button)
        return self.editor.newMessages(seen, what)

    def removeLastA(self):
        self.click(*REMOVE_A)

    def removeLastB(self):
        self.click(*REMOVE_B)

    # The editor's answer to a left release, region by region

    def _paint(self, x, y):
        self.map.paint((x - 8) // 8, (y - 8) // 8, self.tile, self.brushSize)

    def _leftRelease(self, x, y):
        if Inside(x, y, 544, 0, 799, 96):
            self.tile = min((x - 544) // 32 + 8 * (y // 32), 16)
            self.mode = 0
        if Inside(x, y, 544, 97, 799, 160):
            self.objectA = (x - 544) // 32 + 8 * ((y - 96) // 32)
            self.mode = 1
        if Inside(x, y, 544, 161, 799, 256):
            self.objectB = (x - 544) // 32 + 8 * ((y - 160) // 32)
            self.mode = 2
        for column, size in enumerate(BRUSHES):
            left = 544 + 32 * column
            if Inside(x, y, left, 300, left + 32, 332):
                self.brushSize = size
        if Inside(x, y, 544, 332, 576, 364):
            self.onDisk = self.map.copy()
        if Inside(x, y, 576, 332, 608, 364) and self.onDisk:
            self.map = self.onDisk.copy()
        if Inside(x, y, 608, 332, 640, 364) and self.map.objectsA:
            self.map.objectsA.pop()
        if Inside(x, y, 640, 332, 672, 364) and self.map.objectsB:
            self.map.objectsB.pop()
