// The editor killed with SIGKILL while it saves, again and again: by rename,
// the map file is always one of the two maps it saves, whole, and never a
// partial one; written in place (the file has a second hard link), the file
// is one of the two maps, or it is cut and the copy that the last message
// named holds the whole map being saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/FaultSupport.h"

namespace fs = std::filesystem;

namespace {
const int Kills = 200;
const char* const MapPath = "maps/village";
const char* const SaveLog = "save.log";
const std::string CopyNotice = "Saving maps/village in place; the complete map is in ";

// Two maps of different lengths, so that a cut-off file cannot pass for either.
void MakeMap(bool second) {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) mapManager->grid[x][y].tile = second ? x ^ y : 3;
    }
    objectListA.assign(second ? 5000 : 1, MapObject{1, 2, 3});
    objectListB.assign(second ? 2000 : 1, MapObject{-4, 5, 60});
}

std::string SavedBytes(bool second) {
    MakeMap(second);
    mapManager->saveMap("village");
    return ReadBytes(MapPath);
}

// The child: saves the two maps in turn until it is killed, its messages
// going to the log (one status line per save, two in place).
[[noreturn]] void SaveForever(const char* log) {
    const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    for (bool second = false;; second = !second) {
        MakeMap(second);
        mapManager->saveMap("village");
    }
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const std::size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// The kills: a child saving forever, killed at a random delay spread over
// about three saves, however fast this disk syncs; after each kill, check
// looks at what it left.
template <typename Check>
void KillWhileSaving(const std::chrono::steady_clock::duration& twoSaves, const char* log,
                     Check check) {
    const int spanUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(twoSaves).count() * 3 / 2);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, std::max(spanUs, 1000));
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(log);
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        SCOPED_TRACE("kill " + std::to_string(kill));
        check();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

using KillWhileSavingTest = EditorTest;

TEST_F(KillWhileSavingTest, EveryKillLeavesTheOldOrTheNewFileWhole) {
    fs::create_directory("maps");
    start();
    const std::string first = SavedBytes(false);
    const auto started = std::chrono::steady_clock::now();
    const std::string second = SavedBytes(true);
    ASSERT_EQ(first, SavedBytes(false));
    ASSERT_NE(first.size(), second.size());
    const auto twoSaves = std::chrono::steady_clock::now() - started;

    int sawFirst = 0;
    int sawSecond = 0;
    int midSave = 0;  // kills that caught a save with its temporary written
    KillWhileSaving(twoSaves, "/dev/null", [&] {
        const std::string now = ReadBytes(MapPath);
        ASSERT_TRUE(now == first || now == second) << "left " << now.size() << " bytes";
        sawFirst += now == first;
        sawSecond += now == second;
        // A kill between creating the temporary and the rename leaves that one
        // behind; the next save clears it, so there is never more than one.
        const std::size_t entries = EntriesIn("maps").size();
        ASSERT_LE(entries, 2u) << entries - 1 << " temporaries";
        midSave += entries > 1;
    });
    // Both maps were seen and saves were cut off half-way, so the kills fell
    // at many points of the saving.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
    EXPECT_GT(midSave, 0);
    std::printf(
        "%d kills: %d left the first map, %d the second; %d cut a save off after its\n"
        "temporary was made\n",
        Kills, sawFirst, sawSecond, midSave);
    MakeMap(true);
    mapManager->saveMap("village");
    EXPECT_EQ(EntriesIn("maps"), std::vector<std::string>{"village"});
}

TEST_F(KillWhileSavingTest, EveryKillInPlaceLeavesAWholeMapInTheFileOrInTheNamedCopy) {
    fs::create_directory("maps");
    fs::create_directory("game");
    start();
    const std::string first = SavedBytes(false);
    // With a second name the file is written in place, through its copy.
    fs::create_hard_link(MapPath, "game/village");
    const auto started = std::chrono::steady_clock::now();
    const std::string second = SavedBytes(true);
    ASSERT_TRUE(SavedBytes(false) == first) << "the first map saved again differs";
    const auto twoSaves = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(EntriesIn("maps"), std::vector<std::string>{"village"});

    int sawFirst = 0;
    int sawSecond = 0;
    int sawCut = 0;
    int copiesLeft = 0;  // kills that left a copy behind, the file whole or not
    KillWhileSaving(twoSaves, SaveLog, [&] {
        ASSERT_EQ(fs::hard_link_count(MapPath), 2u) << "the second name was cut loose";
        const std::string now = ReadBytes(MapPath);
        std::vector<std::string> copies = EntriesIn("maps");
        copies.erase(std::find(copies.begin(), copies.end(), "village"));
        ASSERT_LE(copies.size(), 1u);
        copiesLeft += !copies.empty();
        if (now == first || now == second) {
            sawFirst += now == first;
            sawSecond += now == second;
        } else {
            const std::string last = LastLine(ReadBytes(SaveLog));
            ASSERT_EQ(last.rfind(CopyNotice, 0), 0u)
                << "the file is cut, the last message: " << last;
            const std::string copy = ReadBytes(last.substr(CopyNotice.size()));
            ASSERT_TRUE(copy == first || copy == second) << "the named copy is not whole";
            ASSERT_LT(now.size(), copy.size());
            ASSERT_EQ(copy.compare(0, now.size(), now), 0) << "the file is not the copy's start";
            ++sawCut;
            // The designer puts the map back from the copy (in place, keeping both names).
            WriteBytes(MapPath, copy);
        }
        for (const std::string& name : copies) fs::remove("maps/" + name);
    });
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
    EXPECT_GT(copiesLeft, 0);
    std::printf(
        "%d kills in place: %d left the first map, %d the second, %d a cut file with the\n"
        "whole map in the named copy; %d left a copy behind\n",
        Kills, sawFirst, sawSecond, sawCut, copiesLeft);
}
}  // namespace
