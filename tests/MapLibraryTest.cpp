// The map format's C library: its reading at the limits of numbers, lines and
// input, its bytes, its allocator, its file reading against the editor's, and
// its check.
#include <gtest/gtest.h>
#include <torqmap.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"

namespace fs = std::filesystem;

namespace {
struct Free {
    void operator()(torqmap* map) const { torqmap_free(map); }
};
using Map = std::unique_ptr<torqmap, Free>;


std::string SizeAndGrid(int lines = 64, const std::string& tile = "16") {
    std::string text = "64\r\n";
    for (int x = 0; x < lines; ++x) {
        for (int y = 0; y < 64; ++y) text += tile + " ";
        text += "\r\n";
    }
    return text;
}

std::string Written(const torqmap* map) {
    std::size_t size = 0;
    char* bytes = torqmap_write(map, &size);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

std::vector<MapObject> Objects(const torqmap* map, char kind) {
    std::size_t count = 0;
    const torqmap_object* objects = torqmap_objects(map, kind, &count);
    std::vector<MapObject> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({objects[i].type, objects[i].x, objects[i].y});
    return list;
}

// What the library makes of bytes: the refusal's line and message, or the
// objects of kind A it read.
struct Reading {
    int line;
    std::string message;
    std::vector<MapObject> objectsA = {};
};

Reading Read(const std::string& bytes) {
    torqmap_error error{};
    const Map map(torqmap_parse(bytes.data(), bytes.size(), &error));
    if (!map) return {error.line, error.message, {}};
    return {0, "", Objects(map.get(), 'A')};
}

TEST(MapLibrary, ReadsTheShippedMapsBackToTheirOwnBytes) {
    for (const char* file :
         {TORQ_SOURCE_DIR "/sample-maps/village", TORQ_SOURCE_DIR "/tests/data/maps/example"}) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadBytes(file);
        const Map map(torqmap_parse(bytes.data(), bytes.size(), nullptr));
        ASSERT_TRUE(map);
        EXPECT_TRUE(Written(map.get()) == bytes);
    }
}

// Each record after a fresh grid, read as formatted integer input reads it:
// a sign, digits and nothing else, within 32 bits and 64 characters.
TEST(MapLibrary, ReadsNumbersUpToTheirLimits) {
    struct Case {
        std::string record;
        Reading reading;
    };
    const std::string outside = " is outside the 32-bit integer range";
    const std::string found = "expected an integer, found ";
    const Case cases[] = {
        {"2147483647 -2147483648 0", {0, "", {{INT32_MAX, INT32_MIN, 0}}}},
        {"-0 +0 007", {0, "", {{0, 0, 7}}}},
        {std::string(63, '0') + "1 0 0", {0, "", {{1, 0, 0}}}},
        {"1\v2\f3", {0, "", {{1, 2, 3}}}},
        {"12\t\t345  6789", {0, "", {{12, 345, 6789}}}},
        {"0099 000 1", {0, "", {{99, 0, 1}}}},
        {"2147483648 0 0", {66, "2147483648" + outside}},
        {"-2147483649 0 0", {66, "-2147483649" + outside}},
        {"+2147483648 0 0", {66, "+2147483648" + outside}},
        {"4294967296 0 0", {66, "4294967296" + outside}},
        {"-4294967296 0 0", {66, "-4294967296" + outside}},
        {std::string(64, '9') + " 0 0", {66, std::string(64, '9') + outside}},
        {std::string(64, '0') + "1 0 0", {66, found + "\"000000000000000000000000...\""}},
        {"99999999999x 0 0", {66, found + "\"99999999999x\""}},
        {"+ 1 2", {66, found + "\"+\""}},
        {"- 1 2", {66, found + "\"-\""}},
        {"+-5 1 2", {66, found + "\"+-5\""}},
        {"++5 1 2", {66, found + "\"++5\""}},
        {"-+5 1 2", {66, found + "\"-+5\""}},
        {"1- 2 3", {66, found + "\"1-\""}},
        {"1e3 0 0", {66, found + "\"1e3\""}},
        {"0x10 0 0", {66, found + "\"0x10\""}},
        {std::string("\0 1 2", 5), {66, found + "\"?\""}},
        {"\xff 1 2", {66, found + "\"?\""}},
        // Short numbers inside a line, where a blank comes before them.
        {"5 7 6", {0, "", {{5, 7, 6}}}},
        {"5 42\t6", {0, "", {{5, 42, 6}}}},
        {"5 999 6", {0, "", {{5, 999, 6}}}},
        {"5 1234 6", {0, "", {{5, 1234, 6}}}},
        {"5 1- 6", {66, found + "\"1-\""}},
        {"5 12x 6", {66, found + "\"12x\""}},
        {"5 123x 6", {66, found + "\"123x\""}},
        {"5 1.5 6", {66, found + "\"1.5\""}},
    };
    const std::string grid = SizeAndGrid();
    // Numbers are read 64 bytes at a time: each record at every place in a block.
    for (const Case& c : cases) {
        for (int blanks = 0; blanks < 64; ++blanks) {
            SCOPED_TRACE(c.record + " after " + std::to_string(blanks) + " blanks");
            const Reading reading =
                Read(grid + std::string(blanks, ' ') + c.record + "\r\n9999\r\n5555\r\n");
            EXPECT_EQ(reading.line, c.reading.line);
            EXPECT_EQ(reading.message, c.reading.message);
            EXPECT_EQ(reading.objectsA, c.reading.objectsA);
        }
    }
}

// Tiles of one to five digits, signs and separators of every kind, the grid
// starting at every place in a block of 64 bytes.
TEST(MapLibrary, ReadsTheGridAtEveryPlaceInABlock) {
    const char* const separators[] = {" ", "\t", "\r\n", "  ", "\n"};
    std::string cells;
    std::vector<int> tiles;
    for (int i = 0; i < MapSize * MapSize; ++i) {
        const int magnitude = (i * 7919) % 100000 / (i % 3 == 0 ? 1 : i % 3 == 1 ? 100 : 1000);
        tiles.push_back(i % 11 == 0 ? -magnitude : magnitude);
        cells += (i % 13 == 0 && tiles.back() >= 0 ? "+" : "") + std::to_string(tiles.back()) +
                 separators[i % 5];
    }
    for (int blanks = 0; blanks < 64; ++blanks) {
        SCOPED_TRACE(blanks);
        const std::string bytes = std::string(blanks, ' ') + "64 " + cells + "9999 5555";
        torqmap_error error{};
        const Map map(torqmap_parse(bytes.data(), bytes.size(), &error));
        ASSERT_TRUE(map) << error.message;
        int wrong = 0;
        for (int i = 0; i < MapSize * MapSize; ++i)
            wrong += torqmap_tile(map.get(), i / MapSize, i % MapSize) != tiles[i];
        EXPECT_EQ(wrong, 0);
    }
}

// No line length or run of bytes changes what is read or the line named.
TEST(MapLibrary, ReadsLongLinesAndTokens) {
    const std::string grid = SizeAndGrid();
    const std::string megabyte(1 << 20, ' ');
    EXPECT_EQ(Read(megabyte + grid + "1 2\t" + megabyte + "3 9999 5555").objectsA,
              (std::vector<MapObject>{{1, 2, 3}}));
    const Reading token = Read(grid + std::string(1 << 20, '7') + "\r\n");
    EXPECT_EQ(token.line, 66);
    EXPECT_EQ(token.message, "expected an integer, found \"777777777777777777777777...\"");
    // Numbers that end the input, with no white space after them.
    EXPECT_EQ(Read(grid + "7 8 9 9999 5555").objectsA, (std::vector<MapObject>{{7, 8, 9}}));
    const Reading cut = Read(grid + "7 8 9 99");
    EXPECT_EQ(cut.line, 66);
    EXPECT_EQ(cut.message, "the file ends before the 9999 marker");
    const Reading late = Read(std::string(1 << 20, '\n') + "64 x");
    EXPECT_EQ(late.line, (1 << 20) + 1);
    EXPECT_EQ(late.message, "expected an integer, found \"x\"");
}

// No bytes, given as a null pointer, are an empty file.
TEST(MapLibrary, ReadsNoBytesAsAnEmptyFile) {
    torqmap_error error{};
    EXPECT_FALSE(Map(torqmap_parse(nullptr, 0, &error)));
    EXPECT_EQ(error.line, 1);
    EXPECT_STREQ(error.message, "the file ends before the map size");
}

// The line count at the largest input: a fault after nothing but line ends
// names its line; one byte more is refused unread.
TEST(MapLibrary, CountsLinesUpToTheLargestInput) {
    std::string bytes(TORQMAP_MAX_BYTES + 1, '\n');
    bytes[TORQMAP_MAX_BYTES - 1] = 'x';
    torqmap_error error{};
    EXPECT_FALSE(Map(torqmap_parse(bytes.data(), TORQMAP_MAX_BYTES, &error)));
    EXPECT_EQ(error.line, static_cast<int>(TORQMAP_MAX_BYTES));
    EXPECT_STREQ(error.message, "expected an integer, found \"x\"");

    EXPECT_FALSE(Map(torqmap_parse(bytes.data(), bytes.size(), &error)));
    EXPECT_EQ(error.line, 0);
    EXPECT_STREQ(error.message, "the file is larger than 256 MiB");
}

// The editor's bytes, spelt out: the size line, one line a column, each
// record, the markers.
std::string Expected(const int32_t (&tiles)[64][64], const std::vector<MapObject>& a,
                     const std::vector<MapObject>& b) {
    std::string text = "64\r\n";
    for (const auto& column : tiles) {
        for (std::int32_t tile : column) text += std::to_string(tile) + " ";
        text += "\r\n";
    }
    for (const auto& [objects, marker] : {std::pair{&a, "9999"}, {&b, "5555"}}) {
        for (const MapObject& o : *objects)
            text += std::to_string(o.type) + " " + std::to_string(o.x) + " " +
                    std::to_string(o.y) + "\r\n";
        text += std::string(marker) + "\r\n";
    }
    return text + "4444\r\n";
}

TEST(MapLibrary, WritesTheEditorsBytesForAMapItMakes) {
    int32_t tiles[64][64];
    const Map map(torqmap_new(nullptr));
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            tiles[x][y] = x == 0 && y == 0 ? INT32_MIN : x * 64 + y - 2000;
            ASSERT_TRUE(torqmap_set_tile(map.get(), x, y, tiles[x][y]));
        }
    const std::vector<MapObject> a = {{9999, 1, 2}, {INT32_MAX, INT32_MIN, -1}};
    const std::vector<MapObject> b = {{5555, 0, 0}};
    for (const MapObject& o : a) torqmap_add_object(map.get(), 'A', {o.type, o.x, o.y});
    for (const MapObject& o : b) torqmap_add_object(map.get(), 'B', {o.type, o.x, o.y});
    const std::string bytes = Expected(tiles, a, b);
    EXPECT_TRUE(Written(map.get()) == bytes);

