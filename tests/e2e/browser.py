"""Drives the browser build of torq-editor in headless Chromium, as a user would.

A page is served from the build folder by a small server on 127.0.0.1 (a port
the system picks), Chromium is started headless with a profile of its own and
driven through its DevTools protocol (python3-websocket): real mouse and key
events (Input.dispatchMouseEvent, Input.dispatchKeyEvent), screenshots of the
page, and reading the page's log, title, state and files. Page has the input
and messages interface of harness.Editor, so a Designer plays either.
"""

import base64
import functools
import http.server
import json
import os
import socketserver
import subprocess
import threading
import time
import urllib.request

import websocket

from harness import SETTLE_SECONDS, WINDOW, DieWithParent, Failure, KillGroup

START_TIMEOUT = 30.0


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass

    def do_GET(self):
        delay = self.server.firstDelays.pop(self.path.lstrip("/"), 0)
        time.sleep(delay)
        super().do_GET()

    def end_headers(self):
        # Every navigation fetches the build afresh, as after a rebuild.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class StaticServer:
    """Serves a folder on 127.0.0.1 at port (0: a free one) until closed.
    firstDelays holds seconds by which the first request of a file is held back."""

    def __init__(self, folder, firstDelays=None, port=0):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", port), handler)
        self.httpd.firstDelays = dict(firstDelays or {})
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def ChromiumArgs(profile, port=0):
    args = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--remote-debugging-port=%d" % port,
            "--window-size=1024,900", "--force-device-scale-factor=1",
            "--hide-scrollbars", "about:blank"]
    # Chromium refuses to run as root inside its sandbox.
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    return args


class Tab:
    """One tab of a Chromium, driven through its DevTools socket."""

    def __init__(self, debuggerUrl):
        self.socket = websocket.create_connection(debuggerUrl, suppress_origin=True)
        self.nextId = 0
        self.events = []
        self.leavesAsked = 0  # the pages' questions before leaving, each answered by leaving

    def send(self, method, **params):
        self.nextId += 1
        ident = self.nextId
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure("DevTools %s failed: %s" % (method, message["error"]))
                return message.get("result", {})
            self._answer(message)
            self.events.append(message)

    def _answer(self, message):
        """Leaves a page that asks first (beforeunload), as a user who means to."""
        if (message.get("method") == "Page.javascriptDialogOpening" and
                message["params"]["type"] == "beforeunload"):
            self.leavesAsked += 1
            self.nextId += 1
            self.socket.send(json.dumps({"id": self.nextId, "params": {"accept": True},
                                         "method": "Page.handleJavaScriptDialog"}))

    def evaluate(self, expression, awaitPromise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=awaitPromise)
        if "exceptionDetails" in result:
            raise Failure("the page's script failed on %s: %s"
                          % (expression, result["exceptionDetails"]))
        return result["result"].get("value")


    def closeTab(self):
        """Closes the tab as its user would; returns whether the page asked first."""
        asked = self.leavesAsked
        self.nextId += 1
        self.socket.send(json.dumps({"id": self.nextId, "method": "Page.close", "params": {}}))
        self.socket.settimeout(5)
        try:
            while True:
                self._answer(json.loads(self.socket.recv()))
        except (websocket.WebSocketException, OSError):
            pass  # the tab has gone, and its socket with it
        return self.leavesAsked > asked


class Chromium(Tab):
    """One headless Chromium on profile, its DevTools at port (0: a free one);
    it drives its first tab, and opens others."""

    def __init__(self, folder, label, profile, port=0):
        self.profile = profile
        portFile = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(portFile):
            os.remove(portFile)
        self.log = open(os.path.join(folder, label + ".chromium.log"), "w")
        self.process = subprocess.Popen(ChromiumArgs(profile, port), stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True,
                                        preexec_fn=DieWithParent)
        deadline = time.time() + START_TIMEOUT
        while not os.path.exists(portFile) or not open(portFile).read().strip():
            if self.process.poll() is not None or time.time() > deadline:
                raise Failure("Chromium did not start (see %s)" % self.log.name)
            time.sleep(0.05)
        time.sleep(0.05)
        self.port = int(open(portFile).read().split()[0])
        with urllib.request.urlopen("http://127.0.0.1:%d/json" % self.port) as answer:
            targets = json.load(answer)
        page = next(t for t in targets if t["type"] == "page")
        super().__init__(page["webSocketDebuggerUrl"])

    def openTab(self):
        """Another tab of this browser, on its profile."""
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port,
                                         method="PUT")
        with urllib.request.urlopen(request) as answer:
            return Tab(json.load(answer)["webSocketDebuggerUrl"])

    def close(self):
        if self.process.poll() is not None:
            return
        try:
            self.send("Browser.close")
            self.process.wait(timeout=10)
        except Exception:
            pass
        KillGroup(self.process)
        self.log.close()


