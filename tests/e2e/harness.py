"""Drives the real torq-editor in a real X server, as a user would.

Each scenario gets a folder of its own (working directory, screenshots, the
editor's standard error), an Xvfb on a display that Xvfb picks itself, with or
without a window manager (openbox), and xdotool for the pointer and the keys.
Everything started here is killed again, whatever happens. Only the Python
standard library and command-line tools (Xvfb, openbox, wmctrl, xdotool,
ImageMagick) are used.
"""

import ctypes
import os
import select
import shlex
import shutil
import signal
import subprocess
import time

SCREEN_SIZE = "1024x768x24"
# Where the pointer waits while the editor starts: off the 800x600 window, so
# no crossing event gives the editor a position before the scenario moves.
POINTER_PARK = (1000, 700)
# The editor composes about 58 frames a second; this leaves it a few frames.
SETTLE_SECONDS = 0.12
START_TIMEOUT = 15.0
EXIT_TIMEOUT = 10.0


class Failure(Exception):
    """What a user would have seen go wrong; the message says it in full."""


class Skipped(Exception):
    """The scenario does not apply to the SDL the editor runs on; the message says why."""


SKIPPED_STATUS = 77  # CTest's SKIP_RETURN_CODE for the scenarios


class Rect:
    def __init__(self, name, x, y, w, h):
        self.name, self.x, self.y, self.w, self.h = name, x, y, w, h

    def geometry(self):
        return "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y)

    def __str__(self):
        return "%s (%d,%d)-(%d,%d)" % (self.name, self.x, self.y,
                                       self.x + self.w - 1, self.y + self.h - 1)


MAP_AREA = Rect("map area", 8, 8, 512, 512)
READOUT = Rect("cell readout", 250, 524, 150, 24)
STATUS_LINE = Rect("status line", 0, 546, 740, 24)
WINDOW = Rect("window", 0, 0, 800, 600)
# The rows the font's glyphs cover in the readout and in the status line.
READOUT_TEXT = Rect("cell readout text", 256, 530, 150, 16)
STATUS_TEXT = Rect("status line text", 0, 550, 740, 16)


def Run(args, env=None, timeout=20, cwd=None):
    """Runs a short tool and returns its result; a tool that fails is a Failure."""
    try:
        result = subprocess.run(args, env=env, timeout=timeout, capture_output=True, text=True,
                                cwd=cwd)
    except FileNotFoundError:
        raise Failure("%s is not installed (scripts/deps installs it)" % args[0])
    if result.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args), result.returncode,
                                              result.stderr.strip()))
    return result


def DieWithParent():
    """Run in a child before exec: the kernel kills it if the harness dies, even
    by SIGKILL (as when a test run times out), so no Xvfb or editor is left."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def KillGroup(process):
    """Kills a process started in its own session, with all its children."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        pass


def Background(args, folder, name, env):
    """Starts a helper that runs until the scenario ends, its output in folder/name.log."""
    if not shutil.which(args[0]):
        raise Failure("%s is not installed (scripts/deps installs it)" % args[0])
    with open(os.path.join(folder, name + ".log"), "w") as log:
        return subprocess.Popen(args, env=env, stdout=log, stderr=log, start_new_session=True,
                                preexec_fn=DieWithParent)


class Openbox:
    """Debian's openbox on one server, with its stock configuration. It is
    waited for until it has started: a window mapped while a window manager is
    still starting up can stay unmapped for good."""

    def __init__(self, server, folder):
        name = "openbox" + server.display.replace(":", "-")
        ready = os.path.join(folder, name + ".ready")
        home = os.path.join(folder, name + "-home")
        os.makedirs(home)
        env = dict(server.env, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home,
                   XDG_DATA_HOME=home)
        # openbox runs the --startup command once it manages the screen.
        self.process = Background(["openbox", "--sm-disable", "--config-file",
                                   "/etc/xdg/openbox/rc.xml", "--startup",
                                   "touch " + shlex.quote(ready)], folder, name, env)
        deadline = time.time() + START_TIMEOUT
        while not os.path.exists(ready):
            if self.process.poll() is not None:
                raise Failure("openbox ended while starting (see %s.log)" % name)
            if time.time() > deadline:
                raise Failure("openbox did not start within %d s" % START_TIMEOUT)
            time.sleep(0.02)

    def close(self):
        KillGroup(self.process)


