// The editor killed with SIGKILL at random moments of a scripted session with
// autosave_seconds = 1: the next start shows the saved map or a map that the
// session had on screen at most a second (plus the frames that check and
// write it) before the kill, and never a broken or mixed one.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/EditingActions.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "mapfile/MapObject.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramState.h"
#include "tests/TestEvents.h"
#include "video/ScreenLayout.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const int Kills = 200;
const int SessionsAtOnce = 10;
const int LongestSessionMs = 2600;
const int PeriodMs = 1000;
const std::string Config = std::string(PlainConfig) + "extras = 1\nautosave_seconds = 1\n";

long long NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The map after the script's first n steps, from a fresh map: step k places
// object A {k % 24} on cell k when k % 7 is 3, and otherwise paints cell k
// (column k % 64, row k / 64) with tile k % 15 + 1. Each n gives another map.
std::unique_ptr<MapContents> ScriptMap(int n) {
    auto map = std::make_unique<MapContents>();
    for (auto& column : map->tiles)
        for (std::int32_t& tile : column) tile = InitialTile;
    for (int k = 0; k < n; ++k) {
        if (k % 7 == 3) {
            map->objectsA.push_back({k % 24, k % 64, k / 64});
        } else {
            map->tiles[k % 64][k / 64] = k % 15 + 1;
        }
    }
    return map;
}

void PushClickOnCell(int k) {
    const int x = MapOrigin + CellPixels * (k % 64) + 3;
    const int y = MapOrigin + CellPixels * (k / 64) + 3;
    PushMotion(x, y);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}

// Ctrl pressed, the key pressed and released, Ctrl released: the next click
// is a plain one again.
void PushCtrlKey(SDLKey key) {
    PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
    PushKey(SDL_KEYDOWN, key, KMOD_LCTRL);
    PushKey(SDL_KEYUP, key, KMOD_LCTRL);
    PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
}

// One line per frame, "<steps done> <microseconds>", written before the frame
// that shows it; the page cache keeps it past the kill.
void Log(int fd, int n) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%d %lld\n", n, NowUs());
    if (write(fd, line, static_cast<std::size_t>(length)) != length) std::_Exit(3);
}

struct LogLine {
    int n;
    long long us;
};

std::vector<LogLine> ReadLog(const std::string& path) {
    std::vector<LogLine> lines;
    std::ifstream in(path);
    LogLine line;
    while (in >> line.n >> line.us) lines.push_back(line);
    return lines;
}

class RecoveryKillTest : public EditorTest {
protected:
    // The child: a designer who paints and places (four steps in five), undoes
    // (most of the rest) and now and then saves, a frame each, until killed.
    [[noreturn]] void session(const std::string& folder, unsigned seed) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(folder.c_str()) != 0) std::_Exit(3);
        const int log = open("screen.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        start(Config);
        std::mt19937 random(seed);
        int n = 0;
        Log(log, n);
        for (;;) {
            const int roll = static_cast<int>(random() % 100);
            if (roll < 80 || n == 0) {
                editMode = n % 7 == 3 ? PlaceObjectA : PaintTiles;
                selectedObjectA = n % 24;
                mapManager->selectedTile = n % 15 + 1;
                PushClickOnCell(n++);
            } else if (roll < 99) {
                PushCtrlKey(SDLK_z);
                --n;
            } else {
                PushCtrlKey(SDLK_s);
            }
            Log(log, n);
            frame();
            SDL_Delay(17);
        }
    }

    // The next start in folder: what it shows, and its status.
    std::unique_ptr<MapContents> nextStart(const std::string& folder, std::string& status) {
        const fs::path back = fs::current_path();
        fs::current_path(folder);
        start(Config);
        auto shown = std::make_unique<MapContents>();
        mapManager->copyMap(*shown);
        status = CurrentStatus();
        ResetProgramState();
        fs::current_path(back);
        return shown;
    }
};

struct Slot {
    std::string folder;
    pid_t child = -1;
    long long killAtUs = 0;
};

