// Unsaved work across every way the editor ends, with extras: what each
// ending leaves in the recovery file, and what the next start makes of it;
// the timer, a recovery file that cannot be read, a write that fails, the
// map opened at start and a map named by its path; and none of it without extras.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/EditorApplication.h"
#include "editor/Recovery.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "mapfile/MapObject.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramState.h"
#include "tests/TestEvents.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const std::string Extras = std::string(PlainConfig) + "extras = 1\n";
const char* const RecoveryFile = "maps/.village.unsaved";
const char* const Saved = "Torq map editor - village";
const char* const Unsaved = "Torq map editor - village *";

std::string WithAutosave(int seconds) {
    return Extras + "autosave_seconds = " + std::to_string(seconds) + "\n";
}

// The map every session starts on: stripes of tiles 1 and 2, an object of each kind.
std::unique_ptr<MapContents> SavedMap() {
    auto map = std::make_unique<MapContents>();
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) map->tiles[x][y] = 1 + x % 2;
    map->objectsA = {{3, 10, 20}};
    map->objectsB = {{0, 5, 5}};
    return map;
}

// The saved map with what paint() does: tile 5 on cells (3, 3) and (4, 3).
std::unique_ptr<MapContents> PaintedMap() {
    auto map = SavedMap();
    map->tiles[3][3] = map->tiles[4][3] = 5;
    return map;
}

std::string Bytes(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    return out.str();
}

std::string MapNowBytes() {
    auto map = std::make_unique<MapContents>();
    mapManager->copyMap(*map);
    return Bytes(*map);
}

// The map a recovery file holds, in the map file's bytes (it ends with a
// line of its own after the map); why not, when it holds none.
std::string MapIn(const std::string& path) {
    auto map = std::make_unique<MapContents>();
    if (const Refused refused = LoadMapFile(path, *map)) return refused->describeWithFile();
    return Bytes(*map);
}

// The lock that marks the first editor on the village while one runs.
const char* const Lock = ".village.unsaved.lock";

int Cell(int c) { return 8 + 8 * c + 4; }

// The status after a recovery, with the recovery file's time as local time.
std::string RecoveredStatus(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return "(no " + std::string(path) + ")";
    std::tm parts{};
    localtime_r(&info.st_mtime, &parts);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string("Recovered unsaved changes from ") + when +
           "; Ctrl+Z goes back to the saved map";
}

class RecoveryTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        fs::create_directory("maps");
        WriteBytes("maps/village", Bytes(*SavedMap()));
    }
    void paint() {
        click(544 + 5 * 32 + 16, 16);  // tile 5
        click(Cell(3), Cell(3));
        click(Cell(4), Cell(3));
    }
    // Frames at the editor's own pace for ms milliseconds.
    static void runFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            SDL_Delay(17);
        }
    }
};

enum class End {
    Escape,
    WindowClose,
    QuitButton,
    Term,
    Hup,
    Quit,
    KillAfterTimer,
    KillBeforeTimer
};

// The signal the parent sends to end the session that way; 0 for none.
int SignalOf(End end) {
    switch (end) {
        case End::Term: return SIGTERM;
        case End::Hup: return SIGHUP;
        case End::Quit: return SIGQUIT;
        case End::KillAfterTimer:
        case End::KillBeforeTimer: return SIGKILL;
        default: return 0;
    }
}

