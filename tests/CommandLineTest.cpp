// torq-editor [MAP]: the arguments read, the usage and refusals of the built
// editor, and a start-up on a named map whose file is there, missing, broken
// or refused.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EditorApplication.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "video/StatusLine.h"

namespace {
using Action = CommandLine::Action;

// One command line without the program's name, and what reading it must give. An empty refusal
// means the line is accepted. The action and the map are checked for refused lines too, where they
// hold what was read before the refusal: "village -v" still leaves village.
struct ArgumentCase {
    std::vector<const char*> arguments;
    Action action;
    std::optional<std::string> map;
    std::string refusal;
};

TEST(CommandLineTest, ReadsOneMapOrHelpAndRefusesTheRest) {
    const ArgumentCase cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"village"}, Action::Run, "village", ""},
        {{""}, Action::Run, "", ""},  // refused later by the map name rules
        {{"--help"}, Action::Help, std::nullopt, ""},
        {{"village", "--help"}, Action::Help, "village", ""},
        {{"-x"}, Action::Run, std::nullopt, "unknown option -x"},
        {{"-"}, Action::Run, std::nullopt, "unknown option -"},
        {{"--help=1"}, Action::Run, std::nullopt, "unknown option --help=1"},
        {{"village", "-v"}, Action::Run, "village", "unknown option -v"},
        {{"north", "south"}, Action::Run, "north", "more than one map named: north, south"},
    };
    for (const ArgumentCase& c : cases) {
        // The program's name comes first, as in main's own argv, so the arguments under test start
        // at index 1.
        std::vector<const char*> argv = {"torq-editor"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        CommandLine line;
        const Refused refused = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(line.action, c.action) << shown;
        // Compared as optionals, so an empty name given and no name given count as different.
        EXPECT_EQ(line.map, c.map) << shown;
        EXPECT_EQ(refused ? refused->reason : "", c.refusal) << shown;
    }
}

using EditorArgumentsTest = TempDirTest;

