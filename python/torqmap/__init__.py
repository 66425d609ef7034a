"""Torq map files from Python, through the C library libtorqmap: the same
reader, the same refusals and the same bytes as the editor.

    import torqmap
    m = torqmap.load("maps/village")
    m.tile(3, 4), m.objects_a, m.objects_b     # objects as (type, x, y)
    torqmap.save(m, "maps/copy")

The library is the one TORQMAP_LIBRARY names, else the one the build made in
the tree's build/ folder, else the installed libtorqmap.so.1."""

import ctypes
import os
import tempfile

SIZE = 64
FRESH_TILE = 16
INT32 = range(-2 ** 31, 2 ** 31)


class MapError(Exception):
    """A map file refused: .reason in the editor's words, .line the line at
    fault (0 where none), .path the file."""

    def __init__(self, reason, line=0, path=None):
        self.reason, self.line, self.path = reason, line, path
        where = "line %d: " % line if line > 0 else ""
        super().__init__(("%s: " % path if path else "") + where + reason)


class _Object(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int32), ("x", ctypes.c_int32), ("y", ctypes.c_int32)]


class _Error(ctypes.Structure):
    _fields_ = [("line", ctypes.c_int), ("message", ctypes.c_char * 256)]


def _Library():
    here = os.path.dirname(os.path.abspath(__file__))
    built = os.path.join(here, "..", "..", "build", "libtorqmap.so.1")
    for name in (os.environ.get("TORQMAP_LIBRARY"), built, "libtorqmap.so.1"):
        if name and (name == "libtorqmap.so.1" or os.path.exists(name)):
            return ctypes.CDLL(name)
    raise OSError("libtorqmap not found")


_c = _Library()
_Map = ctypes.c_void_p
for name, result, arguments in [
        ("torqmap_read_file", _Map, [ctypes.c_char_p, ctypes.POINTER(_Error)]),
        ("torqmap_parse", _Map, [ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(_Error)]),
        ("torqmap_new", _Map, [ctypes.c_void_p]),
        ("torqmap_free", None, [_Map]),
        ("torqmap_tile", ctypes.c_int32, [_Map, ctypes.c_int, ctypes.c_int]),
        ("torqmap_set_tile", ctypes.c_int, [_Map, ctypes.c_int, ctypes.c_int, ctypes.c_int32]),
        ("torqmap_objects", ctypes.POINTER(_Object),
         [_Map, ctypes.c_char, ctypes.POINTER(ctypes.c_size_t)]),
        ("torqmap_add_object", ctypes.c_int, [_Map, ctypes.c_char, _Object]),
        ("torqmap_write_into", ctypes.c_size_t, [_Map, ctypes.c_char_p, ctypes.c_size_t])]:
    function = getattr(_c, name)
    function.restype, function.argtypes = result, arguments


class Map:
    """A map: tiles[x][y] (x the column, y the row, 0 to 63) and the two
    object lists in file order. A new one is the editor's fresh map: every
    tile 16, no objects."""

    def __init__(self):
        self.tiles = [[FRESH_TILE] * SIZE for _ in range(SIZE)]
        self.objects_a = []
        self.objects_b = []

    def tile(self, x, y):
        return self.tiles[x][y]

    def set_tile(self, x, y, tile):
        self.tiles[x][y] = tile


def _FromC(handle):
    m = Map()
    m.tiles = [[_c.torqmap_tile(handle, x, y) for y in range(SIZE)] for x in range(SIZE)]
    for kind, objects in ((b"A", m.objects_a), (b"B", m.objects_b)):
        count = ctypes.c_size_t()
        records = _c.torqmap_objects(handle, kind, ctypes.byref(count))
        objects.extend((records[i].type, records[i].x, records[i].y) for i in range(count.value))
    return m


def _Taken(handle, error, path):
    if not handle:
        raise MapError(error.message.decode("utf-8", "replace"), error.line, path)
    try:
        return _FromC(handle)
    finally:
        _c.torqmap_free(handle)


def load(path):
    """The map in the file at path; MapError when it is refused."""
    error = _Error()
    return _Taken(_c.torqmap_read_file(os.fsencode(path), ctypes.byref(error)), error, path)


def parse(data):
    """The map in the bytes data; MapError when they are refused."""
    error = _Error()
    return _Taken(_c.torqmap_parse(data, len(data), ctypes.byref(error)), error, None)


def _Int32(value, what):
    if not isinstance(value, int) or value not in INT32:
        raise ValueError("%s is %r, not a 32-bit integer" % (what, value))
    return value


def dumps(m):
    """The bytes the editor saves for m; ValueError for a value that is not a
    32-bit integer."""
    handle = _c.torqmap_new(None)
    if not handle:
        raise MemoryError()
    try:
        for x in range(SIZE):
            for y in range(SIZE):
                _c.torqmap_set_tile(handle, x, y, _Int32(m.tiles[x][y], "tile %d, %d" % (x, y)))
        for kind, objects in ((b"A", m.objects_a), (b"B", m.objects_b)):
            for i, record in enumerate(objects):
                what = "object %d of kind %s" % (i + 1, kind.decode())
                if len(record) != 3:
                    raise ValueError("%s is %r, not (type, x, y)" % (what, record))
                values = [_Int32(value, what) for value in record]
                if not _c.torqmap_add_object(handle, kind, _Object(*values)):
                    raise MemoryError()
        size = _c.torqmap_write_into(handle, None, 0)
        buffer = ctypes.create_string_buffer(size)
        _c.torqmap_write_into(handle, buffer, size)
        return buffer.raw
    finally:
        _c.torqmap_free(handle)


def _ModeFor(path):
    """The mode of the file at path, or the one a plain create would give."""
    try:
        return os.stat(path).st_mode & 0o7777
    except FileNotFoundError:
        mask = os.umask(0)
        os.umask(mask)
        return 0o666 & ~mask


def save(m, path):
    """Writes m to path as the editor saves it: the whole file or, on any
    failure, the file as it was."""
    data = dumps(m)
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(prefix=".torq-save-", dir=folder)
    try:
        os.chmod(temporary, _ModeFor(path))
        with os.fdopen(fd, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
