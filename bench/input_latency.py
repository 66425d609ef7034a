"""The time from input to picture: from an XTest event sent to the X server
until the pixels it changes are in the server's framebuffer, for a press on
the map, a key that changes the picture (G, the grid) and a motion during a
drag. Each gesture is made again and again, each after a pause of random
length, so that it lands anywhere in a program's frame. Where on the screen
each gesture lands is a program's Layout: the editor's (which the floors
share) or Tiled's.

The server must run with -fbdir (the framebuffer is read as a file) and
-nocursor (a software cursor would change the pixels under the pointer
itself). Used by bench/measure_editor.py."""

import ctypes
import random
import statistics
import time

import collections

WIDTH = 800
MAX_TRIALS = 30  # the drag's cells fill one row of the map
GESTURES = ("press on the map", "key (the grid)", "motion in a drag")

_x11 = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XK_G = 0x67
XK_CONTROL_L = 0xffe3


class Layout(collections.namedtuple("Layout", "origin cell key control setUp")):
    """origin: the screen point of the map's first cell; cell: the pixels
    a cell spans, which are also the rows watched for a change; key: the
    keysym that toggles the grid, with control: Control held; setUp(driver):
    what makes a press paint, once the window shows."""


def _PickTile16(driver):
    driver.send(driver.move(560, 80))  # a palette swatch of a tile the sample map does not hold
    driver.send(driver.button(True))
    driver.send(driver.button(False))


EDITOR = Layout(origin=(8, 8), cell=8, key=XK_G, control=False, setUp=_PickTile16)


class Timeout(Exception):
    pass


class Driver:
    """XTest input to one server, timed against its framebuffer."""

    def __init__(self, server, layout):
        self.server = server
        self.layout = layout
        self.display = _x11.XOpenDisplay(server.display.encode())
        if not self.display:
            raise SystemExit("cannot open display %s" % server.display)

    def close(self):
        _x11.XCloseDisplay(self.display)

    def band(self, y):
        """The framebuffer's bytes of the map cell row holding screen row y."""
        cell, origin = self.layout.cell, self.layout.origin[1]
        top = (y - origin) // cell * cell + origin
        start = self.server.pixels + top * WIDTH * 4
        return start, start + cell * WIDTH * 4

    def send(self, fake):
        fake()
        _x11.XSync(self.display, 0)

    def timed(self, y, fake):
        """Milliseconds from sending fake's event until the band of row y changes."""
        start, end = self.band(y)
        fb = self.server.fb
        before = fb[start:end]
        fake()
        t0 = time.perf_counter_ns()
        _x11.XFlush(self.display)
        deadline = t0 + 2_000_000_000
        while fb[start:end] == before:
            if time.perf_counter_ns() > deadline:
                raise Timeout()
        return (time.perf_counter_ns() - t0) / 1e6

    def move(self, x, y):
        return lambda: _xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)

    def button(self, down):
        return lambda: _xtst.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)

    def key(self, down, keysym=None):
        code = _x11.XKeysymToKeycode(self.display, keysym or self.layout.key)
        return lambda: _xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def control(self, down):
        if self.layout.control:
            self.send(self.key(down, XK_CONTROL_L))

    def cellCentre(self, column, row):
        (x, y), cell = self.layout.origin, self.layout.cell
        return x + cell * column + cell // 2, y + cell * row + cell // 2


def CellCentre(driver, i):
    """The centre of the i-th cell visited: every third cell of rows 2, 5, 8..."""
    return driver.cellCentre(2 + 3 * (i % 20), 2 + 3 * (i // 20))


def DragCell(driver, i):
    """The centre of the i-th cell of the drag: every second cell of row 40,
    left to right, so that no stroke between two of them passes the next."""
    return driver.cellCentre(2 + 2 * i, 40)


def Pause(rng):
    time.sleep(rng.uniform(0.05, 0.1))


def Gestures(server, trials, seed, layout=EDITOR):
    """{gesture: [milliseconds of each trial]} for a program showing its
    window on server, at rest; at most MAX_TRIALS of each."""
    assert trials <= MAX_TRIALS
    rng = random.Random(seed)
    driver = Driver(server, layout)
    try:
        layout.setUp(driver)
        times = {name: [] for name in GESTURES}

        def timed(gesture, i, y, fake):
            try:
                times[gesture].append(driver.timed(y, fake))
            except Timeout:
                raise Timeout("%s, trial %d" % (gesture, i + 1))

        for i in range(trials):
            x, y = CellCentre(driver, i)
            driver.send(driver.move(x, y))
            Pause(rng)
            timed(GESTURES[0], i, y, driver.button(True))
            driver.send(driver.button(False))
        x, y = CellCentre(driver, trials)
        driver.send(driver.move(x, y))
        for i in range(trials):
            Pause(rng)
            driver.control(True)
            timed(GESTURES[1], i, y, driver.key(True))
            driver.send(driver.key(False))
            driver.control(False)
        Pause(rng)
        x, y = DragCell(driver, 0)
        driver.send(driver.move(x, y))
        driver.send(driver.button(True))
        for i in range(trials):
            Pause(rng)
            x, y = DragCell(driver, 1 + i)
            timed(GESTURES[2], i, y, driver.move(x, y))
        driver.send(driver.button(False))
        return times
    finally:
        driver.close()


def Percentile90(values):
    return statistics.quantiles(values, n=10, method="inclusive")[-1]
