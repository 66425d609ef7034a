#!/usr/bin/env python3
"""The examples for game programmers, run: the summary of the sample map and
of a refused one, and the picture that the drawing example writes, which must
be torq-map render's pixel for pixel, on the sample map and on one of values
at their limits (tiles beyond the sheet, objects off the map)."""
import argparse
import os
import struct
import subprocess
import sys
import tempfile


class Failure(Exception):
    pass


def Run(command, status=0):
    done = subprocess.run(command, capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    if done.returncode != status:
        raise Failure("%s: exit status %d, not %d\n%s" % (" ".join(command), done.returncode,
                                                          status, done.stderr))
    return done


def Pixels(path):
    """(width, height, bits per pixel, the pixel bytes) of an uncompressed BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    return width, height, bits, data[offset:]


def EdgeMap(path):
    """Tiles at and beyond the sheet's ends, objects off the map and of types
    whose tiles lie beyond the sheet or below it."""
    values = [-2147483648, -1, 0, 5, 16, 63, 64, 70000, 524288, 2147483647]
    lines = ["64"] + ["".join("%d " % values[(x * 7 + y * 3) % len(values)] for y in range(64))
                      for x in range(64)]
    lines += ["%d %d %d" % o for o in [(0, -1, 3), (1, 64, 2), (2, 3, -1), (3, 10, 63),
                                       (39, 5, 5), (40, 6, 6), (-5, 7, 7), (2147483647, 8, 8)]]
    lines.append("9999")
    lines += ["%d %d %d" % o for o in [(24, 5, 5), (31, 6, 6), (23, 2, 2), (-41, 4, 4),
                                       (2147483600, 1, 1), (5, 63, 63)]]
    lines += ["5555", "4444"]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())


def Main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--examples", required=True)
    parser.add_argument("--torq-map", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    summary = os.path.join(args.examples, "torqmap-summary")
    view = os.path.join(args.examples, "torqmap-view")
    images = os.path.join(args.source, "images")
    village = os.path.join(args.source, "sample-maps", "village")

    out = Run([summary, village]).stdout.splitlines()
    checked = Run([args.torq_map, "check", village]).stdout
    counts = checked[checked.index("(") + 1:checked.index(")")]
    if out[0] != "%s: format 1, 64 x 64 cells, %s" % (village, counts):
        raise Failure("the summary starts %r; torq-map check says %r" % (out[0], checked))
    if out[-1] != village + ": every value has a tile":
        raise Failure("the summary of the village ends %r" % out[-1])

    with tempfile.TemporaryDirectory() as scratch:
        refused = os.path.join(scratch, "refused")
        with open(refused, "w") as f:
            f.write("32\n")
        err = Run([summary, refused], status=1).stderr
        if err != refused + ": line 1: map size is 32, expected 64\n":
            raise Failure("a refused map's summary says %r" % err)

        edge = os.path.join(scratch, "edge")
        EdgeMap(edge)
        for name, path in (("the village", village), ("a map at the limits", edge)):
            drawn, rendered = os.path.join(scratch, "drawn.bmp"), os.path.join(scratch, "r.bmp")
            Run([view, path, images, drawn])
            Run([args.torq_map, "render", path, rendered, "--images", images])
            if Pixels(drawn) != Pixels(rendered):
                raise Failure("%s: the example's picture is not torq-map render's" % name)


if __name__ == "__main__":
    try:
        Main()
    except Failure as failure:
        print("library.examples: %s" % failure, file=sys.stderr)
        sys.exit(1)
