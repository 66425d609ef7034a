"""The time from input to picture in Tiled beside the editor and the
event-waiting floor (bench/floors/input.c), in the same interleaved rounds:
bench/input_latency.py's press on the map, key that toggles the grid (Tiled's
Ctrl+G, the editor's G) and motion in a drag, each program under an Xvfb of
its own. Tiled shows the sample map as TMX, its window set to the screen's
800 x 600, its Project and Properties docks closed, the terrain layer, one
tile and the stamp brush picked.

Run through scripts/measure-tiled, in the scratch folder it makes."""

import argparse
import os
import shutil
import subprocess
import tempfile
import time

import input_latency
from measure import Interleaved, Report
from measure_editor import Gestured

# Where Tiled 1.8 puts these on an 800 x 600 screen with no window manager.
PROJECT_DOCK_CLOSE = (95, 31)
PROPERTIES_DOCK_CLOSE = (261, 100)  # where it moves once the Project dock is gone
TERRAIN_LAYER = (591, 187)
A_TILE = (591, 330)


def _SetUpTiled(driver):
    server = driver.server
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                            env=dict(os.environ, DISPLAY=server.display), check=True,
                            stdout=subprocess.PIPE).stdout.split()[0].decode()
    server.xdotool("windowsize", window, input_latency.WIDTH, 600)
    time.sleep(0.5)
    for point in (PROJECT_DOCK_CLOSE, PROPERTIES_DOCK_CLOSE, TERRAIN_LAYER, A_TILE):
        server.xdotool("mousemove", *point, "click", 1)
        time.sleep(0.3)
    server.xdotool("key", "b")
    time.sleep(0.5)


TILED = input_latency.Layout(origin=(12, 200), cell=6, key=input_latency.XK_G, control=True,
                             setUp=_SetUpTiled)


def Round(name, command, work, trials, seed):
    """One program's gestures in a folder of its own holding the sample map
    (and, as Tiled's home, nothing it kept from another round)."""
    run = tempfile.mkdtemp(dir=work)
    for entry in ("engine.cfg", "images", "maps", "village.tmx"):
        source = os.path.join(work, "source", entry)
        (shutil.copytree if os.path.isdir(source) else shutil.copy)(source,
                                                                     os.path.join(run, entry))
    os.environ.update(HOME=run, XDG_RUNTIME_DIR=run, QT_QPA_PLATFORM="xcb")
    layout = TILED if name == "Tiled" else input_latency.EDITOR
    return Gestured(name, command, run, work, trials, seed, layout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--editor", required=True)
    parser.add_argument("--floor", required=True, help="bench/floors/input.c's program")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--trials", type=int, default=20)
    args = parser.parse_args()
    work = os.getcwd()
    programs = [("waiting floor", [args.floor]), ("editor", [args.editor]),
                ("Tiled", ["tiled", "village.tmx"])]
    seeds = iter(range(10 ** 6))
    latency = Interleaved(args.rounds, programs, lambda name, command: Round(
        name, command, work, args.trials, next(seeds)), progress="input to picture")
    keys = list(latency["waiting floor"][0])

    def rows(program, peer):
        return [(key + " (ms)", [r[key] for r in latency[program]],
                 [r[key] for r in latency[peer]], "", 2) for key in keys]

    print("\nInput to picture: from an XTest event until its pixels are in Xvfb's framebuffer.")
    Report(rows("editor", "Tiled"), args.rounds, heads=("measure", "editor", "Tiled",
                                                         "editor / Tiled"))
    Report(rows("editor", "waiting floor"), args.rounds,
           heads=("measure", "editor", "waiting floor", "editor / floor"))
    Report(rows("Tiled", "waiting floor"), args.rounds,
           heads=("measure", "Tiled", "waiting floor", "Tiled / floor"))


if __name__ == "__main__":
    main()
