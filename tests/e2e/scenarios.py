"""The end-to-end scenarios: each one is a CTest test, run as
    scenarios.py --editor E --source S --tools T --out DIR [--window-manager openbox]
                 [--build B] NAME
where T is the folder of the helpers close_window and hold_maps, and B the
build folder that the installing scenario packages. With a window manager every
X server runs one. It prints what a user would have seen go wrong and where its
screenshots are."""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import argparse
import os
import re
import shutil
import signal
import time
import traceback

from designer import CellPixel, Designer, SwatchPixel
from harness import (MAP_AREA, READOUT, READOUT_TEXT, SETTLE_SECONDS, STATUS_LINE, STATUS_TEXT,
                     SKIPPED_STATUS, WINDOW, Failure, Rect, Run, Scenario, Skipped, ExpectDifferent,
                     ExpectSame, DifferentPixels, Shows)
from mapfile import MapModel, ExpectMapFile
from picture import ExpectMapPicture

SCENARIOS = {}
# Those that only a window manager shows.
NEEDS_WINDOW_MANAGER = set()
OFF_MAP = (700, 500)  # over no region at all: no readout, no action


def ScenarioNamed(name, needsWindowManager=False):
    def register(function):
        SCENARIOS[name] = function
        if needsWindowManager:
            NEEDS_WINDOW_MANAGER.add(name)
        return function
    return register


def ExpectNoMaps(work, what):
    if work.mapsListing():
        raise Failure("after %s the maps directory %s holds %s; nothing should be saved"
                      % (what, work.maps, work.mapsListing()))


def ExpectMessages(lines, expected, what):
    if lines != expected:
        raise Failure("%s: standard error gained %r, not %r" % (what, lines, expected))


def PaintSome(d):
    """A short session: tiles of two palette rows, two brushes, both kinds of object."""
    d.chooseTile(2)
    d.paintCell(1, 1)
    d.chooseTile(13)
    d.chooseBrush(4)
    d.paintCell(30, 20)
    d.chooseBrush(1)
    d.chooseObjectA(5)
    d.placeOn(31, 21)
    d.chooseObjectB(9)
    d.placeOn(2, 2)


def WaitForStatusToClear(scenario, editor, blank):
    """The status line goes after three seconds; waits for that, at most six."""
    deadline = time.time() + 6
    while time.time() < deadline:
        shot = editor.screenshot("status-clearing")
        if not DifferentPixels(blank, shot, STATUS_LINE, scenario.folder)[0]:
            return
        time.sleep(0.5)
    raise Failure("the status line was still on show six seconds after its message (%s)"
                  % shot)


@ScenarioNamed("designer_session")
def DesignerSession(t):
    work = t.workDir()
    editor = t.start(t.server(), work)
    d = Designer(editor)
    blank = editor.screenshot("before")

    # Brush 1 with a tile of the palette's first row, on the corner cells.
    d.chooseTile(3)
    for cell in ((0, 0), (63, 0), (0, 63), (17, 29)):
        d.paintCell(*cell)
    # The first and last pixel columns of the map paint; a pixel outside, on any side, does not.
    d.chooseTile(6)
    for x, y in ((8, 200), (519, 200), (7, 210), (520, 210), (200, 7), (200, 520)):
        d.click(x, y)
    # Brush 2 with a second-row tile: at the bottom edge only row 63 is painted.
    d.chooseTile(12)
    d.chooseBrush(2)
    d.paintCell(20, 63)
    d.paintCell(40, 5)
    # Brush 4 at the right edge: columns 62 and 63 only; (300, 300) gives cells 36..39.
    d.chooseBrush(4)
    d.paintCell(62, 10)
    d.click(300, 300)
    # Brush 8: a square, then the third palette row (tile 16) on the last pixel,
    # which paints cell (63, 63) alone.
    d.chooseTile(11)
    d.chooseBrush(8)
    d.paintCell(56, 56)
    d.chooseTile(20)
    d.click(519, 519)
    # The right button steps the tile on: 16 gives 0, 15 gives 0, then 1.
    d.rightClick(*CellPixel(5, 45))
    d.chooseBrush(1)
    d.paintCell(5, 40)
    d.chooseTile(15)
    d.rightClick(700, 450)
    d.rightClick(*CellPixel(9, 9))
    d.paintCell(6, 40)
    # A drag that starts on the tile palette paints at every stop inside the map.
    d.chooseTile(4)
    d.drag([SwatchPixel(1, 0), (530, 100), (519, 100), (400, 100), (300, 120), (12, 300),
            (8, 520), (100, 400)])
    d.chooseBrush(2)
    d.drag([CellPixel(44, 44), CellPixel(45, 46), CellPixel(47, 47)])
    # Objects of kind A, two on one cell, a drag that places none beyond its press,
    # and kind B; then the last of each is removed.
    d.chooseObjectA(3)
    d.placeOn(10, 20)
    d.placeOn(10, 20)
    d.chooseObjectA(14)
    d.drag([CellPixel(12, 20), CellPixel(13, 20), CellPixel(14, 20)])
    d.chooseObjectB(20)
    d.placeOn(10, 20)
    d.chooseObjectB(0)
    d.placeOn(63, 63)
    d.placeOn(0, 0)
    d.removeLastA()
    d.removeLastB()
    # The right button changes the tile but not what a press does.
    d.chooseObjectA(7)
    d.rightClick(700, 450)
    d.placeOn(33, 3)
    d.chooseTile(2)
    d.rightClick(700, 450)
    d.paintCell(34, 3)

    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    saved = editor.screenshot("saved")
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    ExpectMapPicture(saved, d.map, work.images, t.folder, "the map on screen after the session")
    ExpectDifferent(blank, saved, STATUS_LINE, t.folder, "the save's status message")
    editor.key("Escape")
    editor.expectExit(0, "Escape")


