"""The map a session should have produced, written out as the editor's file
format, and a comparison that says where a saved file goes wrong."""

from harness import Failure

SIZE = 64
INITIAL_TILE = 16
END_A, END_B, END_FILE = 9999, 5555, 4444


class MapModel:
    def __init__(self):
        self.grid = [[INITIAL_TILE] * SIZE for _ in range(SIZE)]  # [x][y]
        self.objectsA = []
        self.objectsB = []

    def copy(self):
        other = MapModel()
        other.grid = [column[:] for column in self.grid]
        other.objectsA = list(self.objectsA)
        other.objectsB = list(self.objectsB)
        return other

    @staticmethod
    def parse(data):
        """The map a well-formed file holds."""
        numbers = iter(int(word) for word in data.split())
        if next(numbers) != SIZE:
            raise Failure("the map file does not start with its size line %d" % SIZE)
        model = MapModel()
        model.grid = [[next(numbers) for _ in range(SIZE)] for _ in range(SIZE)]
        for objects, end in ((model.objectsA, END_A), (model.objectsB, END_B)):
            for first in numbers:
                if first == end:
                    break
                objects.append((first, next(numbers), next(numbers)))
        return model

    def paint(self, cx, cy, tile, brush):
        """The brush square has the cell at its top-left; cells off the map are skipped."""
        for x in range(cx, cx + brush):
            for y in range(cy, cy + brush):
                if 0 <= x < SIZE and 0 <= y < SIZE:
                    self.grid[x][y] = tile

    def bytes(self):
        lines = [str(SIZE)]
        for column in self.grid:
            lines.append("".join("%d " % tile for tile in column))
        lines += ["%d %d %d" % o for o in self.objectsA]
        lines.append(str(END_A))
        lines += ["%d %d %d" % o for o in self.objectsB]
        lines += [str(END_B), str(END_FILE)]
        return "".join(line + "\r\n" for line in lines).encode()


def Describe(data, offset):
    """Line number, column and the line's text around a byte offset."""
    start = data.rfind(b"\n", 0, offset) + 1
    end = data.find(b"\n", offset)
    end = len(data) if end < 0 else end + 1
    line = data.count(b"\n", 0, offset) + 1
    return line, offset - start + 1, data[start:end]


def Where(line, column, text):
    """What a place in the file holds, for the reader of a failure."""
    if line == 1:
        return "the size line"
    if line <= SIZE + 1:
        return "the grid, cell x = %d, y = %d" % (line - 2, text[:column - 1].count(b" "))
    return "the object sections"


def ExpectMapFile(path, actual, expected):
    if actual == expected:
        return
    offset = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b),
                  min(len(actual), len(expected)))
    line, column, got = Describe(actual, offset)
    _, _, wanted = Describe(expected, offset)
    raise Failure("map file %s: %d bytes, expected %d; first difference at byte offset %d "
                  "(line %d, column %d, in %s):\n  saved:    %r\n  expected: %r"
                  % (path, len(actual), len(expected), offset, line, column,
                     Where(line, column, wanted),
                     got[:120], wanted[:120]))