TEST_F(RecoveryKillTest, EveryKillLeavesTheSavedMapOrOneShownWithinASecond) {
    std::vector<Slot> slots(SessionsAtOnce);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].folder = dir + "/session" + std::to_string(i);
        fs::create_directory(slots[i].folder);
        CopyShippedImages(slots[i].folder);
    }
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMs(0, LongestSessionMs);
    const auto launch = [&](Slot& slot, int kill) {
        fs::remove_all(slot.folder + "/maps");
        fs::create_directory(slot.folder + "/maps");
        std::fflush(nullptr);
        slot.child = fork();
        if (slot.child == 0) session(slot.folder, static_cast<unsigned>(kill));
        slot.killAtUs = NowUs() + 1000LL * delayMs(random);
    };
    // A failed check ends the test early: no session may go on running.
    struct KillLeftOver {
        std::vector<Slot>& slots;
        ~KillLeftOver() {
            for (Slot& slot : slots) {
                if (slot.child <= 0) continue;
                ::kill(slot.child, SIGKILL);
                waitpid(slot.child, nullptr, 0);
            }
        }
    } killLeftOver{slots};
    int launched = 0;
    for (Slot& slot : slots) launch(slot, launched++);

    int recovered = 0, saved = 0, fresh = 0, midWrite = 0;
    long long longestFrameUs = 0, longestLagUs = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Slot& slot =
            *std::min_element(slots.begin(), slots.end(),
                              [](const Slot& a, const Slot& b) { return a.killAtUs < b.killAtUs; });
        const long long wait = slot.killAtUs - NowUs();
        if (wait > 0) usleep(static_cast<useconds_t>(wait));
        const long long killedUs = NowUs();
        ::kill(slot.child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(slot.child, &status, 0), slot.child);
        slot.child = -1;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended by itself, status " << status;
        SCOPED_TRACE("kill " + std::to_string(kill) + " in " + slot.folder);

        const std::vector<LogLine> log = ReadLog(slot.folder + "/screen.log");
        const std::vector<std::string> left = EntriesIn(slot.folder + "/maps");
        midWrite += std::any_of(left.begin(), left.end(), [](const std::string& name) {
            return name.rfind(".torq-save-", 0) == 0;
        });
        std::string startStatus;
        const auto shown = nextStart(slot.folder, startStatus);
        ASSERT_EQ(startStatus.find("could not be read"), std::string::npos) << startStatus;
        // The frames' longest gap: the timer's check and its write each take
        // part of a frame.
        long long frameUs = 0;
        for (std::size_t i = 1; i < log.size(); ++i) {
            frameUs = std::max(frameUs, log[i].us - log[i - 1].us);
        }
        longestFrameUs = std::max(longestFrameUs, frameUs);
        // Each logged state was on screen until the next line (or the kill).
        long long lastShownUs = -1;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (*shown == *ScriptMap(log[i].n)) {
                lastShownUs = i + 1 < log.size() ? log[i + 1].us : killedUs;
            }
        }
        if (log.empty()) {
            ASSERT_TRUE(*shown == *ScriptMap(0)) << "killed before it began";
            ++fresh;
        } else {
            ASSERT_GE(lastShownUs, 0) << "the next start shows a map the session never had";
            const long long lagUs = killedUs - lastShownUs;
            longestLagUs = std::max(longestLagUs, lagUs);
            ASSERT_LE(lagUs, 1000LL * PeriodMs + 2 * frameUs)
                << "what the next start shows was last on screen " << lagUs / 1000
                << " ms before the kill; longest frame " << frameUs / 1000 << " ms";
            startStatus.rfind("Recovered", 0) == 0 ? ++recovered : ++saved;
        }
        if (launched < Kills) {
            launch(slot, launched++);
        } else {
            slot.killAtUs = 1LL << 62;
        }
    }
    EXPECT_GT(recovered, 0);
    EXPECT_GT(saved, 0);
    std::printf(
        "%d kills: the next start recovered the work %d times, showed the saved map %d times,\n"
        "the fresh map %d times (killed before the first frame); %d kills cut a write off;\n"
        "the longest lag from screen to kill was %lld ms, the longest frame %lld ms\n",
        Kills, recovered, saved, fresh, midWrite, longestLagUs / 1000, longestFrameUs / 1000);
}
}  // namespace