class XServer:
    """One Xvfb; Xvfb chooses a free display number and tells us through a pipe.
    With windowManager "openbox" the server runs openbox too."""

    def __init__(self, folder, windowManager=None):
        if not shutil.which("Xvfb"):
            raise Failure("Xvfb is not installed (scripts/deps installs it)")
        readEnd, writeEnd = os.pipe()
        self.log = open(os.path.join(folder, "xvfb.log"), "w")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", SCREEN_SIZE,
             "-nolisten", "tcp", "+extension", "GLX",
             # Without it the server resets whenever its last client leaves:
             # the pointer jumps to the middle and a new client can be refused.
             "-noreset"],
            pass_fds=(writeEnd,), stdout=self.log, stderr=self.log, start_new_session=True,
            preexec_fn=DieWithParent)
        os.close(writeEnd)
        try:
            self.display = ":" + self._readDisplay(readEnd)
        except Exception:
            self.close()
            raise
        finally:
            os.close(readEnd)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.windowManager = None
        if windowManager:
            try:
                self.windowManager = Openbox(self, folder)
            except Exception:
                self.close()
                raise

    def parkPointer(self):
        self.xdotool("mousemove", str(POINTER_PARK[0]), str(POINTER_PARK[1]))

    def _readDisplay(self, fd):
        text = b""
        deadline = time.time() + START_TIMEOUT
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.time()))
            chunk = os.read(fd, 64) if ready else b""
            if not chunk:
                raise Failure("Xvfb did not start (see xvfb.log)")
            text += chunk
        return text.decode().strip()

    def xdotool(self, *args):
        return Run(["xdotool"] + list(args), env=self.env).stdout

    def close(self):
        if self.windowManager:
            self.windowManager.close()
        KillGroup(self.process)
        self.log.close()


class WorkDir:
    """A working directory as the editor expects it: engine.cfg, images/, maps/."""

    def __init__(self, path, sourceDir, config=None, images=True):
        self.path = path
        os.makedirs(path)
        self.maps = os.path.join(path, "maps")
        self.images = os.path.join(path, "images")
        os.makedirs(self.maps)
        if images:
            shutil.copytree(os.path.join(sourceDir, "images"), self.images)
        self.writeConfig(config or {})

    def writeConfig(self, overrides):
        config = {"h_res": "800", "v_res": "600", "bpp": "32", "full_screen": "0",
                  "use_opengl": "0", "mapname": "village", "maps_dir": "maps"}
        config.update(overrides)
        self.config = {key: value for key, value in config.items() if value is not None}
        with open(os.path.join(self.path, "engine.cfg"), "w") as f:
            for key, value in self.config.items():
                f.write("%s = %s\n" % (key, value))

    def mapPath(self, name="village"):
        return os.path.join(self.maps, name)

    def readMap(self, name="village"):
        path = self.mapPath(name)
        if not os.path.exists(path):
            raise Failure("the editor wrote no map file %s" % path)
        with open(path, "rb") as f:
            return f.read()

    def mapsListing(self):
        return sorted(os.listdir(self.maps))


