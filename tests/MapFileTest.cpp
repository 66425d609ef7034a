// The map file: its bytes, the reader's errors and their lines, and saving and
// loading through the map manager with what the user is told.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/TestScreen.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
// Checks the map file text in both directions: first WriteMapFile and ReadMapFile on a MapContents
// in memory, then MapManager's saveMap and loadMap on real files. The file tests compare three
// things after a call: the bytes on disk, the text of CurrentStatus(), and a MapState snapshot of
// the map in memory. That memory is shared, because the tiles belong to the fixture's MapManager
// while objectListA and objectListB are globals, so a test sets or clears both before it relies on
// them. Paths are relative, and the fixture creates the maps directory before a test body runs.
const std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
const std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// A file that cannot be opened gives an empty string and no error, so a caller that compares two
// files should first make sure that the expected one has content.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the next line runs. An existing file is replaced, and a failure to open goes unreported.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A blank follows each tile, the last one too. With the default tile a line is 64 * 3 + 2 = 194
// bytes, which the offset arithmetic in the broken file test relies on.
std::string GridLine(const std::string& tile = "16") {
    std::string line;
    for (int y = 0; y < 64; ++y) line += tile + " ";
    return line + "\r\n";
}

// The size line and n grid lines of a fresh map.
std::string SizeAndGrid(int lines = 64) {
    std::string text = "64\r\n";
    for (int x = 0; x < lines; ++x) text += GridLine();
    return text;
}

// Text that ends in CR LF gives no empty last entry, while a last line without its ending is kept.
// A lone LF does not split and stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::unique_ptr<MapContents> FreshContents() {
    auto map = std::make_unique<MapContents>();
    for (auto& column : map->tiles) {
        for (auto& tile : column) tile = 16;
    }
    return map;
}

std::string Written(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    return out.str();
}

// An empty result means the text was read; a result that holds a value is the refusal, and
// describe() puts it into words.
Refused Read(const std::string& text, MapContents& map) { return ReadMapFile(text, map); }

TEST(MapFileFormat, FreshMapIsTheSizeLineSixtyFourColumnsAndThreeMarkers) {
    const std::string text = Written(*FreshContents());
    const std::vector<std::string> lines = SplitCrLf(text);
    ASSERT_EQ(lines.size(), 68u);
    EXPECT_EQ(lines[0], "64");
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(lines[k] + "\r\n", GridLine()) << "line " << k + 1;
    EXPECT_EQ(lines[65], "9999");
    EXPECT_EQ(lines[66], "5555");
    EXPECT_EQ(lines[67], "4444");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // 68 lines are 1 for the size, 64 for the columns and 3 markers. Counting LF alone also
    // catches a bare one, which SplitCrLf would have left inside a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 68) << "every line ends with CR LF";
}

// The section markers are ordinary numbers: a record of that type, written
// like any other, ends its section when read back.
TEST(MapFileFormat, MarkerValuedTypesEndTheirSectionOnReading) {
    auto map = FreshContents();
    // The second record's type equals the marker that ends section A. On reading, A therefore
    // stops after 1 2 3, and the marker really meant for A becomes the last number of the second B
    // record, 7 8 9999.
    map->objectsA = {{1, 2, 3}, {9999, 4, 5}, {6, 7, 8}};
    const std::string text = Written(*map);
    EXPECT_NE(text.find("\r\n1 2 3\r\n9999 4 5\r\n6 7 8\r\n9999\r\n5555\r\n4444\r\n"),
              std::string::npos);

    auto read = std::make_unique<MapContents>();
    Refused refused = Read(text, *read);
    ASSERT_FALSE(refused) << refused->describe();
    EXPECT_EQ(read->objectsA, (std::vector<MapObject>{{1, 2, 3}}));
    // Section B then starts at "4 5": the rest shifts into records of kind B.
    EXPECT_EQ(read->objectsB, (std::vector<MapObject>{{4, 5, 6}, {7, 8, 9999}}));

    map->objectsA.clear();
    map->objectsB = {{5555, 1, 2}, {3, 4, 5}};
    // read still holds the records of the first half, so the empty lists below also show that
    // reading replaces the lists and does not append to them.
    refused = Read(Written(*map), *read);
    ASSERT_FALSE(refused) << refused->describe();
    EXPECT_TRUE(read->objectsA.empty());
    EXPECT_TRUE(read->objectsB.empty());
}

