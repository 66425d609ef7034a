"""Measures designers on one map: the server of shared maps (server/together.mjs)
and pages in headless Chromium, each in a browser of its own, in a room that
begins as a new map.

- latency: for each of SAMPLES clicks painting one cell on page A, the time
  from the press dispatched on A (a listener of its own, first of all) to the
  first image put on page B's canvas that changes the cell's pixels; the floor
  is the same for A's own canvas. Both pages stamp with the system's clock
  (performance.timeOrigin + performance.now()).
- five pages, each dragging a brush-4 at 60 motion events a second for
  BUSY_SECONDS: the time between each page's animation frames (a frame that
  misses its 16.7 ms shows as a longer gap) and its main-thread time
  (DevTools' TaskDuration) per frame, the mean; the server's CPU over that
  time, as % of a core, and its resident memory before the room and after.
- bytes: the WebSocket frames of the room's document (Hocuspocus's sync
  messages, not the pointers) that page A sends for one brush-8 click that
  paints 30 cells (clipped by the map's corner) and for a 16 x 16 fill.

Run through scripts/measure-together, which builds what is measured."""

import argparse
import base64
import os
import statistics
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from designer import CellPixel, Designer  # noqa: E402
from harness import Scenario  # noqa: E402
from together import CloseAll, Join, TogetherServer  # noqa: E402
from web import WaitFor  # noqa: E402

SAMPLES = 40
BUSY_SECONDS = 10.0
SHIFT = 8  # DevTools' modifier bit for Shift

# Stamps, on every page, when the input reached it and when the canvas first
# changed at the watched pixel.
PROBE = """
(() => {
  window.probe = {x: -1, y: -1, before: null, changedAt: 0, pressedAt: 0};
  const now = () => performance.timeOrigin + performance.now();
  window.addEventListener('mousedown', () => { probe.pressedAt = now(); }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function() {
    const result = put.apply(this, arguments);
    if (probe.x >= 0 && !probe.changedAt && this.canvas.id === 'canvas') {
      const pixel = this.getImageData(probe.x, probe.y, 8, 8).data.join(',');
      if (probe.before === null) probe.before = pixel;
      else if (pixel !== probe.before) probe.changedAt = now();
    }
    return result;
  };
  window.watch = (x, y) => {
    probe.x = x; probe.y = y; probe.changedAt = 0; probe.pressedAt = 0;
    probe.before = document.getElementById('canvas').getContext('2d')
        .getImageData(x, y, 8, 8).data.join(',');
  };
})();
"""


def Percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def Line(name, values, unit):
    print("%-58s median %7.2f %s, 90th percentile %7.2f %s, n = %d"
          % (name, statistics.median(values), unit, Percentile(values, 90), unit, len(values)))


def ProcessCpuSeconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def ResidentKiB(pid):
    with open("/proc/%d/status" % pid) as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def Latency(a, b):
    da = Designer(a, extras=True)
    da.chooseTile(3)
    da.chooseBrush(1)
    floors, latencies = [], []
    for i in range(SAMPLES):
        cell = (i % 32 * 2, 10 + i // 32 * 4)
        # Watched once the pointer is there, so that its outline is no change.
        a.move(*CellPixel(*cell))
        for page in (a, b):
            page.browser.evaluate("watch(%d, %d)" % (8 + 8 * cell[0], 8 + 8 * cell[1]))
        da.press()
        da.release()
        WaitFor(lambda: b.browser.evaluate("probe.changedAt") and
                a.browser.evaluate("probe.changedAt"), "cell %r on both pages" % (cell,))
        pressed = a.browser.evaluate("probe.pressedAt")
        floors.append(a.browser.evaluate("probe.changedAt") - pressed)
        latencies.append(b.browser.evaluate("probe.changedAt") - pressed)
    Line("a stroke on page A seen on page B", latencies, "ms")
    Line("floor: the same stroke on page A's own canvas", floors, "ms")


def TaskSeconds(page):
    metrics = page.browser.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def Busy(pages, server):
    frameScript = ("window.gaps = []; (() => { let last = performance.now();"
                   " const tick = t => { gaps.push(t - last); last = t;"
                   " requestAnimationFrame(tick); }; requestAnimationFrame(tick); })()")
    for page in pages:
        page.browser.send("Performance.enable")
        page.browser.evaluate(frameScript)
    busy = [None] * len(pages)
    stop = time.monotonic() + BUSY_SECONDS

    def Paint(index, page):
        d = Designer(page, extras=True)
        d.chooseTile(1 + index)
        d.chooseBrush(4)
        page.browser.evaluate("gaps.length = 0")
        task, began = TaskSeconds(page), time.monotonic()
        row = index * 12
        while time.monotonic() < stop:
            page.move(*CellPixel(0, row))
            page.press()
            for column in range(60):
                due = time.monotonic() + 1 / 60
                page.move(*CellPixel(column, row))
                time.sleep(max(0, due - time.monotonic()))
            page.release()
            row = (row + 3) % 60
        frames = len(page.browser.evaluate("gaps"))
        busy[index] = ((TaskSeconds(page) - task) * 1000 / frames,
                       frames / (time.monotonic() - began))

    cpu = ProcessCpuSeconds(server.process.pid)
    began = time.monotonic()
    threads = [threading.Thread(target=Paint, args=(i, p)) for i, p in enumerate(pages)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    seconds = time.monotonic() - began
    cpu = ProcessCpuSeconds(server.process.pid) - cpu
    for index, page in enumerate(pages):
        Line("page %d: time between animation frames" % (index + 1),
             page.browser.evaluate("gaps"), "ms")
        print("%-58s %.2f ms a frame at %.1f frames a second"
              % ("page %d: main-thread time, mean" % (index + 1), *busy[index]))
    print("%-58s %.1f %% of a core over %.1f s" % ("the server's CPU, five pages painting",
                                                   100 * cpu / seconds, seconds))


def SyncFrames(page, room):
    """The sizes of the sync messages among the frames DevTools has seen page send."""
    sizes = []
    kept = []
    for event in page.browser.events:
        if event.get("method") != "Network.webSocketFrameSent":
            kept.append(event)
            continue
        response = event["params"]["response"]
        data = base64.b64decode(response["payloadData"]) if response["opcode"] == 2 else b""
        # The document's name, as a length and its bytes, then the message's type: 0 is sync.
        if data and data[0] == len(room) and data[1 + len(room)] == 0:
            sizes.append(len(data))
    page.browser.events = kept
    return sizes


def Bytes(a, room):
    a.browser.send("Network.enable")
    d = Designer(a, extras=True)
    d.chooseTile(7)
    d.chooseBrush(8)
    time.sleep(0.5)
    a.browser.evaluate("1")
    SyncFrames(a, room)
    d.paintCell(58, 59)  # clipped by the corner: 6 x 5 cells
    time.sleep(0.5)
    a.browser.evaluate("1")
    stroke = SyncFrames(a, room)
    d.chooseTile(9)
    a.move(*CellPixel(10, 10))
    a.browser.send("Input.dispatchMouseEvent", type="mousePressed", x=a.origin[0] + a.pointer[0],
                   y=a.origin[1] + a.pointer[1], button="left", buttons=1, clickCount=1,
                   modifiers=SHIFT)
    a.buttons = 1
    a.move(*CellPixel(25, 25))
    a.release()
    time.sleep(0.5)
    a.browser.evaluate("1")
    fill = SyncFrames(a, room)
    print("%-58s %s" % ("sync messages for a brush-8 click of 30 cells, bytes",
                        stroke))
    print("%-58s %s" % ("sync messages for a 16 x 16 fill, bytes", fill))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--web", "--source"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    out = tempfile.mkdtemp(prefix="measure-together-")
    t = Scenario("measure", out, None, os.path.abspath(args.source), out)
    t.webDir = os.path.abspath(args.web)
    t.browsers, t.closers = [], []
    room = "measured"
    try:
        server = TogetherServer(t, os.path.join(t.folder, "data"))
        t.closers.append(server)
        idle = ResidentKiB(server.process.pid)
        pages = [Join(t, server, "room=" + room, room) for _ in range(5)]
        for page in pages:
            page.browser.evaluate(PROBE)
        Latency(pages[0], pages[1])
        Busy(pages, server)
        print("%-58s %d KiB before the room, %d KiB with it and five pages"
              % ("the server's resident memory", idle, ResidentKiB(server.process.pid)))
        Bytes(pages[0], room)
        print("load: %s" % open("/proc/loadavg").read().strip())
    finally:
        CloseAll(t)


if __name__ == "__main__":
    main()