class Page:
    """The editor's page in a Chromium: the Editor interface of harness.py over
    the page's canvas, #log and document.title."""

    def __init__(self, scenario, browser, url):
        self.scenario = scenario
        self.browser = browser
        self.label = scenario.nextLabel("page")
        self.pointer = None
        self.buttons = 0
        self.modifiers = 0  # held around the mouse's events, as DevTools counts them
        browser.send("Page.enable")
        self.navigate(url)

    def navigate(self, url=None, firstFrame=True):
        """Opens url in the tab, or reloads the page without one, and waits
        for the new page's first picture, not the old one's (with firstFrame;
        else only for the new page)."""
        before = self.timeOrigin()
        if url:
            self.browser.send("Page.navigate", url=url)
        else:
            self.browser.send("Page.reload")
        deadline = time.time() + START_TIMEOUT
        while self.timeOrigin() in (before, None):
            if time.time() > deadline:
                raise Failure("the tab did not leave its page within %d s" % START_TIMEOUT)
            time.sleep(0.05)
        return self.waitForFirstFrame() if firstFrame else None

    def waitForFirstFrame(self):
        """Waits until the editor has presented its first picture."""
        deadline = time.time() + START_TIMEOUT
        while time.time() < deadline:
            state = self.browser.evaluate(
                "document.readyState == 'complete' && typeof Module != 'undefined' && "
                "Module.calledRun === true && document.title.startsWith('Torq map editor - ')")
            if state:
                break
            ended = self.state()
            if ended:
                raise Failure("the page ended during start-up: %s; log: %s" % (ended, self.stderr()))
            time.sleep(0.05)
        else:
            raise Failure("the editor's page did not start within %d s; log: %s"
                          % (START_TIMEOUT, self.stderr()))
        box = self.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top]; })()")
        self.origin = (int(box[0]), int(box[1]))
        return self

    def timeOrigin(self):
        """When the tab's page began; None while the tab is between pages."""
        try:
            return self.browser.evaluate("performance.timeOrigin")
        except Failure:
            return None

    # What the page shows

    def stderr(self):
        return self._text("log")

    # Generous for two busy cores; the wait lasts this long only when no line comes.
    def newMessages(self, seen, what, timeout=15.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = self.stderr().splitlines()
            if len(lines) > seen:
                time.sleep(SETTLE_SECONDS)
                return self.stderr().splitlines()[seen:]
            time.sleep(0.05)
        raise Failure("%s: no line in the page's #log within %d s" % (what, timeout))

    def title(self):
        return self.browser.evaluate("document.title")

    def state(self):
        return self._text("state")

    def _text(self, ident):
        """The text of an element, empty while the page is still loading."""
        return self.browser.evaluate(
            "(document.getElementById(%r) || {}).textContent || ''" % ident)

    def readFile(self, path):
        encoded = self.browser.evaluate(
            "(() => { const b = FS.readFile(%s); let s = '';"
            " for (let i = 0; i < b.length; i += 8192)"
            "   s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
            " return btoa(s); })()" % json.dumps(path))
        return base64.b64decode(encoded)

    # Input: positions are canvas pixels

    def _mouse(self, kind, button="none", clickCount=0):
        x, y = self.pointer
        self.browser.send("Input.dispatchMouseEvent", type=kind, x=self.origin[0] + x,
                          y=self.origin[1] + y, button=button, buttons=self.buttons,
                          clickCount=clickCount, modifiers=self.modifiers)

    def move(self, x, y):
        self.pointer = (x, y)
        self._mouse("mouseMoved")
        self.settle()

    BUTTONS = {1: ("left", 1), 2: ("middle", 4), 3: ("right", 2)}

    def press(self, button=1):
        name, bit = self.BUTTONS[button]
        self.buttons |= bit
        self._mouse("mousePressed", name, 1)
        self.settle()

    def release(self, button=1):
        name, bit = self.BUTTONS[button]
        self.buttons &= ~bit
        self._mouse("mouseReleased", name, 1)
        self.settle()

    def click(self, x, y, button=1):
        self.move(x, y)
        self.press(button)
        self.release(button)

    # key, code, Windows key code; the text a key types is its key where that is
    # one character, and a carriage return for Enter
    KEYS = {"Escape": ("Escape", "Escape", 27), "z": ("z", "KeyZ", 90), "y": ("y", "KeyY", 89),
            "s": ("s", "KeyS", 83), "g": ("g", "KeyG", 71), "F1": ("F1", "F1", 112),
            "?": ("?", "Slash", 191), "Delete": ("Delete", "Delete", 46),
            "Backspace": ("Backspace", "Backspace", 8), "Tab": ("Tab", "Tab", 9),
            "Enter": ("Enter", "Enter", 13), " ": (" ", "Space", 32),
            "[": ("[", "BracketLeft", 219), "]": ("]", "BracketRight", 221),
            "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowUp": ("ArrowUp", "ArrowUp", 38),
            "ArrowRight": ("ArrowRight", "ArrowRight", 39),
            "ArrowDown": ("ArrowDown", "ArrowDown", 40), "F5": ("F5", "F5", 116),
            "r": ("r", "KeyR", 82), "f": ("f", "KeyF", 70), "p": ("p", "KeyP", 80),
            "a": ("a", "KeyA", 65)}
    # DevTools' modifier bits and the keys that hold them
    HELD = ((1, ("Alt", "AltLeft", 18)), (2, ("Control", "ControlLeft", 17)),
            (8, ("Shift", "ShiftLeft", 16)))

    def key(self, name, modifiers=0, leaving=False):
        """A key pressed and released; modifiers as DevTools counts them (1 Alt,
        2 Ctrl, 8 Shift), whose own keys are held around it, as a user's hand does.
        Returns whether the page let the browser have the key down; leaving, a
        key by which the browser leaves the page, nothing."""
        held = [key for bit, key in self.HELD if modifiers & bit]
        for key, code, virtual in held:
            self._key("rawKeyDown", key, code, virtual, modifiers)
        key, code, virtual = self.KEYS[name]
        self.browser.evaluate("window.torqKeyTaken = undefined; addEventListener('keydown',"
                              " e => { window.torqKeyTaken = e.defaultPrevented; },"
                              " {once: true})")
        typed = "" if modifiers & 3 else "\r" if key == "Enter" else key if len(key) == 1 else ""
        self._key("keyDown" if typed else "rawKeyDown", key, code, virtual, modifiers, typed)
        self._key("keyUp", key, code, virtual, modifiers)
        for key, code, virtual in reversed(held):
            self._key("keyUp", key, code, virtual, 0)
        if leaving:
            return None
        self.settle()
        return self.browser.evaluate("window.torqKeyTaken") is False

    def _key(self, kind, key, code, virtual, modifiers, text=""):
        self.browser.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                          windowsVirtualKeyCode=virtual, nativeVirtualKeyCode=virtual,
                          modifiers=modifiers, text=text, unmodifiedText=text,
                          location=1 if key in ("Control", "Shift", "Alt") else 0)

    def settle(self):
        """Lets the page's loop take the input: one round trip through its event loop."""
        self.browser.evaluate("new Promise(r => setTimeout(r, 0))", awaitPromise=True)

    # Screenshots

    def screenshot(self, name):
        """A screenshot of the canvas once the picture is steady; returns the PNG's path."""
        path = os.path.join(self.scenario.folder, "%s-%s.png" % (self.label, name))
        previous = None
        for _ in range(10):
            time.sleep(SETTLE_SECONDS)
            shot = self.browser.send("Page.captureScreenshot", format="png", clip={
                "x": self.origin[0], "y": self.origin[1], "width": WINDOW.w,
                "height": WINDOW.h, "scale": 1})
            data = base64.b64decode(shot["data"])
            if data == previous:
                break
            previous = data
        with open(path, "wb") as f:
            f.write(data)
        return path