TEST(MapFileFormat, ExtremeValuesRoundTrip) {
    auto map = FreshContents();
    map->tiles[0][0] = Int32Min;
    map->tiles[63][63] = Int32Max;
    map->tiles[5][9] = -1;
    // Negative types and coordinates off the map, such as 64 and -1, must come back unchanged: the
    // format limits numbers to 32 bits, not to the map's size.
    map->objectsA = {{Int32Max, Int32Min, 0}, {-7, 64, -1}};
    map->objectsB = {{Int32Min, 1, Int32Max}};
    auto read = std::make_unique<MapContents>();
    const Refused refused = Read(Written(*map), *read);
    ASSERT_FALSE(refused) << refused->describe();
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y)
            ASSERT_EQ(read->tiles[x][y], map->tiles[x][y]) << x << "," << y;
    }
    EXPECT_EQ(read->objectsA, map->objectsA);
    EXPECT_EQ(read->objectsB, map->objectsB);
}

// The map in memory, all of it that a load may touch or must keep.
struct MapState {
    // Filled column by column, so cell x, y is at index x * 64 + y.
    std::vector<std::int32_t> tiles;
    std::vector<std::int32_t> reserved;
    std::vector<MapObject> a;
    std::vector<MapObject> b;
    std::int32_t selectedTile;
    // A field added to MapState must be compared here as well, or a load that changes it would go
    // unnoticed.
    bool operator==(const MapState& o) const {
        return tiles == o.tiles && reserved == o.reserved && a == o.a && b == o.b &&
               selectedTile == o.selectedTile;
    }
};

class MapFileTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        application = new EditorApplication;
        map = std::make_unique<MapManager>();
        map->init("engine.cfg");
        // Saving does not create a missing directory, as the "nowhere" case below shows, so this
        // one has to exist before the first save.
        fs::create_directory("maps");
    }

    MapState State() const {
        MapState s;
        for (const auto& column : map->grid) {
            for (const MapCell& cell : column) {
                s.tiles.push_back(cell.tile);
                s.reserved.push_back(cell.reserved);
            }
        }
        s.a = objectListA;
        s.b = objectListB;
        s.selectedTile = map->selectedTile;
        return s;
    }

    // A map unlike a fresh one and unlike any file of the tests.
    void MakeDistinctMap() {
        map->grid[0][0].tile = 3;
        map->grid[40][2].tile = -5;
        map->grid[63][63].tile = 12;
        map->grid[7][8].reserved = 77;
        map->selectedTile = 9;
        objectListA = {{1, 2, 3}, {4, 5, 6}};
        objectListB = {{7, 8, 9}};
    }

    // The entry takes effect at the next save without another init, which lets one test send the
    // same MapManager to several directories.
    static void SetMapsDir(const std::string& dir) {
        ConfigValue value;
        value.text = dir;
        application->config["maps_dir"] = value;
    }

    // Sorted because a directory is listed in no particular order. Hidden names are listed too, so
    // a temporary file left behind by a save would show up.
    static std::vector<std::string> Entries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<MapManager> map;
};

TEST_F(MapFileTest, SavesTheExampleByteForByteAndLoadsItBack) {
    objectListA = {{3, 10, 20}};
    objectListB = {{0, 5, 5}};
    map->saveMap("example");
    EXPECT_EQ(CurrentStatus(), "Saved maps/example");
    const std::string expected = ReadBytes(TORQ_SOURCE_DIR "/tests/data/maps/example");
    // The size adds up as 4 for the size line, 64 * 194 for the grid, 9 and 7 for the two records
    // and 18 for the markers. Without this check, a missing sample would read as an empty string.
    ASSERT_EQ(expected.size(), 12454u) << "the test's sample file is missing or changed";
    EXPECT_EQ(ReadBytes("maps/example"), expected);
    EXPECT_EQ(Entries("maps"), std::vector<std::string>{"example"}) << "no temporary is left";

    objectListA.clear();
    objectListB.clear();
    map->grid[0][0].tile = 1;
    // Loading a copy of the sample under a new name tests the reader on bytes that this run's
    // saveMap did not write.
    fs::copy_file(TORQ_SOURCE_DIR "/tests/data/maps/example", "maps/copied");
    map->loadMap("copied");
    EXPECT_EQ(CurrentStatus(), "Loaded maps/copied");
    EXPECT_EQ(map->grid[0][0].tile, 16);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{3, 10, 20}}));
    EXPECT_EQ(objectListB, (std::vector<MapObject>{{0, 5, 5}}));
}

