"""Times torq-map export and import of the sample map beside Tiled converting
the same map between its two formats, as whole processes, interleaved in
rounds; the floor, `torq-map --help`, is what starting the tool costs before
it reads anything. Fails if an imported map differs from the sample map.

Run through scripts/measure-tiled, in the scratch folder it makes: the sample
map as `village`, the shipped images, and a home of its own for Tiled."""

import sys

from measure import Interleaved, Report, Timed

ROUNDS = 21
TILED_TMX = "tiled --export-map village.tmj tiled.tmx"
TILED_TMJ = "tiled --export-map village.tmx tiled.tmj"
# Each command and Tiled's conversion it is set beside: writing TMX (from
# TMJ) for the TMX export and the TMX import, writing TMJ for the TMJ ones.
COMMANDS = [
    ("torq-map export village village.tmx", TILED_TMX),
    ("torq-map export village village.tmj", TILED_TMJ),
    ("torq-map import village.tmx village-tmx", TILED_TMX),
    ("torq-map import village.tmj village-tmj", TILED_TMJ),
    (TILED_TMX, None),
    (TILED_TMJ, None),
    ("torq-map --help", None),
]


def main():
    tool = sys.argv[1]

    def argv(command):
        words = command.split()
        return [tool] + words[1:] if words[0] == "torq-map" else words

    times = Interleaved(ROUNDS, COMMANDS, lambda command, _: Timed(argv(command)))
    Report([(command, times[command], times[peer] if peer else None, "", 1)
            for command, peer in COMMANDS], ROUNDS,
           heads=("command", "ms", "Tiled's conversion (ms)", "/ Tiled"))
    for name in ("village-tmx", "village-tmj"):
        with open(name, "rb") as imported, open("village", "rb") as sample:
            if imported.read() != sample.read():
                sys.exit("%s differs from the sample map" % name)


if __name__ == "__main__":
    main()
