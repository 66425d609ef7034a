"""The browser editor against the desktop one:
    web.py --web W --editor E --source S --tools T --out DIR
where W is the browser build's folder (torq-editor.html and the rest) and E
the desktop editor. One designer session is played on the desktop editor
under Xvfb and on the page in headless Chromium, with real input on both; the
screenshots must agree pixel for pixel and the saved files byte for byte.
Then the page alone: its maps survive a reload and a restart of the browser
on the same profile, the download gives the saved file, opening a broken file
gives the desktop's message and a good one its title, and Escape ends it.
Then what a real browser does to a page (PageFaults): every key of the key
help, new files' modes, the ends, refused names, a file too large, the files
served, a file opened over a stored map, full, blocked and absent storage,
two tabs, closed tabs, a keyboard and a screen reader, and fingers."""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import argparse
import os
import shutil
import signal
import socket
import time
import traceback
import urllib.error
import urllib.request

from browser import Chromium, Page, StaticServer
from designer import SAVE, CellPixel, Designer, SwatchPixel
from mapfile import MapModel
from harness import (MAP_AREA, WINDOW, Background, ExpectDifferent, ExpectSame, Failure, Rect,
                     KillGroup, Scenario)

ALT, CTRL, SHIFT = 1, 2, 8  # DevTools' modifier bits
STATUS_SECONDS = 3.2  # the status line's three seconds, and a frame
BROKEN = b"64\r\n1 2 x\r\n"
EMPTY_PANEL = (700, 450)  # a pixel of the canvas where a click does nothing


def PlaySession(editor, undo):
    """The same clicks on either editor; returns the screenshots by name and the
    messages of Save and Load. undo presses Ctrl+Z on that editor."""
    d = Designer(editor)
    shots = {}
    # The start's "Loaded" message goes first, so both pictures lack it.
    time.sleep(STATUS_SECONDS)
    shots["start"] = editor.screenshot("start")
    d.chooseTile(3)
    for size, cell in ((1, (2, 2)), (2, (10, 10)), (4, (20, 20)), (8, (30, 30))):
        d.chooseBrush(size)
        d.paintCell(*cell)
    shots["brushes"] = editor.screenshot("brushes")
    d.chooseTile(5)
    d.chooseBrush(2)
    d.drag([CellPixel(5, 50), CellPixel(9, 50), CellPixel(14, 53), (530, 300), CellPixel(60, 55)])
    shots["drag"] = editor.screenshot("drag")
    d.rightClick(*CellPixel(44, 12))
    d.chooseBrush(1)
    d.paintCell(45, 12)
    shots["right"] = editor.screenshot("right")
    d.chooseObjectA(2)
    d.placeOn(40, 40)
    d.chooseObjectB(3)
    d.placeOn(41, 41)
    d.placeOn(42, 42)
    d.removeLastB()
    d.chooseObjectA(6)
    d.placeOn(43, 40)
    d.removeLastA()
    d.placeOn(44, 44)
    shots["objects"] = editor.screenshot("objects")
    saved = d.save()
    shots["saved"] = editor.screenshot("saved")
    d.paintCell(50, 8)
    undo()
    shots["undone"] = editor.screenshot("undone")
    d.chooseTile(9)
    d.paintCell(51, 9)
    loaded = d.load()
    shots["loaded"] = editor.screenshot("loaded")
    return shots, saved + loaded


def DesktopSession(t):
    work = t.workDir({"extras": "1"})
    shutil.copy(os.path.join(t.sourceDir, "sample-maps", "village"), work.maps)
    editor = t.start(t.server(), work, args=["village"])
    shots, messages = PlaySession(editor, lambda: editor.key("ctrl+z"))
    saved = work.readMap("village")
    editor.key("Escape")
    editor.expectExit(0, "Escape")
    # What the desktop says of a broken map file, for the page to say too.
    with open(work.mapPath("broken"), "wb") as f:
        f.write(BROKEN)
    broken = t.start(t.server(), work, args=["broken"])
    broken.key("Escape")
    broken.expectExit(0, "Escape")
    refusal = [line for line in broken.stderr().splitlines() if line.startswith("Could not load")]
    return shots, messages, saved, refusal


def ExpectEqual(seen, wanted, what):
    if seen != wanted:
        raise Failure("%s: %r, not %r" % (what, seen, wanted))


