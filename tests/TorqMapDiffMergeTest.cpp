// torq-map diff, merge and text, run as a program on small maps: the texts,
// the exit statuses, the merged files' bytes, the framed pictures against a
// plain render, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"

namespace fs = std::filesystem;

namespace {
// Runs go through here, so the tests see only what a user of the command would: standard output,
// standard error, the exit status and the files left behind. Relative file names in args are
// resolved in the working directory.
ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(TORQ_MAP_PATH, args); }

using Map = std::unique_ptr<MapContents>;
using Edit = std::function<void(MapContents&)>;

// The fields are type, x and y, so Sign prints as "A 8 at 7, 7" when it stands in the list of kind
// A. BaseMap leaves Sign out, so the cases can add it as an object that the base does not have.
const MapObject Tree{0, 5, 7}, Bush{2, 9, 1}, Well{6, 30, 30}, Sign{8, 7, 7}, Cow{1, 40, 2};

// Every cell 16 but a little lake, a few objects of each kind.
Map BaseMap() {
    // Tiles are indexed column first, tiles[x][y], the reverse of the row order in which diff and
    // text print. Swapping the indices would turn the lake, cells 20..23 of row 12, into a
    // vertical strip.
    auto map = std::make_unique<MapContents>();
    for (auto& column : map->tiles) {
        for (auto& tile : column) tile = 16;
    }
    for (int x = 20; x < 24; ++x) map->tiles[x][12] = 1;
    map->objectsA = {Tree, Bush, Well};
    map->objectsB = {Cow};
    return map;
}

// Each call builds a fresh base, so no case sees another's edit. An empty Edit is allowed and
// gives the base itself, which "the same map" relies on; calling an empty std::function would
// throw.
Map Edited(const Edit& edit) {
    Map map = BaseMap();
    if (edit) edit(*map);
    return map;
}

// Uses the map library's own writer, so comparing a merged file with this checks the exact bytes
// of the file, not just that it loads to an equal map.
std::string Bytes(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    return out.str();
}

// Both ends are included: 18..25 by 10..13 is 8 x 4 = 32 cells, four of them lake, hence the "28"
// and "4" in the expected text.
void Paint(MapContents& map, int left, int top, int right, int bottom, std::int32_t tile) {
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) map.tiles[x][y] = tile;
    }
}

// Bare names such as "a" work because the fixture's temporary directory is the working directory
// of the test and of the tool it starts.
class TorqMapDiffTest : public TempDirTest {};

// The text is the whole of standard output, and the expected exit status is derived from it, so a
// case cannot state the two inconsistently.
struct DiffCase {
    const char* what;
    Edit edit;
    const char* text;
};

