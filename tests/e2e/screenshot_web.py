"""Takes the README's picture of the editor as a web page, in headless Chromium:
the page on the sample village with a few objects placed, saved as docs/web.png.
Run after scripts/build-web, with Debian's interpreter (python3-websocket):
    /usr/bin/python3 tests/e2e/screenshot_web.py [browser build folder]"""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import base64
import os
import shutil
import tempfile

from browser import Chromium, Page, StaticServer
from designer import CellPixel, Designer
from harness import Failure, Run, Scenario

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def Main():
    webDir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                             else os.path.join(SOURCE, "build-web"))
    out = tempfile.mkdtemp(prefix="torq-web-readme-")
    scenario = Scenario("web-readme", out, "", SOURCE, "")
    server = StaticServer(webDir)
    profile = os.path.join(scenario.folder, "profile")
    browser = Chromium(scenario.folder, "chromium", profile)
    try:
        page = Page(scenario, browser, server.url("torq-editor.html"))
        d = Designer(page)
        d.chooseObjectA(0)
        for cell in ((54, 50), (56, 51), (58, 50)):
            d.placeOn(*cell)
        d.chooseObjectB(3)
        d.placeOn(44, 31)
        d.move(*CellPixel(44, 31))
        page.screenshot("settled")
        box = browser.evaluate("(() => { const r = document.body.getBoundingClientRect();"
                               " return [r.right + 16, r.bottom + 16]; })()")
        shot = browser.send("Page.captureScreenshot", format="png", clip={
            "x": 0, "y": 0, "width": box[0], "height": box[1], "scale": 1})
        raw = os.path.join(scenario.folder, "page.png")
        with open(raw, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        target = os.path.join(SOURCE, "docs", "web.png")
        # Without the time stamps a picture that looks the same is the same file.
        Run(["convert", raw, "-strip", target])
        print("wrote %s" % target)
    except Failure as failure:
        print("no picture: %s (see %s)" % (failure, scenario.folder))
        return 1
    finally:
        browser.close()
        server.close()
        scenario.close()
    shutil.rmtree(out, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(Main())
