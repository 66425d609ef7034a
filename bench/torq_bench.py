"""Runs torq-bench (Google Benchmark) in rounds, each round twice, interleaved:
headless on SDL's dummy driver and in an X window under Xvfb. A round is one
process running every benchmark once, so each figure's floor is timed in the
same process, seconds apart; bench/measure.py reports the medians and the
ratios taken within each round. Then the undo history's memory after
BM_HistoryAfterDrags, from its label.

Usage: torq_bench.py TORQ-BENCH [ARGUMENT...], the arguments going to
torq-bench. Run through scripts/bench, which builds it."""

import json
import os
import statistics
import sys
import tempfile

from measure import Interleaved, Report, Run

ROUNDS = 5
RUNS = [
    ("headless (SDL dummy driver)", ["env", "SDL_VIDEODRIVER=dummy"]),
    ("X window (Xvfb 800 x 600 x 24)", ["xvfb-run", "-a", "-s", "-screen 0 800x600x24 -nolisten tcp",
                                        "env", "SDL_VIDEODRIVER=x11"]),
]
# Each benchmark's floor, by the start of its name.
FLOORS = [("BM_WholeFrame", "BM_FloorRepaint"), ("BM_ComposeFrame", "BM_FloorRepaint"),
          ("BM_FrameWhilePainting", "BM_FloorDragFrame"), ("BM_FrameMovingOutline", "BM_FloorDragFrame"),
          ("BM_FrameMovingStamp", "BM_FloorDragFrame"),
          ("BM_UndoFullMapLoad", "BM_PlainMapCopy"),
          ("BM_DiffBusyMaps", "BM_LoadThreeMaps"), ("BM_MergeBusyMaps", "BM_LoadThreeMaps"),
          ("BM_RecoveryWrite", "BM_FrameSleep")]
MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def Round(prefix, bench, out):
    """Each benchmark's result in one run of bench, in the order they ran."""
    Run(prefix + bench + ["--benchmark_out=" + out, "--benchmark_out_format=json"])
    with open(out) as f:
        results = [r for r in json.load(f)["benchmarks"] if r.get("run_type") == "iteration"]
    for result in results:
        if result.get("error_occurred"):
            raise SystemExit("torq-bench under %s: %s failed: %s" % (
                " ".join(prefix), result["name"], result.get("error_message", "")))
    return results


def Table(rounds):
    """Rows for measure.Report: each benchmark's microseconds in every round,
    beside its floor's."""
    times = {}
    for results in rounds:
        for result in results:
            us = result["real_time"] * MICROSECONDS[result["time_unit"]]
            times.setdefault(result["name"], []).append(us)
    rows = []
    for name, values in times.items():
        floor = next((f for start, f in FLOORS if name.startswith(start + "/") or name == start),
                     None)
        rows.append((name, values, times.get(floor), "", 2))
    return rows


def HistoryLine(rounds):
    """What BM_HistoryAfterDrags holds, the median of the rounds' labels."""
    labels = [dict(pair.split("=") for pair in result["label"].split())
              for results in rounds for result in results
              if result["name"].split("/")[0] == "BM_HistoryAfterDrags"]
    if not labels:
        return None
    b = {key: statistics.median(int(label[key]) for label in labels)
         for key in ("history", "heap", "floor")}
    return ("history after 1,000 drags of brush 8: %d bytes held, %d bytes of heap; "
            "a plain copy of the map: %d bytes of heap; heap / copy: %.1f" % (
                b["history"], b["heap"], b["floor"], b["heap"] / b["floor"]))


def main():
    bench = [os.path.abspath(sys.argv[1])] + sys.argv[2:]
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "round.json")
        rounds = Interleaved(ROUNDS, RUNS, lambda name, prefix: Round(prefix, bench, out),
                             progress="torq-bench")
    for name, _ in RUNS:
        print()
        print("== " + name)
        Report(Table(rounds[name]), ROUNDS, heads=("benchmark", "time (us)", "floor (us)",
                                                   "/ floor"))
    print("\nfloors: BM_FloorRepaint for BM_WholeFrame and BM_ComposeFrame, BM_FloorDragFrame "
          "for BM_FrameWhilePainting, BM_FrameMovingOutline and BM_FrameMovingStamp, BM_PlainMapCopy for "
          "BM_UndoFullMapLoad, BM_LoadThreeMaps for BM_DiffBusyMaps and BM_MergeBusyMaps, "
          "BM_FrameSleep for BM_RecoveryWrite")
    history = HistoryLine(rounds[RUNS[0][0]])
    if history:
        print(history)


if __name__ == "__main__":
    main()
