#!/usr/bin/env python3
"""Turns the inputs that the end-to-end scenarios recorded (each editor's
<label>.inputs in the scenario's folder) into seeds for fuzz_events, in the
language of fuzz/EventStream.h: each step's events, then a frame.
Usage: fuzz/seeds_from_e2e.py RUNS_DIR... OUT_DIR
  e.g. fuzz/seeds_from_e2e.py build/tests/e2e/runs fuzz/corpus/fuzz_events"""

import os
import struct
import sys

# The order of Keys and Modifiers in fuzz/EventStream.cpp.
KEYS = ["Escape", "space", "Up", "Down", "Left", "Right", "z", "y", "s", "Delete", "BackSpace",
        "g", "F1", "question", "slash", "Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L",
        "a", "Return", "Tab", "F4", "KP_0", "r", "f", "x", "c", "v"]
MODIFIERS = [(), ("ctrl",), ("rctrl",), ("shift",), ("ctrl", "shift"), ("rctrl", "rshift"),
             ("alt",), ("ctrl", "alt")]
FRAME = bytes([0x0A])


def Key(name, down):
    parts = name.split("+")
    key = parts[-1]
    mods = tuple(sorted(m.lower() for m in parts[:-1]))
    modifier = next((i for i, m in enumerate(MODIFIERS) if tuple(sorted(m)) == mods), 0)
    index = KEYS.index(key) if key in KEYS else len(KEYS)  # past the list: SDLK_UNKNOWN
    return bytes([modifier << 4 | (3 if down else 4), index])


def Step(words):
    kind, args = words[0], words[1:]
    if kind == "move":
        x, y = (min(max(int(v), 0), 1023) for v in args)
        return bytes([0x00]) + struct.pack(">HH", x, y) + FRAME
    if kind in ("down", "up"):
        return bytes([(int(args[0]) - 1) << 4 | (1 if kind == "down" else 2)]) + FRAME
    if kind == "key":
        return Key(args[0], True) + Key(args[0], False) + FRAME
    if kind in ("keydown", "keyup"):
        return Key(args[0], kind == "keydown") + FRAME
    if kind == "resize":
        return bytes([0x06, int(args[0]) // 4 & 255, int(args[1]) // 4 & 255]) + FRAME
    if kind == "focus":  # gained (1) or lost (0): input and mouse focus
        return bytes([(int(args[0]) | (1 | 2) << 1) << 4 | 5]) + FRAME
    if kind == "close":
        return bytes([0x08]) + FRAME
    return b""


def Seed(path):
    with open(path) as f:
        lines = [line.split() for line in f if line.strip()]
    extras, arguments = lines[0][1], int(lines[0][2])
    switches = (1 if extras == "1" else 0) | (4 if arguments else 0)
    return bytes([switches]) + b"".join(Step(words) for words in lines[1:])


def Main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[-1]
    os.makedirs(out, exist_ok=True)
    for runs in sys.argv[1:-1]:
        for folder, _, files in sorted(os.walk(runs)):
            for name in sorted(files):
                if not name.endswith(".inputs"):
                    continue
                scenario = os.path.relpath(folder, runs).replace(os.sep, "-")
                seed = Seed(os.path.join(folder, name))
                if len(seed) > 1:
                    with open(os.path.join(out, "%s-%s" % (scenario, name[:-7])), "wb") as f:
                        f.write(seed)


if __name__ == "__main__":
    Main()