# Generous: a busy machine with two cores runs the browser, the program and this
# script side by side, and a wait only lasts this long when something is wrong.
def WaitFor(check, what, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("%s did not happen within %g s" % (what, timeout))


def Click(page, selector):
    """A real click on an element of the page, in its middle."""
    x, y = page.browser.evaluate(
        "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)
    for kind in ("mousePressed", "mouseReleased"):
        page.browser.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          clickCount=1)


def OpenFile(page, path):
    """Chooses path in the page's file input, as the file dialog would."""
    root = page.browser.send("DOM.getDocument")["root"]["nodeId"]
    node = page.browser.send("DOM.querySelector", nodeId=root, selector="#open")["nodeId"]
    seen = len(page.stderr().splitlines())
    page.browser.send("DOM.setFileInputFiles", files=[path], nodeId=node)
    return page.newMessages(seen, "opening %s" % os.path.basename(path))


def WebSession(t, server, desktopShots, desktopMessages, saved, refusal):
    profile = os.path.join(t.folder, "profile")
    os.makedirs(profile)
    url = server.url("torq-editor.html")
    browser = Chromium(t.folder, "chromium1", profile)
    t.browsers.append(browser)
    page = Page(t, browser, url)
    shots, messages = PlaySession(page, lambda: page.key("z", CTRL))
    for name, shot in shots.items():
        ExpectSame(desktopShots[name], shot, WINDOW, t.folder,
                   "the page and the desktop editor after the step '%s'" % name)
    ExpectEqual(messages, desktopMessages, "the page's messages of Save and Load")
    ExpectEqual(page.readFile("/maps/village"), saved, "the map the page saved")

    # Saved again, the map outlives a reload and a restart of the browser.
    Designer(page).save()
    page.navigate()
    ExpectEqual(page.readFile("/maps/village"), saved, "the map after a reload")
    ExpectEqual(page.title(), "Torq map editor - village", "the title after a reload")
    ExpectSame(shots["saved"], page.screenshot("reloaded"), MAP_AREA, t.folder,
               "the map on the page after a reload")
    browser.close()
    browser = Chromium(t.folder, "chromium2", profile)
    t.browsers.append(browser)
    page = Page(t, browser, url)
    ExpectEqual(page.readFile("/maps/village"), saved, "the map after the browser's restart")

    # The download is the saved file, named as the map.
    downloads = os.path.join(t.folder, "downloads")
    os.makedirs(downloads)
    browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    Click(page, "#download")
    target = os.path.join(downloads, "village")
    WaitFor(lambda: os.path.exists(target) and os.path.getsize(target) == len(saved),
            "the download of village")
    with open(target, "rb") as f:
        ExpectEqual(f.read(), saved, "the downloaded map")

    # A broken file says what the desktop says and changes nothing; a good one
    # is loaded under its own name.
    chosen = os.path.join(t.folder, "chosen")
    os.makedirs(chosen)
    with open(os.path.join(chosen, "broken"), "wb") as f:
        f.write(BROKEN)
    ExpectEqual(OpenFile(page, os.path.join(chosen, "broken")), refusal,
                "the page's message for a broken file")
    ExpectEqual(page.title(), "Torq map editor - village", "the title after a broken file")
    with open(os.path.join(chosen, "good"), "wb") as f:
        f.write(saved)
    ExpectEqual(OpenFile(page, os.path.join(chosen, "good")), ["Loaded maps/good"],
                "the page's message for a good file")
    WaitFor(lambda: page.title() == "Torq map editor - good", "the title of the opened map")

    # The download button took the focus; the editor's keys go to its canvas.
    page.click(*EMPTY_PANEL)
    page.key("Escape")
    WaitFor(lambda: page.state() == Ended(0), "the page's #state after Escape")
    ExpectEqual([line for line in page.stderr().splitlines() if "stopped" in line], [],
                "the page's #log after Escape: an end, not a fault")

    # ?map=NAME starts on that map.
    page = Page(t, browser, url + "?map=good")
    ExpectEqual(page.title(), "Torq map editor - good", "the title of ?map=good")

    # The autosave timer keeps unsaved work while the page waits for input.
    script = WithConfig(browser, "autosave_seconds = 20", "autosave_seconds = 1")
    page = Page(t, browser, url + "?map=good")
    time.sleep(STATUS_SECONDS)  # the start's message gone, which would wake the page too
    Designer(page).paintCell(7, 7)
    page.move(700, 590)
    time.sleep(2.5)
    ExpectEqual(page.browser.evaluate("FS.analyzePath('/maps/.good.unsaved').exists"), True,
                "the recovery file, 2.5 s after a change with autosave_seconds = 1 and no input")
    browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    # OpenGL mode is a start-up failure, named in the log.
    WithConfig(browser, "use_opengl = 0", "use_opengl = 1")
    browser.send("Page.navigate", url=url)
    WaitFor(lambda: page.state() == Ended(1), "the end of a start in OpenGL mode")
    ExpectEqual(page.stderr().splitlines()[-1:], [
        "Torq: OpenGL video mode 800x600 at 32 bits per pixel refused: a browser page has no "
        "OpenGL mode; set use_opengl = 0 in engine.cfg"], "the log of a start in OpenGL mode")

    # A page whose program is not on the server says so and ends.
    site = os.path.join(t.folder, "no-program")
    os.makedirs(site)
    for name in ("torq-editor.html", "torq-editor.js", "torq-editor.data"):
        shutil.copy(os.path.join(t.webDir, name), site)
    missing = StaticServer(site)
    try:
        browser.send("Page.navigate", url=missing.url("torq-editor.html"))
        WaitFor(lambda: page.state() == Ended(1), "the end of a page without its program")
        ExpectEqual([line for line in page.stderr().splitlines() if "stopped" in line],
                    ["The editor stopped: the program could not be loaded: "
                     "Error: torq-editor.wasm: 404 File not found"],
                    "the log of a page without its program")
    finally:
        missing.close()


def WithConfig(browser, line, replacement):
    """Makes the pages opened from now on read engine.cfg with line replaced;
    returns the script's identifier."""
    return browser.send("Page.addScriptToEvaluateOnNewDocument", source=(
        "window.Module = {onRuntimeInitialized: () => FS.writeFile('/engine.cfg',"
        " FS.readFile('/engine.cfg', {encoding: 'utf8'}).replace(%r, %r))};"
        % (line, replacement)))["identifier"]


def Ended(status):
    return "The editor has ended (status %d). Reload the page to start again." % status


def NewBrowser(t, label):
    """A Chromium on a fresh profile of its own."""
    profile = os.path.join(t.folder, label + "-profile")
    os.makedirs(profile)
    browser = Chromium(t.folder, label, profile)
    t.browsers.append(browser)
    return browser


def ExpectGoingOn(page, what):
    """The page's editor runs on: no end and no fault in its #log."""
    ExpectEqual(page.state(), "", "the page's #state after %s" % what)
    ExpectEqual([line for line in page.stderr().splitlines() if "stopped" in line], [],
                "the page's #log after %s" % what)


def KeyHelpTour(t, browser, url):
    """Every key and button of the key help, once at least; the grid and the
    help each show on the map."""
    page = Page(t, browser, url)
    time.sleep(STATUS_SECONDS)
    d = Designer(page)
    plain = page.screenshot("tour-plain")
    page.key("g")
    ExpectGoingOn(page, "G")
    ExpectDifferent(plain, page.screenshot("tour-grid"), MAP_AREA, t.folder, "the grid after G")
    page.key("g")
    for show, hide in ((("F1", 0), ("z", 0)), (("?", SHIFT), None)):
        page.key(*show)
        ExpectDifferent(plain, page.screenshot("tour-help"), WINDOW, t.folder,
                        "the key help after %s" % show[0])
        if hide:
            page.key(*hide)
        else:
            page.click(*CellPixel(60, 60))
        ExpectGoingOn(page, "the key help")
    d.paintCell(2, 2)
    for name, modifiers in (("z", CTRL), ("y", CTRL), ("z", CTRL), ("z", CTRL | SHIFT)):
        page.key(name, modifiers)
    d.chooseObjectA(2)
    for remove in ("Delete", "Backspace"):
        d.placeOn(6, 6)
        page.move(*CellPixel(6, 6))
        page.key(remove)
    d.chooseTile(4)
    page.modifiers = SHIFT
    d.drag([CellPixel(10, 10), CellPixel(14, 14)])
    page.modifiers = CTRL
    d.paintCell(20, 20)
    page.modifiers = 0
    page.click(*CellPixel(10, 10), button=2)
    page.click(*CellPixel(10, 10), button=3)
    seen = len(page.stderr().splitlines())
    page.key("s", CTRL)
    ExpectEqual(page.newMessages(seen, "Ctrl+S"), ["Saved maps/village"], "the log of Ctrl+S")
    ExpectGoingOn(page, "the key help's keys and buttons")
    page.key("Escape")
    WaitFor(lambda: page.state() == Ended(0), "the page's #state after Escape")


# Readable by their owner, the page: the editor's own lock files are private.
UNREADABLE = ("FS.readdir('/maps').filter(n => FS.isFile(FS.stat('/maps/' + n).mode) &&"
              " (FS.stat('/maps/' + n).mode & 0o400) == 0)")


def FirstLog(page):
    """The first line of the page's #log, once there is one: a slow machine may
    show the first picture before the start's message reaches the log."""
    deadline = time.time() + 15
    while not page.stderr().splitlines() and time.time() < deadline:
        time.sleep(0.05)
    return page.stderr().splitlines()[:1]


def InStore(change):
    """A script that makes change to the page's store of maps, named store,
    through a connection of its own."""
    return """new Promise(done => {
  const opening = indexedDB.open(TorqMapsDir, 21);
  opening.onsuccess = () => {
    const transaction = opening.result.transaction(['FILE_DATA'], 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    %s;
    transaction.oncomplete = () => { opening.result.close(); done(true); };
  };
})""" % change


# A stored file whose time is no date, as no page writes it.
BROKEN_ENTRY = InStore("store.put({timestamp: 'yesterday', mode: 0o100644, "
                       "contents: new Uint8Array([54, 52])}, '/maps/broken')")


def NewFilesReadable(t, browser, url):
    """The files a save makes on the page can be read back: a map saved under a
    new name, its recovery file and the copy kept of a replaced map."""
    script = WithConfig(browser, "autosave_seconds = 20", "autosave_seconds = 1")
    page = Page(t, browser, url + "?map=fresh")
    browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    d = Designer(page)
    d.paintCell(1, 1)
    WaitFor(lambda: page.browser.evaluate("FS.analyzePath('/maps/.fresh.unsaved').exists"),
            "the recovery file of fresh")
    ExpectEqual(page.browser.evaluate(UNREADABLE), [], "unreadable files beside the recovery file")
    ExpectEqual(d.save(), ["Saved maps/fresh"], "the first save of fresh")
    ExpectEqual(d.load(), ["Loaded maps/fresh"], "loading fresh after its save")
    ExpectEqual(page.browser.evaluate(UNREADABLE), [], "unreadable files after a save")
    # As an earlier page left it: stored with mode 0.
    page.browser.evaluate("FS.chmod('/maps/fresh', 0); new Promise(r => FS.syncfs(false, r))",
                          awaitPromise=True)
    page = Page(t, browser, url + "?map=fresh")
    ExpectEqual(FirstLog(page), ["Loaded maps/fresh"],
                "the start on fresh, stored with mode 0")
    # A stored file the page cannot take: the tab writes nothing over the store.
    stored = page.readFile("/maps/fresh")
    page.browser.evaluate(BROKEN_ENTRY, awaitPromise=True)
    page = Page(t, browser, url + "?map=fresh")
    said = FirstLog(page)
    ExpectEqual([line.split(" (")[0] for line in said],
                ["Could not read maps/broken kept in this browser"],
                "the start's word of a stored file it cannot read")
    ExpectEqual(said[0].endswith("): maps last only until the tab is closed"), True,
                "the end of " + said[0])
    d = Designer(page)
    d.paintCell(2, 2)
    ExpectEqual(d.save(), ["Saved maps/fresh"], "a save in a tab that does not use the store")
    page.browser.evaluate(InStore("store.delete('/maps/broken')"), awaitPromise=True)
    page = Page(t, browser, url + "?map=fresh")
    ExpectEqual(FirstLog(page), ["Loaded maps/fresh"], "the start once the broken file is gone")
    ExpectEqual(page.readFile("/maps/fresh"), stored,
                "fresh as stored before the tab that did not use the store")


def StoredMapsBeforeTheProgram(t, server, browser, url):
    """The store may answer before the program has arrived: the stored maps
    are in the maps folder all the same when it starts."""
    page = Page(t, browser, url + "?map=late")
    Designer(page).paintCell(6, 6)
    ExpectEqual(Designer(page).save(), ["Saved maps/late"], "the first save of late")
    saved = page.readFile("/maps/late")
    server.httpd.firstDelays["torq-editor.wasm"] = 1.0
    page = Page(t, browser, url + "?map=late")
    ExpectEqual(FirstLog(page), ["Loaded maps/late"], "the start with the program after the store")
    ExpectEqual(page.readFile("/maps/late"), saved, "late, read before the program arrived")


QUIT_BUTTON = (766, 566)


def Ends(t, browser, url):
    """Escape ends the page at once, not at the next beat of a timer; the quit
    button's end is an end, as Escape's is, not a fault."""
    for how in ("Escape", "the quit button"):
        page = Page(t, browser, url)
        time.sleep(STATUS_SECONDS)  # no timer due for the next 17 s
        if how == "Escape":
            page.key("Escape")
        else:
            page.click(*QUIT_BUTTON)
        WaitFor(lambda: page.state() == Ended(0), "the page's end after %s" % how, timeout=1.5)
        ExpectEqual([line for line in page.stderr().splitlines() if "stopped" in line], [],
                    "the page's #log after %s" % how)


def RefusedNames(t, browser, url):
    """?map= names go by the desktop's rules: a NUL does not cut the name short,
    a line break writes no line of its own, a recovery file is not a map; the
    start ends with status 2."""
    page = Page(t, browser, url)
    for query, why in (("village%00evil", "the name holds a control character"),
                       ("village%0ASaved%20evil", "the name holds a control character"),
                       (".village.unsaved", "the name is that of a map's recovery file")):
        page.navigate(url + "?map=" + query, firstFrame=False)
        WaitFor(lambda: "refused" in (page.stderr() or ""), "the refusal of ?map=%s" % query)
        time.sleep(0.5)
        ExpectEqual(page.stderr().splitlines(), ["torq-editor: Map name refused: " + why],
                    "the page's #log for ?map=%s" % query)
        # As a refused map argument ends the desktop's start.
        ExpectEqual(page.state(), Ended(2), "the page's #state for ?map=%s" % query)


def LargeFile(t, browser, url):
    """A file larger than a map may be is refused before the page copies it
    into its memory."""
    page = Page(t, browser, url)
    big = os.path.join(t.folder, "big")
    with open(big, "wb") as f:
        f.truncate(300 << 20)
    memory = page.browser.evaluate("HEAPU8.length")
    ExpectEqual(OpenFile(page, big), ["Could not load maps/big: the file is larger than 256 MiB"],
                "the page's message for a file of 300 MiB")
    ExpectEqual(page.browser.evaluate("HEAPU8.length"), memory,
                "the program's memory after refusing a file of 300 MiB")
    ExpectGoingOn(page, "a file of 300 MiB")
    os.remove(big)


def FreePort():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def Answer(address):
    """The HTTP status of a GET of address; None while nothing listens there."""
    try:
        with urllib.request.urlopen(address, timeout=5) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code
    except urllib.error.URLError:
        return None


def ServedFiles(t):
    """scripts/web serves the page's files and nothing else of the build folder."""
    port = FreePort()
    site = "http://127.0.0.1:%d/" % port
    server = Background(["bash", os.path.join(t.sourceDir, "scripts", "web"), str(port)],
                        t.folder, "scripts-web", None)

    def Ready():
        if server.poll() is not None:
            raise Failure("scripts/web ended with status %d" % server.returncode)
        return Answer(site + "torq-editor.html") == 200
    try:
        WaitFor(Ready, "scripts/web's page", timeout=120)
        for name in ("torq-editor.js", "torq-editor.wasm", "torq-editor.data"):
            ExpectEqual(Answer(site + name), 200, "scripts/web's answer for " + name)
        for name in ("CMakeCache.txt", "Makefile", "CMakeFiles/", "e2e/"):
            ExpectEqual(Answer(site + name), 404, "scripts/web's answer for " + name)
    finally:
        KillGroup(server)


def OpenOverStored(t, browser, url):
    """A chosen file named as a stored map keeps a copy of the map it replaces."""
    page = Page(t, browser, url)
    stored = page.readFile("/maps/village")
    chosen = os.path.join(t.folder, "chosen-village")
    os.makedirs(chosen)
    with open(os.path.join(chosen, "village"), "wb") as f:
        f.write(stored.replace(b"\n5 ", b"\n7 ", 1))
    messages = OpenFile(page, os.path.join(chosen, "village"))
    ExpectEqual(messages[:1], ["Loaded maps/village"], "the first message of opening village")
    copies = page.browser.evaluate(
        "FS.readdir('/maps').filter(n => n.startsWith('.village.replaced-'))")
    ExpectEqual(len(copies), 1, "the kept copies of the replaced village")
    ExpectEqual(messages[1:], ["The map maps/village that the file replaced is kept as maps/%s"
                               % copies[0]], "the message of the kept copy")
    ExpectEqual(page.readFile("/maps/" + copies[0]), stored, "the kept copy of village")


# What a write to a full IndexedDB does in Chromium: the request fails and
# the transaction aborts with QuotaExceededError.
FILL_STORAGE = """
window.keptPut = IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put = function(...args) {
  const request = window.keptPut.apply(this, args);
  const transaction = this.transaction;
  Object.defineProperty(transaction, 'error', {value: new DOMException(
      'The quota has been exceeded.', 'QuotaExceededError')});
  transaction.abort();
  return request;
};"""


def StorageFull(t, browser, url):
    """A save that the browser's full storage refuses fails at once and the
    editor goes on; the work is there for another try."""
    page = Page(t, browser, url)
    before = page.readFile("/maps/village")
    d = Designer(page)
    d.paintCell(3, 3)
    WaitFor(lambda: page.title() == "Torq map editor - village *", "the paint before the save")
    browser.evaluate(FILL_STORAGE)
    ExpectEqual(d.save(), ["Could not save maps/village: the browser's storage is full"],
                "a save the full storage refused")
    ExpectEqual(page.title(), "Torq map editor - village *", "the title after a refused save")
    d.paintCell(4, 4)
    ExpectGoingOn(page, "a refused save")
    browser.evaluate("IDBObjectStore.prototype.put = window.keptPut")
    # The refused save's file counts as changed behind the editor, and is kept.
    ExpectEqual([line.split(" (")[0] for line in d.save()], ["Saved maps/village"],
                "the save once the storage has room")
    saved = page.readFile("/maps/village")
    page = Page(t, browser, url)
    ExpectEqual(page.readFile("/maps/village"), saved, "the map saved after a refused save")
    ExpectEqual(saved != before, True, "a change in the map saved after a refused save")


def NoStorage(t, browser, url):
    """Storage that the browser blocks, or none at all: the editor starts, its
    maps last as long as the tab, and the log says so in words."""
    for how, script, said in (
            ("blocked", "Object.defineProperty(window, 'indexedDB', {get() { throw new "
             "DOMException('The user denied permission.', 'SecurityError'); }});",
             "This browser's settings do not let the page keep maps (SecurityError): they last "
             "only until the tab is closed"),
            ("absent", "Object.defineProperty(window, 'indexedDB', {value: undefined});",
             "This browser has no storage for maps: they last only until the tab is closed")):
        identifier = browser.send("Page.addScriptToEvaluateOnNewDocument",
                                  source=script)["identifier"]
        try:
            page = Page(t, browser, url + "?map=kept-nowhere")
        finally:
            browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)
        ExpectEqual(FirstLog(page), [said], "the log with storage " + how)
        d = Designer(page)
        d.paintCell(5, 5)
        ExpectEqual(d.save(), ["Saved maps/kept-nowhere"], "a save with storage " + how)
        ExpectGoingOn(page, "a save with storage " + how)