@ScenarioNamed("save_quit_load")
def SaveQuitLoad(t):
    server = t.server()
    work = t.workDir()
    editor = t.start(server, work)
    d = Designer(editor)
    PaintSome(d)
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    d.move(*OFF_MAP)
    before = editor.screenshot("saved")
    first = work.readMap()
    ExpectMapFile(work.mapPath(), first, d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape")

    editor = t.start(server, work)
    fresh = editor.screenshot("fresh")
    ExpectMapPicture(fresh, MapModel(), work.images, t.folder, "a fresh start")
    made = d.map
    d = Designer(editor)
    d.onDisk = made
    ExpectMessages(d.load(), ["Loaded maps/village"], "clicking Load")
    d.move(*OFF_MAP)
    after = editor.screenshot("loaded")
    ExpectSame(before, after, MAP_AREA, t.folder, "the map loaded after a restart")
    ExpectMapPicture(after, d.map, work.images, t.folder, "the map loaded after a restart")
    os.rename(work.mapPath(), work.mapPath() + ".first")
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save again")
    ExpectMapFile(work.mapPath(), work.readMap(), first)
    editor.key("Escape")
    editor.expectExit(0, "Escape")


@ScenarioNamed("readout")
def Readout(t):
    server = t.server()
    editor = t.start(server, t.workDir())
    base = editor.screenshot("no-motion-yet")
    seen = {}

    def At(x, y):
        editor.move(x, y)
        seen[(x, y)] = editor.screenshot("at-%d-%d" % (x, y))
        return seen[(x, y)]

    left = Rect("pixels left of the readout", 250, 524, 8, 24)
    for x, y in ((8, 8), (519, 519), (8 + 8 * 12 + 1, 8 + 8 * 40 + 2)):
        shot = At(x, y)
        ExpectDifferent(base, shot, READOUT, t.folder,
                        "the readout with the pointer on the map at (%d, %d)" % (x, y))
        ExpectSame(base, shot, left, t.folder, "the readout starts at x = 258")
        ExpectSame(base, shot, MAP_AREA, t.folder, "moving without a button pressed")
    # Any pixel of a cell names the same cell; neighbouring cells differ.
    pairs = (((8, 8), (15, 15), True), ((8, 8), (16, 8), False), ((8, 8), (8, 16), False),
             ((8 + 8 * 12 + 1, 8 + 8 * 40 + 2), (8 + 8 * 12 + 7, 8 + 8 * 40 + 7), True),
             ((8 + 8 * 12 + 1, 8 + 8 * 40 + 2), (8 + 8 * 40 + 1, 8 + 8 * 12 + 2), False),
             ((519, 519), (512, 512), True), ((519, 519), (511, 519), False))
    for a, b, same in pairs:
        shotA = seen.get(a) or At(*a)
        shotB = seen.get(b) or At(*b)
        why = "readout at (%d, %d) against (%d, %d)" % (a + b)
        (ExpectSame if same else ExpectDifferent)(shotA, shotB, READOUT, t.folder, why)
    # Just off the map on each side the readout is gone.
    for x, y in ((7, 100), (520, 100), (100, 7), (100, 520), OFF_MAP):
        ExpectSame(base, At(x, y), READOUT, t.folder,
                   "the readout with the pointer off the map at (%d, %d)" % (x, y))
    editor.key("Escape")
    editor.expectExit(0, "Escape")
    ReadoutText(t, server)


def ReadoutText(t, server):
    """The readout's text, read by the editor's own font: saving under the map
    name "12, 40" puts "Saved maps/12, 40" in the status line, and the readout
    over cell (12, 40) must be the same ink; over (40, 12) or (12, 41) it is not."""
    cases = (("12, 40", (12, 40), ((40, 12), (12, 41), (13, 40))),
             ("0, 0 63, 63", (0, 0), ()), ("0, 0 63, 63", (63, 63), ((63, 62),)))
    for name, cell, others in cases:
        editor = t.start(server, t.workDir({"mapname": name}))
        d = Designer(editor)
        ExpectMessages(d.save(), ["Saved maps/" + name], "saving under the name %r" % name)
        status = editor.screenshot("status")
        for shown, other in [(True, cell)] + [(False, c) for c in others]:
            d.move(*CellPixel(*other))
            shot = editor.screenshot("readout-%d-%d" % other)
            if Shows(status, STATUS_TEXT, shot, READOUT_TEXT, t.folder) != shown:
                raise Failure("over cell %s the readout %s the text %r of the status line "
                              "(%s against %s)" % (other, "lacks" if shown else "shows", name,
                                                   shot, status))
        editor.key("Escape")
        editor.expectExit(0, "Escape")


@ScenarioNamed("quit_button")
def QuitButton(t):
    server = t.server()
    work = t.workDir()
    editor = t.start(server, work)
    Designer(editor).paintCell(3, 3)
    # The image's left column and top row, and the pixels just beyond, do nothing.
    for x, y in ((750, 560), (760, 550), (782, 560), (760, 582), (750, 550)):
        editor.click(x, y)
        editor.expectRunning("a click at (%d, %d), outside the quit button" % (x, y))
    editor.click(751, 551)
    editor.expectExit(0, "a click at (751, 551) on the quit button")
    ExpectNoMaps(work, "quitting")
    # The last pixel inside, and each button other than the left.
    for (x, y), button in (((781, 581), 1), ((766, 566), 3), ((770, 570), 2), ((760, 575), 4)):
        editor = t.start(server, work)
        Designer(editor).paintCell(3, 3)
        editor.click(x, y, button)
        editor.expectExit(0, "a release of button %d at (%d, %d) on the quit button"
                          % (button, x, y))
        ExpectNoMaps(work, "quitting")


@ScenarioNamed("escape")
def Escape(t):
    work = t.workDir()
    editor = t.start(t.server(), work)
    Designer(editor).paintCell(3, 3)
    editor.move(*OFF_MAP)
    before = editor.screenshot("before-keys")
    for key in ("space", "Up", "a", "Return"):
        editor.key(key)
    editor.expectRunning("keys other than Escape")
    ExpectSame(before, editor.screenshot("after-keys"), WINDOW, t.folder,
               "keys other than Escape change nothing on screen")
    editor.keyDown("Escape")
    editor.expectRunning("Escape pressed and held (it acts when released)")
    editor.keyUp("Escape")
    editor.expectExit(0, "releasing Escape")
    ExpectNoMaps(work, "Escape")


@ScenarioNamed("window_close")
def WindowClose(t):
    work = t.workDir()
    editor = t.start(t.server(), work)
    Designer(editor).paintCell(3, 3)
    editor.closeWindow()
    editor.expectExit(0, "the window's close request")
    ExpectNoMaps(work, "closing the window")


def ReadFile(path):
    with open(path, "rb") as f:
        return f.read()


def ExpectCleanRunLog(work, what):
    """The run log of a run that ended well: one stamped line for each entry of
    engine.cfg, in the order of their keys, then the count, every line whole."""
    log = ReadFile(os.path.join(work.path, "runlog.txt"))
    entries = sorted("%s = %s" % item for item in work.config.items())
    expected = entries + ["Size of map: %d" % len(entries)]
    stamp = re.compile(rb"\[[0-2]\d:[0-5]\d:[0-5]\d\]  ")
    lines = log.split(b"\r\n")
    whole = lines[-1] == b"" and all(stamp.match(line) for line in lines[:-1])
    if not whole or [line[12:].decode() for line in lines[:-1]] != expected:
        raise Failure("after %s the run log %s holds %r, not stamped CR LF lines of %r"
                      % (what, os.path.join(work.path, "runlog.txt"), log, expected))


@ScenarioNamed("wm_close", needsWindowManager=True)
def WindowManagerClose(t):
    """The window manager finds the window by its title and closes it."""
    server = t.server()
    work = t.workDir()
    editor = t.start(server, work)
    Designer(editor).paintCell(3, 3)
    Run(["wmctrl", "-c", "Torq map editor - village"], env=server.env)
    editor.expectExit(0, "closing it through the window manager (wmctrl -c)")
    if editor.stderr():
        raise Failure("closing through the window manager wrote %r on standard error"
                      % editor.stderr())
    ExpectCleanRunLog(work, "closing through the window manager")
    ExpectNoMaps(work, "closing the window")


def FrameExtents(server, window):
    """The window manager's decorations around a window: left, right, top, bottom."""
    text = Run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=server.env).stdout
    numbers = re.findall(r"\d+", text.partition("=")[2])
    if len(numbers) != 4:
        raise Failure("the window manager gave window %s no frame: %r" % (window, text))
    return [int(n) for n in numbers]


@ScenarioNamed("decorated_clicks", needsWindowManager=True)
def DecoratedClicks(t):
    """Under a title bar and a border the clicks still land on their cells."""
    server = t.server()
    work = t.workDir()
    editor = t.start(server, work)
    left, _, top, _ = FrameExtents(server, editor.window)
    if top == 0 or editor.origin[0] < left or editor.origin[1] < top:
        raise Failure("the window at %s is not offset by a title bar and border (frame extents "
                      "left %d, top %d)" % (editor.origin, left, top))
    d = Designer(editor)
    PaintSome(d)
    d.chooseTile(7)
    for cell in ((0, 0), (63, 0), (0, 63), (63, 63)):
        d.paintCell(*cell)
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    d.move(*OFF_MAP)
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    ExpectMapPicture(editor.screenshot("saved"), d.map, work.images, t.folder,
                     "the map painted in a decorated window")
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def EditorInBothModes(t, server):
    """Yields a painted editor in software mode, then one in OpenGL mode: a window
    brought back is repainted by SDL in one mode and by the editor in the other."""
    for useOpenGL in ("0", "1"):
        work = t.workDir({"use_opengl": useOpenGL})
        editor = t.start(server, work, {"LIBGL_ALWAYS_SOFTWARE": "1"})
        d = Designer(editor)
        PaintSome(d)
        d.move(*OFF_MAP)
        yield editor, "use_opengl %s" % useOpenGL
        editor.expectRunning("bringing the window back")
        editor.key("Escape")
        editor.expectExit(0, "Escape")


@ScenarioNamed("minimise_restore", needsWindowManager=True)
def MinimiseRestore(t):
    server = t.server()
    for editor, mode in EditorInBothModes(t, server):
        before = editor.screenshot("before")
        server.xdotool("windowminimize", "--sync", editor.window)
        ExpectDifferent(before, editor.screenshot("minimised"), WINDOW, t.folder,
                        "minimising the window (%s)" % mode)
        server.xdotool("windowactivate", "--sync", editor.window)
        editor.waitAtRest("restoring it")
        ExpectSame(before, editor.screenshot("restored"), WINDOW, t.folder,
                   "the window minimised and restored (%s)" % mode)


@ScenarioNamed("uncover")
def Uncover(t):
    server = t.server()
    for editor, mode in EditorInBothModes(t, server):
        # Off the window, so that only the uncovering tells the editor anything.
        server.parkPointer()
        before = editor.screenshot("before")
        cover = t.helper(server, ["xmessage", "-title", "torq-cover", "-geometry",
                                  "800x600+%d+%d" % editor.origin, "covering the editor"])
        server.xdotool("search", "--sync", "--onlyvisible", "--name", "^torq-cover$")
        ExpectDifferent(before, editor.screenshot("covered"), WINDOW, t.folder,
                        "a window over the editor (%s)" % mode)
        cover.kill()
        cover.wait()
        ExpectSame(before, editor.screenshot("uncovered"), WINDOW, t.folder,
                   "the window covered and uncovered (%s)" % mode)


