"""Takes the README's picture: the editor started on the sample village with
extras on, a few objects placed by hand, the selection mark on the chosen
object, and the pointer over the map outlining the cell an object would go on,
saved as docs/editor.png.
Run from anywhere after a build:
    python3 tests/e2e/screenshot_readme.py [path of torq-editor]"""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import glob
import os
import shutil
import tempfile

from designer import CellPixel, Designer
from harness import Failure, Run, Scenario, WINDOW

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def Main():
    editorPath = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                                 else os.path.join(SOURCE, "build", "torq-editor"))
    out = tempfile.mkdtemp(prefix="torq-readme-")
    scenario = Scenario("readme", out, editorPath, SOURCE, "")
    try:
        work = scenario.workDir({"extras": "1"})
        for sample in glob.glob(os.path.join(SOURCE, "sample-maps", "*")):
            shutil.copy(sample, work.maps)
        editor = scenario.start(scenario.server(), work, args=["village"])
        d = Designer(editor)
        if editor.newMessages(0, "starting on village") != ["Loaded maps/village"]:
            raise Failure("the sample map did not load: %s" % editor.stderr())
        # A designer at work: a grove, cows in the meadow, a knight on the bridge,
        # with brush 4 chosen for the paths to come.
        d.chooseBrush(4)
        d.chooseObjectA(0)
        for cell in ((54, 50), (56, 51), (58, 50), (55, 53), (57, 54), (59, 52)):
            d.placeOn(*cell)
        d.chooseObjectB(9)
        for cell in ((55, 18), (58, 21), (60, 17)):
            d.placeOn(*cell)
        d.chooseObjectB(3)
        d.placeOn(44, 31)
        d.move(*CellPixel(44, 31))
        shot = editor.screenshot("readme")
        target = os.path.join(SOURCE, "docs", "editor.png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # Without the time stamps a picture that looks the same is the same file.
        Run(["convert", shot, "-crop", WINDOW.geometry(), "+repage", "-strip", target])
        print("wrote %s" % target)
    except Failure as failure:
        print("no picture: %s (see %s)" % (failure, scenario.folder))
        return 1
    finally:
        scenario.close()
    shutil.rmtree(out, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(Main())
