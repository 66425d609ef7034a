"""The Python binding over the library the build made: maps read as the
editor reads them, refusals with their line and reason, saves in the editor's
bytes."""
import os
import stat
import tempfile
import unittest

import torqmap

SOURCE = os.environ.get("TORQ_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLE = os.path.join(SOURCE, "tests", "data", "maps", "example")
VILLAGE = os.path.join(SOURCE, "sample-maps", "village")
GRID = b"64\r\n" + (b"16 " * 64 + b"\r\n") * 64


def Read(path):
    with open(path, "rb") as f:
        return f.read()


class ReadingTest(unittest.TestCase):
    def test_the_example_holds_what_the_editor_saved(self):
        m = torqmap.load(EXAMPLE)
        self.assertEqual(m.tile(0, 0), 16)
        self.assertEqual(m.tile(63, 63), 16)
        self.assertEqual(m.objects_a, [(3, 10, 20)])
        self.assertEqual(m.objects_b, [(0, 5, 5)])

    def test_the_village_reads_back_to_its_own_bytes(self):
        self.assertEqual(torqmap.dumps(torqmap.load(VILLAGE)), Read(VILLAGE))

    def test_refusals_carry_the_line_and_the_editors_reason(self):
        cases = [
            (b"", 1, "the file ends before the map size"),
            (b"32\r\n", 1, "map size is 32, expected 64"),
            (GRID + b"1 x 3\r\n", 66, 'expected an integer, found "x"'),
            (GRID + b"9999\r\n2147483648 0 0\r\n", 67,
             "2147483648 is outside the 32-bit integer range"),
            (GRID + b"9999\r\n1 2 3\r\n", 68, "the file ends before the 5555 marker"),
        ]
        for data, line, reason in cases:
            with self.subTest(reason=reason):
                with self.assertRaises(torqmap.MapError) as caught:
                    torqmap.parse(data)
                self.assertEqual((caught.exception.line, caught.exception.reason), (line, reason))
                self.assertEqual(str(caught.exception), "line %d: %s" % (line, reason))

    def test_a_file_that_cannot_be_read_names_itself(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, reason in (("missing", "No such file or directory"),
                                 ("", "Is a directory")):
                path = os.path.join(folder, name)
                with self.assertRaises(torqmap.MapError) as caught:
                    torqmap.load(path)
                self.assertEqual((caught.exception.line, caught.exception.reason), (0, reason))
                self.assertEqual(str(caught.exception), "%s: %s" % (path, reason))


class SavingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "m")

    def tearDown(self):
        self.folder.cleanup()

    def test_a_made_map_is_saved_in_the_editors_bytes(self):
        m = torqmap.Map()
        m.objects_a.append((3, 10, 20))
        m.objects_b.append((0, 5, 5))
        torqmap.save(m, self.path)
        self.assertEqual(Read(self.path), Read(EXAMPLE))
        self.assertEqual(os.listdir(self.folder.name), ["m"])

    def test_edits_survive_a_save_and_a_load(self):
        m = torqmap.load(VILLAGE)
        m.set_tile(5, 9, -2 ** 31)
        m.objects_b.append((2 ** 31 - 1, -1, 64))
        torqmap.save(m, self.path)
        again = torqmap.load(self.path)
        self.assertEqual(again.tiles, m.tiles)
        self.assertEqual((again.objects_a, again.objects_b), (m.objects_a, m.objects_b))

    def test_a_value_beyond_32_bits_is_refused_and_the_file_kept(self):
        torqmap.save(torqmap.Map(), self.path)
        os.chmod(self.path, 0o640)
        before = Read(self.path)
        for change in (lambda m: m.set_tile(0, 0, 2 ** 31), lambda m: m.objects_a.append((1, 2)),
                       lambda m: m.objects_b.append((0, -2 ** 31 - 1, 0))):
            m = torqmap.Map()
            change(m)
            with self.assertRaises(ValueError):
                torqmap.save(m, self.path)
            self.assertEqual(Read(self.path), before)
        torqmap.save(torqmap.load(VILLAGE), self.path)
        self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o640, "the mode is kept")
        self.assertEqual(os.listdir(self.folder.name), ["m"])


if __name__ == "__main__":
    unittest.main()
