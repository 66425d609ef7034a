"""How this project measures, the one way that scripts/measure,
scripts/measure-tiled and scripts/bench share. What is compared runs in rounds,
interleaved, who goes first alternating, so that a drift in the machine's load
favours none. Every figure is the median of its rounds, with their spread
(lowest to highest); every ratio is taken within its round, then its median,
so that load moving the machine's speed between rounds cancels out."""

import statistics
import subprocess
import sys
import time


def Interleaved(rounds, entries, run, progress=None):
    """{name: [run(name, what) in each round]} for the (name, what) entries,
    their order reversed every other round. With progress, a line on standard
    error after each round says how far the runs it names have come."""
    results = {name: [] for name, _ in entries}
    for r in range(rounds):
        for name, what in entries if r % 2 == 0 else entries[::-1]:
            results[name].append(run(name, what))
        if progress:
            print("%s: round %d of %d done" % (progress, r + 1, rounds), file=sys.stderr)
    return results


def Run(command, cwd=None):
    """Runs command, its output dropped; a failure ends the measuring with the
    command's own words."""
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise SystemExit("measuring %s: exit status %d: %s" % (
            " ".join(command), done.returncode, done.stderr.decode(errors="replace").strip()))


def Timed(command, cwd=None):
    """Milliseconds from starting command to its end."""
    start = time.monotonic_ns()
    Run(command, cwd)
    return (time.monotonic_ns() - start) / 1e6


def Spread(values, digits):
    """The median, then the lowest and the highest in brackets."""
    return "%.*f (%.*f-%.*f)" % (digits, statistics.median(values), digits, min(values),
                                 digits, max(values))


def Report(rows, rounds, heads=("measure", "program", "floor", "program / floor")):
    """Prints rows of (name, values, the floor's values or None, target,
    digits), the values one a round, as a table under heads: each figure's
    spread, and that of the ratios to the floor taken round by round. The
    target column is there only where a row has a target."""
    table = []
    for name, values, floors, target, digits in rows:
        ratios = [v / f for v, f in zip(values, floors)] if floors else None
        table.append([name, Spread(values, digits), Spread(floors, digits) if floors else "",
                      Spread(ratios, 2) if ratios else "", target])
    heads = list(heads) + ["target"]
    if not any(row[-1] for row in table):
        heads.pop()
        table = [row[:-1] for row in table]
    widths = [max(len(cell) for cell in column) for column in zip(heads, *table)]
    print()
    print("Medians of %d rounds, lowest-highest in brackets; the ratio is taken within each "
          "round." % rounds)
    for i, row in enumerate([heads] + table):
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if i == 0:
            print("-" * (sum(widths) + 2 * (len(widths) - 1)))
