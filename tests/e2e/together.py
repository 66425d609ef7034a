"""Designers on one map, each on a page in a headless Chromium of their own:
    together.py --web W --source S --out DIR
where W is the browser build's folder with together/client.js beside the page
(scripts/build-web, then scripts/build-together). The server of shared maps
(server/together.mjs) runs as a real process; the pages join one room, paint
at once, and must end with one map, which Save writes to the server's maps
folder as the editor's own file."""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import argparse
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import threading
import time
import traceback
import urllib.error
import urllib.request

import websocket

from browser import Chromium, Page
from designer import CellPixel, Designer
from harness import DieWithParent, Failure, KillGroup, Scenario
from web import Click, ExpectEqual, WaitFor

ROOM = "village"
CTRL = 2  # DevTools' modifier bit for Ctrl
JOIN_SECONDS = 15.0
BUSY_SECONDS = 30.0


class TogetherServer:
    """server/together.mjs on 127.0.0.1 at a port the system picks, its data in folder."""

    def __init__(self, t, data, port=0, address=None, tokenFile=None, redis=None):
        self.data = data
        self.address = address or "127.0.0.1"
        self.log = open(os.path.join(t.folder, t.nextLabel("server") + ".log"), "w+")
        script = os.path.join(t.sourceDir, "server", "together.mjs")
        self.process = subprocess.Popen(
            ["node", script, "--web", t.webDir, "--data", data, "--port", str(port)] +
            (["--address", address] if address else []) +
            (["--token-file", tokenFile] if tokenFile else []) +
            (["--redis", "127.0.0.1:%d" % redis] if redis else []),
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=DieWithParent)
        deadline = time.time() + JOIN_SECONDS
        while time.time() < deadline:
            self.log.seek(0)
            found = re.search(r"http://%s:(\d+)/" % re.escape(self.address), self.log.read())
            if found:
                self.port = int(found.group(1))
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise Failure("the server of shared maps did not start (see %s)" % self.log.name)

    def url(self, query):
        return "http://%s:%d/torq-editor.html?%s" % (self.address, self.port, query)

    def close(self):
        KillGroup(self.process)
        self.log.close()


def Join(t, server, query, room=ROOM):
    """A page of its own browser in the room; returns it once it has joined."""
    label = t.nextLabel("browser")
    profile = os.path.join(t.folder, label)
    os.makedirs(profile)
    browser = Chromium(t.folder, label, profile)
    t.browsers.append(browser)
    page = Page(t, browser, server.url(query))
    WaitFor(lambda: "Joined the room %s" % room in page.stderr(), "joining the room on %s"
            % page.label, JOIN_SECONDS)
    return page


def MapOf(page):
    """The editor's map on the page as the seam's numbers (tiles x * 64 + y, then the lists)."""
    return page.browser.evaluate("Array.from(TorqTogetherCopy(Module._torq_together_map()))")


def CanvasCells(page, left, top):
    """The canvas's pixels of the 7 cells from (left, top) rightwards."""
    return page.browser.evaluate(
        "Array.from(document.getElementById('canvas').getContext('2d')"
        ".getImageData(%d, %d, 56, 8).data).join(',')" % (8 + 8 * left, 8 + 8 * top))


def Tile(numbers, cx, cy):
    return numbers[cx * 64 + cy]


def Lists(numbers):
    """The two object lists of the numbers, as (type, x, y) records."""
    lists, at = [], 4096
    for _ in range(2):
        count = numbers[at]
        lists.append([tuple(numbers[at + 1 + 3 * i:at + 4 + 3 * i]) for i in range(count)])
        at += 1 + 3 * count
    return lists


def Converged(pages):
    maps = [MapOf(page) for page in pages]
    return maps[0] if all(m == maps[0] for m in maps) else None


def SavedOnServer(page, data, save):
    """Saves on the page by save() and waits for the server to keep it; returns
    the server's file, checked to be the page's own."""
    seen = len(page.stderr().splitlines())
    save()
    WaitFor(lambda: any(line.startswith("The server keeps the room's map")
                        for line in page.stderr().splitlines()[seen:]),
            "the server keeping %s's save" % page.label)
    with open(os.path.join(data, "maps", ROOM), "rb") as f:
        kept = f.read()
    ExpectEqual(kept, page.readFile("/maps/" + ROOM), "the server's file after %s's save"
                % page.label)
    return kept