def Tabs(t, browser, url):
    """Two tabs on one profile: a save writes its own file only and the other
    tab hears of it; a load there reads what is stored, and a save there over
    the map changed behind it keeps a copy, as the desktop does."""
    a = Page(t, browser, url)
    b = Page(t, browser.openTab(), url)
    time.sleep(STATUS_SECONDS)
    da, db = Designer(a), Designer(b)
    # Tab B's change is unsaved when tab A's save lands, so tab B keeps it
    # (with none, tab B would load tab A's map, as a file changed on disk).
    db.paintCell(2, 2)
    da.paintCell(1, 1)
    ExpectEqual(da.save(), ["Saved maps/village"], "tab A's save")
    savedA = a.readFile("/maps/village")
    WaitFor(lambda: "maps/village was saved in another tab" in b.stderr(),
            "tab B's word of tab A's save", timeout=30)
    messages = [m for m in db.save() if not m.startswith("maps/village changed")]
    kept = "Saved maps/village (the file it replaced is kept as maps/.village.replaced-"
    ExpectEqual([m[:len(kept)] for m in messages], [kept], "tab B's save over tab A's")
    copy = messages[0][messages[0].index("maps/.village"):-1]
    ExpectEqual(b.readFile("/" + copy), savedA, "the copy tab B kept of tab A's save")
    savedB = b.readFile("/maps/village")
    WaitFor(lambda: "maps/village was saved in another tab" in a.stderr(),
            "tab A's word of tab B's save", timeout=30)
    # Tab A, with nothing unsaved, may have loaded the changed file on its own first.
    ExpectEqual(da.load()[-1:], ["Loaded maps/village"], "tab A's load")
    ExpectEqual(a.readFile("/maps/village"), savedB, "the map tab A loaded")
    # A map saved in one tab outlives a save in the other.
    a = Page(t, browser, url + "?map=second")
    Designer(a).paintCell(3, 3)
    ExpectEqual(Designer(a).save(), ["Saved maps/second"], "tab A's save of another map")
    db.paintCell(4, 4)
    db.save()
    savedB = b.readFile("/maps/village")
    fresh = Page(t, browser, url)
    ExpectEqual(fresh.readFile("/maps/village"), savedB, "village after both tabs' saves")
    ExpectEqual(fresh.browser.evaluate("FS.analyzePath('/maps/second').exists"), True,
                "tab A's second map after tab B's save")
    b.browser.send("Page.close")


