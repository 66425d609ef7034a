"""The storm: the real editor under random, seeded real X input for a given
time, on Xvfb with and without openbox, checked only from outside.

    soak.py --editor E --torq-map M --source S --tools T --out DIR --minutes N [--seed N]

Each round starts an X server (every other one runs openbox) and editors in a
working folder of their own, with extras on or off, and gives them random
input: clicks of every button anywhere on and off the window, drags off its
edges, key chords, Escape held while the focus moves to another window,
window resizes and moves, the map file replaced, cut short, removed, made a
directory or unreadable between saves, and now and then the quit button, the
close request or Escape. Checks: an editor that ends does so with status 0
and only when asked to; no sanitizer report on its standard error; after every
save reported, `torq-map check` takes the file and the map area on screen
shows what the file holds; no editor stays unresponsive. What it saw goes to
DIR/soak.txt; the exit status is 1 if anything was found. A run is repeated
by its seed."""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import argparse
import os
import random
import re
import signal
import subprocess
import time

from harness import Failure, Run, Scenario
from mapfile import MapModel
from picture import ExpectMapPicture

OFF_MAP = (700, 500)
# No chord that openbox takes for itself (Alt+Tab switches windows, Alt+F4 closes).
KEYS = ["space", "Up", "Down", "Left", "Right", "a", "Return", "Tab", "z", "ctrl+z", "ctrl+y",
        "ctrl+shift+z", "ctrl+s", "shift+z", "ctrl+a", "Delete", "BackSpace", "g", "F1",
        "question", "shift+slash", "alt+a"]
# The palette gives kind B types 24 to 31 on its last line (y = 256), as the
# editor's design says; their tiles lie past the sheet, which torq-map check notes.
BEYOND_THE_SHEET = re.compile(r": note: object [0-9]+ of kind B \(type (2[4-9]|3[01]) on cell "
                              r"[0-9]+, [0-9]+\) draws nothing")
SANITIZER_WORDS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")


class HelpAndGrid:
    """What the designer tools show over the map with extras (editor/DesignerTools.h):
    the key help, which the next key or button press only hides, and the grid."""

    def __init__(self, active):
        self.active = active
        self.help = self.grid = False

    def key(self, name):
        """A key pressed; True when the key help took it."""
        if not self.active:
            return False
        if self.help:
            self.help = False
            return True
        parts = name.lower().split("+")
        key, modifiers = parts[-1], parts[:-1]
        if "ctrl" in modifiers:
            return False
        if key == "g":
            self.grid = not self.grid
        elif key in ("f1", "question") or (key == "slash" and "shift" in modifiers):
            self.help = True
        return False

    def press(self):
        """A button pressed; True when the key help took it, and its release."""
        taken = self.active and self.help
        self.help = False
        return taken


def InWindow(point):
    return 0 <= point[0] < 800 and 0 <= point[1] < 600


def OnQuitButton(point):
    """The quit button's clickable pixels: its image less its edge lines."""
    return 750 < point[0] < 782 and 550 < point[1] < 582