class Editor:
    """One running torq-editor and the input a user gives it. It is started in
    workDir, unless command (such as the installed launcher) finds its own
    folder; a variable of env that is None is taken out of the environment."""

    def __init__(self, scenario, server, workDir, env=None, args=(), command=None):
        self.scenario = scenario
        self.server = server
        self.workDir = workDir
        self.label = scenario.nextLabel("editor")
        self.stderrPath = os.path.join(scenario.folder, self.label + ".stderr")
        if server:
            server.parkPointer()
            environment = dict(server.env)
        else:
            environment = {k: v for k, v in os.environ.items()
                           if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        with open(self.stderrPath, "w") as err, \
                open(os.path.join(scenario.folder, self.label + ".stdout"), "w") as out:
            self.process = subprocess.Popen((command or [scenario.editorPath]) + list(args),
                                            cwd=workDir.path if workDir else scenario.folder,
                                            env=environment, stdout=out, stderr=err,
                                            start_new_session=True, preexec_fn=DieWithParent)
        scenario.editors.append(self)
        self.pointer = None
        self.window = None
        # What the user does, one step a line, for fuzz/seeds_from_e2e.py.
        self.inputsPath = os.path.join(scenario.folder, self.label + ".inputs")
        config = workDir.config if workDir else {}
        self.record("start", config.get("extras", "0"), len(args))

    def runsOnSdl2(self):
        """True when the editor's SDL 1.2 is sdl12-compat, which loads SDL 2."""
        with open("/proc/%d/maps" % self.process.pid) as maps:
            return "libSDL2" in maps.read()

    # Start-up and end

    def waitForWindow(self):
        deadline = time.time() + START_TIMEOUT
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise Failure("the editor ended during start-up with status %d; stderr: %s"
                              % (self.process.returncode, self.stderr().strip()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.process.pid)], env=self.server.env,
                                   capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.split():
                self.window = found.stdout.split()[0]
                break
            time.sleep(0.05)
        else:
            raise Failure("no window of the editor appeared within %d s" % START_TIMEOUT)
        self.origin = self._windowOrigin()
        self.server.xdotool("windowfocus", "--sync", self.window)
        # The first frames: the picture is there once two grabs agree.
        time.sleep(0.3)
        self.screenshot("started")
        return self

    def _windowInfo(self):
        info = Run(["xwininfo", "-id", self.window], env=self.server.env).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return values

    def _windowOrigin(self):
        values = self._windowInfo()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))

    def waitAtRest(self, what):
        """Waits until the window is shown and stays where it is (a window manager
        may animate it there); screenshots and input then use its new place."""
        deadline = time.time() + START_TIMEOUT
        last, steady = None, 0
        while time.time() < deadline:
            values = self._windowInfo()
            here = (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))
            steady = steady + 1 if values["Map State"] == "IsViewable" and here == last else 0
            if steady == 3:
                self.origin = here
                return
            last = here
            time.sleep(0.05)
        raise Failure("the window was not shown at rest within %d s after %s"
                      % (START_TIMEOUT, what))

    def running(self):
        return self.process.poll() is None

    def waitExit(self, what, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the editor was still running %d s after %s" % (timeout, what))

    def expectExit(self, status, what):
        code = self.waitExit(what)
        if code != status:
            raise Failure("after %s the editor exited with status %d, not %d; stderr: %s"
                          % (what, code, status, self.stderr().strip()))

    def expectRunning(self, what):
        time.sleep(SETTLE_SECONDS * 2)
        if not self.running():
            raise Failure("the editor ended (status %d) after %s, which must not end it"
                          % (self.process.returncode, what))

    def mappedFiles(self):
        """The shared objects the running editor has loaded."""
        with open("/proc/%d/maps" % self.process.pid) as f:
            return {line.split()[-1] for line in f if "/" in line}

    def newMessages(self, seen, what, timeout=5.0):
        """Waits for lines on standard error beyond the first `seen`; returns them."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = self.stderr().splitlines()
            if len(lines) > seen:
                time.sleep(SETTLE_SECONDS)  # a second line would be a fault too
                return self.stderr().splitlines()[seen:]
            time.sleep(0.05)
        raise Failure("%s: no message on standard error within %d s" % (what, timeout))

    def stderr(self):
        with open(self.stderrPath) as f:
            return f.read()

    def kill(self):
        KillGroup(self.process)

    # Input: positions are window pixels

    def record(self, *step):
        with open(self.inputsPath, "a") as f:
            f.write(" ".join(str(part) for part in step) + "\n")

    def move(self, x, y):
        self.server.xdotool("mousemove", "--sync", str(self.origin[0] + x),
                            str(self.origin[1] + y))
        self.pointer = (x, y)
        self.record("move", x, y)

    def press(self, button=1):
        self.server.xdotool("mousedown", str(button))
        self.record("down", button)

    def release(self, button=1):
        self.server.xdotool("mouseup", str(button))
        self.record("up", button)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.press(button)
        self.release(button)

    def key(self, name):
        self.server.xdotool("key", name)
        self.record("key", name)

    def keyDown(self, name):
        self.server.xdotool("keydown", name)
        self.record("keydown", name)

    def keyUp(self, name):
        self.server.xdotool("keyup", name)
        self.record("keyup", name)

    def title(self):
        return self.server.xdotool("getwindowname", self.window).rstrip("\n")

    def closeWindow(self):
        Run([self.scenario.closeWindowPath, self.window], env=self.server.env)
        self.record("close")

    # Screenshots

    def screenshot(self, name):
        """Grabs the window once the picture is steady; returns the PNG's path."""
        path = os.path.join(self.scenario.folder, "%s-%s.png" % (self.label, name))
        previous = None
        for _ in range(10):
            time.sleep(SETTLE_SECONDS)
            self._grab(path)
            with open(path, "rb") as f:
                data = f.read()
            if data == previous:
                return path
            previous = data
        return path

    def _grab(self, path):
        crop = "%dx%d+%d+%d" % (WINDOW.w, WINDOW.h, self.origin[0], self.origin[1])
        Run(["import", "-window", "root", "-crop", crop, "+repage", "png:" + path],
            env=self.server.env)


def Crop(shot, rect, folder, tag):
    path = os.path.join(folder, "%s-%s.png" % (os.path.basename(shot)[:-4], tag))
    Run(["convert", shot, "-crop", rect.geometry(), "+repage", path])
    return path


def DifferentPixels(shotA, shotB, rect, folder):
    """Pixels of rect that differ between two window screenshots, and a picture of them."""
    a = Crop(shotA, rect, folder, "a")
    b = Crop(shotB, rect, folder, "b")
    diff = os.path.join(folder, "diff-%s-%s.png" % (os.path.basename(shotA)[:-4],
                                                   os.path.basename(shotB)[:-4]))
    result = subprocess.run(["compare", "-metric", "AE", a, b, diff],
                            capture_output=True, text=True)
    if result.returncode > 1:
        raise Failure("compare failed: %s" % result.stderr.strip())
    os.remove(a)
    os.remove(b)
    return int(float(result.stderr.split()[0])), diff


def ExpectSame(shotA, shotB, rect, folder, why):
    count, diff = DifferentPixels(shotA, shotB, rect, folder)
    if count:
        raise Failure("%s: the %s differs in %d pixels between %s and %s (differences: %s)"
                      % (why, rect, count, shotA, shotB, diff))


def ExpectDifferent(shotA, shotB, rect, folder, why):
    count, _ = DifferentPixels(shotA, shotB, rect, folder)
    if not count:
        raise Failure("%s: the %s looks the same in %s and %s" % (why, rect, shotA, shotB))
    return count


def InkOf(shot, rect, folder, tag):
    """The rect of a screenshot cut down to what differs from its border colour."""
    path = os.path.join(folder, "%s-%s.png" % (os.path.basename(shot)[:-4], tag))
    Run(["convert", shot, "-crop", rect.geometry(), "+repage", "-trim", "+repage", path])
    return path


def Shows(shot, rect, pieceShot, pieceRect, folder):
    """Whether the ink in pieceRect of pieceShot appears, pixel for pixel, inside
    rect of shot: the same text drawn by the same font at another place."""
    piece = InkOf(pieceShot, pieceRect, folder, "ink")
    width, height = map(int, Run(["identify", "-format", "%w %h", piece]).stdout.split())
    if width < 4 or height < 4:
        return False  # no text at all: a bare pixel of background would match anywhere
    area = Crop(shot, rect, folder, "area")
    result = subprocess.run(["compare", "-metric", "AE", "-subimage-search", area, piece,
                             "null:"], capture_output=True, text=True)
    os.remove(area)
    if result.returncode > 1 and "too dissimilar" not in result.stderr:
        raise Failure("compare failed: %s" % result.stderr.strip())
    return result.returncode == 0 and result.stderr.split()[0] == "0"


class Scenario:
    """The folder, the tools and the processes of one scenario run."""

    def __init__(self, name, outDir, editorPath, sourceDir, toolsDir, windowManager=None,
                 buildDir=None):
        self.name = name
        self.folder = os.path.join(outDir, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.editorPath = editorPath
        self.sourceDir = sourceDir
        self.closeWindowPath = os.path.join(toolsDir, "close_window")
        self.holdMapsPath = os.path.join(toolsDir, "hold_maps")
        self.windowManager = windowManager
        self.buildDir = buildDir
        self.editors = []
        self.servers = []
        self.helpers = []
        self.labels = {}

    def nextLabel(self, stem):
        self.labels[stem] = self.labels.get(stem, 0) + 1
        return "%s%d" % (stem, self.labels[stem])

    def server(self, windowManager=True):
        """An X server, with the scenario's window manager unless told otherwise."""
        server = XServer(self.folder, self.windowManager if windowManager else None)
        self.servers.append(server)
        return server

    def helper(self, server, args):
        """Starts a program on the server that runs until the scenario ends."""
        process = Background(args, self.folder, self.nextLabel(os.path.basename(args[0])),
                             server.env)
        self.helpers.append(process)
        return process

    def workDir(self, config=None, images=True):
        path = os.path.join(self.folder, self.nextLabel("work"))
        return WorkDir(path, self.sourceDir, config, images)

    def start(self, server, workDir, env=None, args=(), command=None):
        return Editor(self, server, workDir, env, args, command).waitForWindow()

    def startFailing(self, server, workDir, env=None):
        """Starts an editor that is expected to fail at start-up; no window is awaited."""
        return Editor(self, server, workDir, env)

    def close(self):
        for editor in self.editors:
            editor.kill()
        for helper in self.helpers:
            KillGroup(helper)
        for server in self.servers:
            server.close()
