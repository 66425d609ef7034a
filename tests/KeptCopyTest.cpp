// With extras a save keeps the file it replaces when that file is not what
// the editor last loaded or saved: each way a file comes to be unseen, the
// kept copy's name and bytes, the message, links, and the bound per map.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const std::string Extras = std::string(PlainConfig) + "extras = 1\n";
// The lock that marks the first editor on the village while one runs.
const char* const Lock = ".village.unsaved.lock";
const std::regex KeptMessage(
    R"(Saved maps/village \(the file it replaced is kept as (maps/\.village\.replaced-\d{8}-\d{6})\))");

// A good map of all tile t: the file that another program writes.
std::string MapOfTile(int t) {
    std::string text = "64\r\n";
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) text += std::to_string(t) + " ";
        text += "\r\n";
    }
    return text + "9999\r\n5555\r\n4444\r\n";
}

// Another program writes the file anew, same size and same times as before,
// so that only its content tells.
void RewriteKeepingTimes(const std::string& path, const std::string& bytes) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    WriteBytes(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct SaveCase {
    const char* name;
    std::function<void()> beforeStart;
    std::function<void()> afterStart;  // what happens to the file while the editor runs
    const char* keptBytes;             // the copy's bytes, or null for no copy
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

std::string Broken() { return "64\r\n1 2 x\r\n"; }

const std::string TileThree = MapOfTile(3);
const std::string TileFour = MapOfTile(4);

class KeptCopyTest : public EditorTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(KeptCopyTest, KeepsOnlyAFileTheEditorHadNotSeen) {
    const SaveCase& c = GetParam();
    fs::create_directory("maps");
    fs::create_directory("game");
    c.beforeStart();
    start(Extras);
    c.afterStart();
    click(8 + 4, 8 + 4);  // paints cell (0, 0) with tile 0
    click(560, 348);      // Save
    const std::string status = CurrentStatus();
    std::smatch kept;
    if (!c.keptBytes) {
        EXPECT_EQ(status, "Saved maps/village");
    } else {
        ASSERT_TRUE(std::regex_match(status, kept, KeptMessage)) << status;
        EXPECT_EQ(ReadBytes(kept[1]), c.keptBytes);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept[1].str())));
    }
    std::vector<std::string> expected = {Lock, "village"};
    if (kept.size() > 1) expected.insert(expected.begin(), fs::path(kept[1].str()).filename());
    EXPECT_EQ(EntriesIn("maps"), expected);
    // The save itself is as without a copy.
    auto onDisk = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile("maps/village", *onDisk);
    ASSERT_FALSE(refused) << refused->describe();
    EXPECT_EQ(onDisk->tiles[0][0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, KeptCopyTest,
    ::testing::Values(
        SaveCase{"Unreadable", [] { WriteBytes("maps/village", Broken()); }, [] {},
                 "64\r\n1 2 x\r\n"},
        SaveCase{"NeverLoaded", [] {}, [] { WriteBytes("maps/village", TileThree); },
                 TileThree.c_str()},
        SaveCase{"ChangedOnDiskSameSizeAndTime", [] { WriteBytes("maps/village", TileThree); },
                 [] { RewriteKeepingTimes("maps/village", TileFour); }, TileFour.c_str()},
        SaveCase{"Unchanged", [] { WriteBytes("maps/village", TileThree); }, [] {}, nullptr},
        SaveCase{"Missing", [] {}, [] {}, nullptr},
        SaveCase{"ChangedThroughALink",
                 [] {
                     WriteBytes("game/village", TileThree);
                     fs::create_symlink("../game/village", "maps/village");
                 },
                 [] { WriteBytes("game/village", TileFour); }, TileFour.c_str()},
        SaveCase{"ChangedWithASecondHardLink",
                 [] {
                     WriteBytes("maps/village", TileThree);
                     fs::create_hard_link("maps/village", "game/village");
                 },
                 [] { RewriteKeepingTimes("maps/village", TileFour); }, TileFour.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

class KeptCopyLinksTest : public EditorTest {
protected:
    // The editor started, the village written anew by another program, and
    // Save clicked: the copy of it that the status line names as kept.
    std::string saveOverAFileWrittenUnseen() {
        start(Extras);
        WriteBytes("maps/village", TileThree);
        click(560, 348);
        std::smatch kept;
        const std::string status = CurrentStatus();
        if (std::regex_match(status, kept, KeptMessage)) return kept[1];
        ADD_FAILURE() << "the save names no kept copy: " << status;
        return "";
    }
};

// Saving through a link or into a file with a second name stays as it was:
// the link stays a link, the second name sees the new map.
TEST_F(KeptCopyLinksTest, ALinkStaysALinkAndASecondNameSeesTheSave) {
    fs::create_directory("maps");
    fs::create_directory("game");
    WriteBytes("game/village", TileThree);
    fs::create_symlink("../game/village", "maps/village");
    WriteBytes("maps/north", TileThree);
    fs::create_hard_link("maps/north", "game/north");
    start(Extras);
    WriteBytes("game/village", TileFour);
    click(8 + 4, 8 + 4);
    click(560, 348);
    EXPECT_TRUE(fs::is_symlink("maps/village"));
    EXPECT_EQ(ReadBytes("game/village"), ReadBytes("maps/village"));
    application->mapArgument = "north";
    click(560, 348);
    EXPECT_EQ(fs::hard_link_count("maps/north"), 2u);
    EXPECT_EQ(ReadBytes("game/north"), ReadBytes("maps/village"));
}

// At most the 10 newest copies of one map stay; other maps' copies and files
// that only look like copies are not touched.
TEST_F(KeptCopyLinksTest, TheTenNewestCopiesOfAMapStay) {
    fs::create_directory("maps");
    std::vector<std::string> old;
    for (int i = 0; i < 10; ++i) {
        old.push_back(".village.replaced-2020010" + std::to_string(i / 5 + 1) + "-00000" +
                      std::to_string(i % 5) + (i == 4 ? "-1" : ""));
        WriteBytes("maps/" + old.back(), "old");
    }
    const std::vector<std::string> others = {".north.replaced-20200101-000000",
                                             ".village.replaced-notes", "village.replaced-x"};
    for (const std::string& name : others) WriteBytes("maps/" + name, "other");
    const std::string kept = saveOverAFileWrittenUnseen();
    // The oldest went: 20200101-000000; a "-1" sorts after its own second.
    std::vector<std::string> expected(old.begin() + 1, old.end());
    expected.push_back(fs::path(kept).filename());
    expected.insert(expected.end(), others.begin(), others.end());
    expected.push_back("village");
    expected.push_back(Lock);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesIn("maps"), expected);

    // Two copies within one second both stay.
    WriteBytes("maps/village", TileFour);
    click(560, 348);
    std::smatch second;
    const std::string secondStatus = CurrentStatus();
    ASSERT_TRUE(std::regex_search(secondStatus, second,
                                  std::regex(R"(kept as (maps/\.village\.replaced-[-0-9]+)\))")))
        << secondStatus;
    EXPECT_EQ(ReadBytes(second[1]), TileFour);
    EXPECT_EQ(ReadBytes(kept), TileThree);
}

// Copies are aged by their files' times, not by the stamps in their names (a
// clock that was ahead, another time zone): the copy just made always stays,
// and only regular files count as copies.
TEST_F(KeptCopyLinksTest, TheCopyJustMadeStaysWhateverTheOthersAreNamed) {
    fs::create_directory("maps");
    const auto now = fs::file_time_type::clock::now();
    std::vector<std::string> copies;
    for (int i = 0; i < 10; ++i) {
        copies.push_back(".village.replaced-2099010" + std::to_string(i % 9 + 1) + "-00000" +
                         std::to_string(i / 9));
        WriteBytes("maps/" + copies.back(), "old");
        fs::last_write_time("maps/" + copies.back(), now - std::chrono::hours(100 - i));
    }
    fs::create_directory("maps/.village.replaced-20000101-000000");
    fs::create_symlink("village", "maps/.village.replaced-20000101-000001");
    const std::string kept = saveOverAFileWrittenUnseen();
    EXPECT_EQ(ReadBytes(kept), TileThree);
    // The oldest by time went; the directory and the link are no copies.
    std::vector<std::string> expected(copies.begin() + 1, copies.end());
    expected.push_back(fs::path(kept).filename());
    expected.push_back(".village.replaced-20000101-000000");
    expected.push_back(".village.replaced-20000101-000001");
    expected.push_back(Lock);
    expected.push_back("village");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesIn("maps"), expected);
}
}  // namespace