def ClosedWithChanges(t, browser, url):
    """Unsaved work outlives the close of its tab, close after close: the tab
    asks first, and the next visit recovers the work."""
    previous = None
    for close in range(5):
        tab = browser.openTab()
        page = Page(t, tab, url)
        if previous:
            WaitFor(lambda: "Recovered unsaved changes" in page.stderr(),
                    "the recovery after close %d" % close)
            ExpectSame(previous, page.screenshot("recovered"), MAP_AREA, t.folder,
                       "the map recovered after close %d" % close)
        d = Designer(page)
        d.chooseTile(7)
        d.paintCell(10 + close, 10)
        page.move(700, 590)  # the brush's outline off the map
        previous = page.screenshot("closing")
        ExpectEqual(tab.closeTab(), True, "the question before close %d, of a tab with unsaved changes" % close)


def AxNode(page, selector):
    """What the browser tells a screen reader of an element: role, name, description."""
    root = page.browser.send("DOM.getDocument")["root"]["nodeId"]
    node = page.browser.send("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
    ax = page.browser.send("Accessibility.getPartialAXTree", nodeId=node,
                           fetchRelatives=False)["nodes"][0]
    return tuple(ax.get(field, {}).get("value", "") for field in ("role", "name", "description"))


def Focused(page):
    return page.browser.evaluate("document.activeElement.id")


def KeyboardPainting(t, page):
    """From the pointer's cell 30, 30 the arrows move the cell cursor to 32, 31;
    Space paints there, ] and [ step the tile up and back down."""
    cell = Rect("cell 32, 31", 8 + 8 * 32 + 1, 8 + 8 * 31 + 1, 6, 6)
    for name in ("ArrowRight", "ArrowRight", "ArrowDown"):
        ExpectEqual(page.key(name), False, "the browser's share of " + name)
    shots = []
    for step in (None, "]", "["):
        if step:
            ExpectEqual(page.key(step), False, "the browser's share of " + step)
        ExpectEqual(page.key(" "), False, "the browser's share of Space")
        shots.append(page.screenshot("keyboard-space-%d" % len(shots)))
    ExpectDifferent(shots[0], shots[1], cell, t.folder, "Space after ] at the cell cursor")
    ExpectSame(shots[0], shots[2], cell, t.folder, "Space after ] and [ at the cell cursor")


def Keyboard(t, browser, url):
    """A keyboard and a screen reader: the canvas has the focus, a name and a
    description of the keys; the editor takes its own keys and no others; Tab
    reaches the buttons, which Enter and Space press; the messages are a log."""
    page = Page(t, browser, url)
    ExpectEqual(Focused(page), "canvas", "the focus at the start")
    role, name, description = AxNode(page, "#canvas")
    ExpectEqual((role, name), ("application", "Map editor"), "the canvas's role and name")
    for key in ("Ctrl+S", "Ctrl+Z", "F1", "Escape", "Tab"):
        if key not in description:
            raise Failure("the canvas's description names no %s: %r" % (key, description))
    ExpectEqual(AxNode(page, "#log")[:2], ("log", "Messages"), "the log's role and name")
    for name, modifiers in (("g", 0), ("s", CTRL), ("z", CTRL), ("F1", 0)):
        ExpectEqual(page.key(name, modifiers), False, "the browser's share of the editor's key "
                    + name)
    for name, modifiers in (("f", CTRL), ("p", CTRL), ("a", 0)):
        ExpectEqual(page.key(name, modifiers), True, "the browser's share of its key " + name)
    downloads = os.path.join(t.folder, "keyboard-downloads")
    os.makedirs(downloads)
    browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    for press in ("Enter", " "):
        ExpectEqual(page.key("Tab"), True, "Tab on the canvas")
        ExpectEqual(Focused(page), "download", "the focus after Tab")
        page.key(press)
        target = os.path.join(downloads, "village")
        WaitFor(lambda: os.path.exists(target), "the download pressed with %r" % press)
        os.remove(target)
        page.key("Tab", SHIFT)
        ExpectEqual(Focused(page), "canvas", "the focus after Shift+Tab")
    page.key("Tab")
    page.key("Tab")
    ExpectEqual(Focused(page), "choose", "the focus after two Tabs")
    page.click(*CellPixel(30, 30))
    ExpectEqual(Focused(page), "canvas", "the focus after a click on the canvas")
    KeyboardPainting(t, page)
    # The browser's own keys to reload and to go back leave the page.
    for name, modifiers in (("F5", 0), ("r", CTRL), ("ArrowLeft", ALT)):
        before = page.timeOrigin()
        page.key(name, modifiers, leaving=True)
        WaitFor(lambda: page.timeOrigin() not in (before, None), "leaving the page by " + name)
        page.waitForFirstFrame() if name != "ArrowLeft" else page.navigate(url)


class Fingers:
    """Touches on the page's canvas through DevTools' touch emulation; positions
    are canvas pixels, mapped through the scale the page gave the canvas."""

    def __init__(self, page):
        self.page = page
        self.left, self.top, self.scale = page.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width / 800]; })()")

    def point(self, x, y):
        return {"x": self.left + (x + 0.5) * self.scale, "y": self.top + (y + 0.5) * self.scale}

    def touch(self, kind, *points):
        self.page.browser.send("Input.dispatchTouchEvent", type=kind,
                               touchPoints=[self.point(*p) for p in points])
        self.page.settle()

    def tap(self, x, y):
        self.touch("touchStart", (x, y))
        self.touch("touchEnd")

    def longPress(self, x, y):
        self.touch("touchStart", (x, y))
        time.sleep(0.8)
        self.touch("touchEnd")

    def twoFingerTap(self, a, b):
        self.touch("touchStart", a)
        self.touch("touchStart", a, b)
        self.touch("touchEnd")

    def drag(self, points):
        self.touch("touchStart", points[0])
        for point in points[1:]:
            self.touch("touchMove", point)
        self.touch("touchEnd")


