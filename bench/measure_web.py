"""Measures the browser editor beside the desktop editor and two floor pages of
our own, in one run and interleaved: bench/floors/web/bare.html (the whole
canvas once, then a timer loop putting one 72 x 72 image on the canvas for
each input) and bench/floors/web/blank.html (an empty page).

- download: the bytes a first visit fetches, raw and gzipped (level 9);
  for the desktop editor the program and the files it reads at start;
- first frame: from the navigation's start to the end of the first image put
  on the canvas (the blank page: to the end of its load event); for the
  desktop editor from exec until the frame shows in Xvfb's framebuffer;
- painting frame: the page's main-thread time (DevTools' TaskDuration) for
  each move of a brush-8 drag over the map, moves 60 ms apart so that each
  finds the page at rest; for the desktop editor its CPU time per move;
- at rest: the CPU of all of Chromium's processes over 10 s, as % of a core,
  the page at rest (its status line expired, the pointer off the map); for
  the desktop editor its own CPU.

Each round starts a fresh Chromium and a fresh desktop editor; the browser's
rounds measure the blank, the bare and the editor's page in turn, reversing
the order every other round. The X display and the ports come from the
command line or the environment (--help), else free ones are found. Run
through scripts/measure-web, which builds what is measured."""

import argparse
import gzip
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)

from browser import Chromium, StaticServer  # noqa: E402
from measure import Interleaved, Report  # noqa: E402
import measure_editor  # noqa: E402

MOVES = 40
MOVE_GAP = 0.06
REST_SECONDS = 10.0
STATUS_SECONDS = 3.5
WARM_UP_SECONDS = 4.0
BRUSH8 = (672, 316)  # the fourth brush button
OFF_MAP = (700, 590)

# Records when the first image lands on the canvas, before the page's own script runs.
FIRST_FRAME_PROBE = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function() {
    const result = put.apply(this, arguments);
    if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
    return result;
  };
})();
"""


def Download(paths):
    raw = zipped = 0
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        zipped += len(gzip.compress(data, 9))
    return raw / 1024, zipped / 1024


def Files(folder):
    return [os.path.join(root, name) for root, _, names in os.walk(folder) for name in names]


def ChromiumCpu(browser):
    """On-CPU nanoseconds of every process of the browser's process group."""
    group = os.getpgid(browser.process.pid)
    total = 0
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            if os.getpgid(int(name)) == group:
                total += measure_editor.Cpu(int(name))
        except (ProcessLookupError, FileNotFoundError, PermissionError):
            pass  # a process that ended meanwhile
    return total


def RestCpu(cpu):
    c0, t0 = cpu(), time.monotonic_ns()
    time.sleep(REST_SECONDS)
    return 100 * (cpu() - c0) / (time.monotonic_ns() - t0)


def Navigate(browser, url, ready):
    browser.send("Page.navigate", url=url)
    deadline = time.time() + 30
    while not browser.evaluate(ready):
        if time.time() > deadline:
            raise SystemExit("%s did not get ready" % url)
        time.sleep(0.02)


def CanvasOrigin(browser):
    return browser.evaluate("(() => { const r = document.getElementById('canvas')"
                            ".getBoundingClientRect(); return [r.left, r.top]; })()")


def Mouse(browser, origin, kind, x, y, buttons=0, button="none"):
    browser.send("Input.dispatchMouseEvent", type=kind, x=origin[0] + x, y=origin[1] + y,
                 button=button, buttons=buttons, clickCount=1 if button != "none" else 0)


def TaskSeconds(browser):
    metrics = browser.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def PaintingMs(browser, origin, drag):
    """Main-thread milliseconds per move of a drag over the map."""
    if drag:
        Mouse(browser, origin, "mouseMoved", 20, 20)
        Mouse(browser, origin, "mousePressed", 20, 20, 1, "left")
        time.sleep(MOVE_GAP)
    before = TaskSeconds(browser)
    for i in range(MOVES):
        Mouse(browser, origin, "mouseMoved", 24 + 12 * i, 30 + 11 * i, 1 if drag else 0)
        time.sleep(MOVE_GAP)
    spent = TaskSeconds(browser) - before
    if drag:
        Mouse(browser, origin, "mouseReleased", 24 + 12 * (MOVES - 1), 30 + 11 * (MOVES - 1),
              0, "left")
    return 1000 * spent / MOVES


def MeasureBlank(browser, server, result):
    Navigate(browser, server.url("blank.html"), "document.readyState == 'complete'")
    result["blank first"] = browser.evaluate(
        "performance.getEntriesByType('navigation')[0].loadEventEnd")
    result["blank rest"] = RestCpu(lambda: ChromiumCpu(browser))


def MeasureBare(browser, server, result):
    Navigate(browser, server.url("bare.html"), "window.firstFrameMs !== undefined")
    result["bare first"] = browser.evaluate("window.firstFrameMs")
    origin = CanvasOrigin(browser)
    result["bare paint"] = PaintingMs(browser, origin, False)
    result["bare rest"] = RestCpu(lambda: ChromiumCpu(browser))


def MeasurePage(browser, server, result):
    Navigate(browser, server.url("torq-editor.html"),
             "window.firstFrameMs !== undefined && document.title.startsWith('Torq')")
    result["page first"] = browser.evaluate("window.firstFrameMs")
    origin = CanvasOrigin(browser)
    Mouse(browser, origin, "mouseMoved", *BRUSH8)
    Mouse(browser, origin, "mousePressed", *BRUSH8, 1, "left")
    Mouse(browser, origin, "mouseReleased", *BRUSH8, 0, "left")
    time.sleep(0.2)
    result["page paint"] = PaintingMs(browser, origin, True)
    Mouse(browser, origin, "mouseMoved", *OFF_MAP)
    time.sleep(STATUS_SECONDS)
    result["page rest"] = RestCpu(lambda: ChromiumCpu(browser))