    // Into a buffer: the size always, the bytes only where they fit.
    std::string buffer(bytes.size(), '.');
    EXPECT_EQ(torqmap_write_into(map.get(), buffer.data(), bytes.size() - 1), bytes.size());
    EXPECT_TRUE(buffer == std::string(bytes.size(), '.')) << "nothing is written";
    EXPECT_EQ(torqmap_write_into(map.get(), buffer.data(), bytes.size()), bytes.size());
    EXPECT_TRUE(buffer == bytes);

    // Off the map and other kinds are refused, and change nothing.
    EXPECT_FALSE(torqmap_set_tile(map.get(), 64, 0, 1));
    EXPECT_FALSE(torqmap_set_tile(map.get(), 0, -1, 1));
    EXPECT_EQ(torqmap_tile(map.get(), -1, 0), 0);
    EXPECT_FALSE(torqmap_add_object(map.get(), 'C', {1, 2, 3}));
    std::size_t count = 7;
    EXPECT_EQ(torqmap_objects(map.get(), 'a', &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Written(map.get()) == bytes);
}

// Memory from the caller, counted, and refused from a given request on.
struct Budget {
    int requestsLeft;
    int live = 0;
};

void* Counted(void* context, void* block, std::size_t size) {
    Budget& budget = *static_cast<Budget*>(context);
    if (size == 0) {
        if (block) --budget.live;
        std::free(block);
        return nullptr;
    }
    if (budget.requestsLeft-- <= 0) return nullptr;
    if (!block) ++budget.live;
    return std::realloc(block, size);
}

TEST(MapLibrary, TakesMemoryOnlyFromTheCallersAllocator) {
    std::string bytes = SizeAndGrid();
    for (int i = 0; i < 200; ++i) bytes += "1 2 3\r\n";
    bytes += "9999\r\n4 5 6\r\n5555\r\n";
    for (int requests = 0; requests < 8; ++requests) {
        SCOPED_TRACE(requests);
        Budget budget{requests};
        const torqmap_allocator allocator = {Counted, &budget};
        torqmap_error error{};
        Map map(torqmap_parse_with(bytes.data(), bytes.size(), &allocator, &error));
        // The map, kind A's 200 records (room for 256 in one request), kind B's.
        if (requests < 3) {
            EXPECT_FALSE(map);
            EXPECT_STREQ(error.message, "out of memory");
            EXPECT_EQ(error.line, 0);
        } else {
            ASSERT_TRUE(map);
            EXPECT_EQ(Objects(map.get(), 'A').size(), 200u);
            EXPECT_EQ(Objects(map.get(), 'B'), (std::vector<MapObject>{{4, 5, 6}}));
        }
        map.reset();
        EXPECT_EQ(budget.live, 0) << "every block is given back";
    }
}

class MapLibraryFileTest : public TempDirTest {};

// The library's own file reading says what the editor's does.
TEST_F(MapLibraryFileTest, ReadsFilesAsTheEditorDoes) {
    WriteBytes("good", ReadBytes(TORQ_SOURCE_DIR "/sample-maps/village"));
    WriteBytes("broken", SizeAndGrid(3));
    fs::create_directory("folder");
    WriteBytes("huge", "");
    fs::resize_file("huge", TORQMAP_MAX_BYTES + 1);
    for (const char* path : {"good", "broken", "folder", "/dev/null", "huge", "missing"}) {
        SCOPED_TRACE(path);
        auto editor = std::make_unique<MapContents>();
        const Refused refused = LoadMapFile(path, *editor);
        torqmap_error error{};
        const Map map(torqmap_read_file(path, &error));
        ASSERT_EQ(map == nullptr, refused.has_value());
        if (refused) {
            EXPECT_EQ(error.line, refused->line);
            EXPECT_EQ(error.message, refused->reason);
        } else {
            EXPECT_TRUE(Written(map.get()) == ReadBytes(path));
        }
    }
}

// The check's findings at the edges that torq-map's own tests leave aside:
// the order cells are looked at, types at the ends of the 32-bit range, and
// notes given for a map that is refused all the same.
TEST(MapLibrary, ChecksValuesAgainstTheSheet) {
    struct Case {
        std::string file;
        const char* fault;  // "" when the map is good
        std::vector<std::string> notes;
    };
    const std::string grid = SizeAndGrid();
    // Cells are checked row by row: cell 5, 1 comes before cell 2, 3.
    std::string twoBadCells = grid;
    const auto setCell = [&](int x, int y, const char* tile) {
        twoBadCells.replace(4 + x * (64 * 3 + 2) + y * 3, 2, tile);
    };
    setCell(2, 3, "64");
    setCell(5, 1, "99");
    const std::string noteOf24 =
        "object 1 of kind B (type 24 on cell 5, 5) draws nothing in the editor or the game: its "
        "tile 64 lies beyond the sheet's 64 tiles";
    const Case cases[] = {
        {twoBadCells + "9999\r\n5555\r\n",
         "cell 5, 1: tile 99 is not in the tile sheet (tiles 0 to 63)", {}},
        {SizeAndGrid(64, "63") + "9999\r\n5555\r\n", "", {}},
        {grid + "-2147483648 3 4\r\n9999\r\n5555\r\n",
         "object 1 of kind A (type -2147483648 on cell 3, 4): the type is negative", {}},
        {grid + "9999\r\n2147483647 0 0\r\n5555\r\n",
         "object 1 of kind B (type 2147483647 on cell 0, 0): its tile 2147483687 is not in the "
         "tile sheet (tiles 0 to 63)",
         {}},
        // The cells an object stands on are not the check's concern.
        {grid + "0 -1 99\r\n9999\r\n5555\r\n", "", {}},
        // Notes come for every such object, also when a fault refuses the map.
        {grid + "9999\r\n24 5 5\r\n32 1 2\r\n5555\r\n",
         "object 2 of kind B (type 32 on cell 1, 2): its tile 72 is not in the tile sheet (tiles 0 "
         "to 63)",
         {noteOf24}},
        {grid + "9999\r\n24 5 5\r\n5555\r\n", "", {noteOf24}},
    };
    const auto note = [](void* context, const char* text) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const Map map(torqmap_parse(c.file.data(), c.file.size(), nullptr));
        ASSERT_TRUE(map);
        std::vector<std::string> notes;
        torqmap_error fault{-1, ""};
        const bool good = torqmap_check(map.get(), &fault, note, &notes);
        EXPECT_EQ(good, *c.fault == '\0');
        if (!good) {
            EXPECT_STREQ(fault.message, c.fault);
            EXPECT_EQ(fault.line, 0);
        }
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(torqmap_check(map.get(), nullptr, nullptr, nullptr), good);
    }
}
}  // namespace