VIEWPORTS = ((1024, 768, 1), (768, 1024, 2), (390, 844, 3))


def Touch(t, browser, url):
    """A tablet and a phone: the canvas fits the screen, crisp where it can be;
    a tap paints where it lands and shows at once, a drag paints, a long press
    picks, two fingers step the tile; the quit button is in reach."""
    for width, height, ratio in VIEWPORTS:
        what = "at %dx%d" % (width, height)
        browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=ratio, mobile=True)
        browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        try:
            name = "fingers-%d" % width
            page = Page(t, browser, url + "?map=" + name)
            time.sleep(STATUS_SECONDS)
            f = Fingers(page)
            right, bottom = f.left + 800 * f.scale, f.top + 600 * f.scale
            if right > width or bottom > height:
                raise Failure("the canvas %s reaches %gx%g, past the screen" % (what, right, bottom))
            if f.scale >= 1 and f.scale != int(f.scale):
                raise Failure("the canvas %s is scaled by %g, not a whole number" % (what, f.scale))
            if f.scale < 0.4:
                raise Failure("the canvas %s is scaled by %g only" % (what, f.scale))
            f.tap(*SwatchPixel(5, 0))
            before = page.screenshot("before-tap")
            f.tap(*CellPixel(3, 3))
            ExpectDifferent(before, page.screenshot("tapped"), MAP_AREA, t.folder,
                            "the map after a tap %s" % what)
            f.tap(*SwatchPixel(2, 0))
            f.longPress(*CellPixel(3, 3))  # picks tile 5 back
            f.tap(*CellPixel(4, 4))
            f.twoFingerTap(CellPixel(20, 20), CellPixel(30, 30))  # tile 6
            f.drag([CellPixel(6, 8), CellPixel(8, 8), CellPixel(10, 8)])
            seen = len(page.stderr().splitlines())
            f.tap(*SAVE)
            ExpectEqual(page.newMessages(seen, "a tap on Save"), ["Saved maps/" + name],
                        "the tap on Save %s" % what)
            grid = MapModel.parse(page.readFile("/maps/" + name)).grid
            ExpectEqual([grid[x][y] for x, y in ((3, 3), (4, 4), (20, 20), (6, 8), (8, 8),
                                                 (10, 8), (11, 8))],
                        [5, 5, 16, 6, 6, 6, 16], "the saved cells painted by fingers %s" % what)
            f.tap(*QUIT_BUTTON)
            WaitFor(lambda: page.state() == Ended(0), "the end by the quit button %s" % what)
        finally:
            browser.send("Emulation.clearDeviceMetricsOverride")
            browser.send("Emulation.setTouchEmulationEnabled", enabled=False)


