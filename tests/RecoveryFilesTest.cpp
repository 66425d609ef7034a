// The recovery file among other programs, with extras: what may stand at its
// name, a second editor on the same map, a map file changed while the work
// waited, and a last write that fails as the editor ends.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editor/Recovery.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "mapfile/MapFile.h"
#include "map/MapManager.h"
#include "platform/PrivateFile.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramState.h"
#include "tests/TestEvents.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const std::string Extras = std::string(PlainConfig) + "extras = 1\n";
const char* const RecoveryFile = "maps/.village.unsaved";
const char* const SecondFile = "maps/.village.unsaved-2";
const char* const Outside = "game/notes.txt";

std::string MapOfTile(int t) {
    auto map = std::make_unique<MapContents>();
    for (auto& column : map->tiles)
        for (auto& tile : column) tile = t;
    std::ostringstream out;
    WriteMapFile(out, *map);
    return out.str();
}

std::string MapIn(const std::string& path) {
    auto map = std::make_unique<MapContents>();
    if (const Refused refused = LoadMapFile(path, *map)) return refused->describeWithFile();
    std::ostringstream out;
    WriteMapFile(out, *map);
    return out.str();
}

std::string MapNowBytes() {
    std::ostringstream out;
    WriteMapFile(out, *MapNow());
    return out.str();
}

class RecoveryFilesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        fs::create_directory("maps");
        fs::create_directory("game");
        WriteBytes("maps/village", MapOfTile(1));
    }
    // Fills the map with tile t by a left click on each of a few cells.
    void paint(int tile) {
        click(544 + tile * 32 + 16, 16);
        for (int c = 0; c < 4; ++c) click(8 + 8 * c + 4, 12);
    }
    // Saves with Ctrl+S over a file that changed unseen: the copy of it that
    // the status line names as kept.
    static std::string saveKeepingCopy() {
        pressKey(SDLK_s, KMOD_LCTRL);
        std::smatch kept;
        const std::string saved = CurrentStatus();
        if (std::regex_match(
                saved, kept,
                std::regex(R"(Saved maps/village \(the file it replaced is kept as (maps/\S+)\))")))
            return kept[1];
        ADD_FAILURE() << "the save names no kept copy: " << saved;
        return "";
    }
};

struct NameState {
    const char* name;
    std::function<void()> make;  // what stands at the recovery file's name before the start
};

void PrintTo(const NameState& s, std::ostream* os) { *os << s.name; }

class RecoveryNameTest : public RecoveryFilesTest,
                         public ::testing::WithParamInterface<NameState> {};