def TwoPagesPaint(t):
    data = os.path.join(t.folder, "data")
    os.makedirs(os.path.join(data, "maps"))
    sample = os.path.join(t.sourceDir, "sample-maps", ROOM)
    shutil.copy(sample, os.path.join(data, "maps", ROOM))
    server = TogetherServer(t, data)
    t.closers.append(server)
    a = Join(t, server, "room=" + ROOM)
    b = Join(t, server, "room=" + ROOM)

    # The room begins as the server's file, read by the editor's own reader.
    first = a.browser.evaluate(
        "fetch('maps/village').then(r => r.arrayBuffer())"
        ".then(b => Array.from(TorqTogetherRead(b)))", awaitPromise=True)
    for page in (a, b):
        ExpectEqual(MapOf(page) == first, True, "the map on %s once joined, against the "
                    "server's file" % page.label)

    # Different corners at once, one cell painted by both, and objects of either kind.
    da, db = Designer(a, extras=True), Designer(b, extras=True)
    da.chooseTile(3)
    db.chooseTile(5)
    da.move(*CellPixel(1, 1))
    db.move(*CellPixel(62, 62))
    da.press()
    db.press()
    for step in range(2, 8):
        da.move(*CellPixel(step, 1))
        db.move(*CellPixel(63 - step, 62))
    da.release()
    db.release()
    da.paintCell(32, 32)
    db.paintCell(32, 32)
    da.chooseObjectA(2)
    db.chooseObjectB(4)
    da.placeOn(10, 20)
    db.placeOn(20, 10)
    da.placeOn(11, 21)

    shared = WaitFor(lambda: Converged([a, b]), "the two pages' maps agreeing")
    for cell, tile in (((1, 1), 3), ((7, 1), 3), ((62, 62), 5), ((56, 62), 5)):
        ExpectEqual(Tile(shared, *cell), tile, "cell %r on both pages" % (cell,))
    ExpectEqual(Tile(shared, 32, 32) in (3, 5), True, "the cell painted by both")
    # And the canvases show it: each corner's strip the same on both pages.
    for left, top in ((1, 1), (56, 62)):
        WaitFor(lambda: CanvasCells(a, left, top) == CanvasCells(b, left, top),
                "the strip at cell (%d, %d) drawn the same on both canvases" % (left, top))
    firstA, firstB = Lists(first)
    sharedA, sharedB = Lists(shared)
    ExpectEqual(sharedA, firstA + [(2, 10, 20), (2, 11, 21)], "kind A's objects, in placing order")
    ExpectEqual(sharedB, firstB + [(4, 20, 10)], "kind B's objects")

    # Each page's Save writes the shared map through the editor's writer; the
    # server keeps it, and both saves are the same bytes. A file put there by
    # hand since the room began is kept first, once.
    hand = open(sample, "rb").read().replace(b"\r\n", b"\n")
    with open(os.path.join(data, "maps", ROOM), "wb") as f:
        f.write(hand)
    saved = []
    for page, designer in ((a, da), (b, db)):
        saved.append(SavedOnServer(page, data, lambda: ExpectEqual(
            designer.save()[:1], ["Saved maps/" + ROOM], "Save on %s" % page.label)))
    ExpectEqual(saved[0], saved[1], "the two pages' saves")
    copies = [name for name in os.listdir(os.path.join(data, "maps")) if name != ROOM]
    ExpectEqual(len(copies) == 1 and copies[0].startswith("." + ROOM + ".replaced-"), True,
                "the copies kept in the server's maps folder: %r" % copies)
    with open(os.path.join(data, "maps", copies[0]), "rb") as f:
        ExpectEqual(f.read() == hand, True, "the kept copy holding the file put there by hand")
    ExpectEqual(any(line.endswith("the file the room never saw kept as maps/" + copies[0])
                    for line in a.stderr().splitlines()), True, "a's log naming the kept copy")

    # Share gives the link into the room.
    seen = len(a.stderr().splitlines())
    Click(a, "#share")
    link = server.url("room=" + ROOM)
    ExpectEqual([line for line in a.newMessages(seen, "clicking Share")
                 if line.endswith(": " + link)] != [], True, "the log after Share")

    # A page that joins later gets the room's map, not the file it began from.
    c = Join(t, server, "room=" + ROOM)
    WaitFor(lambda: MapOf(c) == shared, "the late page's map agreeing with the room's")

    # Without room the page is its own: it reaches no server and joins nothing.
    alone = Page(t, a.browser, server.url("map=" + ROOM))
    time.sleep(1.0)
    ExpectEqual([line for line in alone.stderr().splitlines() if "room" in line], [],
                "the log of a page without room")