class Storm:
    def __init__(self, args):
        self.args = args
        self.random = random.Random(args.seed)
        self.findings = []
        self.counts = {"rounds": 0, "editors": 0, "steps": 0, "saves checked": 0,
                       "saves of kind B types 24 to 31": 0,
                       "saves checked without the picture (grid shown)": 0, "file changes": 0,
                       "exits": 0}
        self.designerTools = os.path.exists(os.path.join(args.source, "editor", "DesignerTools.h"))
        self.tools = HelpAndGrid(False)
        self.deadline = time.time() + 60 * args.minutes
        self.seedMap = open(os.path.join(args.source, "sample-maps", "village"), "rb").read()

    # Findings

    def find(self, editor, what):
        text = "round %d, %s: %s" % (self.counts["rounds"], editor.label if editor else "-", what)
        if text in self.findings:
            return  # the same editor again, at a later save
        print("FINDING " + text, flush=True)
        self.findings.append(text)

    def checkStderr(self, editor):
        text = editor.stderr()
        for word in SANITIZER_WORDS:
            if word in text:
                self.find(editor, "sanitizer report on standard error (%s)" % editor.stderrPath)
                return False
        return True

    # The map file

    def mapPath(self, work):
        return work.mapPath()

    def changeMapFile(self, work):
        path = self.mapPath(work)
        self.restoreMapFile(work)
        kind = self.random.choice(["seed", "cut", "remove", "directory", "unreadable"])
        if kind == "seed":
            open(path, "wb").write(self.seedMap)
        elif kind == "cut" and os.path.isfile(path):
            os.truncate(path, self.random.randrange(0, os.path.getsize(path) + 1))
        elif kind == "remove" and os.path.exists(path):
            os.remove(path)
        elif kind == "directory":
            if os.path.exists(path):
                os.remove(path)
            os.mkdir(path)
        elif kind == "unreadable" and os.path.isfile(path):
            os.chmod(path, 0)
        self.counts["file changes"] += 1

    def restoreMapFile(self, work):
        path = self.mapPath(work)
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.exists(path):
            os.chmod(path, 0o644)

    def checkSaved(self, editor, work, t):
        """After a save reported done: the file is a good map and the screen shows it."""
        path = self.mapPath(work)
        result = subprocess.run([self.args.torq_map, "check", path], capture_output=True,
                                text=True)
        if result.returncode != 0:
            self.find(editor, "torq-map check refuses a file reported saved: %s"
                      % result.stdout.strip())
            return
        if BEYOND_THE_SHEET.search(result.stdout):
            self.counts["saves of kind B types 24 to 31"] += 1
        if self.tools.grid:
            self.counts["saves checked without the picture (grid shown)"] += 1
            return
        editor.server.xdotool("mousemove", str(editor.origin[0] + OFF_MAP[0]),
                              str(editor.origin[1] + OFF_MAP[1]))
        shot = editor.screenshot("saved%d" % self.counts["saves checked"])
        try:
            ExpectMapPicture(shot, MapModel.parse(open(path, "rb").read()), work.images,
                             t.folder, "the map on screen after a save")
            os.remove(shot)
        except Failure as failure:
            self.find(editor, str(failure))
        self.counts["saves checked"] += 1

    # Input

    def point(self, editor, beyond=False):
        """A window pixel, mostly inside, some beyond its edges; under openbox only
        where a drag goes (beyond=True), since a click there would land on the
        window's frame or open the desktop's menus."""
        r = self.random
        if r.random() < 0.15 and (beyond or not editor.server.windowManager):
            return r.randrange(-60, 900), r.randrange(-60, 700)
        region = r.choice(["map", "map", "palette", "buttons", "quit", "any"])
        if region == "map":
            return r.randrange(8, 520), r.randrange(8, 520)
        if region == "palette":
            return r.randrange(544, 800), r.randrange(0, 257)
        if region == "buttons":
            return r.randrange(544, 673), r.randrange(300, 365)
        if region == "quit":
            return r.randrange(745, 787), r.randrange(545, 587)
        return r.randrange(0, 800), r.randrange(0, 600)

    def moveTo(self, editor, x, y):
        # Kept on the screen; --sync is left out, as it waits long for a move to where it is.
        sx = min(max(editor.origin[0] + x, 0), 1023)
        sy = min(max(editor.origin[1] + y, 0), 767)
        editor.server.xdotool("mousemove", str(sx), str(sy))
        editor.record("move", sx - editor.origin[0], sy - editor.origin[1])

    def step(self, editor, work, other, t):
        """One random thing a user or the desktop does; returns a reason when the
        editor may end because of it."""
        r = self.random
        extras = work.config.get("extras") == "1"
        kind = r.choices(["click", "drag", "key", "save", "load", "file", "resize", "move",
                          "focus", "held", "end"],
                         weights=[30, 14, 12, 6, 3, 5, 2, 2, 2, 2, 1])[0]
        server = editor.server
        if kind == "click":
            at = self.point(editor)
            self.moveTo(editor, *at)
            button = r.choice([1, 1, 1, 2, 3, 4, 5])
            taken = self.tools.press()
            editor.press(button)
            editor.release(button)
            ends = not taken and OnQuitButton(at) and (button == 1 or not extras)
            return "a click of button %d on the quit button" % button if ends else None
        if kind == "drag":
            start = end = self.point(editor)
            self.moveTo(editor, *start)
            taken = self.tools.press()
            editor.press(1)
            for _ in range(r.randrange(1, 6)):
                end = self.point(editor, beyond=True)
                self.moveTo(editor, *end)
            editor.release(1)
            # A drag begun outside the window is another window's.
            ends = (not taken and InWindow(start) and OnQuitButton(end) and
                    (OnQuitButton(start) or not extras))
            return "a drag released on the quit button" if ends else None
        if kind == "key":
            key = r.choice(KEYS)
            self.tools.key(key)
            editor.key(key)
            return None
        if kind in ("save", "load"):
            seen = len(editor.stderr().splitlines())
            self.moveTo(editor, 560 if kind == "save" else 592, 348)
            self.tools.press()
            editor.press(1)
            editor.release(1)
            time.sleep(0.15)
            lines = editor.stderr().splitlines()[seen:]
            # A save that kept the file it replaced says so after the path.
            if kind == "save" and any(line == "Saved maps/village" or
                                      line.startswith("Saved maps/village (") for line in lines):
                self.checkSaved(editor, work, t)
            return None
        if kind == "file":
            self.changeMapFile(work)
            return None
        if kind == "resize":
            # Resized behind SDL's back, and back to 800 x 600: on a bare server
            # nothing else would give a small window its size again. Classic SDL
            # keeps the picture at a larger window's top left, where the steps
            # that follow aim; sdl12-compat scales it to the window.
            w, h = r.choice([(99, 199), (640, 480), (300, 600), (1000, 700), (800, 650)])
            server.xdotool("windowsize", editor.window, str(w), str(h))
            editor.record("resize", w, h)
            time.sleep(0.1)
            if w < 800 or h < 600 or self.args.sdl != "classic SDL 1.2":
                server.xdotool("windowsize", editor.window, "800", "600")
                editor.record("resize", 800, 600)
            editor.waitAtRest("a resize")
            return None
        if kind == "move":
            server.xdotool("windowmove", editor.window, str(r.randrange(0, 200)),
                           str(r.randrange(0, 150)))
            editor.waitAtRest("a move")
            return None
        if kind == "focus":
            self.focus(editor, other, False)
            time.sleep(0.05)
            self.focus(editor, other, True)
            return None
        if kind == "held":
            key = r.choice(["Escape", "shift", "ctrl"])
            self.tools.key(key)
            editor.keyDown(key)
            left = self.focus(editor, other, False)
            editor.keyUp(key)
            self.focus(editor, other, True)
            ends = key == "Escape" and left and not extras
            return "Escape held while the focus left, without extras" if ends else None
        end = r.choice(["Escape", "close", "quit"])
        taken = False
        if end == "Escape":
            taken = self.tools.key("Escape")
            editor.key("Escape")
        elif end == "close":
            editor.closeWindow()
        else:
            self.moveTo(editor, 766, 566)
            taken = self.tools.press()
            editor.press(1)
            editor.release(1)
        return None if taken else "the " + end

    def focus(self, editor, other, back):
        """Gives the focus to the other window, or back; False when the window
        manager or the server would not (a window being mapped, say)."""
        try:
            editor.server.xdotool("windowfocus", "--sync", editor.window if back else other)
        except Failure:
            return False
        editor.record("focus", 1 if back else 0)
        # SDL 2 (under sdl12-compat) drops a click that comes within 10 ms of the
        # focus coming back, taking it for the click that gave the focus.
        time.sleep(0.05)
        return True

    # Rounds

    def editorRound(self, t, server, other):
        extras = self.random.choice(["0", "1"])
        work = t.workDir({"extras": extras})
        if self.random.random() < 0.5:
            open(work.mapPath(), "wb").write(self.seedMap)
        editor = t.start(server, work)
        self.tools = HelpAndGrid(self.designerTools and extras == "1")
        self.counts["editors"] += 1
        endsAt = time.time() + self.random.uniform(20, 90)
        while time.time() < min(endsAt, self.deadline):
            reason = self.step(editor, work, other, t)
            self.counts["steps"] += 1
            if reason:
                self.counts["exits"] += 1
                try:
                    status = editor.waitExit(reason)
                    if status != 0:
                        self.find(editor, "the editor ended with status %d after %s (%s)"
                                  % (status, reason, editor.stderrPath))
                except Failure as failure:
                    self.find(editor, str(failure))
                    editor.kill()
                self.checkStderr(editor)
                self.restoreMapFile(work)
                return
            if not editor.running():
                self.find(editor, "the editor ended (status %d) after a step that must not end "
                          "it (%s)" % (editor.process.returncode, editor.stderrPath))
                self.checkStderr(editor)
                self.restoreMapFile(work)
                return
        if self.tools.help:
            editor.key("Escape")  # it only hides the key help
        editor.key("Escape")
        try:
            status = editor.waitExit("the round's Escape")
            if status != 0:
                self.find(editor, "Escape ended the editor with status %d" % status)
        except Failure as failure:
            self.find(editor, str(failure))
        self.checkStderr(editor)
        self.restoreMapFile(work)

    def run(self):
        while time.time() < self.deadline:
            self.counts["rounds"] += 1
            manager = "openbox" if self.counts["rounds"] % 2 == 0 else None
            t = Scenario("round%d" % self.counts["rounds"], self.args.out, self.args.editor,
                         self.args.source, self.args.tools, windowManager=manager)
            try:
                server = t.server()
                # Without buttons no stray click can close it.
                t.helper(server, ["xmessage", "-buttons", "", "-geometry", "+900+700", "other"])
                other = Run(["xdotool", "search", "--sync", "--onlyvisible", "--classname",
                             "xmessage"], env=server.env).stdout.split()[0]
                roundEnds = time.time() + 180
                while time.time() < min(roundEnds, self.deadline):
                    self.editorRound(t, server, other)
            except Failure as failure:
                self.find(None, str(failure))
            finally:
                t.close()
        return self.report()

    def report(self):
        lines = ["soak: seed %d, %s minutes on %s" % (self.args.seed, self.args.minutes,
                                                      self.args.sdl)]
        lines += ["  %s: %d" % item for item in self.counts.items()]
        lines.append("  findings: %d" % len(self.findings))
        lines += ["    " + f for f in self.findings]
        text = "\n".join(lines)
        print(text)
        with open(os.path.join(self.args.out, "soak.txt"), "w") as f:
            f.write(text + "\n")
        return 1 if self.findings else 0


def Main():
    parser = argparse.ArgumentParser()
    for option in ("--editor", "--torq-map", "--source", "--tools", "--out"):
        parser.add_argument(option, required=True)
    parser.add_argument("--minutes", type=float, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sdl", default="classic SDL 1.2")
    args = parser.parse_args()
    for name in ("editor", "torq_map", "source", "tools", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    for stop in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(stop, lambda number, frame: sys.exit(128 + number))
    return Storm(args).run()


if __name__ == "__main__":
    sys.exit(Main())