// Runs the built editor with arguments that end it before SDL starts.
int RunEditor(const std::string& arguments, std::string& out, std::string& err) {
    // The quotes keep a path with spaces in one piece, while the arguments stay unquoted so that
    // the shell splits "north south" in two. Standard input is empty, so nothing can wait for a
    // key.
    const std::string command =
        std::string("'") + TORQ_EDITOR_PATH + "' " + arguments + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    out = ReadBytes("out.txt");
    err = ReadBytes("err.txt");
    // system returns a wait status, not the exit code itself. An end by a signal becomes -1, which
    // no test expects, and a shell that cannot find the editor gives 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The usage goes to standard output when it was asked for, and to standard error, after the line
// with the reason, when the arguments are refused.
TEST_F(EditorArgumentsTest, HelpPrintsTheUsageAndBadArgumentsExitWithTwo) {
    std::string out, err;
    EXPECT_EQ(RunEditor("--help", out, err), 0);
    EXPECT_EQ(out, Usage);
    EXPECT_EQ(err, "");
    EXPECT_EQ(RunEditor("--verbose", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, std::string("torq-editor: unknown option --verbose\n") + Usage);
    EXPECT_EQ(RunEditor("north south", out, err), 2);
    EXPECT_EQ(err, std::string("torq-editor: more than one map named: north, south\n") + Usage);
    // Nothing was started: no run log, no engine.cfg read.
    EXPECT_FALSE(std::filesystem::exists("runlog.txt"));
}

// One start of the editor. The file text "good" is a marker for a valid map written by
// SaveMapFile; other text is written as it is. status is only the beginning of the expected status
// line, so an empty one accepts whatever is shown.
struct StartCase {
    const char* name;
    std::optional<std::string> argument;
    const char* file;  // what maps/<argument or village> holds; null: no file
    const char* status;
    bool loaded;
};

// googletest finds this by its name and prints the case by it in messages, instead of dumping the
// struct's bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Gives the same map on each call, so one call can write the file and a later one supply the
// expected contents. Tiles run from 0 to 15 along x + y: column 3, row 14 holds 17 % 16 = 1.
std::unique_ptr<MapContents> SomeMap() {
    auto map = std::make_unique<MapContents>();
    for (int x = 0; x < MapSize; ++x)
        for (int y = 0; y < MapSize; ++y) map->tiles[x][y] = (x + y) % 16;
    map->objectsA = {{3, 10, 4}};
    return map;
}

class StartOnMapTest : public EditorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOnMapTest, OpensTheNamedMapAndSavesUnderItsName) {
    const StartCase& c = GetParam();
    const std::string name = c.argument.value_or("village");
    std::filesystem::create_directory("maps");
    std::string reason;
    if (c.file && std::string(c.file) == "good") {
        ASSERT_TRUE(SaveMapFile("maps/" + name, *SomeMap(), reason)) << reason;
    } else if (c.file) {
        WriteBytes("maps/" + name, c.file);
    }
    start(PlainConfig, c.argument);
    EXPECT_EQ(CurrentStatus().substr(0, std::strlen(c.status)), c.status);
    auto shown = std::make_unique<MapContents>();
    mapManager->copyMap(*shown);
    const auto expected = c.loaded ? SomeMap() : std::make_unique<MapContents>();
    if (!c.loaded) {
        for (auto& column : expected->tiles)
            for (std::int32_t& tile : column) tile = InitialTile;
    }
    EXPECT_EQ(std::memcmp(shown->tiles, expected->tiles, sizeof shown->tiles), 0);
    EXPECT_EQ(objectListA, expected->objectsA);
    EXPECT_EQ(shownTitle(), "Torq map editor - " + name);
    EXPECT_FALSE(mapManager->hasUnsavedChanges());

    click(560, 348);  // Save
    EXPECT_EQ(CurrentStatus(), "Saved maps/" + name);
    auto saved = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile("maps/" + name, *saved);
    ASSERT_FALSE(refused) << refused->describe();
    EXPECT_EQ(std::memcmp(saved->tiles, shown->tiles, sizeof saved->tiles), 0);
    if (c.argument) {
        EXPECT_FALSE(std::filesystem::exists("maps/village"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartOnMapTest,
    ::testing::Values(StartCase{"FileThere", "north", "good", "Loaded maps/north", true},
                      StartCase{"FileMissing", "north", nullptr, "", false},
                      StartCase{"FileBroken", "north", "64\r\n1 2 x\r\n",
                                "Could not load maps/north: line 2", false},
                      // Without an argument mapname is used, and its file is not opened at start.
                      StartCase{"NoArgument", std::nullopt, "good", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedStart {
    const char* name;
    bool extras;
    std::optional<std::string> argument;
    std::string mapname;
    const char* why;  // after "Map name refused: "
};

void PrintTo(const RefusedStart& c, std::ostream* os) { *os << c.name; }

const std::string Long(208, 'v');  // one more than the editor's own files leave room for
const char* const TooLong =
    "the name is longer than 207 characters, which leaves no room for the editor's hidden files "
    "beside the map";

class RefusedStartTest : public EditorTest, public ::testing::WithParamInterface<RefusedStart> {};

// A map that cannot be used ends the start, as a wrong command line does:
// the editor never runs on a map it cannot save or keep.
TEST_P(RefusedStartTest, EndsTheStartBeforeAnythingIsWritten) {
    const RefusedStart& c = GetParam();
    std::filesystem::create_directory("maps");
    std::filesystem::create_directory("other");
    std::string config = std::string(PlainConfig) + (c.extras ? "extras = 1\n" : "");
    config.replace(config.find("mapname = village"), 17, "mapname = " + c.mapname);
    try {
        start(config, c.argument);
        ADD_FAILURE() << "started, titled " << shownTitle();
    } catch (const MapRefusedAtStart& refused) {
        EXPECT_EQ(refused.what(), "Map name refused: " + std::string(c.why));
    }
    EXPECT_TRUE(EntriesIn("maps").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RefusedStartTest,
    ::testing::Values(RefusedStart{"PathPlain", false, std::string("../north"), "village",
                                   "the name holds a path separator"},
                      RefusedStart{
                          "PathWithExtras", true, std::string("other/village"), "village",
                          "other/village is not a file directly in the maps directory maps"},
                      RefusedStart{"DotDot", true, std::string(".."), "village",
                                   "\".\" and \"..\" are not map names"},
                      RefusedStart{"LongArgumentWithExtras", true, Long, "village", TooLong},
                      RefusedStart{"LongMapnameWithExtras", true, std::nullopt, Long, TooLong}),
    [](const auto& info) { return std::string(info.param.name); });

using MapNameOnTerminalTest = EditorTest;

// A map name's control characters would reach the terminal as they are: an
// escape sequence clearing it. Messages on standard error show them as '?'.
TEST_F(MapNameOnTerminalTest, ControlCharactersInANameAreShownAsQuestionMarks) {
    std::filesystem::create_directory("maps");
    start(PlainConfig, std::string("\x1b[2Jnorth\x07"));
    ::testing::internal::CaptureStderr();
    click(560, 348);  // Save
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Saved maps/?[2Jnorth?\n");
    EXPECT_TRUE(std::filesystem::exists("maps/\x1b[2Jnorth\x07")) << "the name itself is kept";
}

using RefusedStartEntryTest = EditorTest;

// The entry's side: status 2 and one line, the window never used. Without
// extras there are no hidden files, so a long name is the plain editor's.
TEST_F(RefusedStartEntryTest, ARefusedMapEndsWithStatusTwoAndALongNameIsPlain) {
    std::filesystem::create_directory("maps");
    WriteBytes("engine.cfg", PlainConfig);
    const std::string command =
        std::string("timeout 20 '") + TORQ_EDITOR_PATH + "' ../north >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(ReadBytes("err.txt"),
              "torq-editor: Map name refused: the name holds a path separator\n");
    start(PlainConfig, Long);
    EXPECT_EQ(shownTitle(), "Torq map editor - " + Long);
}
}  // namespace
