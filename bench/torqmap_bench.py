"""Runs torqmap-bench in rounds and reports the map library's reading of the
busy map against its two floors, each ratio taken within its round: parsing
the same map exported as TMX with pugixml alone (target 0.1 or less), and
memchr counting the map's lines (target 3 or less). Then the stripped size
of the shared library and the lines of its header.

Usage: torqmap_bench.py TORQMAP-BENCH LIBRARY HEADER. Run through
scripts/bench, which builds them."""

import json
import os
import subprocess
import sys
import tempfile

from measure import Interleaved, Report, Run

ROUNDS = 5
MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def Round(bench, out):
    Run([bench, "--benchmark_out=" + out, "--benchmark_out_format=json"])
    with open(out) as f:
        results = json.load(f)["benchmarks"]
    for result in results:
        if result.get("error_occurred"):
            raise SystemExit("torqmap-bench: %s failed: %s" % (result["name"],
                                                              result.get("error_message", "")))
    return {r["name"]: r["real_time"] * MICROSECONDS[r["time_unit"]] for r in results}


def StrippedSize(library):
    with tempfile.TemporaryDirectory() as work:
        stripped = os.path.join(work, "stripped.so")
        subprocess.run(["strip", "-o", stripped, library], check=True)
        return os.path.getsize(stripped)


def main():
    bench, library, header = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "round.json")
        rounds = Interleaved(ROUNDS, [("torqmap-bench", bench)],
                             lambda name, what: Round(what, out),
                             progress="torqmap-bench")["torqmap-bench"]

    def Times(name):
        return [r[name] for r in rounds]

    library_read = Times("BM_LibraryReadBusyMap")
    print("\n== the map library, reading the busy map (every cell painted, 1,000 objects a kind)")
    Report([("libtorqmap / pugixml parsing its TMX", library_read,
             Times("BM_PugixmlParseBusyTmx"), "0.1 or less", 1),
            ("libtorqmap / memchr counting its lines", library_read,
             Times("BM_MemchrBusyMapLines"), "3 or less", 1)],
           ROUNDS, heads=("measure", "library (us)", "floor (us)", "/ floor"))
    with open(header) as f:
        lines = sum(1 for _ in f)
    print("\n%s stripped: %d bytes; %s: %d lines" % (os.path.basename(library),
                                                      StrippedSize(library),
                                                      os.path.basename(header), lines))


if __name__ == "__main__":
    main()
