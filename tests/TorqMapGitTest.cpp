// torq-map as git's merge driver and textconv, set up exactly as the README's
// "Maps in git" says, in a real repository: branches painting the sample
// village's corners merge, a conflicting pair stops the merge with a whole
// map in the file, and git diff shows rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
const std::string SampleMap = TORQ_SOURCE_DIR "/sample-maps/village";

// The README's indented lines under "Maps in git" up to its first paragraph
// on conflicts: the set-up a designer pastes into the game's repository.
std::vector<std::string> ReadmeSetup() {
    const std::string readme = ReadBytes(TORQ_SOURCE_DIR "/README.md");
    const std::size_t start = readme.find("\n## Maps in git\n");
    const std::size_t end = readme.find("`git merge` then", start);
    std::vector<std::string> lines;
    std::istringstream section(readme.substr(start, end - start));
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("    ", 0) == 0) lines.push_back(line.substr(4));
    }
    return lines;
}

using Map = std::unique_ptr<MapContents>;

Map Village() {
    auto map = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile(SampleMap, *map);
    EXPECT_FALSE(refused) << refused->describeWithFile();
    return map;
}

void Paint(MapContents& map, int left, int top, int size, std::int32_t tile) {
    for (int x = left; x < left + size; ++x) {
        for (int y = top; y < top + size; ++y) map.tiles[x][y] = tile;
    }
}

// The north-west and south-west corners: the same lines of the file, the
// first columns, so that git's own merge of the text conflicts.
void NorthWest(MapContents& map) { Paint(map, 0, 0, 8, 12); }
void SouthWest(MapContents& map) { Paint(map, 0, 56, 8, 13); }

std::string Bytes(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    return out.str();
}

class TorqMapGitTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // git sees only this test's settings and finds torq-map on the PATH, as the README has it.
        const char* path = std::getenv("PATH");
        environment = "HOME=" + ShellQuoted(dir) + " GIT_CONFIG_NOSYSTEM=1" +
                      " GIT_AUTHOR_NAME=Designer GIT_AUTHOR_EMAIL=designer@example.org" +
                      " GIT_COMMITTER_NAME=Designer GIT_COMMITTER_EMAIL=designer@example.org" +
                      " PATH=" +
                      ShellQuoted(fs::path(TORQ_MAP_PATH).parent_path().string() + ":" +
                                  (path ? path : "/usr/bin:/bin"));
        fs::create_directory("repo");
        ASSERT_EQ(git({"init", "-q", "-b", "main"}).status, 0);
        const std::vector<std::string> setup = ReadmeSetup();
        ASSERT_FALSE(setup.empty());
        for (const std::string& line : setup) {
            const ProgramRun run = RunProgram("sh", {"-c", "cd repo && " + line}, environment);
            ASSERT_EQ(run.status, 0) << line << ": " << run.err;
        }
        fs::create_directory("repo/maps");
        commit(*Village(), "The sample village");
    }

    ProgramRun git(const std::vector<std::string>& args) {
        std::vector<std::string> all{"-C", "repo"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram("git", all, environment);
    }

    void commit(const MapContents& map, const std::string& message) {
        std::string reason;
        ASSERT_TRUE(SaveMapFile("repo/maps/village", map, reason)) << reason;
        ASSERT_EQ(git({"add", "-A"}).status, 0);
        const ProgramRun run = git({"commit", "-q", "-m", message});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Branches ours and theirs from main, each committing its own edit of the village.
    void branches(void (*ours)(MapContents&), void (*theirs)(MapContents&)) {
        for (const auto& [name, edit] : {std::pair{"theirs", theirs}, std::pair{"ours", ours}}) {
            ASSERT_EQ(git({"checkout", "-q", "-b", name, "main"}).status, 0);
            Map map = Village();
            edit(*map);
            commit(*map, name);
        }
    }

    std::string environment;
};

TEST_F(TorqMapGitTest, BranchesPaintingDifferentCornersMerge) {
    branches([](MapContents& m) { NorthWest(m); }, [](MapContents& m) { SouthWest(m); });
    // Without the driver the text itself would conflict: the corners share lines.
    fs::copy_file(SampleMap, "base");
    WriteBytes("ours", ReadBytes("repo/maps/village"));
    WriteBytes("theirs", git({"show", "theirs:maps/village"}).out);
    EXPECT_GT(RunProgram("git", {"merge-file", "-q", "ours", "base", "theirs"}).status, 0);

    const ProgramRun run = git({"merge", "--no-edit", "theirs"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    Map both = Village();
    NorthWest(*both);
    SouthWest(*both);
    EXPECT_EQ(ReadBytes("repo/maps/village"), Bytes(*both));
    EXPECT_EQ(git({"status", "--porcelain"}).out, "");
}

TEST_F(TorqMapGitTest, AConflictStopsTheMergeWithOursAndTheirCleanChanges) {
    branches([](MapContents& m) { NorthWest(m), m.tiles[30][30] = 1; },
             [](MapContents& m) { SouthWest(m), m.tiles[30][30] = 2; });
    const ProgramRun run = git({"merge", "--no-edit", "theirs"});
    EXPECT_NE(run.status, 0);
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find("merge: cell 30, 30 in conflict: 4 -> ours 1, theirs 2\n"
                        "merge: 1 cell in conflict; kept ours there\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("CONFLICT (content): Merge conflict in maps/village"), std::string::npos);
    EXPECT_EQ(git({"diff", "--name-only", "--diff-filter=U"}).out, "maps/village\n");
    Map expected = Village();
    NorthWest(*expected);
    SouthWest(*expected);
    expected->tiles[30][30] = 1;
    EXPECT_EQ(ReadBytes("repo/maps/village"), Bytes(*expected));
}

// merge's help gives the set-up that the README gives, line for line.
TEST(TorqMapGitSetup, MergesHelpGivesTheReadmesSetup) {
    const ProgramRun run = RunProgram(TORQ_MAP_PATH, {"merge", "--help"}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t start = run.out.find("Set up in the game's repository");
    ASSERT_NE(start, std::string::npos) << run.out;
    std::vector<std::string> lines;
    std::istringstream help(run.out.substr(start));
    for (std::string line; std::getline(help, line);) {
        if (line.rfind("  ", 0) == 0) lines.push_back(line.substr(2));
    }
    EXPECT_EQ(lines, ReadmeSetup());
}

// git's log and show pass every file under maps/ through text: a README, an
// empty .gitkeep and a cut map are shown as they are.
TEST_F(TorqMapGitTest, LogShowsFilesThatAreNotMaps) {
    const std::string village = ReadBytes("repo/maps/village");
    WriteBytes("repo/maps/README", "Maps of the game.\n");
    WriteBytes("repo/maps/.gitkeep", "");
    WriteBytes("repo/maps/cut", village.substr(0, 200));
    ASSERT_EQ(git({"add", "-A"}).status, 0);
    ASSERT_EQ(git({"commit", "-q", "-m", "Not maps"}).status, 0);
    for (const char* command : {"log", "show"}) {
        SCOPED_TRACE(command);
        const ProgramRun run = git({command, "-p", "--no-color"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("+Maps of the game.\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("+" + village.substr(4, 20)), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("torq-map text: not a map ("), std::string::npos) << run.out;
    }
}

// git hands the merge driver temporaries (.merge_file_XXXXXX); a refusal says
// which of the three it is.
TEST_F(TorqMapGitTest, ARefusedMergeSaysWhichVersion) {
    const std::string village = ReadBytes("repo/maps/village");
    ASSERT_EQ(git({"checkout", "-q", "-b", "theirs", "main"}).status, 0);
    WriteBytes("repo/maps/village", village.substr(0, village.find("9999")));
    ASSERT_EQ(git({"commit", "-q", "-a", "-m", "cut"}).status, 0);
    ASSERT_EQ(git({"checkout", "-q", "-b", "ours", "main"}).status, 0);
    Map ours = Village();
    NorthWest(*ours);
    commit(*ours, "ours");

    const ProgramRun run = git({"merge", "--no-edit", "theirs"});
    EXPECT_NE(run.status, 0);
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find("torq-map: THEIRS .merge_file_"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes("repo/maps/village"), Bytes(*ours));
}

// Both branches merged each other, resolving one cell each its own way: the
// merge of the two merges conflicts there rather than taking one silently.
TEST_F(TorqMapGitTest, ACrissCrossHistoryStillConflicts) {
    branches([](MapContents& m) { m.tiles[30][30] = 1; },
             [](MapContents& m) { m.tiles[30][30] = 2; });
    ASSERT_EQ(git({"tag", "ours-first"}).status, 0);
    ASSERT_EQ(git({"tag", "theirs-first", "theirs"}).status, 0);
    // Each side merges the other's first commit and commits its own resolution.
    for (const char* side : {"ours", "theirs"}) {
        ASSERT_EQ(git({"checkout", "-q", side}).status, 0);
        const std::string other = std::string(side) == "ours" ? "theirs-first" : "ours-first";
        EXPECT_EQ(git({"merge", "--no-edit", other}).status, 1);
        ASSERT_EQ(git({"commit", "-q", "-a", "--no-edit"}).status, 0);
    }
    ASSERT_EQ(git({"checkout", "-q", "ours"}).status, 0);
    const ProgramRun run = git({"merge", "--no-edit", "theirs"});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find("CONFLICT (content): Merge conflict in maps/village"),
              std::string::npos)
        << run.out << run.err;
    EXPECT_EQ(git({"diff", "--name-only", "--diff-filter=U"}).out, "maps/village\n");
}

// The editor's own files beside a map stay out of commits.
TEST_F(TorqMapGitTest, TheEditorsHiddenFilesAreIgnored) {
    for (const char* name :
         {".village.unsaved", ".village.unsaved-2", ".village.unsaved.lock",
          ".village.unsaved.unreadable-20270104-120000", ".village.replaced-20270104-120000",
          ".torq-save-abc123", ".torq-copy-abc123"}) {
        WriteBytes(std::string("repo/maps/") + name, "x");
    }
    WriteBytes("repo/maps/.gitkeep", "");
    ASSERT_EQ(git({"add", "maps"}).status, 0);
    EXPECT_EQ(git({"status", "--porcelain"}).out, "A  maps/.gitkeep\n");
}

TEST_F(TorqMapGitTest, DiffShowsTheChangedRows) {
    Map map = Village();
    map->tiles[5][2] = 7;
    map->objectsA.push_back({3, 10, 4});
    std::string reason;
    ASSERT_TRUE(SaveMapFile("repo/maps/village", *map, reason)) << reason;
    const ProgramRun run = git({"diff", "--no-color"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> changed;
    std::istringstream diff(run.out);
    for (std::string line; std::getline(diff, line);) {
        if ((line[0] == '-' || line[0] == '+') && line.rfind("---", 0) != 0 &&
            line.rfind("+++", 0) != 0) {
            changed.push_back(line.substr(0, 8));
        }
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"-row  2:", "+row  2:", "+A 3 at "})) << run.out;
}
}  // namespace