struct Ending {
    const char* name;
    End end;
    bool unsaved;  // the session ends with changes unsaved, or saves them first
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class EndingTest : public RecoveryTest, public ::testing::WithParamInterface<Ending> {
protected:
    // The child's session: paints, saves if asked, says it is ready on readyFd,
    // then ends the asked way (a signal comes from the parent) as main would.
    [[noreturn]] void session(const Ending& e, int readyFd) {
        start(WithAutosave(e.end == End::KillAfterTimer ? 1 : 20));
        paint();
        if (!e.unsaved) pressKey(SDLK_s, KMOD_LCTRL);
        if (e.end == End::KillAfterTimer) runFor(1300);
        if (write(readyFd, "r", 1) != 1) std::_Exit(3);
        if (e.end == End::Escape) pressKey(SDLK_ESCAPE);
        if (e.end == End::QuitButton) click(760, 560);  // exits in here
        if (e.end == End::WindowClose) PushBare(SDL_QUIT);
        while (!application->quit) {
            frame();
            SDL_Delay(17);
        }
        delete application;
        application = nullptr;
        SDL_Quit();
        std::exit(0);
    }

    // Runs the session in a child process and ends it; false if that failed.
    void runSession(const Ending& e) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            session(e, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool isReady = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        const bool killed = SignalOf(e.end) == SIGKILL;
        if (isReady && SignalOf(e.end)) kill(child, SignalOf(e.end));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(isReady) << "the session ended before it was ready";
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
    }
};

TEST_P(EndingTest, KeepsTheWorkForTheNextStart) {
    const Ending& e = GetParam();
    runSession(e);
    if (HasFatalFailure()) return;
    const bool kept = e.unsaved && e.end != End::KillBeforeTimer;
    const std::string saved = Bytes(*SavedMap());
    const std::string painted = Bytes(*PaintedMap());
    ASSERT_EQ(fs::exists(RecoveryFile), kept);
    if (kept) {
        EXPECT_EQ(MapIn(RecoveryFile), painted);
    }
    EXPECT_EQ(ReadBytes("maps/village"), e.unsaved ? saved : painted);

    const std::string recovered = RecoveredStatus(RecoveryFile);
    start(Extras);
    if (!kept) {
        // A kill before the timer costs what was painted since the last write.
        EXPECT_EQ(MapNowBytes(), e.unsaved ? saved : painted);
        EXPECT_EQ(CurrentStatus(), "Loaded maps/village");
        EXPECT_EQ(shownTitle(), Saved);
        return;
    }
    EXPECT_EQ(MapNowBytes(), painted);
    EXPECT_EQ(CurrentStatus(), recovered);
    EXPECT_EQ(shownTitle(), Unsaved);
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(MapNowBytes(), saved);
    EXPECT_EQ(shownTitle(), Saved);
    EXPECT_EQ(MapIn(RecoveryFile), painted) << "kept until a save";
    pressKey(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(MapNowBytes(), painted);
    pressKey(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
    EXPECT_EQ(ReadBytes("maps/village"), painted);
    EXPECT_FALSE(fs::exists(RecoveryFile));
    EXPECT_EQ(EntriesIn("maps"), (std::vector<std::string>{Lock, "village"}));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(Ending{"Escape", End::Escape, true},
                      Ending{"EscapeSaved", End::Escape, false},
                      Ending{"WindowClose", End::WindowClose, true},
                      Ending{"WindowCloseSaved", End::WindowClose, false},
                      Ending{"QuitButton", End::QuitButton, true},
                      Ending{"QuitButtonSaved", End::QuitButton, false},
                      Ending{"Sigterm", End::Term, true}, Ending{"SigtermSaved", End::Term, false},
                      Ending{"Sighup", End::Hup, true}, Ending{"SighupSaved", End::Hup, false},
                      Ending{"Sigquit", End::Quit, true}, Ending{"SigquitSaved", End::Quit, false},
                      Ending{"SigkillAfterTheTimer", End::KillAfterTimer, true},
                      Ending{"SigkillAfterTheTimerSaved", End::KillAfterTimer, false},
                      Ending{"SigkillBeforeTheTimer", End::KillBeforeTimer, true},
                      Ending{"SigkillBeforeTheTimerSaved", End::KillBeforeTimer, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The timer writes only what changed since its last write, and again what
// another program removed; an undo back to the saved map leaves the file,
// which may hold all there is of the work, and a save removes it.
TEST_F(RecoveryTest, TheTimerWritesOnlyChangesAndOnlyASaveRemovesTheFile) {
    start(WithAutosave(1));
    paint();
    EXPECT_FALSE(fs::exists(RecoveryFile)) << "written before the timer";
    runFor(1100);
    ASSERT_EQ(MapIn(RecoveryFile), Bytes(*PaintedMap()));
    const fs::file_time_type written = fs::last_write_time(RecoveryFile);
    runFor(1100);
    EXPECT_EQ(fs::last_write_time(RecoveryFile), written) << "written again with nothing changed";
    fs::remove(RecoveryFile);
    runFor(1100);
    EXPECT_EQ(MapIn(RecoveryFile), Bytes(*PaintedMap())) << "not written again once removed";
    click(Cell(9), Cell(9));
    runFor(1100);
    const std::string twoSteps = MapIn(RecoveryFile);
    EXPECT_NE(twoSteps, Bytes(*PaintedMap()));
    pressKey(SDLK_z, KMOD_LCTRL);
    pressKey(SDLK_z, KMOD_LCTRL);
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(MapNowBytes(), Bytes(*SavedMap()));
    runFor(1100);
    KeepWorkAtEnd();
    EXPECT_EQ(MapIn(RecoveryFile), twoSteps) << "undone back to the saved map";
    pressKey(SDLK_y, KMOD_LCTRL);
    pressKey(SDLK_s, KMOD_LCTRL);
    EXPECT_FALSE(fs::exists(RecoveryFile));
}

// An unreadable recovery file may be a cut one still holding work: it is
// moved aside before anything is written there, under a name of its own.
TEST_F(RecoveryTest, AnUnreadableRecoveryFileIsMovedAsideAndNamed) {
    const std::string broken = "64\r\n1 2 x\r\n";
    WriteBytes(RecoveryFile, broken);
    start(Extras);
    const std::regex moved(
        "Unsaved changes in maps/\\.village\\.unsaved could not be read: line 2: expected an "
        "integer, found \"x\"; moved to (maps/\\.village\\.unsaved\\.unreadable-\\d{8}-\\d{6})");
    std::smatch aside;
    const std::string status = CurrentStatus();
    ASSERT_TRUE(std::regex_match(status, aside, moved)) << status;
    EXPECT_EQ(ReadBytes(aside[1]), broken);
    EXPECT_EQ(MapNowBytes(), Bytes(*SavedMap()));
    EXPECT_EQ(shownTitle(), Saved);
    paint();
    KeepWorkAtEnd();
    EXPECT_EQ(MapIn(RecoveryFile), Bytes(*PaintedMap()));
    EXPECT_EQ(ReadBytes(aside[1]), broken);
}

TEST_F(RecoveryTest, ARecoveryFileLikeTheSavedMapRecoversNothing) {
    WriteBytes(RecoveryFile, Bytes(*SavedMap()));
    start(Extras);
    EXPECT_EQ(CurrentStatus(), "Loaded maps/village");
    EXPECT_EQ(shownTitle(), Saved);
}

// A recovery without a map file goes back to the empty map; one over a map
// file that cannot be loaded recovers all the same.
TEST_F(RecoveryTest, WorkIsRecoveredWhereTheMapFileIsMissingOrBroken) {
    for (const char* mapFile : {"", "64\r\n?\r\n"}) {
        SCOPED_TRACE(mapFile);
        if (*mapFile) {
            WriteBytes("maps/village", mapFile);
        } else {
            fs::remove("maps/village");
        }
        WriteBytes(RecoveryFile, Bytes(*PaintedMap()));
        start(Extras);
        EXPECT_EQ(MapNowBytes(), Bytes(*PaintedMap()));
        EXPECT_EQ(shownTitle(), Unsaved);
        pressKey(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(mapManager->grid[3][3].tile, InitialTile);
        EXPECT_TRUE(fs::exists(RecoveryFile));
        ResetProgramState();
    }
}

TEST_F(RecoveryTest, AFailingWriteSaysSoOnceAndTheEditorGoesOn) {
    start(Extras);
    fs::create_directory(RecoveryFile);  // where the file would go
    paint();
    KeepWorkAtEnd();
    EXPECT_EQ(CurrentStatus(),
              "Could not keep unsaved changes in maps/.village.unsaved: Is a directory");
    statusMessage = StatusMessage();
    click(Cell(9), Cell(9));
    KeepWorkAtEnd();
    EXPECT_EQ(CurrentStatus(), "");
    pressKey(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(CurrentStatus(), "Saved maps/village");
}

// With extras the map named by mapname opens at start, as a map named on the
// command line does; a path to a file in the maps directory names that map.
TEST_F(RecoveryTest, TheMapOpensAtStartByNameOrByItsPath) {
    struct Case {
        std::optional<std::string> argument;
        const char* status;
        const char* title;
        bool opened;
    };
    const Case cases[] = {
        {std::nullopt, "Loaded maps/village", Saved, true},
        {std::string("maps/village"), "Loaded maps/village", Saved, true},
        {std::string("./maps/village"), "Loaded maps/village", Saved, true},
        {std::string(dir + "/maps/village"), "Loaded maps/village", Saved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.value_or("(none)"));
        statusMessage = StatusMessage();
        start(Extras, c.argument);
        EXPECT_EQ(CurrentStatus(), c.status);
        EXPECT_EQ(shownTitle(), c.title);
        EXPECT_EQ(MapNowBytes() == Bytes(*SavedMap()), c.opened);
        ResetProgramState();
    }
}

// Without extras the editor is the plain one: no map opened at start, no
// recovery file at any end, no kept copy, and the plain messages.
TEST_F(RecoveryTest, WithoutExtrasNothingIsKept) {
    WriteBytes(RecoveryFile, Bytes(*PaintedMap()));
    for (const std::string& config :
         {std::string(PlainConfig), std::string(PlainConfig) + "extras = 0\n"
                                                               "autosave_seconds = 1\n"}) {
        statusMessage = StatusMessage();
        start(config);
        EXPECT_EQ(CurrentStatus(), "");
        EXPECT_EQ(mapManager->grid[3][3].tile, InitialTile);
        paint();
        runFor(1100);
        pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(application->quit);
        EXPECT_EQ(ReadBytes(RecoveryFile), Bytes(*PaintedMap())) << "the file was touched";
        click(560, 348);  // Save over the file it never loaded
        EXPECT_EQ(CurrentStatus(), "Saved maps/village");
        EXPECT_EQ(EntriesIn("maps"), (std::vector<std::string>{".village.unsaved", "village"}));
        ResetProgramState();
        WriteBytes("maps/village", Bytes(*SavedMap()));
    }
}
}  // namespace