TEST_F(MapFileTest, AGridLineHoldsOneColumnTopToBottom) {
    map->grid[1][0].tile = 5;
    map->saveMap("column");
    const std::vector<std::string> lines = SplitCrLf(ReadBytes("maps/column"));
    ASSERT_EQ(lines.size(), 68u);
    // lines[0] is the size, so column x is at lines[x + 1]. Column 0 must be untouched and the 5
    // must open column 1; were the grid written row by row, the 5 would be the second number of
    // lines[1].
    EXPECT_EQ(lines[1] + "\r\n", GridLine());
    EXPECT_EQ(lines[2].substr(0, 5), "5 16 ");
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ' '), 64);
    EXPECT_EQ(lines[2].find('5', 1), std::string::npos) << lines[2];
}

TEST_F(MapFileTest, RoundTripReplacesTilesAndListsAndKeepsTheRest) {
    map->grid[0][63].tile = 2;
    map->grid[63][0].tile = 15;
    map->grid[30][31].tile = -40;
    // The repeated record and the positions off the map must survive as they are: lists keep their
    // order and duplicates.
    objectListA = {{0, 2, 3}, {15, 63, 63}, {0, 2, 3}};
    objectListB = {{23, 0, 0}, {-1, 100, -100}};
    const MapState saved = State();
    map->saveMap("trip");
    ASSERT_EQ(CurrentStatus(), "Saved maps/trip");

    map->init("engine.cfg");
    // The file holds neither reserved nor selectedTile. Both are set after init, which resets
    // them, so that the load can be seen to leave them alone.
    map->grid[7][8].reserved = 77;
    map->selectedTile = 4;
    objectListA = {{9, 9, 9}};
    objectListB.clear();
    map->loadMap("trip");
    EXPECT_EQ(CurrentStatus(), "Loaded maps/trip");

    MapState expected = saved;
    // Cell 7, 8 is at index 7 * 64 + 8 = 456 of the snapshot.
    expected.reserved[7 * 64 + 8] = 77;
    expected.selectedTile = 4;
    EXPECT_TRUE(State() == expected);
    EXPECT_EQ(objectListA, saved.a);
    EXPECT_EQ(objectListB, saved.b);
}

struct GoodFile {
    const char* what;
    std::string bytes;
};

TEST_F(MapFileTest, ReaderTakesAnyWhiteSpaceAndStopsAtTheLastMarker) {
    std::string lf = ReadBytes(TORQ_SOURCE_DIR "/tests/data/maps/example");
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    std::string loose = SizeAndGrid();
    for (char& c : loose) c = c == ' ' ? '\t' : c;
    // The record 3 10 20 is spread over several lines here, and reading ends at 5555, so neither
    // the junk nor the absent 4444 matters.
    loose = "\n\n  " + loose + "+3 \t 10\n\n20 9999\r\n0 5 5 5555 junk after the end";
    const GoodFile files[] = {
        {"CR LF", ReadBytes(TORQ_SOURCE_DIR "/tests/data/maps/example")},
        {"LF only", lf},
        {"tabs, blank lines, a plus sign, no 4444, text after 5555", loose},
    };
    for (const GoodFile& file : files) {
        SCOPED_TRACE(file.what);
        objectListA.clear();
        objectListB.clear();
        WriteBytes("maps/good", file.bytes);
        map->loadMap("good");
        EXPECT_EQ(CurrentStatus(), "Loaded maps/good");
        EXPECT_EQ(objectListA, (std::vector<MapObject>{{3, 10, 20}}));
        EXPECT_EQ(objectListB, (std::vector<MapObject>{{0, 5, 5}}));
    }
}

struct BrokenFile {
    const char* what;
    std::string bytes;  // written as maps/m unless a setup below makes it
    std::string message;
};