TEST_F(TorqMapDiffTest, EachPairPrintsWhatChangedAndExitsOneWhenTheyDiffer) {
    const DiffCase cases[] = {
        {"the same map", nullptr, ""},
        {"one cell", [](MapContents& m) { m.tiles[3][60] = 2; },
         "1 cell changed\ncell 3, 60 changed: 16 -> 2\n"},
        {"a rectangle over the lake", [](MapContents& m) { Paint(m, 18, 10, 25, 13, 7); },
         "32 cells changed\ncells 18..25, 10..13: 32 changed (16 -> 7 x 28, 1 -> 7 x 4)\n"},
        {"a rectangle with more kinds of change than are listed",
         [](MapContents& m) {
             // Paints four cells, then overwrites two of them and changes one in the row below.
             // That makes five changed cells in a box of eight, with four kinds of change: 4
             // twice, then 5, 6 and 8 once each. Three kinds are listed and the last becomes
             // "...".
             Paint(m, 0, 0, 3, 0, 4);
             m.tiles[1][0] = 5, m.tiles[2][0] = 6, m.tiles[3][1] = 8;
         },
         "5 cells changed\ncells 0..3, 0..1: 5 changed (16 -> 4 x 2, 16 -> 5 x 1, 16 -> 6 x 1, "
         "...)\n"},
        {"scattered cells, by row then column",
         [](MapContents& m) { m.tiles[63][63] = 0, m.tiles[40][5] = 3, m.tiles[2][5] = 3; },
         "3 cells changed\ncell 2, 5 changed: 16 -> 3\ncell 40, 5 changed: 16 -> 3\n"
         "cell 63, 63 changed: 16 -> 0\n"},
        {"an object added", [](MapContents& m) { m.objectsA.push_back(Sign); },
         "objects of kind A: 0 removed, 1 added\n+ A 8 at 7, 7\n"},
        {"an object removed from the middle",
         [](MapContents& m) { m.objectsA.erase(m.objectsA.begin() + 1); },
         "objects of kind A: 1 removed, 0 added\n- A 2 at 9, 1\n"},
        {"objects reordered: the one moved is removed and added",
         [](MapContents& m) {
             // Tree and Bush keep their relative order and count as unchanged, so only Well is
             // reported. Its addition comes before its removal because the lines follow list
             // order: new at the front, gone from the end.
             m.objectsA = {Well, Tree, Bush};
         },
         "objects of kind A: 1 removed, 1 added\n+ A 6 at 30, 30\n- A 6 at 30, 30\n"},
        {"a second object stacked on a cell",
         [](MapContents& m) { m.objectsA.insert(m.objectsA.begin() + 1, Tree); },
         "objects of kind A: 0 removed, 1 added\n+ A 0 at 5, 7\n"},
        {"both kinds and a cell",
         [](MapContents& m) {
             // Covers the order of the sections: cells, then kind A, then kind B. The second Cow
             // equals the first, so the lists must be compared with duplicates counted, not as
             // sets.
             m.tiles[0][0] = 9;
             m.objectsA.back() = Sign;
             m.objectsB.insert(m.objectsB.begin(), Cow);
         },
         "1 cell changed\ncell 0, 0 changed: 16 -> 9\nobjects of kind A: 1 removed, 1 added\n"
         "- A 6 at 30, 30\n+ A 8 at 7, 7\nobjects of kind B: 0 removed, 1 added\n+ B 1 at 40, 2\n"},
    };
    // The left side is the same in each case, so it is written once; only "b" is rewritten in the
    // loop.
    WriteBytes("a", Bytes(*BaseMap()));
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("b", Bytes(*Edited(c.edit)));
        const ProgramRun run = RunTool({"diff", "a", "b"});
        EXPECT_EQ(run.out, c.text);
        EXPECT_EQ(run.err, "");
        // An empty text means that the maps are equal, which must exit 0; any difference exits 1.
        // Failures use 2, as the refusal tests check.
        EXPECT_EQ(run.status, *c.text ? 1 : 0);
    }
}

// The pixels of the frame one pixel wide inset pixels inside cell (x, y).
std::vector<std::pair<int, int>> FramePixels(int x, int y, int inset) {
    std::vector<std::pair<int, int>> pixels;
    // A cell is 8 pixels square and both edges are included. Cell (9, 1) with inset 1 gives
    // columns 73..78 and rows 9..14.
    const int left = 8 * x + inset, top = 8 * y + inset, right = 8 * x + 7 - inset,
              bottom = 8 * y + 7 - inset;
    for (int px = left; px <= right; ++px)
        pixels.push_back({px, top}), pixels.push_back({px, bottom});
    // The corners were already added with the top and bottom edges, so the sides leave them out:
    // 28 pixels for inset 0, 20 for inset 1.
    for (int py = top + 1; py < bottom; ++py)
        pixels.push_back({left, py}), pixels.push_back({right, py});
    return pixels;
}

const std::uint32_t Magenta = 0xFFFF00FF, Cyan = 0xFF00FFFF;

