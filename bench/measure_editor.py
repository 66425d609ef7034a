"""Measures the editor and torq-map render against their floors, in the same
run and interleaved: small SDL programs of our own (bench/floors/) that do only
the unavoidable part of the same visible work. Every figure is printed with its
floor and the ratio, as bench/measure.py reports every measurement.

Each program runs under an X server of its own (Xvfb, 800 x 600 x 24, no window
manager). CPU is the on-CPU time of all the program's threads
(/proc/PID/task/*/schedstat), and of the X server's; memory is the proportional
set size (PSS) from /proc/PID/smaps_rollup. The first frame is seen in Xvfb's
framebuffer file; it is taken again in twice as many starts that do nothing
else, since it moves most with the machine's load.

Run through scripts/measure, which builds what is measured."""

import argparse
import collections
import mmap
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

import input_latency
from measure import Interleaved, Report, Timed

WIDTH, HEIGHT = 800, 600
LOAD_BUTTON = (590, 345)
OFF_MAP = (700, 590)
STATUS_SECONDS = 3.0


def Cpu(pid):
    """On-CPU nanoseconds of every thread of pid so far."""
    total = 0
    task = "/proc/%d/task" % pid
    for tid in os.listdir(task):
        try:
            with open("%s/%s/schedstat" % (task, tid)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def Pss(pid):
    """PSS and RSS in MB."""
    values = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if parts[0] in ("Pss:", "Rss:"):
                values[parts[0][:-1]] = int(parts[1]) / 1024
    return values["Pss"], values["Rss"]


class Server:
    """An Xvfb of its own whose framebuffer is a file we can read."""

    def __init__(self, work, display=None, cursor=True):
        """display: the display (":N") to start it on; None, one it finds free.
        cursor: False starts it without the pointer's picture."""
        self.fbdir = tempfile.mkdtemp(dir=work)
        read, write = os.pipe()
        where = [display] if display else ["-displayfd", str(write)]
        self.process = subprocess.Popen(
            ["Xvfb"] + where + ["-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
                                "-br", "-noreset", "-nolisten", "tcp", "-fbdir", self.fbdir] +
            ([] if cursor else ["-nocursor"]),
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        self.display = display or self._displayFound(read)
        if display:
            os.close(read)
            self._waitFor(display)
        path = os.path.join(self.fbdir, "Xvfb_screen0")
        self.file = open(path, "rb")
        self.fb = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        self.pixels = len(self.fb) - WIDTH * HEIGHT * 4
        # The top 200 rows: the pointer rests at the centre until it is moved.
        self.top = (self.pixels, self.pixels + WIDTH * 200 * 4)
        self.black = bytes(self.top[1] - self.top[0])

    @staticmethod
    def _displayFound(read):
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(read)
        return ":" + number.decode().strip()

    def _waitFor(self, display):
        """Until the server on display takes connections, or it has ended."""
        socket = "/tmp/.X11-unix/X" + display.lstrip(":").split(".")[0]
        deadline = time.time() + 10
        while not os.path.exists(socket) or time.time() < deadline - 9.8:
            if self.process.poll() is not None or time.time() > deadline:
                raise SystemExit("Xvfb did not start on %s (is the display taken?)" % display)
            time.sleep(0.05)

    def topIsBlack(self):
        return self.fb[self.top[0]:self.top[1]] == self.black

    def picture(self):
        return self.fb[self.pixels:]

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True,
                       env=dict(os.environ, DISPLAY=self.display))

    def stop(self):
        self.fb.close()
        self.file.close()
        self.process.terminate()
        self.process.wait()


def Start(command, cwd, display):
    """Starts command; returns the process and the monotonic time of its exec."""
    read, write = os.pipe()

    def stamp():
        os.write(write, b"%d" % time.clock_gettime_ns(time.CLOCK_MONOTONIC))
        os.close(write)

    process = subprocess.Popen(command, cwd=cwd, env=dict(os.environ, DISPLAY=display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=stamp, pass_fds=[write])
    os.close(write)
    execAt = int(os.read(read, 32))
    os.close(read)
    return process, execAt


def Drag(server):
    """A painting drag: press on the map, 200 moves 10 ms apart, release."""
    args = ["mousemove", 20, 20, "mousedown", 1]
    for i in range(200):
        args += ["mousemove", 20 + (i * 5) % 480, 20 + i * 2, "sleep", "0.01"]
    args += ["mouseup", 1]
    server.xdotool(*args)


def FirstFrame(name, server, process, execAt):
    """Milliseconds from exec until the first frame shows."""
    while server.topIsBlack():
        if process.poll() is not None:
            raise SystemExit("%s ended before its first frame" % name)
    return (time.clock_gettime_ns(time.CLOCK_MONOTONIC) - execAt) / 1e6


def Stop(process, server):
    if process.poll() is None:
        process.terminate()
        process.wait()
    server.stop()


def StartOnly(name, command, cwd, work):
    """A start and nothing else: the first frame alone, in milliseconds."""
    server = Server(work)
    process, execAt = Start(command, cwd, server.display)
    try:
        return FirstFrame(name, server, process, execAt)
    finally:
        Stop(process, server)


def Session(name, command, cwd, work, idleSeconds):
    """One program's round: first frame, memory and CPU at rest, CPU in a drag."""
    server = Server(work)
    process, execAt = Start(command, cwd, server.display)
    try:
        firstFrame = FirstFrame(name, server, process, execAt)
        # The editor opens the sample map with its Load button and lets the
        # status line expire; the floor gets the same clicks.
        server.xdotool("mousemove", *LOAD_BUTTON, "click", 1)
        time.sleep(STATUS_SECONDS + 0.5)
        server.xdotool("mousemove", *OFF_MAP)
        time.sleep(1.0)
        pss, rss = Pss(process.pid)

        def cpuOver(action):
            cpu0, x0, t0 = Cpu(process.pid), Cpu(server.process.pid), time.monotonic_ns()
            action()
            cpu1, x1, t1 = Cpu(process.pid), Cpu(server.process.pid), time.monotonic_ns()
            return 100 * (cpu1 - cpu0) / (t1 - t0), 100 * (x1 - x0) / (t1 - t0)

        idle, xIdle = cpuOver(lambda: time.sleep(idleSeconds))
        before = server.picture()

        def drag():
            Drag(server)
            time.sleep(0.05)  # the last moves' frames

        dragging, xDragging = cpuOver(drag)
        if server.picture() == before:
            raise SystemExit("%s: the drag changed nothing on screen" % name)
        if process.poll() is not None:
            raise SystemExit("%s ended during its session" % name)
        return {"first frame (ms)": firstFrame, "PSS at rest (MB)": pss, "RSS at rest (MB)": rss,
                "idle CPU (% of a core)": idle, "X server idle CPU (%)": xIdle,
                "drag CPU (% of a core)": dragging, "X server drag CPU (%)": xDragging}
    finally:
        Stop(process, server)


def InputToPicture(name, command, source, work, trials, seed):
    """One program's round of input_latency's gestures, in a working folder
    of its own (so that no work the editor kept is brought back): the
    median and the 90th percentile of each gesture's trials."""
    run = tempfile.mkdtemp(dir=work)
    os.makedirs(os.path.join(run, "maps"))
    shutil.copy(os.path.join(source.config, "engine.cfg"), run)
    shutil.copytree(source.images, os.path.join(run, "images"))
    shutil.copy(source.map, os.path.join(run, "maps"))
    return Gestured(name, command, run, work, trials, seed)


def Gestured(name, command, run, work, trials, seed, layout=input_latency.EDITOR):
    """Starts command in run under an Xvfb of its own without a pointer and
    plays input_latency's gestures on layout: the median and the 90th
    percentile of each gesture's trials. Removes run at the end."""
    server = Server(work, cursor=False)
    process, execAt = Start(command, run, server.display)
    try:
        FirstFrame(name, server, process, execAt)
        time.sleep(STATUS_SECONDS + 0.5)  # the start's line gone; the program settled
        times = input_latency.Gestures(server, trials, seed, layout)
        if process.poll() is not None:
            raise SystemExit("%s ended during its gestures" % name)
        figures = {}
        for gesture, values in times.items():
            figures[gesture + ", median"] = statistics.median(values)
            figures[gesture + ", 90th percentile"] = input_latency.Percentile90(values)
        return figures
    except input_latency.Timeout as timeout:
        raise SystemExit("%s: the %s changed nothing on screen within 2 s" % (name, timeout))
    finally:
        Stop(process, server)
        shutil.rmtree(run, ignore_errors=True)


def RawRgbFromBmp(bmp, raw):
    """The pixels of a 24-bit bottom-up BMP as top-down RGB rows."""
    with open(bmp, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    rowBytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(data[offset + y * rowBytes:offset + y * rowBytes + width * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rows.append(bytes(row))
    with open(raw, "wb") as f:
        f.write(b"".join(rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--editor", required=True)
    parser.add_argument("--map-tool", required=True)
    parser.add_argument("--floors", required=True, help="folder of floor-window and floor-render")
    parser.add_argument("--source", required=True)
    parser.add_argument("--images", help="another images folder")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=12.0)
    parser.add_argument("--latency-rounds", type=int, default=11)
    parser.add_argument("--trials", type=int, default=20, help="of each gesture in a round")
    parser.add_argument("--only", choices=["latency", "start"],
                        help="measure input to picture alone, or --rounds starts alone")
    parser.add_argument("--before", help="another build of the editor, such as the commit "
                        "before, measured in the same rounds and reported beside")
    args = parser.parse_args()
    for name in ("editor", "map_tool", "floors", "source", "images", "before"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.rounds < 5:
        parser.error("at least 5 rounds")
    if not 5 <= args.trials <= input_latency.MAX_TRIALS:
        parser.error("from 5 to %d trials" % input_latency.MAX_TRIALS)

    work = tempfile.mkdtemp(prefix="torq-measure-")
    try:
        run = os.path.join(work, "run")
        os.makedirs(os.path.join(run, "maps"))
        shutil.copy(os.path.join(args.source, "engine.cfg"), run)
        shutil.copytree(args.images or os.path.join(args.source, "images"),
                        os.path.join(run, "images"))
        shutil.copy(os.path.join(args.source, "sample-maps", "village"), os.path.join(run, "maps"))

        editors = [("torq-editor", [args.editor])]
        if args.before:
            editors.append(("before", [args.before]))
        programs = [("floor", [os.path.join(args.floors, "floor-window")])] + editors
        if args.only == "start":
            MeasureStarts(args.rounds, programs, run, work)
            return
        latency = MeasureInputToPicture(args, work, editors)
        if args.only == "latency":
            ReportInputToPicture(latency, args.latency_rounds, editors)
            return
        sessions = Interleaved(args.rounds, programs, lambda name, command: Session(
            name, command, run, work, args.idle_seconds), progress="sessions")
        # The first frame moves most with the machine's load: twice as many
        # starts again, with nothing else done in them.
        starts = Interleaved(2 * args.rounds, programs, lambda name, command: {
            "first frame (ms)": StartOnly(name, command, run, work)})

        village = os.path.join(run, "maps", "village")
        bmp, raw = os.path.join(work, "village.bmp"), os.path.join(work, "village.rgb")
        subprocess.run([args.map_tool, "render", village, bmp], cwd=run, check=True)
        RawRgbFromBmp(bmp, raw)
        renderRounds = 3 * args.rounds
        render = Interleaved(renderRounds, [
            ("program", [args.map_tool, "render", village, os.path.join(work, "out.png")]),
            ("floor", [os.path.join(args.floors, "floor-render"), raw,
                       os.path.join(work, "floor.png")])],
            lambda name, command: Timed(command, run))

        def column(name, key):
            return [round_[key] for round_ in sessions[name] + starts[name] if key in round_]

        targets = {"PSS at rest (MB)": "2.00", "idle CPU (% of a core)": "1.10",
                   "drag CPU (% of a core)": "2.00", "X server drag CPU (%)": "2.00"}
        for editor, _ in editors:
            rows = []
            for key in ["PSS at rest (MB)", "RSS at rest (MB)", "idle CPU (% of a core)",
                        "X server idle CPU (%)", "drag CPU (% of a core)",
                        "X server drag CPU (%)"]:
                rows.append((key, column(editor, key), column("floor", key),
                             targets.get(key, ""), 2))
            Report(rows, args.rounds, heads=("measure", editor, "floor", "program / floor"))
            key = "first frame (ms)"
            Report([(key, column(editor, key), column("floor", key), "1.20", 2)],
                   3 * args.rounds, heads=("measure", editor, "floor", "program / floor"))
        Report([("render to PNG (ms)", render["program"], render["floor"], "1.15", 1)],
               renderRounds)
        print("\nprogram: torq-editor (torq-map render for the render row); floor: "
              "bench/floors/window.c (render.c)")
        ReportInputToPicture(latency, args.latency_rounds, editors)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def MeasureStarts(rounds, programs, run, work):
    """The first frame of each program in rounds starts that do nothing else,
    interleaved, each against the floor's."""
    starts = Interleaved(rounds, programs, lambda name, command: StartOnly(
        name, command, run, work), progress="starts")
    for name, _ in programs[1:]:
        Report([("first frame (ms)", starts[name], starts["floor"], "1.20", 2)], rounds,
               heads=("measure", name, "floor", "program / floor"))


def MeasureInputToPicture(args, work, editors):
    """{program: [figures of each round]} for the editors and the two floors
    of bench/floors/input.c, interleaved."""
    Source = collections.namedtuple("Source", "config images map")
    source = Source(args.source, args.images or os.path.join(args.source, "images"),
                    os.path.join(args.source, "sample-maps", "village"))
    floor = os.path.join(args.floors, "floor-input")
    programs = [("waiting floor", [floor]), ("sleeping floor", [floor, "--sleep"])] + editors
    seeds = iter(range(10 ** 6))
    return Interleaved(args.latency_rounds, programs, lambda name, command: InputToPicture(
        name, command, source, work, args.trials, next(seeds)), progress="input to picture")


def ReportInputToPicture(latency, rounds, editors):
    """Each editor against the waiting floor (the targets), then the floor
    that sleeps 17 ms a frame against it, for scale."""
    keys = list(latency["waiting floor"][0])
    targets = {key: ("2" if key.endswith("median") else "3") for key in keys}

    def rows(program):
        return [(key + " (ms)", [r[key] for r in latency[program]],
                 [r[key] for r in latency["waiting floor"]], targets[key], 2) for key in keys]

    print("\nInput to picture: from an XTest event until its pixels are in Xvfb's framebuffer.")
    for editor, _ in editors:
        Report(rows(editor), rounds, heads=("measure", editor, "waiting floor", "editor / floor"))
    Report([row[:3] + ("", 2) for row in rows("sleeping floor")], rounds,
           heads=("measure", "sleeping floor", "waiting floor", "sleeping / waiting"))
    print("\nwaiting floor: bench/floors/input.c, sleeping on its X connection; sleeping "
          "floor: the same with --sleep, 17 ms a frame")


if __name__ == "__main__":
    main()