TEST_F(MapFileTest, BrokenFilesLeaveTheMapAsItWasAndSayWhy) {
    std::string letter = SizeAndGrid();
    // The offset is 4 for the size line, 3 * 194 for three columns and 7 * 3 for seven tiles, 607
    // in all. Two characters replace two, so the rest of the text does not move.
    letter.replace(4 + 3 * GridLine().size() + 7 * 3, 2, "x ");  // line 5, the 8th tile
    const std::string end = "9999\r\n5555\r\n4444\r\n";
    const std::string prefix = "Could not load maps/m: ";
    const BrokenFile files[] = {
        {"missing", "", "No such file or directory"},
        {"a directory", "", "Is a directory"},
        {"a device", "", "not a regular file"},
        {"empty", "", "line 1: the file ends before the map size"},
        {"wrong size line", "32\r\n" + SizeAndGrid().substr(4),
         "line 1: map size is 32, expected 64"},
        {"size not a number", "sixty-four\r\n",
         "line 1: expected an integer, found \"sixty-four\""},
        {"truncated in the grid", SizeAndGrid(10) + "16 16",
         "line 12: the file ends in the grid, after 642 of 4096 tiles"},
        {"a letter in the grid", letter + end, "line 5: expected an integer, found \"x\""},
        {"truncated in section A", SizeAndGrid() + "1 2 3\r\n4 5",
         "line 67: the file ends before the 9999 marker"},
        {"truncated in section B", SizeAndGrid() + "9999\r\n1 2 3\r\n",
         "line 68: the file ends before the 5555 marker"},
        {"digits then letters", SizeAndGrid() + "12abc 1 2\r\n" + end,
         "line 66: expected an integer, found \"12abc\""},
        {"a fraction", SizeAndGrid() + "9999\r\n1.5 1 2\r\n5555\r\n",
         "line 67: expected an integer, found \"1.5\""},
        {"above int32", SizeAndGrid() + "2147483648 0 0\r\n" + end,
         "line 66: 2147483648 is outside the 32-bit integer range"},
        {"below int32", SizeAndGrid() + "0\r\n-2147483649 0\r\n" + end,
         "line 67: -2147483649 is outside the 32-bit integer range"},
        {"a long token with a control byte", SizeAndGrid() + "\x1b" + std::string(30, 'a'),
         "line 66: expected an integer, found \"?aaaaaaaaaaaaaaaaaaaaaaa...\""},
    };
    for (const BrokenFile& file : files) {
        SCOPED_TRACE(file.what);
        // The previous case may have left a file, a directory or a link. remove_all deletes a link
        // itself and not its target; if the link stayed, WriteBytes would write through it into
        // the device.
        fs::remove_all("maps/m");
        // The case's name picks its setup, so renaming one of these three entries means changing
        // the conditions below too.
        const std::string what = file.what;
        if (what == "a directory") fs::create_directory("maps/m");
        if (what == "a device") fs::create_symlink("/dev/null", "maps/m");
        if (what != "missing" && what != "a directory" && what != "a device") {
            WriteBytes("maps/m", file.bytes);
        }
        // init resets the grid and the selected tile but not the object lists; MakeDistinctMap
        // overwrites those, so each case starts from the same state.
        map->init("engine.cfg");
        MakeDistinctMap();
        const MapState before = State();
        map->loadMap("m");
        EXPECT_EQ(CurrentStatus(), prefix + file.message);
        EXPECT_TRUE(State() == before) << "the map in memory changed";
    }
}

TEST_F(MapFileTest, SaveThatCannotWriteSaysWhyAndLeavesWhatWasThere) {
    WriteBytes("afile", "not a directory\r\n");
    // A directory with something in it stands where the map file would go, so the save can neither
    // replace it nor may it disturb what is inside.
    fs::create_directory("maps/m");
    WriteBytes("maps/m/inside", "kept");
    struct Case {
        const char* dir;
        std::string message;
    };
    const Case cases[] = {
        {"afile", "Could not save afile/m: Not a directory"},
        {"nowhere", "Could not save nowhere/m: No such file or directory"},
        {"maps", "Could not save maps/m: Is a directory"},
    };
    MakeDistinctMap();
    const MapState before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        SetMapsDir(c.dir);
        map->saveMap("m");
        EXPECT_EQ(CurrentStatus(), c.message);
        EXPECT_TRUE(State() == before);
    }
    EXPECT_EQ(ReadBytes("afile"), "not a directory\r\n");
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(Entries("maps"), std::vector<std::string>{"m"}) << "no temporary is left";
    EXPECT_EQ(Entries("maps/m"), std::vector<std::string>{"inside"});
}

// A write that fails half way, here at a file size limit, must not touch the
// map file that is already there.
TEST_F(MapFileTest, FailedWriteLeavesTheExistingFileByteForByte) {
    map->saveMap("m");
    ASSERT_EQ(CurrentStatus(), "Saved maps/m");
    const std::string old = ReadBytes("maps/m");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // A fresh map takes 4 + 64 * 194 + 18 = 12438 bytes, so the limit is reached within the grid.
    // Only the soft limit is lowered, since a process may raise that again up to the hard one.
    small.rlim_cur = 4096;
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // saveMap can report, so it has to be set before the limit is.
    const auto onTooLarge = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The map now differs from the saved one, so a file that still equals old cannot have been
    // rewritten.
    map->grid[3][3].tile = 4;
    objectListA = {{1, 1, 1}};
    map->saveMap("m");
    // The limit holds for the whole process, including anything the test runner writes to a file,
    // so it is lifted before the checks, which may print or return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, onTooLarge);

    EXPECT_EQ(CurrentStatus(), "Could not save maps/m: File too large");
    EXPECT_EQ(ReadBytes("maps/m"), old);
    EXPECT_EQ(Entries("maps"), std::vector<std::string>{"m"}) << "no temporary is left";
}
}  // namespace
