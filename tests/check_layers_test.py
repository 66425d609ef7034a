#!/usr/bin/env python3
"""scripts/check-layers on small trees of its own: a clean one passes, and
each fault is named in its sentence, quoted or angle-bracket include alike."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCRIPT = os.path.join(HERE, "scripts", "check-layers")
# The trees are checked against the repository's own layers.
LAYERS = os.path.join(HERE, "layers.txt")


def Folders():
    with open(LAYERS, encoding="utf-8") as lines:
        return [words[0] for words in (line.split("#")[0].split() for line in lines) if words]


# (what, files to write over the clean tree, folders to remove, the lines expected)
CASES = [
    ("a clean tree", {}, [], []),
    ("the standard <map> is not the folder map/",
     {"editor/E.cpp": "#include <map>\n#include <vector>\n#include \"map/M.h\"\n"}, [], []),
    ("an include upwards",
     {"video/V.h": '#include "editor/E.h"\n'}, [],
     ["video/V.h includes editor/E.h: video/ does not build on editor/"]),
    ("an angle-bracket include upwards",
     {"map/M.h": "#include <app/A.h>\n"}, [],
     ["map/M.h includes app/A.h: map/ does not build on app/"]),
    ("the map file including the map's manager beside it",
     {"mapfile/F.h": '#include "map/M.h"\n'}, [],
     ["mapfile/F.h includes map/M.h: mapfile/ does not build on map/"]),
    ("a side layer reaching the app",
     {"torq-map/R.h": '#include "app/A.h"\n'}, [],
     ["torq-map/R.h includes app/A.h: torq-map/ does not build on app/"]),
    ("a layer including a user",
     {"map/M.h": '#include "tests/X.h"\n', "tests/X.h": ""}, [],
     ["map/M.h includes tests/X.h, which only uses the layers"]),
    ("an include that names no file",
     {"config/C.h": '#include "nowhere/N.h"\n'}, [],
     ["config/C.h includes nowhere/N.h, which names no file here"]),
    ("the map file including SDL",
     {"mapfile/F.cpp": "#include <SDL.h>\n"}, [],
     ["mapfile/F.cpp reaches SDL/ through mapfile/F.cpp -> SDL/SDL.h; "
      "mapfile/ stays apart from engine/, video/, SDL/"]),
    ("the map file and the Tiled library reaching SDL through the platform",
     {"tiled/T.h": '#include "mapfile/F.h"\n', "mapfile/F.h": '#include "platform/P.h"\n',
      "platform/P.h": "#include <SDL.h>\n"}, [],
     ["mapfile/F.h reaches SDL/ through mapfile/F.h -> platform/P.h -> SDL/SDL.h; "
      "mapfile/ stays apart from engine/, video/, SDL/",
      "tiled/T.h reaches SDL/ through tiled/T.h -> mapfile/F.h -> platform/P.h -> SDL/SDL.h; "
      "tiled/ stays apart from engine/, video/, SDL/"]),
    ("the Tiled library reaching SDL",
     {"tiled/T.cpp": "#include <SDL.h>\n"}, [],
     ["tiled/T.cpp reaches SDL/ through tiled/T.cpp -> SDL/SDL.h; "
      "tiled/ stays apart from engine/, video/, SDL/"]),
    ("a circle of three, not repeated as units",
     {"platform/A.h": '#include "platform/B.h"\n', "platform/B.h": '#include "platform/C.h"\n',
      "platform/C.h": '#include "platform/A.h"\n'}, [],
     ["a circle of includes: platform/A.h -> platform/B.h -> platform/C.h -> platform/A.h"]),
    ("a file including itself, beside it",
     {"frame/F.h": '#include "F.h"\n'}, [],
     ["a circle of includes: frame/F.h -> frame/F.h"]),
    ("a .cpp including its own header is no circle",
     {"frame/F.h": "", "frame/F.cpp": '#include "frame/F.h"\n'}, [], []),
    ("units in circles, each circle once: A with B, B with C",
     {"editor/A.h": "", "editor/A.cpp": '#include "editor/A.h"\n#include "editor/B.h"\n',
      "editor/B.h": "", "editor/B.cpp": '#include "editor/A.h"\n#include "editor/C.h"\n',
      "editor/C.h": "", "editor/C.cpp": '#include "editor/B.h"\n'}, [],
     ["a circle of units: editor/A -> editor/B -> editor/A",
      "a circle of units: editor/C -> editor/B -> editor/C"]),
    ("a missing folder", {}, ["bench"],
     ["the folder bench/ is missing, though layers.txt names it"]),
    ("a folder in no layer", {"extra/W.cpp": "int w;\n"}, [],
     ["the folder extra/ holds sources but is in no layer; name it in layers.txt"]),
    ("the page's glue reaching into the editor",
     {"web/W.cpp": '#include "editor/E.h"\n', "editor/E.h": ""}, [], []),
]


def Run(what, files, removed):
    with tempfile.TemporaryDirectory() as root:
        shutil.copy(LAYERS, root)
        for folder in Folders():
            os.makedirs(os.path.join(root, folder))
            with open(os.path.join(root, folder, "E.h" if folder == "engine" else "X.h"), "w"):
                pass
        for folder in ("map", "editor", "app"):
            open(os.path.join(root, folder, folder[0].upper() + ".h"), "w").close()
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        for folder in removed:
            for name in os.listdir(os.path.join(root, folder)):
                os.remove(os.path.join(root, folder, name))
            os.rmdir(os.path.join(root, folder))
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return run.returncode, [line.replace("check-layers: ", "", 1)
                                for line in run.stderr.splitlines()]


def main():
    failures = 0
    for what, files, removed, expected in CASES:
        status, lines = Run(what, files, removed)
        if lines != expected or status != (1 if expected else 0):
            failures += 1
            print("check-layers test, %s: status %d, said %r, expected %r"
                  % (what, status, lines, expected), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