def PageFaults(t, server):
    url = server.url("torq-editor.html")
    browser = NewBrowser(t, "faults")
    KeyHelpTour(t, browser, url)
    NewFilesReadable(t, browser, url)
    StoredMapsBeforeTheProgram(t, server, browser, url)
    RefusedNames(t, browser, url)
    LargeFile(t, browser, url)
    OpenOverStored(t, browser, url)
    StorageFull(t, browser, url)
    NoStorage(t, browser, url)
    Tabs(t, browser, url)
    ClosedWithChanges(t, browser, url)
    Keyboard(t, browser, url)
    Touch(t, browser, url)
    ServedFiles(t)
    Ends(t, browser, url)


def WebAgainstDesktop(t):
    desktop = DesktopSession(t)
    # The first visit gets the program's package later than IndexedDB answers,
    # as over a network: the sample maps must still be there at the start.
    server = StaticServer(t.webDir, firstDelays={"torq-editor.data": 0.5})
    try:
        WebSession(t, server, *desktop)
        PageFaults(t, server)
    finally:
        server.close()


def Main():
    parser = argparse.ArgumentParser()
    for option in ("--web", "--editor", "--source", "--tools", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for stop in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(stop, lambda number, frame: sys.exit(128 + number))
    paths = [os.path.abspath(p) for p in (args.out, args.editor, args.source, args.tools)]
    t = Scenario("web_against_desktop", *paths)
    t.webDir = os.path.abspath(args.web)
    t.browsers = []
    try:
        WebAgainstDesktop(t)
    except Failure as failure:
        print("FAILED web_against_desktop: %s" % failure)
        print("Screenshots, profiles and logs: %s" % t.folder)
        return 1
    except Exception:
        traceback.print_exc()
        print("Screenshots, profiles and logs: %s" % t.folder)
        return 1
    finally:
        for browser in t.browsers:
            browser.close()
        t.close()
    print("passed web_against_desktop (%s)" % t.folder)
    return 0


if __name__ == "__main__":
    sys.exit(Main())