// The framed picture is the plain render of the map but for the frames, in their colours.
void ExpectFramed(const std::string& framedPath, const std::string& mapPath,
                  const std::vector<std::pair<int, int>>& cells,
                  const std::vector<std::pair<int, int>>& objectCells) {
    // The tool's own render is the reference, so this checks the frames and not the drawing of the
    // map. It needs the images in the working directory, which is why callers run
    // CopyShippedImages first. A failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_EQ(RunTool({"render", mapPath, "plain.png"}).status, 0);
    const RgbaImage plain = ReadPngRgba("plain.png");
    RgbaImage expected = plain;
    const auto paint = [&](const std::vector<std::pair<int, int>>& at, int inset,
                           std::uint32_t colour) {
        // The index uses 512 as the row length, 64 cells of 8 pixels. The cells given must lie on
        // the map, as nothing here checks the range.
        for (const auto& [x, y] : at) {
            for (const auto& [px, py] : FramePixels(x, y, inset))
                expected.pixels[py * 512 + px] = colour;
        }
    };
    // Changed cells get the outermost ring and objects the ring one pixel further in. The two
    // rings of a cell share no pixel, so a cell with both shows both and the order of painting
    // does not matter.
    paint(cells, 0, Magenta);
    paint(objectCells, 1, Cyan);
    const RgbaImage framed = ReadPngRgba(framedPath);
    // The size is asserted before the loop because at() does no bounds check of its own.
    ASSERT_EQ(framed.width, 512);
    ASSERT_EQ(framed.height, 512);
    int differing = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            // The counter moves only when the pixels differ, and only the first difference is
            // reported. A misplaced frame then gives one position and a total instead of thousands
            // of failures.
            if (framed.at(x, y) != expected.at(x, y) && differing++ == 0) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // The frames read on what they frame.
    for (const auto& [x, y] : cells) EXPECT_NE(plain.at(8 * x, 8 * y), Magenta);
    // Were the plain picture already cyan there, a missing frame could pass the comparison
    // unnoticed. Object frames are inset by one, so their corner is at 8 * x + 1.
    for (const auto& [x, y] : objectCells) EXPECT_NE(plain.at(8 * x + 1, 8 * y + 1), Cyan);
}