def FivePagesBusy(t):
    """Five pages painting, filling and placing and removing objects at once for
    BUSY_SECONDS: every page ends with the same map, objects in the same order,
    and every page's save is the server's file, byte for byte."""
    data = os.path.join(t.folder, "data")
    server = TogetherServer(t, data)
    t.closers.append(server)
    pages = [Join(t, server, "room=%s&name=p%d" % (ROOM, i)) for i in range(5)]
    stop = time.time() + BUSY_SECONDS

    def Play(index, page):
        chance = random.Random(index)
        d = Designer(page, extras=True)
        while time.time() < stop:
            act = chance.random()
            if act < 0.5:
                d.chooseTile(chance.randrange(16))
                d.chooseBrush(chance.choice((1, 2, 4, 8)))
                d.drag([CellPixel(chance.randrange(64), chance.randrange(64)) for _ in range(4)])
            elif act < 0.7:
                d.chooseObjectA(chance.randrange(16))
                d.placeOn(chance.randrange(64), chance.randrange(64))
            elif act < 0.85:
                d.chooseObjectB(chance.randrange(16))
                d.placeOn(chance.randrange(64), chance.randrange(64))
            elif act < 0.95:
                (d.removeLastA if chance.random() < 0.5 else d.removeLastB)()
            else:
                page.key("z", CTRL)

    threads = [threading.Thread(target=Play, args=(i, p)) for i, p in enumerate(pages)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    shared = WaitFor(lambda: Converged(pages), "the five pages' maps agreeing", JOIN_SECONDS)
    ExpectEqual(len(Lists(shared)[0]) + len(Lists(shared)[1]) > 0, True, "objects placed")
    saved = set()
    for page in pages:
        saved.add(SavedOnServer(page, data, lambda: page.key("s", CTRL)))
    ExpectEqual(len(saved), 1, "the number of different files the five saves wrote")


def Presence(t):
    data = os.path.join(t.folder, "data")
    server = TogetherServer(t, data)
    t.closers.append(server)
    a = Join(t, server, "room=%s&name=ann" % ROOM)
    b = Join(t, server, "room=%s&name=bob" % ROOM)
    WaitFor(lambda: "bob joined the room" in a.stderr(), "ann's page saying bob joined")
    WaitFor(lambda: "ann joined the room" in b.stderr(), "bob's page saying ann is there")

    # Ann's pointer and brush outline show on bob's page in ann's colour, over
    # the map, and nowhere else.
    colour = a.browser.evaluate("TorqTogether.me.colour")
    x, y = CellPixel(20, 20)
    a.move(x, y)
    drawn = ("(() => { const c = document.getElementById('others').getContext('2d');"
             " const d = c.getImageData(%d, %d, %d, %d).data; const seen = new Set();"
             " for (let i = 0; i < d.length; i += 4) if (d[i + 3] === 255)"
             "   seen.add('#' + [d[i], d[i + 1], d[i + 2]].map(v => v.toString(16)"
             ".padStart(2, '0')).join(''));"
             " return Array.from(seen); })()")
    WaitFor(lambda: colour in b.browser.evaluate(drawn % (x - 8, y - 8, 24, 24)),
            "ann's pointer on bob's page, in %s" % colour)
    ExpectEqual(b.browser.evaluate(drawn % (300, 300, 200, 200)), [],
                "bob's layer away from ann's pointer")
    ExpectEqual(a.browser.evaluate(drawn % (0, 0, 800, 600)), [],
                "ann's layer, which shows no pointer of her own")

    a.browser.close()
    WaitFor(lambda: "ann left the room" in b.stderr(), "bob's page saying ann left")
    WaitFor(lambda: b.browser.evaluate(drawn % (x - 8, y - 8, 24, 24)) == [],
            "ann's pointer gone from bob's page")


def UndoIsPerDesigner(t):
    data = os.path.join(t.folder, "data")
    os.makedirs(os.path.join(data, "maps"))
    shutil.copy(os.path.join(t.sourceDir, "sample-maps", ROOM), os.path.join(data, "maps", ROOM))
    server = TogetherServer(t, data)
    t.closers.append(server)
    a = Join(t, server, "room=" + ROOM)
    b = Join(t, server, "room=" + ROOM)
    first = MapOf(a)
    da, db = Designer(a, extras=True), Designer(b, extras=True)
    da.chooseTile(3)
    da.chooseBrush(4)
    da.paintCell(30, 30)  # (30, 30) to (33, 33)
    WaitFor(lambda: Tile(MapOf(b), 33, 33) == 3, "a's paint on b's page")
    db.chooseTile(5)
    db.chooseBrush(2)
    db.paintCell(32, 32)  # (32, 32) to (33, 33), over a's
    WaitFor(lambda: Tile(MapOf(a), 33, 33) == 5, "b's paint on a's page")

    a.key("z", CTRL)
    shared = WaitFor(lambda: Converged([a, b]) if Tile(MapOf(b), 30, 30) != 3 else None,
                     "a's undo reaching b's page")
    for cx in range(30, 34):
        for cy in range(30, 34):
            wanted = 5 if cx >= 32 and cy >= 32 else Tile(first, cx, cy)
            ExpectEqual(Tile(shared, cx, cy), wanted, "cell (%d, %d) after a's undo" % (cx, cy))
    a.key("y", CTRL)
    shared = WaitFor(lambda: Converged([a, b]) if Tile(MapOf(b), 30, 30) == 3 else None,
                     "a's redo reaching b's page")
    ExpectEqual([Tile(shared, 32, 32), Tile(shared, 31, 31)], [5, 3], "b's cell and a's after a's redo")


def Offline(t):
    """The server killed with SIGKILL while pages paint, and started again on
    its port: both sides' work merges, and the rooms come back from its files."""
    data = os.path.join(t.folder, "data")
    server = TogetherServer(t, data)
    t.closers.append(server)
    a = Join(t, server, "room=" + ROOM)
    b = Join(t, server, "room=" + ROOM)
    da, db = Designer(a, extras=True), Designer(b, extras=True)
    da.chooseTile(3)
    db.chooseTile(5)
    da.paintCell(1, 1)
    WaitFor(lambda: Tile(MapOf(b), 1, 1) == 3, "a's paint on b's page")

    server.close()
    for page in (a, b):
        WaitFor(lambda: "Offline: changes kept here, they join the map when the server is back"
                in page.stderr(), "the offline message on %s" % page.label)
    da.paintCell(2, 2)
    db.paintCell(60, 60)
    da.chooseObjectA(2)
    da.placeOn(10, 10)
    # A page closed while offline keeps its changes in the browser.
    db.paintCell(61, 61)
    time.sleep(0.5)
    profile = b.browser.profile
    b.browser.close()
    ExpectEqual(Tile(MapOf(a), 60, 60) == 5, False, "b's offline paint on a's page, offline")

    server = TogetherServer(t, data, server.port)
    t.closers.append(server)
    WaitFor(lambda: "Online again" in a.stderr(), "a's page back online", JOIN_SECONDS)
    browser = Chromium(t.folder, "browser-b-again", profile)
    t.browsers.append(browser)
    b = Page(t, browser, server.url("room=" + ROOM))
    shared = WaitFor(lambda: Converged([a, b]) if Tile(MapOf(a), 61, 61) == 5 else None,
                     "the two pages' offline work merged", JOIN_SECONDS)
    for cell, tile in (((1, 1), 3), ((2, 2), 3), ((60, 60), 5), ((61, 61), 5)):
        ExpectEqual(Tile(shared, *cell), tile, "cell %r once merged" % (cell,))
    ExpectEqual(Lists(shared)[0][-1:], [(2, 10, 10)], "a's offline object once merged")

    # Every page gone, the server killed again after its second's wait to keep
    # the room: a new page gets the room from the server's files alone.
    a.browser.close()
    b.browser.close()
    time.sleep(1.5)
    server.close()
    server = TogetherServer(t, data, server.port)
    t.closers.append(server)
    c = Join(t, server, "room=" + ROOM)
    WaitFor(lambda: MapOf(c) == shared, "a new page's map after the server's restart")


def Token(t):
    """Another address than 127.0.0.1 needs a token, of the room and of its maps."""
    data = os.path.join(t.folder, "data")
    os.makedirs(os.path.join(data, "maps"))
    shutil.copy(os.path.join(t.sourceDir, "sample-maps", ROOM), os.path.join(data, "maps", ROOM))
    script = os.path.join(t.sourceDir, "server", "together.mjs")
    refused = subprocess.run(["node", script, "--web", t.webDir, "--data", data, "--port", "0",
                              "--address", "127.0.0.2"], capture_output=True, text=True, timeout=30)
    ExpectEqual((refused.returncode, refused.stderr),
                (1, "together: listening on 127.0.0.2 needs a token: --token-file FILE\n"),
                "a listen on 127.0.0.2 without a token")

    token = "k3Xq9vTn2LwP8rZa"
    tokenFile = os.path.join(t.folder, "token")
    with open(tokenFile, "w") as f:
        f.write(token + "\n")
    server = TogetherServer(t, data, address="127.0.0.2", tokenFile=tokenFile)
    t.closers.append(server)
    mapUrl = "http://127.0.0.2:%d/maps/%s" % (server.port, ROOM)
    for given, status in ((None, 401), ("wrong-token-wrong", 401), (token, 200)):
        request = urllib.request.Request(mapUrl, headers={"Authorization": "Bearer " + given}
                                         if given else {})
        try:
            with urllib.request.urlopen(request) as answer:
                seen = answer.status
        except urllib.error.HTTPError as error:
            seen = error.code
        ExpectEqual(seen, status, "GET maps/%s with the token %r" % (ROOM, given))

    for fragment in ("", "#token=wrong-token-wrong"):
        label = t.nextLabel("browser")
        profile = os.path.join(t.folder, label)
        os.makedirs(profile)
        browser = Chromium(t.folder, label, profile)
        t.browsers.append(browser)
        page = Page(t, browser, server.url("room=" + ROOM + fragment))
        WaitFor(lambda: "The server refused this page the room %s: its token is missing or wrong; "
                "open the link with #token=TOKEN" % ROOM in page.stderr(),
                "the refusal of a page with the token %r" % fragment)
        ExpectEqual(page.browser.evaluate("TorqTogether.known"), None,
                    "the room's map on a refused page")
    page = Join(t, server, "room=%s#token=%s" % (ROOM, token))
    ExpectEqual(page.browser.evaluate("location.href").endswith("room=" + ROOM), True,
                "the address bar once the page has taken the token")
    with open(server.log.name) as f:
        ExpectEqual(token in f.read(), False, "the token in the server's log")


def HostileInput(t):
    """Garbage on the server's socket and nonsense in the room's document: the
    server and the other pages go on, and what the map can hold is kept."""
    data = os.path.join(t.folder, "data")
    server = TogetherServer(t, data)
    t.closers.append(server)
    a = Join(t, server, "room=" + ROOM)
    b = Join(t, server, "room=" + ROOM)
    name = ROOM.encode()
    header = bytes([len(name)]) + name
    for message in (b"", b"\xff" * 64, bytes(range(256)), header + b"\x00\x02\x05\xff\xff\x01\x02\x03",
                    header + b"\x00\x01\x7f" + b"\x00" * 10, header + b"\x01\xff\xff\xff\xff\x0f"):
        raw = websocket.create_connection("ws://127.0.0.1:%d/together" % server.port,
                                          suppress_origin=True)
        raw.send_binary(message)
        raw.close()
    # What another page's program could put in the document, beside good records.
    a.browser.evaluate(
        "(() => { const doc = TorqTogether.doc;"
        " doc.transact(() => { const tiles = doc.getMap('tiles');"
        " tiles.set('5', 'text'); tiles.set('6', 999); tiles.set('7', -2147483648);"
        " tiles.set('8', {x: 1}); tiles.set('no cell', 4);"
        " doc.getArray('A').insert(0, [null, 'x', [1, 2], ['h:1', 5, 6, 7], 12]); }); })()")
    WaitFor(lambda: Tile(MapOf(b), 0, 6) == 999, "the hostile values on b's page")
    numbers = MapOf(b)
    ExpectEqual([Tile(numbers, 0, cy) for cy in (5, 6, 7, 8)], [0, 999, -2147483648, 0],
                "the tiles given as text, beyond the sheet and as an object, on b's page")
    ExpectEqual(Lists(numbers)[0][:1], [(5, 6, 7)], "the one good record among the nonsense")
    da, db = Designer(a, extras=True), Designer(b, extras=True)
    db.chooseTile(3)
    db.paintCell(40, 40)
    WaitFor(lambda: Tile(MapOf(a), 40, 40) == 3, "b's paint on a's page after the nonsense")
    for page in (a, b):
        ExpectEqual(page.state(), "", "the #state of %s" % page.label)
    ExpectEqual(server.process.poll(), None, "the server after the garbage")
    Join(t, server, "room=" + ROOM)


def FreePort():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def TwoServersOneRedis(t):
    """Two server processes share the room through one Redis: pages on either converge."""
    port = FreePort()
    log = open(os.path.join(t.folder, "redis.log"), "w")
    redis = subprocess.Popen(["redis-server", "--port", str(port), "--bind", "127.0.0.1",
                              "--save", "", "--appendonly", "no", "--dir", t.folder],
                             stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                             preexec_fn=DieWithParent)
    t.closers.append(Closer(lambda: (KillGroup(redis), log.close())))
    WaitFor(lambda: subprocess.run(["redis-cli", "-p", str(port), "ping"], capture_output=True,
                                   text=True).stdout.strip() == "PONG", "Redis answering")
    data = os.path.join(t.folder, "data")
    os.makedirs(os.path.join(data, "maps"))
    shutil.copy(os.path.join(t.sourceDir, "sample-maps", ROOM), os.path.join(data, "maps", ROOM))
    servers = [TogetherServer(t, data, redis=port) for _ in range(2)]
    t.closers.extend(servers)
    a = Join(t, servers[0], "room=%s&name=ann" % ROOM)
    b = Join(t, servers[1], "room=%s&name=bob" % ROOM)
    WaitFor(lambda: MapOf(a) == MapOf(b), "the pages on the two servers agreeing once joined")
    WaitFor(lambda: "bob joined the room" in a.stderr(), "ann's page saying bob joined")
    da, db = Designer(a, extras=True), Designer(b, extras=True)
    da.chooseTile(3)
    db.chooseTile(5)
    for i in range(4):
        da.paintCell(1 + i, 1)
        db.paintCell(62 - i, 62)
    db.chooseObjectB(4)
    db.placeOn(30, 31)
    shared = WaitFor(lambda: Converged([a, b]), "the pages on the two servers converging")
    for cell, tile in (((1, 1), 3), ((4, 1), 3), ((62, 62), 5), ((59, 62), 5)):
        ExpectEqual(Tile(shared, *cell), tile, "cell %r on both pages" % (cell,))
    ExpectEqual(Lists(shared)[1][-1:], [(4, 30, 31)], "b's object on both pages")


class Closer:
    def __init__(self, close):
        self.close = close


def CloseAll(t):
    """Closes the scenario's browsers, then its servers and helpers, then the scenario."""
    for browser in t.browsers:
        browser.close()
    for closer in t.closers:
        closer.close()
    t.close()


def Main():
    parser = argparse.ArgumentParser()
    for option in ("--web", "--source", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for stop in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(stop, lambda number, frame: sys.exit(128 + number))
    out, source = os.path.abspath(args.out), os.path.abspath(args.source)
    failed = 0
    for scenario in (TwoPagesPaint, FivePagesBusy, Presence, UndoIsPerDesigner, Offline, Token,
                     HostileInput, TwoServersOneRedis):
        t = Scenario(scenario.__name__, out, None, source, out)
        t.webDir = os.path.abspath(args.web)
        t.browsers = []
        t.closers = []
        try:
            scenario(t)
            print("passed %s (%s)" % (scenario.__name__, t.folder))
        except Failure as failure:
            print("FAILED %s: %s\nProfiles and logs: %s" % (scenario.__name__, failure, t.folder))
            failed += 1
        except Exception:
            traceback.print_exc()
            print("FAILED %s\nProfiles and logs: %s" % (scenario.__name__, t.folder))
            failed += 1
        finally:
            CloseAll(t)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(Main())