PAGES = [MeasureBlank, MeasureBare, MeasurePage]


def BrowserRound(folder, server, label, pages, devtoolsPort):
    """The pages measured in a fresh Chromium, in the order given."""
    profile = tempfile.mkdtemp(dir=folder)
    browser = Chromium(folder, label, profile, devtoolsPort)
    try:
        browser.send("Page.enable")
        browser.send("Performance.enable")
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
        # A browser just started is busy with itself for a few seconds; an
        # empty page is loaded once first, so that none measured is its first.
        Navigate(browser, server.url("blank.html?warm-up"), "document.readyState == 'complete'")
        time.sleep(WARM_UP_SECONDS)
        result = {}
        for measure in pages:
            measure(browser, server, result)
        return result
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def DesktopRound(editor, run, work, display):
    server = measure_editor.Server(work, display)
    process, execAt = measure_editor.Start([editor, "village"], run, server.display)
    try:
        result = {"desktop first": measure_editor.FirstFrame("torq-editor", server, process, execAt)}
        server.xdotool("mousemove", *BRUSH8, "click", 1)
        server.xdotool("mousemove", 20, 20, "mousedown", 1)
        time.sleep(MOVE_GAP)
        c0 = measure_editor.Cpu(process.pid)
        for i in range(MOVES):
            server.xdotool("mousemove", 24 + 12 * i, 30 + 11 * i)
            time.sleep(MOVE_GAP)
        result["desktop paint"] = (measure_editor.Cpu(process.pid) - c0) / 1e6 / MOVES
        server.xdotool("mouseup", 1, "mousemove", *OFF_MAP)
        time.sleep(STATUS_SECONDS)
        result["desktop rest"] = RestCpu(lambda: measure_editor.Cpu(process.pid))
        return result
    finally:
        measure_editor.Stop(process, server)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--web", required=True, help="the browser build's folder")
    parser.add_argument("--editor", required=True, help="the desktop torq-editor")
    parser.add_argument("--source", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--display", default=os.environ.get("TORQ_MEASURE_DISPLAY"),
                        help="the X display (:N) for the desktop editor's Xvfb "
                        "(default $TORQ_MEASURE_DISPLAY, else a free one)")
    parser.add_argument("--port", type=int, default=int(os.environ.get("TORQ_MEASURE_PORT", 0)),
                        help="the pages' server's port (default $TORQ_MEASURE_PORT, else a "
                        "free one)")
    parser.add_argument("--devtools-port", type=int,
                        default=int(os.environ.get("TORQ_MEASURE_DEVTOOLS_PORT", 0)),
                        help="Chromium's DevTools port (default $TORQ_MEASURE_DEVTOOLS_PORT, "
                        "else a free one)")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="torq-measure-web-")
    site = os.path.join(work, "site")
    shutil.copytree(os.path.abspath(args.web), site,
                    ignore=shutil.ignore_patterns("CMake*", "*.cmake", "Makefile", "e2e"))
    for floor in ("bare.html", "blank.html"):
        shutil.copy(os.path.join(HERE, "floors", "web", floor), site)
    run = os.path.join(work, "run")
    os.makedirs(os.path.join(run, "maps"))
    shutil.copy(os.path.join(args.source, "engine.cfg"), run)
    shutil.copytree(os.path.join(args.source, "images"), os.path.join(run, "images"))
    shutil.copy(os.path.join(args.source, "sample-maps", "village"), os.path.join(run, "maps"))
    server = StaticServer(site, port=args.port)
    editor = os.path.abspath(args.editor)
    rounds = {"browser": 0}

    def Round(name):
        if name == "desktop":
            return DesktopRound(editor, run, work, args.display)
        # The pages take turns at going first, when the browser is freshest.
        pages = PAGES if rounds["browser"] % 2 == 0 else PAGES[::-1]
        rounds["browser"] += 1
        return BrowserRound(work, server, "chromium", pages, args.devtools_port)
    try:
        results = Interleaved(args.rounds, [("desktop", None), ("browser", None)],
                              lambda name, _: Round(name), "measure-web")
    finally:
        server.close()

    page = [os.path.join(site, "torq-editor" + e) for e in (".html", ".js", ".wasm", ".data")]
    desktop = [editor, os.path.join(run, "engine.cfg"),
               os.path.join(run, "maps", "village")] + Files(os.path.join(run, "images"))
    print("\ndownload, KiB raw and gzipped (level 9):")
    for name, paths in (("the page", page), ("bare page", [os.path.join(site, "bare.html")]),
                        ("desktop editor and the files it reads", desktop)):
        print("  %s: %.1f, %.1f" % ((name,) + Download(paths)))
    for path in page:
        print("    %s: %.1f, %.1f" % ((os.path.basename(path),) + Download([path])))

    def column(key):
        source = results["desktop"] if key.startswith("desktop") else results["browser"]
        return [r[key] for r in source]

    Report([("first frame (ms), page / blank", column("page first"), column("blank first"),
             "6", 0),
            ("first frame (ms), bare page", column("bare first"), None, "", 0),
            ("first frame (ms), desktop", column("desktop first"), None, "", 1),
            ("painting frame, brush 8 (ms), page / bare", column("page paint"),
             column("bare paint"), "3", 2),
            ("painting frame, brush 8 (ms), desktop", column("desktop paint"), None, "", 2),
            ("at rest over 10 s (% of a core), page / blank", column("page rest"),
             column("blank rest"), "1.2", 2),
            ("at rest (% of a core), bare page", column("bare rest"), None, "", 2),
            ("at rest (% of a core), desktop", column("desktop rest"), None, "", 2)],
           args.rounds)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
