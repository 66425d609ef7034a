// The editor killed with SIGKILL while it saves, again and again: the map file
// is always one of the two maps it saves, whole, and never a partial one.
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

#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/MapObject.h"
#include "tests/FaultSupport.h"

namespace {
const int Kills = 200;
const char* const MapPath = "maps/village";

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

// The child: saves the two maps in turn until it is killed.
[[noreturn]] void SaveForever() {
    std::freopen("/dev/null", "w", stderr);  // one status line per save
    for (bool second = false;; second = !second) {
        MakeMap(second);
        mapManager->saveMap("village");
    }
}

using KillWhileSavingTest = EditorTest;

TEST_F(KillWhileSavingTest, EveryKillLeavesTheOldOrTheNewFileWhole) {
    std::filesystem::create_directory("maps");
    start();
    const std::string first = SavedBytes(false);
    const auto started = std::chrono::steady_clock::now();
    const std::string second = SavedBytes(true);
    ASSERT_EQ(first, SavedBytes(false));
    ASSERT_NE(first.size(), second.size());
    // Kills spread over about three saves, however fast this disk syncs.
    const auto twoSaves = std::chrono::steady_clock::now() - started;
    const int spanUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(twoSaves).count() * 3 / 2);

    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, std::max(spanUs, 1000));
    int sawFirst = 0;
    int sawSecond = 0;
    int midSave = 0;  // kills that caught a save with its temporary written
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever();
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = ReadBytes(MapPath);
        ASSERT_TRUE(now == first || now == second)
            << "kill " << kill << " left " << now.size() << " bytes";
        sawFirst += now == first;
        sawSecond += now == second;
        // A kill between creating the temporary and the rename leaves that one
        // behind; the next save clears it, so there is never more than one.
        const std::size_t entries = EntriesIn("maps").size();
        ASSERT_LE(entries, 2u) << "kill " << kill << ": " << entries - 1 << " temporaries";
        midSave += entries > 1;
    }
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
}  // namespace
