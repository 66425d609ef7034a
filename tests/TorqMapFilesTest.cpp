// torq-map's output files, run as a program: pictures are saved as maps are
// (a write that fails half-way keeps the earlier picture and says so; a save
// in place names what the copy holds), and an output that would go over
// another file of the command is refused before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/FaultSupport.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"

namespace fs = std::filesystem;

namespace {
const std::string SampleMap = TORQ_SOURCE_DIR "/sample-maps/village";

ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(TORQ_MAP_PATH, args); }

// No file may grow beyond 20 KiB: a map file fits, a picture of the sample map
// does not, so its write fails half-way. The signal that would end the tool
// is ignored, as the editor's own tests do.
ProgramRun RunToolWithSmallFiles(const std::vector<std::string>& args) {
    std::vector<std::string> shell{"-c", "trap '' XFSZ; ulimit -f 40; exec \"$0\" \"$@\"",
                                   TORQ_MAP_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shell);
}

std::vector<std::string> LeftOvers() {
    std::vector<std::string> found;
    for (const std::string& name : EntriesIn(".")) {
        if (name.rfind(".torq-", 0) == 0) found.push_back(name);
    }
    return found;
}

class TorqMapFilesTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        CopyShippedImages(dir);
        WriteBytes("map", ReadBytes(SampleMap));
    }
};

TEST_F(TorqMapFilesTest, APictureThatCannotBeWrittenWholeLeavesTheEarlierOne) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string before;  // what the line on standard error starts with
    };
    const Case cases[] = {
        {{"render", "map", "a.png"}, "a.png", "torq-map: "},
        {{"render", "map", "a.bmp"}, "a.bmp", "torq-map: "},
        {{"diff", "map", "map", "--png", "d.png"}, "d.png", "torq-map: "},
        {{"merge", "map", "map", "map", "-o", "merged", "--png", "m.png"}, "m.png",
         "torq-map: the merged map was written to merged; the picture was not: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const int failed = c.args[0] == "render" ? 1 : 2;
        ProgramRun run = RunToolWithSmallFiles(c.args);
        EXPECT_EQ(run.status, failed);
        EXPECT_EQ(run.err, c.before + c.out + ": File too large\n");
        EXPECT_FALSE(fs::exists(c.out));

        ASSERT_EQ(RunTool(c.args).status, 0);
        const std::string earlier = ReadBytes(c.out);
        ASSERT_GT(earlier.size(), 20u << 10) << "the picture must outgrow the limit";
        run = RunToolWithSmallFiles(c.args);
        EXPECT_EQ(run.status, failed);
        EXPECT_EQ(run.err, c.before + c.out +
                               ": File too large; the earlier picture is left as it was\n");
        EXPECT_TRUE(ReadBytes(c.out) == earlier) << "the earlier picture is kept byte for byte";
        EXPECT_EQ(LeftOvers(), std::vector<std::string>{}) << "no temporary is left";
    }
}

// A file with a second name is written in place, after a copy of the whole
// file; the line that names the copy says what the copy holds.
TEST_F(TorqMapFilesTest, ASaveInPlaceNamesWhatTheCopyHolds) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string holds;
    };
    const Case cases[] = {
        {{"render", "map", "a.png"}, "a.png", "picture"},
        {{"export", "map", "a.tmx"}, "a.tmx", "Tiled map"},
        {{"import", "a.tmx", "imported"}, "imported", "map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        ASSERT_EQ(RunTool(c.args).status, 0);
        fs::create_hard_link(c.out, c.out + ".twin");
        const ProgramRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 0);
        const std::string notice = "Saving " + c.out + " in place; the complete " + c.holds +
                                   " is in ./.torq-copy-";
        EXPECT_EQ(run.err.rfind(notice, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(ReadBytes(c.out + ".twin") == ReadBytes(c.out)) << "both names see the new file";
        EXPECT_EQ(LeftOvers(), std::vector<std::string>{});
    }
}

// Every file in the folder and in images/, with its bytes; links as their text.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const char* folder : {".", "images"}) {
        for (const std::string& name : EntriesIn(folder)) {
            const fs::path path = fs::path(folder) / name;
            const fs::file_status status = fs::symlink_status(path);
            if (fs::is_symlink(status))
                files[path] = "-> " + fs::read_symlink(path).string();
            else if (fs::is_regular_file(status))
                files[path] = ReadBytes(path);
        }
    }
    return files;
}

TEST_F(TorqMapFilesTest, AnOutputOverAnotherFileOfTheCommandIsRefusedFirst) {
    WriteBytes("ours.png", ReadBytes("map"));  // a map that happens to end in .png
    WriteBytes("level.tmx", ReadBytes("map"));
    fs::create_hard_link("map", "twin.png");
    fs::create_symlink("map", "link.png");
    fs::create_symlink("not-yet.png", "dangling");
    fs::create_symlink("images/background.bmp", "backdrop.png");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        // Both outputs not there yet, by two spellings, and one through a link.
        {{"merge", "map", "map", "map", "-o", "m.png", "--png", "./m.png"},
         "torq-map: --png ./m.png and -o m.png are the same file"},
        {{"merge", "map", "map", "map", "-o", "dangling", "--png", "not-yet.png"},
         "torq-map: --png not-yet.png and -o dangling are the same file"},
        // Over a map the merge reads or replaces: OURS, and another name of one.
        {{"merge", "map", "ours.png", "map", "--png", "images/../ours.png"},
         "torq-map: --png images/../ours.png and OURS ours.png are the same file"},
        {{"merge", "map", "ours.png", "map", "-o", "out", "--png", "twin.png"},
         "torq-map: --png twin.png and BASE map are the same file"},
        {{"diff", "map", "ours.png", "--png", "./ours.png"},
         "torq-map: --png ./ours.png and B ours.png are the same file"},
        {{"diff", "map", "map", "--png", "backdrop.png"},
         "torq-map: --png backdrop.png and the background images/background.bmp are the same "
         "file"},
        {{"render", "map", "link.png"}, "torq-map: OUT link.png and FILE map are the same file"},
        {{"render", "map", "images/../images/tiles.bmp"},
         "torq-map: OUT images/../images/tiles.bmp and the tile sheet images/tiles.bmp are the "
         "same file"},
        {{"export", "level.tmx", "./level.tmx"},
         "torq-map: OUT ./level.tmx and MAP level.tmx are the same file"},
        {{"import", "level.tmx", "level.tmx"},
         "torq-map: OUT level.tmx and IN level.tmx are the same file"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        EXPECT_NE(run.err.find("\nusage: torq-map "), std::string::npos) << run.err;
        EXPECT_TRUE(Snapshot() == before) << "nothing is written";
    }
}
}  // namespace