TEST_F(TorqMapDiffTest, PngDrawsBWithChangedCellsAndObjectsFramed) {
    CopyShippedImages(dir);
    WriteBytes("a", Bytes(*BaseMap()));
    WriteBytes("b", Bytes(*Edited([](MapContents& m) {
                   // Cells (0, 0) and (1, 0) touch but are framed one by one, not as a rectangle,
                   // while (63, 63) covers the last row and column of the picture.
                   m.tiles[0][0] = 3, m.tiles[1][0] = 3, m.tiles[63][63] = 14;
                   // The removed Bush is framed where it stood in "a" and the added Sign where it
                   // stands in "b". The object at x = 70 lies beyond column 63 and gets no frame,
                   // without failing the command.
                   m.objectsA = {
                       Tree, Well, Sign, {0, 70, 3}};  // Bush removed, Sign added, one off the map
               })));
    const ProgramRun run = RunTool({"diff", "a", "b", "--png", "changes.png"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectFramed("changes.png", "b", {{0, 0}, {1, 0}, {63, 63}}, {{9, 1}, {7, 7}});
}

class TorqMapMergeTest : public TempDirTest {};

// All three edits start from the base, so merged spells out the full result rather than a change
// to ours. An empty conflicts list also means exit status 0, any line in it 1.
struct MergeCase {
    const char* what;
    Edit ours, theirs;
    Edit merged;                         // from the base
    std::vector<const char*> conflicts;  // the lines on standard error
};

TEST_F(TorqMapMergeTest, EachTripleMergesIntoOursAndNamesItsConflicts) {
    const MergeCase cases[] = {
        {"disjoint edits",
         [](MapContents& m) { Paint(m, 0, 0, 7, 7, 12), m.objectsA.push_back(Sign); },
         [](MapContents& m) { Paint(m, 56, 56, 63, 63, 13), m.objectsB.clear(); },
         [](MapContents& m) {
             Paint(m, 0, 0, 7, 7, 12), Paint(m, 56, 56, 63, 63, 13);
             m.objectsA.push_back(Sign), m.objectsB.clear();
         },
         {}},
        {"the same edit on both sides",
         [](MapContents& m) { m.tiles[5][5] = 2, m.objectsA.erase(m.objectsA.begin()); },
         [](MapContents& m) { m.tiles[5][5] = 2, m.objectsA.erase(m.objectsA.begin()); },
         [](MapContents& m) { m.tiles[5][5] = 2, m.objectsA.erase(m.objectsA.begin()); },
         {}},
        {"cells in conflict keep ours",
         [](MapContents& m) {
             // Both sides changed cells 21 and 22 of row 12 to different tiles, so these conflict
             // and are reported as one range. Cell (40, 40) is the third conflict. Cell 20 is
             // changed by ours alone and cell 23 by theirs alone, so neither conflicts.
             Paint(m, 20, 12, 22, 12, 4), m.tiles[40][40] = 5, m.tiles[0][9] = 3;
         },
         [](MapContents& m) {
             Paint(m, 21, 12, 23, 12, 2), m.tiles[40][40] = 6, m.tiles[63][0] = 3;
         },
         [](MapContents& m) {
             // Ours stays in the conflicting cells, yet theirs is still taken at (23, 12) and (63,
             // 0): a conflict holds back only its own cells.
             Paint(m, 20, 12, 22, 12, 4), m.tiles[23][12] = 2;
             m.tiles[40][40] = 5, m.tiles[0][9] = 3, m.tiles[63][0] = 3;
         },
         {"merge: cells 21..22, 12: 2 in conflict (1 -> ours 4, theirs 2 x 2)",
          "merge: cell 40, 40 in conflict: 16 -> ours 5, theirs 6",
          "merge: 3 cells in conflict; kept ours there"}},
        {"additions at the same place go in ours first",
         [](MapContents& m) { m.objectsA.insert(m.objectsA.begin() + 1, Sign); },
         [](MapContents& m) { m.objectsA.insert(m.objectsA.begin() + 1, Cow); },
         [](MapContents& m) {
             // Two insertions into the same gap, after Tree, are not a conflict. Both are kept,
             // ours before theirs, so the result does not depend on chance.
             m.objectsA.insert(m.objectsA.begin() + 1, {Sign, Cow});
         },
         {}},
        {"a removal against a change",
         [](MapContents& m) { m.objectsA.erase(m.objectsA.begin() + 1), m.tiles[1][1] = 0; },
         [](MapContents& m) { m.objectsA[1].type = 3, m.tiles[2][2] = 0; },
         [](MapContents& m) {
             // Keeping ours here means that the object stays removed. The message counts objects
             // from one, so index 1 is "object 2". The two cell edits merge as usual beside the
             // conflict.
             m.objectsA.erase(m.objectsA.begin() + 1), m.tiles[1][1] = m.tiles[2][2] = 0;
         },
         {"merge: kind A object 2 in conflict: base A 2 at 9, 1; ours nothing; theirs A 3 at 9, 1",
          "merge: 1 object in conflict; kept ours there"}},
        {"both sides stack objects on one cell",
         [](MapContents& m) {
             m.objectsB.push_back({4, 7, 7}), m.objectsA.push_back(Sign);
         },
         [](MapContents& m) {
             m.objectsB.push_back({5, 7, 7}), m.objectsA.push_back(Sign);
         },
         [](MapContents& m) {
             // Sign was added identically on both sides and appears once. The two kind B objects
             // differ only in type, so they count as separate additions and both stay, ours first.
             m.objectsB.push_back({4, 7, 7}), m.objectsB.push_back({5, 7, 7}),
                 m.objectsA.push_back(Sign);
         },
         {}},
        {"cells and objects in conflict",
         [](MapContents& m) { m.tiles[9][9] = 1, m.objectsB[0].x = 41; },
         [](MapContents& m) { m.tiles[9][9] = 2, m.objectsB[0].x = 39; },
         [](MapContents& m) { m.tiles[9][9] = 1, m.objectsB[0].x = 41; },
         {"merge: cell 9, 9 in conflict: 16 -> ours 1, theirs 2",
          "merge: kind B object 1 in conflict: base B 1 at 40, 2; ours B 1 at 41, 2; theirs B 1 at "
          "39, 2",
          "merge: 1 cell and 1 object in conflict; kept ours there"}},
    };
    WriteBytes("base", Bytes(*BaseMap()));
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be rewritten for each case: without -o the merge replaces OURS with its result, and
        // the next case would start from that.
        WriteBytes("ours", Bytes(*Edited(c.ours)));
        WriteBytes("theirs", Bytes(*Edited(c.theirs)));
        const ProgramRun run = RunTool({"merge", "base", "ours", "theirs"});
        EXPECT_EQ(ReadBytes("ours"), Bytes(*Edited(c.merged)));
        std::string lines;
        for (const char* line : c.conflicts) lines += std::string(line) + "\n";
        EXPECT_EQ(run.err, lines);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, c.conflicts.empty() ? 0 : 1);
    }
    // Checked after all the cases, since the base was written only once: a merge that touched it
    // would show here.
    EXPECT_EQ(ReadBytes("base"), Bytes(*BaseMap()));
}