@ScenarioNamed("window_never_shown")
def WindowNeverShown(t):
    """Under a window manager that maps nothing SDL waits for ever; the editor
    gives up after 10 s, as a start-up failure."""
    server = t.server(windowManager=False)
    holder = t.helper(server, [t.holdMapsPath])
    deadline = time.time() + 5
    while "ready" not in ReadFile(os.path.join(t.folder, "hold_maps1.log")).decode():
        if holder.poll() is not None or time.time() > deadline:
            raise Failure("hold_maps did not take the map requests (see hold_maps1.log)")
        time.sleep(0.02)
    started = time.time()
    editor = t.startFailing(server, t.workDir())
    code = editor.waitExit("starting under a window manager that maps nothing", timeout=30)
    waited = time.time() - started
    lines = editor.stderr().splitlines()
    expected = ["Torq: window never shown: the display or its window manager did not map it "
                "within 10 s"]
    if code != 1 or lines != expected:
        raise Failure("with its window never mapped the editor exited with status %d and "
                      "standard error %r, not 1 and %r" % (code, lines, expected))
    if waited < 9.5:
        raise Failure("the editor gave up on its window after %.1f s, not 10 s" % waited)


STARTUP_FAILURES = [
    # what, config, image to delete, use no display, clue the line must hold
    ("no display", {}, None, True, "Torq: cannot start video: "),
    ("a 64-bit depth", {"bpp": "64"}, None, False,
     "Torq: video mode 800x600 at 64 bits per pixel refused: "),
    ("a full-screen mode larger than the screen",
     {"full_screen": "1", "h_res": "4000", "v_res": "4000"}, None, False,
     "Torq: no full-screen mode 4000x4000 at 32 bits per pixel on this display"),
    ("an OpenGL full-screen mode larger than the screen",
     {"full_screen": "1", "use_opengl": "1", "h_res": "4000", "v_res": "4000"}, None, False,
     "Torq: no full-screen mode 4000x4000 at 32 bits per pixel on this display"),
] + [("missing images/%s" % name, {}, name, False, name)
     for name in ("tiles.bmp", "bigtiles.bmp", "editortiles.bmp", "background.bmp",
                  "quitbutton.bmp")]


@ScenarioNamed("startup_failures")
def StartupFailures(t):
    server = t.server()
    problems = []
    for what, config, image, noDisplay, clue in STARTUP_FAILURES:
        work = t.workDir(config)
        if image:
            os.remove(os.path.join(work.path, "images", image))
        editor = t.startFailing(None if noDisplay else server, work)
        try:
            code = editor.waitExit("starting with %s" % what)
        except Failure as failure:
            problems.append(str(failure))
            editor.kill()  # its window would cover the next editor's
            continue
        lines = editor.stderr().splitlines()
        if code != 1:
            problems.append("%s: exit status %d, not 1" % (what, code))
        if len(lines) != 1 or not lines[0].startswith("Torq: "):
            problems.append("%s: standard error is not one 'Torq: ' line: %r" % (what, lines))
        elif clue.lower() not in lines[0].lower():
            problems.append("%s: the message %r does not name %r" % (what, lines[0], clue))
    problems += MissingFont(t, server)
    if problems:
        raise Failure("start-up failures as a user meets them:\n  " + "\n  ".join(problems))


def MissingFont(t, server):
    """The font is read when the first text is drawn; without it the editor goes
    on without text, and says so once."""
    work = t.workDir()
    os.remove(os.path.join(work.path, "images", "Font2.bmp"))
    editor = t.start(server, work)
    d = Designer(editor)
    d.move(100, 100)
    PaintSome(d)
    d.save()
    editor.key("Escape")
    code = editor.waitExit("Escape without a font")
    expected = ["Could not load images/Font2.bmp: no such file", "Saved maps/village"]
    if code != 0 or editor.stderr().splitlines() != expected:
        return ["missing images/Font2.bmp: exit status %d and standard error %r, not 0 and %r"
                % (code, editor.stderr().splitlines(), expected)]
    return []