// A repository may carry a link or the like at the recovery file's name: the
// editor's writes never reach through it, and the file is made afresh.
TEST_P(RecoveryNameTest, NothingOutsideTheMapsFolderIsWritten) {
    GetParam().make();
    const bool outsideThere = fs::exists(Outside);
    const std::string outsideBefore = outsideThere ? ReadBytes(Outside) : "";
    start(Extras);
    paint(5);
    const std::string painted = MapNowBytes();
    KeepWorkAtEnd();
    EXPECT_EQ(fs::exists(Outside), outsideThere);
    if (outsideThere) {
        EXPECT_EQ(ReadBytes(Outside), outsideBefore);
    }
    struct stat info;
    ASSERT_EQ(lstat(RecoveryFile, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(MapIn(RecoveryFile), painted);
    EXPECT_EQ(ReadBytes("maps/village"), MapOfTile(1));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecoveryNameTest,
    ::testing::Values(NameState{"LinkToAFile",
                                [] {
                                    WriteBytes(Outside, "notes");
                                    fs::create_symlink("../game/notes.txt", RecoveryFile);
                                }},
                      NameState{"LinkToAMapFile",
                                [] {
                                    WriteBytes(Outside, MapOfTile(7));
                                    fs::create_symlink("../game/notes.txt", RecoveryFile);
                                }},
                      NameState{"DanglingLink",
                                [] { fs::create_symlink("../game/notes.txt", RecoveryFile); }},
                      NameState{"SecondHardLink",
                                [] {
                                    WriteBytes(Outside, "notes");
                                    fs::create_hard_link(Outside, RecoveryFile);
                                }},
                      NameState{"SecondHardLinkToAMap",
                                [] {
                                    WriteBytes(Outside, MapOfTile(7));
                                    fs::create_hard_link(Outside, RecoveryFile);
                                }},
                      NameState{"Directory", [] { fs::create_directory(RecoveryFile); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A link at the name is named at start and never read: its target is no work.
TEST_F(RecoveryFilesTest, ALinkIsNotRecoveredFrom) {
    WriteBytes(Outside, MapOfTile(7));
    fs::create_symlink("../game/notes.txt", RecoveryFile);
    start(Extras);
    EXPECT_EQ(MapNowBytes(), MapOfTile(1));
    EXPECT_EQ(CurrentStatus(),
              "maps/.village.unsaved is a symbolic link, not unsaved work; it is not followed, and "
              "the next write of unsaved work replaces it");
}

// A second editor on the map keeps its work in a file of its own, says so,
// leaves the first one's file alone, and writes its own again if it is gone.
// The next start recovers the first file and names the other, which an
// editor opened beside it then recovers.
TEST_F(RecoveryFilesTest, ASecondEditorKeepsItsOwnWorkAndEachIsRecovered) {
    WriteBytes(RecoveryFile, MapOfTile(3));  // the first editor's work
    auto first = std::make_unique<FileLock>(std::string(RecoveryFile) + ".lock");
    ASSERT_TRUE(first->locked());
    start(Extras);
    EXPECT_EQ(CurrentStatus(),
              "maps/village is open in another editor; this one keeps its unsaved work in "
              "maps/.village.unsaved-2");
    EXPECT_EQ(MapNowBytes(), MapOfTile(1)) << "recovered the other editor's work";
    paint(5);
    const std::string second = MapNowBytes();
    KeepWorkAtEnd();
    EXPECT_EQ(MapIn(SecondFile), second);
    fs::remove(SecondFile);
    KeepWorkAtEnd();
    EXPECT_EQ(MapIn(SecondFile), second) << "not written again at the end";
    EXPECT_EQ(ReadBytes(RecoveryFile), MapOfTile(3));
    pressKey(SDLK_s, KMOD_LCTRL);
    EXPECT_FALSE(fs::exists(SecondFile));
    EXPECT_EQ(ReadBytes(RecoveryFile), MapOfTile(3)) << "removed the other editor's file";
    paint(6);
    const std::string more = MapNowBytes();
    KeepWorkAtEnd();
    ResetProgramState();
    first.reset();

    start(Extras);
    EXPECT_EQ(MapNowBytes(), MapOfTile(3));
    EXPECT_EQ(CurrentStatus(),
              "Unsaved changes of another editor are kept in maps/.village.unsaved-2; opening the "
              "map once more recovers them");
    ResetProgramState();
    // The map opened beside an editor on the first file.
    first = std::make_unique<FileLock>(std::string(RecoveryFile) + ".lock");
    ASSERT_TRUE(first->locked());
    start(Extras);
    EXPECT_EQ(MapNowBytes(), more);
}

// Work kept over one version of the map file, recovered after another program
// changed it: the start says so, and the next save keeps that version.
TEST_F(RecoveryFilesTest, AMapFileChangedSinceTheWorkWasKeptIsSaidAndKept) {
    start(Extras);
    paint(5);
    const std::string painted = MapNowBytes();
    KeepWorkAtEnd();
    ResetProgramState();
    WriteBytes("maps/village", MapOfTile(2));  // a git pull, say

    start(Extras);
    EXPECT_EQ(MapNowBytes(), painted);
    const std::string status = CurrentStatus();
    EXPECT_EQ(status.rfind("maps/village changed since these unsaved changes were kept; "
                           "recovered unsaved changes from ",
                           0),
              0u)
        << status;
    EXPECT_EQ(ReadBytes(saveKeepingCopy()), MapOfTile(2));
    EXPECT_EQ(ReadBytes("maps/village"), painted);
}

// When the last write cannot be made, an ending does not lose the work
// silently: the editor stays and says why; ending again ends it.
TEST_F(RecoveryFilesTest, AnEndingWhoseWriteFailsIsHeldBackOnce) {
    const std::vector<std::function<void()>> endings = {[] { pressKey(SDLK_ESCAPE); },
                                                        [] {
                                                            PushBare(SDL_QUIT);
                                                            frame();
                                                        }};
    for (const auto& end : endings) {
        start(Extras);
        fs::create_directory(RecoveryFile);
        paint(5);
        end();
        EXPECT_FALSE(application->quit);
        EXPECT_EQ(CurrentStatus(),
                  "Could not keep unsaved changes in maps/.village.unsaved: Is a directory; not "
                  "ended, so that they are not lost (ending again ends without them)");
        end();
        EXPECT_TRUE(application->quit);
        ResetProgramState();
        fs::remove(RecoveryFile);
    }
}

// Another program changes the map file while the editor is open: at a focus
// gain or within a few seconds the editor notices. With nothing unsaved it
// loads the file as one undo step; unsaved changes are kept, and the next
// save keeps the other version. The editor's own saves are no change.
TEST_F(RecoveryFilesTest, AMapFileChangedBehindTheEditorIsNoticed) {
    start(Extras);
    WriteBytes("maps/village", MapOfTile(2));
    PushActive(1, SDL_APPINPUTFOCUS);
    frame();
    EXPECT_EQ(MapNowBytes(), MapOfTile(2));
    EXPECT_EQ(CurrentStatus(),
              "maps/village changed on disk; loaded it (Ctrl+Z brings back the earlier map)");
    pressKey(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(MapNowBytes(), MapOfTile(1));
    pressKey(SDLK_y, KMOD_LCTRL);

    paint(5);
    const std::string painted = MapNowBytes();
    WriteBytes("maps/village", MapOfTile(3));
    const Uint32 begun = SDL_GetTicks();
    while (SDL_GetTicks() - begun < 2100) {
        frame();
        SDL_Delay(17);
    }
    EXPECT_EQ(MapNowBytes(), painted);
    EXPECT_EQ(CurrentStatus(),
              "maps/village changed on disk; your unsaved changes are kept, and the next save "
              "keeps the file as it is now as a copy first");
    EXPECT_EQ(ReadBytes(saveKeepingCopy()), MapOfTile(3));
    const std::string saved = CurrentStatus();
    PushActive(1, SDL_APPINPUTFOCUS);
    frame();
    EXPECT_EQ(CurrentStatus(), saved) << "its own save taken for a change";
}

struct Lasting {
    const char* name;
    std::function<void()> show;
    bool aged;                     // three seconds have passed since it showed
    std::function<void()> action;  // what the designer does then
    bool stays;
};

// The notice of a changed file and the save that names the copy it kept wait
// for the designer's next press or key; pointer motion is no action, and
// every other message keeps its three seconds whatever the designer does.
TEST_F(RecoveryFilesTest, MessagesNamingTheOtherVersionStayUntilTheNextAction) {
    const auto notice = [this] {
        paint(5);
        WriteBytes("maps/village", MapOfTile(3));
        PushActive(1, SDL_APPINPUTFOCUS);
        frame();
    };
    const auto keptCopy = [notice] {
        notice();
        pressKey(SDLK_s, KMOD_LCTRL);
    };
    const auto ordinary = [] { pressKey(SDLK_s, KMOD_LCTRL); };
    const auto nothing = [] { frame(); };
    const auto motion = [] {
        PushMotion(300, 300);
        frame();
    };
    const auto key = [] { pressKey(SDLK_a); };
    const auto press = [this] { click(544 + 2 * 32 + 16, 16); };  // a tile chosen
    const Lasting cases[] = {
        {"notice, no action", notice, true, nothing, true},
        {"notice, pointer motion", notice, true, motion, true},
        {"notice, a key", notice, false, key, false},
        {"notice, a press", notice, false, press, false},
        {"kept copy, no action", keptCopy, true, nothing, true},
        {"kept copy, a key", keptCopy, false, key, false},
        {"ordinary, three seconds", ordinary, true, nothing, false},
        {"ordinary, a key within them", ordinary, false, key, true},
    };
    for (const Lasting& c : cases) {
        SCOPED_TRACE(c.name);
        start(Extras);
        c.show();
        const std::string shown = CurrentStatus();
        ASSERT_FALSE(shown.empty());
        if (c.aged) statusMessage.shownAt = SDL_GetTicks() - 3000;
        c.action();
        EXPECT_EQ(CurrentStatus(), c.stays ? shown : "");
        if (c.stays && c.aged) {
            EXPECT_EQ(StatusMsLeft(), -1) << "a timer set for no expiry";
        }
        ResetProgramState();
        WriteBytes("maps/village", MapOfTile(1));
        for (const std::string& name : EntriesIn("maps"))
            if (name != "village") fs::remove("maps/" + name);
    }
}
}  // namespace