TEST_F(TorqMapMergeTest, OutTakesTheResultAndPngFramesTheConflicts) {
    CopyShippedImages(dir);
    WriteBytes("base", Bytes(*BaseMap()));
    const std::string ours = Bytes(*Edited(
        [](MapContents& m) { m.tiles[4][4] = 1, m.tiles[5][4] = 1, m.objectsA[2] = Sign; }));
    WriteBytes("ours", ours);
    WriteBytes("theirs", Bytes(*Edited([](MapContents& m) {
                   // Theirs removes Well where ours turned it into Sign, which makes an object
                   // conflict beside the two cell conflicts. Only theirs changed cell (60, 1), so
                   // that change must reach the merged file.
                   m.tiles[4][4] = 2, m.tiles[5][4] = 2, m.tiles[60][1] = 0, m.objectsA.pop_back();
               })));
    const ProgramRun run =
        RunTool({"merge", "base", "ours", "theirs", "-o", "merged", "--png", "c.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadBytes("ours"), ours) << "-o leaves ours alone";
    EXPECT_EQ(ReadBytes("merged"), Bytes(*Edited([](MapContents& m) {
                  m.tiles[4][4] = 1, m.tiles[5][4] = 1, m.tiles[60][1] = 0, m.objectsA[2] = Sign;
              })));
    // The base's object, ours' change of it and the cells in conflict.
    ExpectFramed("c.png", "merged", {{4, 4}, {5, 4}}, {{30, 30}, {7, 7}});
}

// The picture is drawn before the map is written, so that missing images write
// nothing; only its file is written after the map, and when that fails the
// message says that the map was written all the same.
TEST_F(TorqMapMergeTest, PngIsDrawnBeforeTheMapAndAFailureAfterItSaysTheMapWasWritten) {
    CopyShippedImages(dir);
    // An existing but empty folder, so that loading the first image is what fails.
    fs::create_directory("no-images");
    const std::string base = Bytes(*BaseMap());
    const std::string ours = Bytes(*Edited([](MapContents& m) { m.tiles[4][4] = 1; }));
    const std::string theirs =
        Bytes(*Edited([](MapContents& m) { m.tiles[4][4] = 2, m.tiles[60][1] = 0; }));
    const std::string merged =
        Bytes(*Edited([](MapContents& m) { m.tiles[4][4] = 1, m.tiles[60][1] = 0; }));
    const std::string conflicts =
        "merge: cell 4, 4 in conflict: 16 -> ours 1, theirs 2\n"
        "merge: 1 cell in conflict; kept ours there\n";
    struct PngCase {
        const char* images;
        const char* png;
        int status;
        // Only the start is compared. In the no-images case it is the tool's own error, which
        // shows that the conflict report is not printed before a failed drawing.
        std::string err;  // how standard error starts
        bool mapWritten, pictureWritten;
    };
    const PngCase cases[] = {
        {"no-images", "c.png", 2, "torq-map: Could not load no-images/tiles.bmp", false, false},
        {"images", "no/such/folder/c.png", 2,
         conflicts + "torq-map: the merged map was written to ours; the picture was not: "
                     "no/such/folder/c.png: No such file or directory\n",
         true, false},
        {"images", "c.png", 1, conflicts, true, true},
    };
    WriteBytes("base", base);
    WriteBytes("theirs", theirs);
    for (const PngCase& c : cases) {
        SCOPED_TRACE(std::string(c.images) + " " + c.png);
        // Both outputs are reset, since an earlier case may have replaced ours or left a picture
        // that would pass for this one's. Removing a file that is not there is no error.
        WriteBytes("ours", ours);
        fs::remove("c.png");
        const ProgramRun run =
            RunTool({"merge", "base", "ours", "theirs", "--png", c.png, "--images", c.images});
        EXPECT_EQ(run.status, c.status);
        // rfind with position 0 can match only at the start, so this is a "starts with" test that
        // does not search the whole text.
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(ReadBytes("ours"), c.mapWritten ? merged : ours);
        EXPECT_EQ(fs::exists(c.png), c.pictureWritten);
    }
    // Uses the files of the last case, the one that writes both map and picture, so that case has
    // to stay last in the table.
    ExpectFramed("c.png", "ours", {{4, 4}}, {});
}

TEST_F(TorqMapMergeTest, RefusalsWriteNothing) {
    WriteBytes("base", Bytes(*BaseMap()));
    const std::string ours = Bytes(*Edited([](MapContents& m) { m.tiles[1][1] = 1; }));
    WriteBytes("ours", ours);
    WriteBytes("theirs", Bytes(*Edited([](MapContents& m) { m.tiles[2][2] = 2; })));
    // Cuts the map off in the middle. If the marker were not found, substr would return the whole
    // map and the assertion on check's answer would stop the test.
    WriteBytes("broken", ours.substr(0, ours.find("5555")));
    // Read as check reads it, and refused with its words.
    const std::string brokenReason = RunTool({"check", "broken"}).out;
    // The reason carries the file name, the line and the closing newline, so the expected messages
    // below only put "torq-map: " and the role in front of it.
    ASSERT_EQ(brokenReason.rfind("broken: line ", 0), 0u) << brokenReason;
    fs::create_directory("images");  // with no images in it
    struct Refusal {
        std::vector<std::string> args;
        std::string message;
    };
    const Refusal refusals[] = {
        // Each named as what it is: under git the paths are its temporaries.
        {{"missing", "ours", "theirs"}, "torq-map: BASE missing: No such file or directory\n"},
        {{"base", "ours", "broken"}, "torq-map: THEIRS " + brokenReason},
        {{"base", "broken", "theirs"}, "torq-map: OURS " + brokenReason},
        {{"base", "ours", "theirs", "-o", "no/such/folder/out"},
         "torq-map: no/such/folder/out: No such file or directory\n"},
        {{"base", "ours", "theirs", "--png", "c.png"}, "torq-map: "},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        std::vector<std::string> args{"merge"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const ProgramRun run = RunTool(args);
        // Status 2 keeps a refusal apart from a merge with conflicts, which exits 1 after writing
        // its result.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(r.message, 0), 0u) << run.err;
        // One newline means the reason alone, with no usage text and no conflict report after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(ReadBytes("ours"), ours);
        // The full listing also catches a temporary left behind or a partly written output, which
        // checking ours alone would miss.
        EXPECT_EQ(EntriesIn("."),
                  (std::vector<std::string>{"base", "broken", "images", "ours", "theirs"}));
    }
    const ProgramRun run = RunTool({"diff", "base", "broken"});
    EXPECT_EQ(run.status, 2) << "as diff does, so that 1 means different";
    // The whole text is compared: diff names the file without a role word, unlike merge's BASE,
    // OURS and THEIRS.
    EXPECT_EQ(run.err, "torq-map: " + brokenReason);
}

// A wrong output option is refused before anything is read or written.
TEST_F(TorqMapMergeTest, EmptyOrRepeatedOutputsWriteNothing) {
    WriteBytes("base", Bytes(*BaseMap()));
    const std::string ours = Bytes(*Edited([](MapContents& m) { m.tiles[1][1] = 1; }));
    WriteBytes("ours", ours);
    // All three maps are valid and merge without conflict, so the output options are the only
    // possible cause of the refusal.
    WriteBytes("theirs", Bytes(*Edited([](MapContents& m) { m.tiles[2][2] = 2; })));
    const std::vector<std::string> lines[] = {
        {"-o", ""},
        {"--png", ""},
        {"-o", "merged", "-o", "other"},
        {"--png", "a.png", "--png", "b.png"},
        {"-o", "merged", "--png", ""},
    };
    for (const std::vector<std::string>& options : lines) {
        std::vector<std::string> args{"merge", "base", "ours", "theirs"};
        args.insert(args.end(), options.begin(), options.end());
        SCOPED_TRACE(options[0] + " " + options[1]);
        const ProgramRun run = RunTool(args);
        EXPECT_EQ(run.status, 2);
        // The newline before "usage" requires a line of explanation ahead of it: the usage text
        // must not stand alone.
        EXPECT_NE(run.err.find("\nusage: torq-map merge "), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes("ours"), ours);
        EXPECT_EQ(EntriesIn("."), (std::vector<std::string>{"base", "ours", "theirs"}));
    }
}

TEST_F(TorqMapMergeTest, HelpShowsEachCommandsUsage) {
    for (const char* command : {"diff", "merge", "text"}) {
        const ProgramRun run = RunTool({command, "--help"});
        EXPECT_EQ(run.status, 0);
        // Help that was asked for goes to standard output with status 0, unlike the usage text
        // after a wrong option, which goes to standard error with status 2.
        EXPECT_EQ(run.out.rfind(std::string("usage: torq-map ") + command, 0), 0u) << run.out;
    }
}

TEST_F(TorqMapMergeTest, TextShowsRowsTopToBottomThenTheObjects) {
    Map map = BaseMap();
    map->tiles[1][0] = 5;     // row 0, second column
    map->tiles[0][63] = -12;  // the widest number sets every cell's width
    WriteBytes("map", Bytes(*map));
    ProgramRun run = RunTool({"text", "map"});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // 64 rows, then one line for each of the four objects in the base map, kind A before kind B.
    ASSERT_EQ(lines.size(), 64u + 4u);
    EXPECT_EQ(lines[0].rfind("row  0:  16   5  16  16 ", 0), 0u) << lines[0];
    // The row label takes 7 characters. "-12" needs three and a space goes before each number, so
    // a cell takes 4 and a row 7 + 256 = 263.
    EXPECT_EQ(lines[0].size(), 7u + 64u * 4u);
    // Column 20 begins at 7 + 80 = 87, and 16 characters hold the four lake cells.
    EXPECT_EQ(lines[12].substr(7 + 20 * 4, 16), "   1   1   1   1") << "the lake, left to right";
    EXPECT_EQ(lines[63].rfind("row 63: -12  16 ", 0), 0u) << lines[63];
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 64, lines.end()),
        (std::vector<std::string>{"A 0 at 5, 7", "A 2 at 9, 1", "A 6 at 30, 30", "B 1 at 40, 2"}));

    run = RunTool({"text", "missing"});
    // A file that cannot be opened exits 1 here, where diff and merge exit 2: text has no
    // "different" or "conflict" result to keep apart.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "torq-map: missing: No such file or directory\n");
}

// git shows every file under maps/ through text: one that is not a map is
// shown as it is after a line saying why, naming no file (git's temporary).
TEST_F(TorqMapMergeTest, TextShowsAFileThatIsNotAMapAsItIs) {
    const std::string map = Bytes(*BaseMap());
    struct NotAMap {
        std::string bytes;
        std::string why;
    };
    // The last entry gives its length, 10, because it holds zero bytes: built from the literal
    // alone, the string would end at the first of them.
    const NotAMap files[] = {
        {"", "line 1: the file ends before the map size"},
        {"Maps of the game.\r\n", "line 1: expected an integer, found \"Maps\""},
        {map.substr(0, map.find("5555")), ""},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "line 1: expected an integer"},
    };
    for (const NotAMap& f : files) {
        SCOPED_TRACE(f.why);
        WriteBytes("notes", f.bytes);
        const ProgramRun run = RunTool({"text", "notes"});
        // Not being a map is no failure here, since git stops a diff when its text conversion
        // command fails.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // Splits the tool's note from the file's bytes at the first newline. With no newline, npos
        // + 1 wraps to 0, the note is empty and the checks on it fail.
        const std::size_t noteEnd = run.out.find('\n') + 1;
        const std::string note = run.out.substr(0, noteEnd);
        EXPECT_EQ(note.rfind("torq-map text: not a map (" + f.why, 0), 0u) << note;
        EXPECT_NE(note.find("); its bytes as they are:\n"), std::string::npos) << note;
        EXPECT_EQ(note.find("notes"), std::string::npos) << note;
        // Exact equality covers the empty file, the carriage return and the zero bytes, and shows
        // that no newline is added at the end.
        EXPECT_EQ(run.out.substr(noteEnd), f.bytes);
    }
}
}  // namespace