def OpenGLSession(t, server, useOpenGL):
    """The same session in either mode; returns its screenshots and saved file."""
    work = t.workDir({"use_opengl": "1" if useOpenGL else "0"})
    env = {"LIBGL_ALWAYS_SOFTWARE": "1"} if useOpenGL else {}
    editor = t.start(server, work, env)
    d = Designer(editor)
    shots = {"start": editor.screenshot("start")}
    # Only OpenGL mode is checked: SDL 2 under sdl12-compat presents software
    # mode through OpenGL of its own.
    drivers = [f for f in editor.mappedFiles() if f.endswith("_dri.so")]
    if useOpenGL and not drivers:
        raise Failure("with use_opengl 1 the editor has no Mesa driver loaded")
    PaintSome(d)
    d.move(8 + 8 * 21 + 2, 8 + 8 * 33 + 2)
    shots["painted, readout 21, 33"] = editor.screenshot("painted")
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    d.move(*OFF_MAP)
    shots["saved, status line"] = editor.screenshot("saved")
    data = work.readMap()
    ExpectMapFile(work.mapPath(), data, d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape")
    return shots, data


@ScenarioNamed("opengl_mode")
def OpenGLMode(t):
    server = t.server()
    software, softwareFile = OpenGLSession(t, server, False)
    opengl, openglFile = OpenGLSession(t, server, True)
    for moment in software:
        ExpectSame(software[moment], opengl[moment], WINDOW, t.folder,
                   "OpenGL mode against software mode, %s" % moment)
    if softwareFile != openglFile:
        raise Failure("the map saved in OpenGL mode differs from the one saved in software mode")


def ValidMap():
    m = MapModel()
    for x in range(64):
        m.grid[x][x] = x % 16
        m.grid[x][63 - x] = 7
    m.objectsA = [(3, 10, 20), (1, 40, 40)]
    m.objectsB = [(0, 5, 5)]
    return m


def Broken(valid):
    text = valid.bytes()
    grid = text.split(b"\r\n")
    return [
        ("a size line of 32", b"32" + text[2:], "32"),
        ("a file that ends inside the grid", text[:len(text) // 3], None),
        ("a file that ends before the kind B marker",
         text[:text.index(b"9999\r\n") + 6] + b"0 5 5\r\n", None),
        ("a word where a tile number belongs",
         b"\r\n".join(grid[:5] + [b"16 abc " + grid[5][3:]] + grid[6:]), None),
        ("an object line that stops after its type",
         text[:text.index(b"9999\r\n")] + b"2\r\n", None),
    ]


@ScenarioNamed("broken_map_files")
def BrokenMapFiles(t):
    work = t.workDir()
    editor = t.start(t.server(), work)
    d = Designer(editor)
    blank = editor.screenshot("no-status")
    PaintSome(d)
    d.move(*OFF_MAP)
    painted = editor.screenshot("painted")
    ExpectMapPicture(painted, d.map, work.images, t.folder, "the map painted before loading")
    valid = ValidMap()
    cases = [("no map file at all", None, None)] + Broken(valid)
    for number, (what, data, clue) in enumerate(cases):
        if data is not None:
            with open(work.mapPath(), "wb") as f:
                f.write(data)
        lines = d.load()
        d.move(*OFF_MAP)
        shot = editor.screenshot("load-%d" % number)
        why = "loading %s" % what
        ExpectSame(painted, shot, MAP_AREA, t.folder, why + " must leave the map as it was")
        ExpectDifferent(blank, shot, STATUS_LINE, t.folder, why + " must show a message")
        if len(lines) != 1 or not lines[0].startswith("Could not load maps/village: "):
            raise Failure("%s: standard error gained %r, not one 'Could not load "
                          "maps/village: <reason>' line" % (why, lines))
        if clue and clue not in lines[0]:
            raise Failure("%s: the message %r does not name %r" % (why, lines[0], clue))
        WaitForStatusToClear(t, editor, blank)
    # A good file after all that loads, and shows.
    with open(work.mapPath(), "wb") as f:
        f.write(valid.bytes())
    d.onDisk = valid
    ExpectMessages(d.load(), ["Loaded maps/village"], "loading a good file")
    d.move(*OFF_MAP)
    loaded = editor.screenshot("loaded-valid")
    ExpectMapPicture(loaded, valid, work.images, t.folder, "loading a good file")
    editor.key("Escape")
    editor.expectExit(0, "Escape")


# "." and ".." hold only number characters, so the configuration reads them as
# numbers and the map name as empty text: still refused, not a map file.
REFUSED_NAMES = [("an empty name", ""), ("'.'", "."), ("'..'", ".."),
                 ("a name with a slash", "sub/village"), ("a name with a backslash", "a\\b"),
                 ("a name too long for a path", "x" * 260)]


@ScenarioNamed("refused_saves")
def RefusedSaves(t):
    server = t.server()
    for what, name in REFUSED_NAMES:
        work = t.workDir({"mapname": name})
        editor = t.start(server, work)
        d = Designer(editor)
        blank = editor.screenshot("no-status")
        PaintSome(d)
        d.move(*OFF_MAP)
        painted = editor.screenshot("painted")
        for action in (d.save, d.load):
            WaitForStatusToClear(t, editor, blank)
            lines = action()
            d.move(*OFF_MAP)
            shot = editor.screenshot(action.__name__)
            why = "%s with %s" % (action.__name__, what)
            if len(lines) != 1 or not lines[0].startswith("Map name refused: "):
                raise Failure("%s: standard error gained %r, not one 'Map name refused: "
                              "<why>' line" % (why, lines))
            ExpectSame(painted, shot, MAP_AREA, t.folder, why + " must leave the map as it was")
            ExpectDifferent(blank, shot, STATUS_LINE, t.folder, why + " must show a message")
        ExpectNoMaps(work, "a refused name")
        extra = set(os.listdir(work.path)) - {"engine.cfg", "images", "maps", "runlog.txt"}
        if extra:
            raise Failure("with %s the editor wrote %s into its working directory %s"
                          % (what, sorted(extra), work.path))
        editor.key("Escape")
        editor.expectExit(0, "Escape")

    # A maps directory that is not there: the save fails and says so.
    work = t.workDir({"maps_dir": "nowhere"})
    editor = t.start(server, work)
    d = Designer(editor)
    PaintSome(d)
    lines = d.save()
    if len(lines) != 1 or not lines[0].startswith("Could not save nowhere/village: "):
        raise Failure("saving into a missing folder: standard error gained %r, not one "
                      "'Could not save nowhere/village: <reason>' line" % lines)
    if os.path.exists(os.path.join(work.path, "nowhere")):
        raise Failure("saving into a missing folder created %s" % work.path + "/nowhere")
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def ExpectTitle(editor, title, what):
    """The window manager's title, once the editor has had a few frames to set it."""
    deadline = time.time() + 2
    while editor.title() != title and time.time() < deadline:
        time.sleep(0.05)
    if editor.title() != title:
        raise Failure("%s: the window is titled %r, not %r" % (what, editor.title(), title))


def KeyMessages(editor, key):
    seen = len(editor.stderr().splitlines())
    editor.key(key)
    return editor.newMessages(seen, "pressing " + key)


def ChangedCells(a, b):
    return sum(1 for x in range(64) for y in range(64) if a.grid[x][y] != b.grid[x][y])


@ScenarioNamed("undo_slip")
def UndoSlip(t):
    """With extras on: a brush of 8 dragged across the saved map by mistake is
    taken back with Ctrl+Z, done again with Ctrl+Y and saved with Ctrl+S."""
    work = t.workDir({"extras": "1"})
    editor = t.start(t.server(), work)
    d = Designer(editor, extras=True)
    ExpectTitle(editor, "Torq map editor - village", "at start")
    PaintSome(d)
    ExpectTitle(editor, "Torq map editor - village *", "after painting")
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    ExpectTitle(editor, "Torq map editor - village", "after saving")
    saved = d.map.copy()

    d.chooseTile(7)
    d.chooseBrush(8)
    d.drag([CellPixel(0, 18), CellPixel(20, 19), CellPixel(40, 21), CellPixel(60, 22)])
    slip = d.map.copy()
    ExpectTitle(editor, "Torq map editor - village *", "after the slip")
    cells = ChangedCells(saved, slip)
    ExpectMessages(KeyMessages(editor, "ctrl+z"), ["Undone: paint %d cells" % cells], "Ctrl+Z")
    d.move(*OFF_MAP)
    undone = editor.screenshot("undone")
    ExpectMapPicture(undone, MapModel.parse(work.readMap()), work.images, t.folder,
                     "the map after Ctrl+Z against the saved file")
    ExpectTitle(editor, "Torq map editor - village", "undone back to the saved map")

    ExpectMessages(KeyMessages(editor, "ctrl+y"), ["Redone: paint %d cells" % cells], "Ctrl+Y")
    ExpectMapPicture(editor.screenshot("redone"), slip, work.images, t.folder,
                     "the map after Ctrl+Y")
    ExpectTitle(editor, "Torq map editor - village *", "after Ctrl+Y")
    ExpectMessages(KeyMessages(editor, "ctrl+s"), ["Saved maps/village"], "Ctrl+S")
    ExpectMapFile(work.mapPath(), work.readMap(), slip.bytes())
    ExpectTitle(editor, "Torq map editor - village", "after Ctrl+S")
    # With changes unsaved and a history to undo, the quit button still ends it at once.
    d.paintCell(2, 2)
    ExpectTitle(editor, "Torq map editor - village *", "after painting again")
    editor.click(760, 560)
    editor.expectExit(0, "a click on the quit button with unsaved changes")
    ExpectMapFile(work.mapPath(), work.readMap(), slip.bytes())


@ScenarioNamed("recover_after_escape")
def RecoverAfterEscape(t):
    """With extras on: painted after a save, then Escape; the next start shows the
    painted map, titled with ' *', and Ctrl+Z shows the saved map."""
    server = t.server()
    work = t.workDir({"extras": "1"})
    editor = t.start(server, work)
    d = Designer(editor)
    PaintSome(d)
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    saved = d.map.copy()
    d.chooseTile(9)
    d.chooseBrush(4)
    d.paintCell(40, 40)
    painted = d.map.copy()
    editor.key("Escape")
    editor.expectExit(0, "Escape with changes unsaved")
    if work.mapsListing() != [".village.unsaved", "village"]:
        raise Failure("after Escape the maps directory holds %s" % work.mapsListing())
    # The map, then a line naming the map file it was made from.
    kept = work.readMap(".village.unsaved")
    ExpectMapFile(work.mapPath(".village.unsaved"), kept[:kept.rindex(b"made from ")],
                  painted.bytes())

    editor = t.start(server, work)
    lines = editor.newMessages(0, "starting again")
    recovered = re.compile(r"Recovered unsaved changes from \d{4}-\d\d-\d\d \d\d:\d\d:\d\d; "
                           r"Ctrl\+Z goes back to the saved map$")
    if len(lines) != 2 or lines[0] != "Loaded maps/village" or not recovered.match(lines[1]):
        raise Failure("starting again wrote %r" % lines)
    ExpectTitle(editor, "Torq map editor - village *", "the work recovered")
    d = Designer(editor)
    d.move(*OFF_MAP)
    ExpectMapPicture(editor.screenshot("recovered"), painted, work.images, t.folder,
                     "the map on screen after starting again")
    ExpectMessages(KeyMessages(editor, "ctrl+z"), ["Undone: recovery of unsaved changes"],
                   "Ctrl+Z")
    ExpectMapPicture(editor.screenshot("undone"), saved, work.images, t.folder,
                     "the map after Ctrl+Z")
    ExpectTitle(editor, "Torq map editor - village", "undone back to the saved map")
    editor.key("Escape")
    editor.expectExit(0, "Escape")
    # Undone, the work is kept all the same until a save: it may be all there is of it.
    if work.mapsListing() != [".village.unsaved", "village"]:
        raise Failure("undone back to the saved map, the maps directory holds %s"
                      % work.mapsListing())


@ScenarioNamed("recover_after_display_lost")
def RecoverAfterDisplayLost(t):
    """With extras on: painted, then the X server goes away (a logout); the editor
    ends from inside Xlib, having kept the work, and the next start recovers it."""
    server = t.server(windowManager=False)
    work = t.workDir({"extras": "1"})
    editor = t.start(server, work)
    d = Designer(editor)
    d.chooseTile(9)
    d.paintCell(40, 40)
    painted = d.map.copy()
    ExpectTitle(editor, "Torq map editor - village *", "after painting")
    server.close()
    editor.waitExit("the X server went away")
    if work.mapsListing() != [".village.unsaved"]:
        raise Failure("after the X server went away the maps directory holds %s; stderr: %s"
                      % (work.mapsListing(), editor.stderr().strip()))
    kept = work.readMap(".village.unsaved")
    ExpectMapFile(work.mapPath(".village.unsaved"), kept[:kept.rindex(b"made from ")],
                  painted.bytes())
    editor = t.start(t.server(), work)
    lines = editor.newMessages(0, "starting again")
    if len(lines) != 1 or not lines[0].startswith("Recovered unsaved changes from "):
        raise Failure("starting again wrote %r" % lines)
    editor.key("Escape")
    editor.expectExit(0, "Escape")


@ScenarioNamed("plain_keys")
def PlainKeys(t):
    """With extras = 0 the keys of extras do nothing: no message, no file, the same
    picture, the pointer over the map too; Shift and Ctrl clicks paint as plain
    clicks do, and a middle click does nothing."""
    work = t.workDir({"extras": "0"})
    editor = t.start(t.server(), work)
    d = Designer(editor)
    PaintSome(d)
    d.move(*CellPixel(30, 20))
    before = editor.screenshot("painted")
    seen = len(editor.stderr().splitlines())
    for key in ("ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+s", "Delete", "BackSpace", "g", "F1",
                "question", "r", "f", "x", "y", "z", "ctrl+c", "ctrl+x", "ctrl+v", "Left", "Right",
                "Up", "Down", "space", "bracketleft", "bracketright"):
        editor.key(key)
    editor.expectRunning("the keys of extras")
    if editor.stderr().splitlines()[seen:]:
        raise Failure("the keys of extras wrote %r" % editor.stderr().splitlines()[seen:])
    ExpectNoMaps(work, "the keys of extras")
    after = editor.screenshot("after-keys")
    ExpectSame(before, after, WINDOW, t.folder, "the keys of extras")
    ExpectTitle(editor, "Torq map editor - village *", "the keys of extras")

    d.chooseTile(9)
    d.chooseBrush(2)
    for modifier, start, end in (("shift", (5, 50), (20, 58)), ("ctrl", (40, 50), (60, 60))):
        editor.keyDown(modifier)
        d.drag([CellPixel(*start), CellPixel(*end)])
        editor.keyUp(modifier)
    editor.click(*CellPixel(30, 20), button=2)  # the object placed there stays
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def ShiftDrag(editor, start, end):
    """Shift held from before the press to after the release, as a designer does."""
    editor.move(*start)
    editor.keyDown("shift")
    editor.press()
    editor.move(*end)
    editor.release()
    editor.keyUp("shift")


@ScenarioNamed("lake_job")
def LakeJob(t):
    """The lake job with the tools of extras, counted in actions: on the sample
    village a 16 x 16 lake of water inside a one-cell ring of sand, three trees and
    a well beside it, then Ctrl+S; the saved file is checked cell by cell."""
    work = t.workDir({"extras": "1"})
    expected = CopyVillage(t, work)
    editor = StartOnVillage(t, work)
    seen = len(editor.stderr().splitlines())
    SAND, WATER, TREE, WELL = 2, 1, 0, 6
    actions = []

    def Act(what, do):
        do()
        actions.append(what)

    def Click(x, y):
        return lambda: editor.click(x, y)

    Act("choose sand", Click(*SwatchPixel(SAND, 0)))
    Act("Shift+drag the ring's square", lambda: ShiftDrag(editor, CellPixel(23, 23),
                                                          CellPixel(40, 40)))
    Act("choose water", Click(*SwatchPixel(WATER, 0)))
    Act("Shift+drag the lake", lambda: ShiftDrag(editor, CellPixel(39, 39), CellPixel(24, 24)))
    Act("choose a tree", Click(*SwatchPixel(TREE, 96)))
    Act("place a tree", Click(*CellPixel(22, 30)))
    Act("place a tree", Click(*CellPixel(41, 33)))
    Act("choose a well", Click(*SwatchPixel(WELL, 96)))
    Act("place the well", Click(*CellPixel(31, 21)))
    Act("Ctrl+S", lambda: editor.key("ctrl+s"))
    lines = editor.newMessages(seen, "the lake job")
    deadline = time.time() + 5
    while "Saved maps/village" not in lines and time.time() < deadline:
        time.sleep(0.05)
        lines = editor.stderr().splitlines()[seen:]
    ExpectMessages(lines, ["Filled 18 x 18 cells", "Filled 16 x 16 cells", "Saved maps/village"],
                   "the lake job")
    for x in range(23, 41):
        for y in range(23, 41):
            expected.grid[x][y] = WATER if 24 <= x <= 39 and 24 <= y <= 39 else SAND
    expected.objectsA += [(TREE, 22, 30), (TREE, 41, 33), (WELL, 31, 21)]
    ExpectMapFile(work.mapPath(), work.readMap(), expected.bytes())
    editor.move(*OFF_MAP)
    ExpectMapPicture(editor.screenshot("lake"), expected, work.images, t.folder,
                     "the lake on screen")
    # The count is what the README puts beside the plain editor's.
    print("the lake job took %d actions: %s" % (len(actions), ", ".join(actions)))
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def ShiftRightDrag(editor, start, end):
    """Shift + right drag, Shift held through it as a designer does."""
    editor.move(*start)
    editor.keyDown("shift")
    editor.press(3)
    editor.move(*end)
    editor.release(3)
    editor.keyUp("shift")


def CtrlShiftClick(editor, x, y):
    editor.move(x, y)
    editor.keyDown("ctrl")
    editor.keyDown("shift")
    editor.press()
    editor.release()
    editor.keyUp("shift")
    editor.keyUp("ctrl")


def Village(t):
    with open(os.path.join(t.sourceDir, "sample-maps", "village"), "rb") as f:
        return MapModel.parse(f.read())


def CopyVillage(t, work):
    """The sample village copied into work's maps; returns it as a model."""
    shutil.copy(os.path.join(t.sourceDir, "sample-maps", "village"), work.maps)
    return Village(t)


def StartOnVillage(t, work):
    """The editor started as torq-editor village in work, once it says it loaded the map."""
    editor = t.start(t.server(), work, args=["village"])
    ExpectMessages(editor.newMessages(0, "starting on village"), ["Loaded maps/village"],
                   "starting on village")
    return editor


def Pasted(model, box, at):
    """The reference for a stamp of the box (left, top, right, bottom) of model,
    put down with its top-left cell at `at`: its cells replace those there, its
    objects are appended in list order, and what falls off the map is left out."""
    left, top, right, bottom = box
    result = model.copy()
    for x in range(left, right + 1):
        for y in range(top, bottom + 1):
            tx, ty = at[0] + x - left, at[1] + y - top
            if 0 <= tx < 64 and 0 <= ty < 64:
                result.grid[tx][ty] = model.grid[x][y]
    for source, target in ((model.objectsA, result.objectsA), (model.objectsB, result.objectsB)):
        for kind, x, y in source:
            if left <= x <= right and top <= y <= bottom:
                tx, ty = at[0] + x - left, at[1] + y - top
                if 0 <= tx < 64 and 0 <= ty < 64:
                    target.append((kind, tx, ty))
    return result


def DesignerJob(t, name, start, steps, expected, messages, escapes=1):
    """Opens start with extras, does the job's steps (each one action, counted),
    saves with Ctrl+S, and checks the messages and the saved file cell by cell;
    all Escapes but the last cancel what is left held, the picture is checked,
    and the last Escape ends the editor."""
    work = t.workDir({"extras": "1"})
    with open(work.mapPath(), "wb") as f:
        f.write(start.bytes())
    editor = StartOnVillage(t, work)
    seen = len(editor.stderr().splitlines())
    for what, do in steps:
        do(editor)
    editor.key("ctrl+s")
    lines = editor.newMessages(seen, name)
    deadline = time.time() + 5
    while "Saved maps/village" not in lines and time.time() < deadline:
        time.sleep(0.05)
        lines = editor.stderr().splitlines()[seen:]
    ExpectMessages(lines, messages + ["Saved maps/village"], name)
    ExpectMapFile(work.mapPath(), work.readMap(), expected.bytes())
    editor.move(*OFF_MAP)
    for _ in range(escapes - 1):
        editor.key("Escape")
        editor.expectRunning("Escape with something to cancel")
    ExpectMapPicture(editor.screenshot(name.replace(" ", "-")), expected, work.images, t.folder,
                     "the %s on screen" % name)
    print("the %s took %d actions (and Ctrl+S): %s"
          % (name, len(steps), ", ".join(what for what, _ in steps)))
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def Click(x, y):
    return lambda editor: editor.click(x, y)


@ScenarioNamed("road_job")
def RoadJob(t):
    """A road two cells wide with a bend, in one drag of the 2 brush."""
    start = Village(t)
    ROAD = 3
    expected = start.copy()
    for x in range(10, 31):
        expected.paint(x, 40, ROAD, 2)
    for y in range(40, 56):
        expected.paint(30, y, ROAD, 2)
    DesignerJob(t, "road job", start, [
        ("choose the road", Click(*SwatchPixel(ROAD, 0))),
        ("choose brush 2", Click(576 + 16, 300 + 16)),
        ("drag the road and its bend",
         lambda editor: Designer(editor).drag([CellPixel(10, 40), CellPixel(30, 40),
                                               CellPixel(30, 55)])),
    ], expected, [])


def WithHouse(model, box):
    """A 6 x 6 house of mixed tiles, a door and a chimney, in the box."""
    left, top, right, bottom = box
    for x in range(left, right + 1):
        for y in range(top, bottom + 1):
            model.grid[x][y] = (x * 5 + y * 3) % 16
    model.objectsA.append((7, left + 2, bottom))
    model.objectsB.append((3, right - 1, top))
    return model


def CopyJob(t, name, start, box, copies, objects):
    steps = [("Shift + right drag the stamp",
              lambda editor: ShiftRightDrag(editor, CellPixel(*box[:2]), CellPixel(*box[2:])))]
    expected = start
    for at in copies:
        steps.append(("place a copy", Click(*CellPixel(*at))))
        expected = Pasted(expected, box, at)
    messages = ["Took a stamp of 6 x 6 cells, %d objects: click to place it" % objects]
    messages += ["Placed the stamp at %d, %d" % at for at in copies]
    # The first Escape drops the stamp still held.
    DesignerJob(t, name, start, steps, expected, messages, escapes=2)


@ScenarioNamed("house_job")
def HouseJob(t):
    """Two more copies of a 6 x 6 house with its objects, from a stamp taken off the map."""
    box = (10, 10, 15, 15)
    start = WithHouse(Village(t), box)
    objects = sum(1 for o in start.objectsA + start.objectsB
                  if box[0] <= o[1] <= box[2] and box[1] <= o[2] <= box[3])
    CopyJob(t, "house job", start, box, [(30, 12), (44, 30)], objects)


@ScenarioNamed("grass_job")
def GrassJob(t):
    """Two more copies of a 6 x 6 patch of mixed grass."""
    box = (40, 44, 45, 49)
    start = Village(t)
    start.objectsA = [o for o in start.objectsA if not (39 <= o[1] <= 46 and 43 <= o[2] <= 50)]
    start.objectsB = [o for o in start.objectsB if not (39 <= o[1] <= 46 and 43 <= o[2] <= 50)]
    for x in range(box[0], box[2] + 1):
        for y in range(box[1], box[3] + 1):
            start.grid[x][y] = (0, 4, 5)[(x * 7 + y * 3) % 3]
    CopyJob(t, "grass job", start, box, [(2, 2), (58, 58)], 0)


def Patches(background, tile, lengths):
    """Runs of tile on every other row, a cell apart: no two touch."""
    model = MapModel()
    model.grid = [[background] * 64 for _ in range(64)]
    x, y = 0, 1
    for length in lengths:
        if x + length > 64:
            x, y = 0, y + 2
        for i in range(length):
            model.grid[x + i][y] = tile
        x += length + 1
    return model


@ScenarioNamed("replace_job")
def ReplaceJob(t):
    """Every cell of one tile, 510 cells in 145 patches, to another."""
    FROM, TO = 6, 0
    start = Patches(2, FROM, [3] * 140 + [18] * 5)
    cells = sum(column.count(FROM) for column in start.grid)
    if cells != 510:
        raise Failure("the job's map holds %d cells of tile %d, not 510" % (cells, FROM))
    expected = start.copy()
    expected.grid = [[TO if tile == FROM else tile for tile in column] for column in start.grid]
    DesignerJob(t, "replace job", start, [
        ("choose the new tile", Click(*SwatchPixel(TO, 0))),
        ("Ctrl+Shift+click a patch", lambda editor: CtrlShiftClick(editor, *CellPixel(4, 1))),
    ], expected, ["Replaced 510 cells of tile 6 with tile 0"])


@ScenarioNamed("slip_job")
def SlipJob(t):
    """An 8 x 8 square painted with the wrong tile by a slip, undone, and then the
    half of it that was meant painted with the right one."""
    start = Village(t)
    WRONG, RIGHT = 9, 2
    expected = start.copy()
    for x in range(20, 28):
        for y in range(20, 24):
            expected.grid[x][y] = RIGHT
    DesignerJob(t, "slip job", start, [
        ("choose the wrong tile", Click(*SwatchPixel(WRONG, 0))),
        ("choose brush 8", Click(640 + 16, 300 + 16)),
        ("the slip", Click(*CellPixel(20, 20))),
        ("Ctrl+Z", lambda editor: editor.key("ctrl+z")),
        ("choose the right tile", Click(*SwatchPixel(RIGHT, 0))),
        ("Shift+drag the half", lambda editor: ShiftDrag(editor, CellPixel(20, 20),
                                                         CellPixel(27, 23))),
    ], expected, ["Undone: paint 64 cells", "Filled 8 x 4 cells"])


@ScenarioNamed("move_job")
def MoveJob(t):
    """An object moved to another cell keeps its place in its list: the saved
    file differs in that one line."""
    start = Village(t)
    start.objectsA = [o for o in start.objectsA if (o[1], o[2]) != (10, 4)]
    start.objectsA.insert(min(1, len(start.objectsA)), (3, 10, 4))
    expected = start.copy()
    index = expected.objectsA.index((3, 10, 4))
    expected.objectsA[index] = (3, 12, 9)
    DesignerJob(t, "move job", start, [
        ("choose kind A", Click(*SwatchPixel(0, 96))),
        ("Shift+drag the object",
         lambda editor: ShiftDrag(editor, CellPixel(10, 4), CellPixel(12, 9))),
    ], expected, ["Moved object A 3 from 10, 4 to 12, 9"])


@ScenarioNamed("select_tools")
def SelectTools(t):
    """Select mode's tools together: the same tile selected and filled, a
    rectangle cut, pasted turned and flipped, and Escape's order."""
    start = Patches(2, 6, [5] * 20)
    start.objectsA = [(1, 0, 1), (2, 40, 40), (4, 1, 1)]
    start.objectsB = [(5, 2, 1)]
    expected = start.copy()
    expected.grid = [[11 if tile == 6 else tile for tile in column] for column in start.grid]
    cut = expected.copy()
    for x in range(0, 4):
        for y in range(0, 3):
            cut.grid[x][y] = 16
    cut.objectsA = [(2, 40, 40)]
    cut.objectsB = []
    # The 4 x 3 stamp turned a quarter clockwise (3 x 4), then mirrored left-right:
    # cell (x, y) of the stamp lands at (y, x).
    final = cut.copy()
    for x in range(4):
        for y in range(3):
            final.grid[30 + y][20 + x] = expected.grid[x][y]
    final.objectsA += [(1, 30 + 1, 20 + 0), (4, 30 + 1, 20 + 1)]
    final.objectsB += [(5, 30 + 1, 20 + 2)]
    DesignerJob(t, "select tools", start, [
        ("R", lambda editor: editor.key("r")),
        ("Ctrl+click tile 6", lambda editor: CtrlClick(editor, *CellPixel(0, 1))),
        ("choose tile 11", Click(*SwatchPixel(11, 0))),
        ("F", lambda editor: editor.key("f")),
        ("R", lambda editor: editor.key("r")),
        ("drag a rectangle", lambda editor: Designer(editor).drag([CellPixel(0, 0),
                                                                   CellPixel(3, 2)])),
        ("Ctrl+X", lambda editor: editor.key("ctrl+x")),
        ("Ctrl+V", lambda editor: editor.key("ctrl+v")),
        ("Z", lambda editor: editor.key("z")),
        ("X", lambda editor: editor.key("x")),
        ("place it", Click(*CellPixel(30, 20))),
    ], final, ["Select: drag a rectangle, Ctrl+click a tile",
               "Selected 100 cells of tile 6", "Filled 100 cells",
               "Select: drag a rectangle, Ctrl+click a tile",
               "Selected 4 x 3 cells, 3 objects", "Cut 4 x 3 cells, 3 objects: Ctrl+V pastes",
               "Pasting 4 x 3 cells, 3 objects: click to place, Escape drops",
               "Stamp turned a quarter clockwise", "Stamp flipped left-right",
               "Placed the stamp at 30, 20"], escapes=4)


def CtrlClick(editor, x, y):
    editor.move(x, y)
    editor.keyDown("ctrl")
    editor.press()
    editor.release()
    editor.keyUp("ctrl")


@ScenarioNamed("map_argument")
def MapArgument(t):
    """torq-editor village opens the sample village at once, and Save writes it,
    whatever engine.cfg's mapname says."""
    work = t.workDir({"mapname": "elsewhere"})
    village = CopyVillage(t, work)
    editor = StartOnVillage(t, work)
    ExpectTitle(editor, "Torq map editor - village", "started on village")
    d = Designer(editor)
    d.move(*OFF_MAP)
    ExpectMapPicture(editor.screenshot("village"), village, work.images, t.folder,
                     "the map on screen after starting on village")
    d.map = village.copy()
    d.chooseTile(3)
    d.paintCell(0, 0)
    ExpectTitle(editor, "Torq map editor - village *", "after painting")
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    if os.path.exists(work.mapPath("elsewhere")):
        raise Failure("Save wrote engine.cfg's mapname too, though the command line named a map")
    editor.key("Escape")
    editor.expectExit(0, "Escape")


def MakePackage(t):
    """The .debs that `cpack -G DEB` makes of the build folder: the editor's
    torq_*.deb and the map library's torq-dev_*.deb."""
    if not t.buildDir:
        raise Failure("the installing scenario needs --build")
    out = os.path.join(t.folder, "package")
    # dpkg-shlibdeps would take an SDL from LD_LIBRARY_PATH as the dependency.
    env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    Run(["cpack", "-G", "DEB", "-B", out], env=env, timeout=120, cwd=t.buildDir)
    debs = sorted((name for name in os.listdir(out) if name.endswith(".deb")),
                  key=lambda name: name.split("_")[0])
    if [name.split("_")[0] for name in debs] != ["torq", "torq-dev"]:
        raise Failure("cpack -G DEB made %s in %s, not torq_*.deb and torq-dev_*.deb"
                      % (debs or "nothing", out))
    return [os.path.join(out, name) for name in debs]


def ExpectRuntimeDependencies(deb):
    depends = Run(["dpkg-deb", "-f", deb, "Depends"]).stdout.strip()
    names = re.findall(r"([a-z0-9][a-z0-9.+-]+)(?: \([^)]*\))?(?:,|\||$)", depends)
    if "libsdl1.2debian" not in names or any(name.endswith("-dev") for name in names):
        raise Failure("%s depends on %r: not SDL 1.2 and runtime packages only" % (deb, depends))
    # apt resolves every dependency, as `apt-get install ./torq_*.deb` would.
    Run(["apt-get", "install", "--simulate", "-qq", os.path.abspath(deb)], timeout=60)


def FilesBelow(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


INSTALLED = (["bin/torq", "bin/torq-editor", "bin/torq-map",
              "share/applications/torq.desktop",
              "share/icons/hicolor/48x48/apps/torq.png", "share/icons/hicolor/64x64/apps/torq.png",
              "share/torq/engine.cfg", "share/torq/maps/village"] +
             ["share/torq/images/" + name for name in
              ("Font2.bmp", "background.bmp", "bigtiles.bmp", "editortiles.bmp", "quitbutton.bmp",
               "tiles.bmp")])
# The map library's files, but for the CMake targets of the build type.
DEV_INSTALLED = ["include/torqmap.h", "lib/libtorqmap.a", "lib/libtorqmap.so", "lib/libtorqmap.so.1",
                 "lib/libtorqmap.so.1.0.0", "lib/pkgconfig/torqmap.pc",
                 "lib/cmake/torqmap/torqmap-config.cmake",
                 "lib/cmake/torqmap/torqmap-config-version.cmake",
                 "lib/cmake/torqmap/torqmap-targets.cmake"]


def ExpectFiles(name, folder, wanted):
    found = FilesBelow(folder)
    perBuildType = [f for f in found if re.match(r"lib/cmake/torqmap/torqmap-targets-\w+\.cmake$", f)]
    if "lib/cmake/torqmap/torqmap-targets.cmake" in wanted and len(perBuildType) != 1:
        raise Failure("%s installed %s: not one file of CMake targets for the build type"
                      % (name, found))
    found = [f for f in found if f not in perBuildType]
    if found != sorted(wanted):
        raise Failure("%s installed %s, not %s" % (name, found, sorted(wanted)))


def ExpectInstalledFiles(t, deb, devDeb):
    """`cmake --install` puts the files of both .debs in place, each .deb its
    own; returns the scratch prefix that the editor's .deb was unpacked into."""
    installed = os.path.join(t.folder, "installed")
    Run(["cmake", "--install", t.buildDir, "--prefix", installed], timeout=60)
    ExpectFiles("cmake --install", installed, INSTALLED + DEV_INSTALLED)
    for package, files in ((deb, INSTALLED), (devDeb, DEV_INSTALLED)):
        unpacked = os.path.join(t.folder, "unpacked-" + os.path.basename(package).split("_")[0])
        Run(["dpkg-deb", "-x", package, unpacked])
        ExpectFiles(package, os.path.join(unpacked, "usr"), files)
    prefix = os.path.join(t.folder, "unpacked-torq", "usr")
    Run(["desktop-file-validate", os.path.join(prefix, "share/applications/torq.desktop")])
    with open(os.path.join(prefix, "share/torq/engine.cfg")) as f:
        if "extras = 1\n" not in f.read():
            raise Failure("the installed engine.cfg does not set extras = 1")
    return prefix


def ExpectSameFile(path, original, why):
    if ReadFile(path) != ReadFile(original):
        raise Failure("%s: %s differs from %s" % (why, path, original))


@ScenarioNamed("installed")
def Installed(t):
    """The .deb unpacked into a scratch prefix, started from its launcher in a
    fresh home folder: it makes the designer's folder, paints, saves there and
    quits; a second start keeps what the designer changed."""
    deb, devDeb = MakePackage(t)
    ExpectRuntimeDependencies(deb)
    prefix = ExpectInstalledFiles(t, deb, devDeb)
    server = t.server()
    home = os.path.join(t.folder, "home")
    os.makedirs(home)
    launcher = [os.path.join(prefix, "bin", "torq")]
    env = {"HOME": home, "XDG_DATA_HOME": None}
    folder = os.path.join(home, ".local", "share", "torq")
    shared = os.path.join(prefix, "share", "torq")

    editor = t.start(server, None, env, command=launcher)
    for name in INSTALLED:
        if name.startswith("share/torq/"):
            ExpectSameFile(os.path.join(folder, name[len("share/torq/"):]),
                           os.path.join(prefix, name), "the designer's folder on first use")
    # The shipped engine.cfg has extras on, so the designer's map opens at start.
    ExpectMessages(editor.newMessages(0, "the installed editor's start"), ["Loaded maps/village"],
                   "the installed editor's start")
    d = Designer(editor)
    d.map = MapModel.parse(ReadFile(os.path.join(folder, "maps", "village")))
    PaintSome(d)
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save in the installed editor")
    ExpectMapPicture(editor.screenshot("saved"), d.map, os.path.join(folder, "images"), t.folder,
                     "the map painted in the installed editor")
    saved = os.path.join(folder, "maps", "village")
    ExpectMapFile(saved, ReadFile(saved), d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape in the installed editor")

    # What the designer changed stays; what went missing comes back.
    with open(os.path.join(folder, "engine.cfg"), "w") as f:
        f.write("h_res = 800\nv_res = 600\nbpp = 32\nmapname = mine\nmaps_dir = maps\n")
    os.remove(os.path.join(folder, "images", "tiles.bmp"))
    editor = t.start(server, None, env, command=launcher)
    title = server.xdotool("getwindowname", editor.window).strip()
    if title != "Torq map editor - mine":
        raise Failure("the second start is titled %r: the designer's engine.cfg was not used"
                      % title)
    ExpectSameFile(os.path.join(folder, "images", "tiles.bmp"),
                   os.path.join(shared, "images", "tiles.bmp"), "a missing image copied again")
    ExpectMapFile(saved, ReadFile(saved), d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape in the installed editor")

    # XDG_DATA_HOME names where the designer's folder goes.
    data = os.path.join(t.folder, "data")
    editor = t.start(server, None, dict(env, XDG_DATA_HOME=data), command=launcher)
    ExpectSameFile(os.path.join(data, "torq", "engine.cfg"), os.path.join(shared, "engine.cfg"),
                   "the designer's folder below XDG_DATA_HOME")
    editor.key("Escape")
    editor.expectExit(0, "Escape in the installed editor")


# Faults that a storm of random real input found; each scenario is the short
# list of steps that showed it.

def OtherWindow(t, server):
    """Another client's window, to take the focus from the editor."""
    t.helper(server, ["xmessage", "-geometry", "+850+650", "another window"])
    found = Run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "xmessage"],
                env=server.env).stdout.split()
    return found[0]


@ScenarioNamed("resized_behind_sdl")
def ResizedBehindSdl(t):
    """The window resized behind SDL's back, as a tiling window manager does:
    classic SDL 1.2 kept its pointer limits at the small size, so every later
    click clamped to (98, 198). With extras on and off, clicks land where they
    are made and the picture is whole again."""
    server = t.server()
    for extras in ("0", "1"):
        work = t.workDir({"extras": extras})
        editor = t.start(server, work)
        d = Designer(editor)
        d.move(*OFF_MAP)
        before = editor.screenshot("before-resize")
        server.xdotool("windowsize", editor.window, "99", "199")
        editor.record("resize", 99, 199)
        time.sleep(SETTLE_SECONDS * 2)
        server.xdotool("windowsize", editor.window, "800", "600")
        editor.waitAtRest("the window was resized")
        ExpectSame(before, editor.screenshot("after-resize"), WINDOW, t.folder,
                   "the picture after the window was resized and back")
        d.chooseTile(5)
        d.paintCell(40, 40)
        ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save after the resizes")
        ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
        editor.key("Escape")
        editor.expectExit(0, "Escape after the resizes")


def WindowSize(editor):
    values = editor._windowInfo()
    return int(values["Width"]), int(values["Height"])


def SizeHints(server, window):
    return Run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=server.env).stdout


@ScenarioNamed("resized_by_window_manager", needsWindowManager=True)
def ResizedByWindowManager(t):
    """The window made another size under a window manager. openbox keeps it
    at 800 x 600, as the size hints that SDL gives it ask. With the hints
    taken away, as a tiling window manager ignores them, openbox makes it
    larger or smaller; the editor sets its mode again, which gives the hints
    back and the window its size. Either way the picture is whole and clicks
    land on their cells and buttons, with extras on and off."""
    server = t.server()
    for extras in ("0", "1"):
        work = t.workDir({"extras": extras})
        editor = t.start(server, work)
        d = Designer(editor, extras == "1")
        PaintSome(d)
        d.move(*OFF_MAP)
        before = editor.screenshot("before")
        for w, h in ((1000, 700), (640, 480)):
            server.xdotool("windowsize", editor.window, str(w), str(h))
            editor.waitAtRest("openbox was asked for %d x %d" % (w, h))
            if WindowSize(editor) != (800, 600):
                raise Failure("openbox made the window %d x %d despite its size hints:\n%s"
                              % (WindowSize(editor) + (SizeHints(server, editor.window),)))
            Run(["xprop", "-id", editor.window, "-remove", "WM_NORMAL_HINTS"], env=server.env)
            origin = editor.origin
            server.xdotool("windowsize", editor.window, str(w), str(h))
            editor.record("resize", w, h)
            deadline = time.time() + 5
            while "maximum size: 800 by 600" not in SizeHints(server, editor.window):
                if time.time() > deadline:
                    raise Failure("the editor did not set its mode again within 5 s of the "
                                  "window being made %d x %d; the window is %d x %d"
                                  % ((w, h) + WindowSize(editor)))
                time.sleep(0.05)
            editor.waitAtRest("the window was made %d x %d" % (w, h))
            if WindowSize(editor) != (800, 600):
                raise Failure("after being made %d x %d the window stayed %d x %d"
                              % ((w, h) + WindowSize(editor)))
            if editor.origin != origin:  # openbox placed the window anew, under the pointer
                d.move(*OFF_MAP)
            ExpectSame(before, editor.screenshot("after-%dx%d" % (w, h)), WINDOW, t.folder,
                       "the picture after the window was made %d x %d" % (w, h))
        d.chooseTile(5)
        d.paintCell(40, 40)
        d.chooseObjectA(3)
        d.placeOn(63, 63)
        ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save after the resizes")
        ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
        d.move(*OFF_MAP)
        ExpectMapPicture(editor.screenshot("saved"), d.map, work.images, t.folder,
                         "the map painted after the resizes")
        editor.key("Escape")
        editor.expectExit(0, "Escape after the resizes")


@ScenarioNamed("escape_focus_loss")
def EscapeFocusLoss(t):
    """Escape held while another window takes the focus: SDL makes up its
    release. With extras that release ends nothing; without, the plain rule
    (any Escape release ends the editor) stays."""
    server = t.server()
    other = OtherWindow(t, server)
    for extras, ends in (("1", False), ("0", True)):
        work = t.workDir({"extras": extras})
        editor = t.start(server, work)
        editor.keyDown("Escape")
        editor.expectRunning("Escape pressed and held")
        server.xdotool("windowfocus", "--sync", other)
        editor.record("focus", 0)
        if ends:
            editor.expectExit(0, "the focus leaving while Escape is held, without extras")
            continue
        editor.expectRunning("the focus leaving while Escape is held, with extras")
        editor.keyUp("Escape")
        server.xdotool("windowfocus", "--sync", editor.window)
        editor.record("focus", 1)
        editor.expectRunning("Escape released in the other window and the focus back")
        editor.key("Escape")
        editor.expectExit(0, "Escape pressed and released in the editor's window")
        ExpectNoMaps(work, "Escape")


@ScenarioNamed("release_outside")
def ReleaseOutside(t):
    """A stroke from the map released past the window's right edge: classic SDL
    1.2 gave the release the last position clamped to x = 799, in the tile
    palette, which chose tile 15. With extras a release outside the window
    acts on nothing: the chosen tile stays."""
    work = t.workDir({"extras": "1"})
    editor = t.start(t.server(), work)
    if editor.runsOnSdl2():
        # SDL 2 keeps the tile by itself, and under load it may hand over the
        # release and the next motion out of order, which no editor can see.
        raise Skipped("the fault is classic SDL 1.2's; sdl12-compat never showed it")
    d = Designer(editor, extras=True)
    d.chooseTile(3)
    d.drag([(419, 100), (1000 - editor.origin[0], 100)])
    d.paintCell(20, 20)
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    editor.key("Escape")
    editor.expectExit(0, "Escape")


@ScenarioNamed("quit_button_stroke")
def QuitButtonStroke(t):
    """With extras the quit button acts, as desktop buttons do, only on a left
    press and release both on it: a paint stroke that ends there, a right
    click, and a press on it released elsewhere end nothing."""
    work = t.workDir({"extras": "1"})
    editor = t.start(t.server(), work)
    d = Designer(editor, extras=True)
    d.drag([CellPixel(60, 60), (700, 560), (766, 566)])
    editor.expectRunning("a paint stroke that ends on the quit button")
    # Each step starts elsewhere: xdotool waits long for a move to where the pointer is.
    d.rightClick(770, 570)
    editor.expectRunning("a right click on the quit button")
    d.drag([(760, 575), (700, 500)])
    editor.expectRunning("a press on the quit button released off it")
    ExpectMessages(d.save(), ["Saved maps/village"], "clicking Save")
    ExpectMapFile(work.mapPath(), work.readMap(), d.map.bytes())
    editor.click(766, 566)
    editor.expectExit(0, "a left click on the quit button")


def Main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--editor", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--window-manager", choices=["openbox"])
    parser.add_argument("--build")
    parser.add_argument("name", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if args.name in NEEDS_WINDOW_MANAGER and not args.window_manager:
        parser.error("%s needs --window-manager" % args.name)

    # A run that is stopped still cleans up after itself.
    for stop in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(stop, lambda number, frame: sys.exit(128 + number))
    paths = [os.path.abspath(p) for p in (args.out, args.editor, args.source, args.tools)]
    scenario = Scenario(args.name, *paths, windowManager=args.window_manager,
                        buildDir=args.build and os.path.abspath(args.build))
    try:
        SCENARIOS[args.name](scenario)
    except Skipped as skipped:
        print("skipped %s: %s" % (args.name, skipped))
        return SKIPPED_STATUS
    except Failure as failure:
        print("FAILED %s: %s" % (args.name, failure))
        print("Screenshots, working directories and the editor's output: %s" % scenario.folder)
        return 1
    except Exception:
        traceback.print_exc()
        print("Screenshots, working directories and the editor's output: %s" % scenario.folder)
        return 1
    finally:
        scenario.close()
    print("passed %s (%s)" % (args.name, scenario.folder))
    return 0


if __name__ == "__main__":
    sys.exit(Main())
