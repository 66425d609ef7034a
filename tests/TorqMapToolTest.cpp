// The torq-map tool, run as a program: check on good and broken maps, render
// compared pixel for pixel with the map area of the editor's composed frame,
// PNG and BMP outputs read back, and wrong arguments.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/InputManager.h"
#include "editor/ScreenManager.h"
#include "engine/Registry.h"
#include "frame/FrameComposition.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "tests/ProgramReset.h"
#include "tests/TestScreen.h"
#include "tests/ToolSupport.h"
#include "video/DrawTile.h"
#include "video/LoadImage.h"
#include "video/Sheets.h"

namespace fs = std::filesystem;

namespace {
const std::string SampleMap = TORQ_SOURCE_DIR "/sample-maps/village";
const std::string ExampleMap = TORQ_SOURCE_DIR "/tests/data/maps/example";

ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(TORQ_MAP_PATH, args); }

// An image as 0xRRGGBB values, rows top to bottom.
struct Picture {
    // Rows follow one another in pixels, so the index is y * width + x: in a picture 512 wide,
    // at(8, 1) reads element 520. There is no bounds check, so a caller compares the sizes before
    // it asks for a pixel.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Starting the product with a std::size_t makes the whole multiplication run in that type
    // instead of int.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t{1} * y * width + x]; }
};

// A file that cannot be read marks the test as failed and gives an empty picture. ExpectSame then
// stops at its size checks, before at() could index the empty vector.
Picture ReadBmp(const std::string& path) {
    Picture picture;
    SDL_Surface* image = SDL_LoadBMP(path.c_str());
    if (!image) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return picture;
    }
    picture.width = image->w;
    picture.height = image->h;
    // Pixels are appended row by row from the top, the order that Picture::at relies on.
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) picture.pixels.push_back(PixelAt(image, x, y));
    }
    SDL_FreeSurface(image);
    return picture;
}

Picture ReadPng(const std::string& path) {
    const RgbaImage image = ReadPngRgba(path);
    Picture picture{image.width, image.height, {}};
    // Only the low 24 bits are kept, so whatever the top byte holds cannot make a PNG pixel differ
    // from the 0xRRGGBB values it is compared with.
    for (std::uint32_t pixel : image.pixels) picture.pixels.push_back(pixel & 0xFFFFFF);
    return picture;
}

// The tool's captured outputs land in a temporary working directory.
class TorqMapTest : public TempDirTest {};

TEST_F(TorqMapTest, CheckReportsEachFileAndFailsWhenOneIsBad) {
    const std::string broken = dir + "/broken";
    // The broken map is made from the good one by swapping one number for a word, so the rest of
    // the file stays readable. The searched text must occur in the example map: otherwise find
    // gives npos and replace throws std::out_of_range.
    std::string text = ReadBytes(ExampleMap);
    text.replace(text.find("3 10 20"), 7, "3 ten 20");
    WriteBytes(broken, text);

    ProgramRun run = RunTool({"check", SampleMap, ExampleMap});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, SampleMap + ": ok (46 objects of kind A, 14 of kind B)\n" + ExampleMap +
                           ": ok (1 objects of kind A, 1 of kind B)\n");

    // A good map, a broken one, a missing one and a folder go into one run. The output must hold a
    // line for each, in the order of the arguments, so one bad file does not end the run, and the
    // good one does not turn the status back to 0.
    run = RunTool({"check", ExampleMap, broken, dir + "/missing", dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, ExampleMap + ": ok (1 objects of kind A, 1 of kind B)\n" + broken +
                           ": line 66: expected an integer, found \"ten\"\n" + dir +
                           "/missing: No such file or directory\n" + dir + ": Is a directory\n");

    // With --quiet the ok lines go but the faults stay, and the status is the same as without it.
    run = RunTool({"check", "--quiet", SampleMap, broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, broken + ": line 66: expected an integer, found \"ten\"\n");
    run = RunTool({"check", "--quiet", SampleMap});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

// What Tiled and the editor cannot show from the shipped sheet of 64 tiles
// is named, though the file itself reads well; what the editor's own palette
// gives (kind B's types 24 to 31) is only noted, since the editor writes it.
TEST_F(TorqMapTest, CheckNamesAValueWithNoTileInTheSheet) {
    // One edit of the example map and what the tool must say about it: the first occurrence of
    // from becomes to. In output, FILE stands for the path, which is known only once the edited
    // map is written.
    struct Beyond {
        const char* from;
        const char* to;
        const char* output;  // after "FILE: "
    };
    const char* const ok = "ok (1 objects of kind A, 1 of kind B)\n";
    // The expected tiles follow from the types: kind A adds 24 (type 40 gives tile 64) and kind B
    // adds 40 (type 32 gives tile 72). A sheet of 64 tiles ends at 63, so these edits step over
    // one end or the other, or make the type itself negative.
    const Beyond bad[] = {
        {"64\r\n16 ", "64\r\n64 ", "cell 0, 0: tile 64 is not in the tile sheet (tiles 0 to 63)\n"},
        {"64\r\n16 ", "64\r\n-1 ", "cell 0, 0: tile -1 is not in the tile sheet (tiles 0 to 63)\n"},
        {"3 10 20", "40 10 20",
         "object 1 of kind A (type 40 on cell 10, 20): its tile 64 is not in the tile sheet (tiles "
         "0 to 63)\n"},
        {"0 5 5", "32 5 5",
         "object 1 of kind B (type 32 on cell 5, 5): its tile 72 is not in the tile sheet (tiles 0 "
         "to 63)\n"},
        {"0 5 5", "-1 5 5", "object 1 of kind B (type -1 on cell 5, 5): the type is negative\n"},
        // A noted object keeps its place: the fault after it is still object 2.
        {"0 5 5", "24 5 5\r\n32 1 1",
         "object 2 of kind B (type 32 on cell 1, 1): its tile 72 is not in the tile sheet (tiles 0 "
         "to 63)\n"},
    };
    // These maps must pass. By the same sums, kind A's type 39 and kind B's type 23 both land on
    // tile 63, the last in the sheet, while kind B's 24 and 31 give 64 and 71 and earn a note
    // after the ok line.
    const Beyond good[] = {
        {"0 5 5", "24 5 5",
         "ok (1 objects of kind A, 1 of kind B)\nFILE: note: object 1 of kind B (type 24 on cell "
         "5, "
         "5) draws nothing in the editor or the game: its tile 64 lies beyond the sheet's 64 "
         "tiles\n"},
        {"0 5 5", "3 1 1\r\n31 63 0",
         "ok (1 objects of kind A, 2 of kind B)\nFILE: note: object 2 of kind B (type 31 on cell "
         "63, 0) draws nothing in the editor or the game: its tile 71 lies beyond the sheet's 64 "
         "tiles\n"},
        // The last tiles of each kind are in the sheet.
        {"3 10 20\r\n9999\r\n0 5 5", "39 10 20\r\n9999\r\n23 5 5", ok},
    };
    // Shared by both lists, so that file names do not repeat: the bad maps become beyond-0 to
    // beyond-5 and the good ones beyond-6 to beyond-8.
    int count = 0;
    // Adds the new file to the arguments and its lines to the expected output in the same call.
    // The two therefore stay in the same order, and a whole run can be compared as one string.
    const auto write = [&](const Beyond& c, std::vector<std::string>& args, std::string& output) {
        std::string text = ReadBytes(ExampleMap);
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        const std::string file = dir + "/beyond-" + std::to_string(count++);
        WriteBytes(file, text);
        args.push_back(file);
        std::string lines = file + ": " + c.output;
        for (std::size_t at = 0; (at = lines.find("FILE", at)) != std::string::npos;)
            lines.replace(at, 4, file);
        output += lines;
    };
    std::vector<std::string> badArgs = {"check"}, goodArgs = {"check"};
    std::string badOutput, goodOutput;
    for (const Beyond& c : bad) write(c, badArgs, badOutput);
    for (const Beyond& c : good) write(c, goodArgs, goodOutput);

    ProgramRun run = RunTool(badArgs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, badOutput);
    run = RunTool(goodArgs);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, goodOutput);
    // The option goes in after "check" and before the files. Notes must vanish with it just as the
    // ok lines do.
    goodArgs.insert(goodArgs.begin() + 1, "--quiet");
    run = RunTool(goodArgs);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

// The message is the whole first line that the tool prints to the error stream, without its line
// break.
struct WrongArguments {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(TorqMapTest, WrongArgumentsPrintTheUsageAndExitTwo) {
    // The maps named here do not exist in the working directory, so the cases also show that a
    // fault in the arguments is reported ahead of one in a file. That is why the status is 2 and
    // not the 1 of an unreadable map.
    const WrongArguments cases[] = {
        {{}, "torq-map: no command given"},
        {{"draw", "a"}, "torq-map: unknown command draw"},
        {{"check"}, "torq-map: check needs at least one FILE"},
        {{"check", "--loud", "a"}, "torq-map: unknown option --loud"},
        {{"render", "a"}, "torq-map: render needs FILE and OUT"},
        {{"render", "a", "b.png", "c"}, "torq-map: render needs FILE and OUT"},
        {{"render", "a", "b.jpg"}, "torq-map: OUT must end in .png or .bmp: b.jpg"},
        {{"render", "a", "b.png", "--scale", "0"},
         "torq-map: --scale takes a whole number from 1 to 8, not \"0\""},
        {{"render", "a", "b.png", "--scale", "9"},
         "torq-map: --scale takes a whole number from 1 to 8, not \"9\""},
        {{"render", "a", "b.png", "--scale", "2x"},
         "torq-map: --scale takes a whole number from 1 to 8, not \"2x\""},
        {{"render", "a", "b.png", "--images"}, "torq-map: --images needs a value"},
        {{"render", "a", "b.png", "--fast"}, "torq-map: unknown option --fast"},
        // Of several faults: options first, then the number of files, then values.
        {{"render", "a", "b.png", "--scale", "0", "--fast"}, "torq-map: unknown option --fast"},
        {{"render", "a", "--scale", "0"}, "torq-map: render needs FILE and OUT"},
        {{"export", "a"}, "torq-map: export needs MAP and OUT"},
        {{"export", "a", "b.tmx", "c"}, "torq-map: export needs MAP and OUT"},
        {{"export", "a", "b.json"}, "torq-map: OUT must end in .tmx or .tmj: b.json"},
        {{"export", "a", "b.tmx", "--images"}, "torq-map: --images needs a value"},
        {{"export", "a", "b.tmx", "--scale", "2"}, "torq-map: unknown option --scale"},
        {{"import", "a.tmx"}, "torq-map: import needs IN and OUT"},
        {{"import", "a.xml", "b"}, "torq-map: IN must end in .tmx or .tmj: a.xml"},
        {{"import", "a.tmx", "b", "--force"}, "torq-map: unknown option --force"},
        {{"diff", "a"}, "torq-map: diff needs A and B"},
        {{"diff", "a", "b", "c"}, "torq-map: diff needs A and B"},
        {{"diff", "a", "b", "--png"}, "torq-map: --png needs a value"},
        {{"diff", "a", "b", "--png", "c.bmp"},
         "torq-map: --png takes a file ending in .png: c.bmp"},
        {{"diff", "a", "b", "-o", "c"}, "torq-map: unknown option -o"},
        {{"merge", "a", "b"}, "torq-map: merge needs BASE, OURS and THEIRS"},
        {{"merge", "a", "b", "c", "--quiet"}, "torq-map: unknown option --quiet"},
        {{"merge", "a", "b", "c", "-o"}, "torq-map: -o needs a value"},
        // An empty value would write over OURS or make no picture, silently.
        {{"merge", "a", "b", "c", "-o", ""}, "torq-map: -o needs a value, not \"\""},
        {{"merge", "a", "b", "c", "--png", ""}, "torq-map: --png needs a value, not \"\""},
        {{"diff", "a", "b", "--png", ""}, "torq-map: --png needs a value, not \"\""},
        {{"merge", "a", "b", "c", "-o", "x", "-o", "y"}, "torq-map: -o is given twice"},
        {{"render", "a", "b.png", "--scale", "2", "--scale", "3"},
         "torq-map: --scale is given twice"},
        {{"text"}, "torq-map: text needs MAP"},
        {{"text", "a", "--wide"}, "torq-map: unknown option --wide"},
    };
    for (const WrongArguments& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The usage follows the message, so only the text up to the first line break is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        // A known command shows its own usage; anything else the whole, check's line first.
        const bool known = !c.args.empty() && c.args[0] != "draw";
        // The line break in front makes the usage start a line of its own. For merge the search is
        // for "usage: torq-map merge"; with no command, or with draw, it is for "usage: torq-map
        // check".
        EXPECT_NE(run.err.find("\nusage: torq-map " + (known ? c.args[0] : "check")),
                  std::string::npos)
            << run.err;
    }
    // One look after the loop is enough: a b.png or b.tmx written by an earlier case would still
    // be there.
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing is written";
}

TEST_F(TorqMapTest, HelpPrintsTheUsageOfEachCommand) {
    struct Help {
        std::vector<std::string> args;
        // Only the beginning of the output is given, long enough to tell the full usage from that
        // of a single command: after check's line comes either the render line or the text
        // "Reads".
        const char* start;
    };
    const Help helps[] = {
        {{"--help"}, "usage: torq-map check [--quiet] FILE...\n       torq-map render"},
        {{"-h"}, "usage: torq-map check [--quiet] FILE...\n       torq-map render"},
        {{"check", "--help"}, "usage: torq-map check [--quiet] FILE...\nReads"},
        {{"render", "--help"}, "usage: torq-map render FILE OUT [--images DIR]"},
        {{"render", "a", "--scale", "0", "--help"}, "usage: torq-map render FILE OUT"},
        // --help wins over any other fault, in every command.
        {{"check", "--loud", "--help"}, "usage: torq-map check [--quiet] FILE...\nReads"},
        {{"import", "--force", "--help"}, "usage: torq-map import IN OUT\nReads"},
    };
    for (const Help& help : helps) {
        SCOPED_TRACE(help.args.front() + " ... " + help.args.back());
        const ProgramRun run = RunTool(help.args);
        // Help that was asked for goes to the standard output with status 0, whereas the usage
        // shown after a mistake goes to the error stream with status 2.
        EXPECT_EQ(run.status, 0);
        // With 0 as its second argument rfind can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(run.out.rfind(help.start, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// The editor's own frame, composed with the shipped images, is what the
// rendered map must equal.
class TorqMapRenderTest : public ScreenTest {
protected:
    // Editor and tool must draw the same map from the same images. The images are copied in before
    // they are loaded here, and the changed map goes both to the file test-map, for the tool, and
    // to the map manager, for the composed frame. A change to one side alone makes the comparisons
    // fail.
    void SetUp() override {
        ScreenTest::SetUp();
        CopyShippedImages(dir);
        ChooseActions(false);
        inputManager = new InputManager;
        mapManager = new MapManager;
        inputManager->init("engine.cfg");
        mapManager->init("engine.cfg");
        // The screen manager's images; its quit button lies outside the map area.
        LoadTileSheets();
        backgroundImage = LoadImage("images\\background.bmp", false);

        // The sample map, with cells and objects that fall off the tile sheet,
        // so that the background shows through the map area.
        auto map = std::make_unique<MapContents>();
        // A refused map ends SetUp here, and the test body is then not run.
        const Refused refused = LoadMapFile(SampleMap, *map);
        ASSERT_FALSE(refused) << refused->describe();
        // The first index is the column and the second the row. At 8 pixels a cell, tiles[10][40]
        // covers the map area from pixel (80, 320), which is where the first render test looks for
        // the background.
        map->tiles[0][0] = -1;
        map->tiles[10][40] = 999;
        // Type 500 lies far past 39, the last type of kind A that has a tile in the sheet.
        map->objectsA.push_back({500, 20, 20});
        std::ofstream out("test-map", std::ios::binary);
        WriteMapFile(out, *map);
        out.close();
        mapManager->replaceMap(*map);
    }
    // The map area of the frame the editor composes now.
    Picture ComposedMapArea() {
        // The map area is 64 cells of 8 pixels each way and starts at (8, 8) in the frame, so
        // picture pixel (0, 0) is frame pixel (8, 8). The frame is composed afresh from the
        // current map, object lists and images, so a test that changes one of these must call this
        // again.
        Picture picture;
        EXPECT_TRUE(ComposeFrame());
        picture.width = picture.height = 512;
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) picture.pixels.push_back(PixelAt(8 + x, 8 + y));
        }
        return picture;
    }

    // Each expected pixel must appear as a block of scale by scale pixels: at scale 3, image pixel
    // (7, 4) is compared with expected pixel (2, 1). The expected picture is taken to be 512 x
    // 512. The size checks come first because at() does not check its range.
    static void ExpectSame(const Picture& image, const Picture& expected, int scale = 1) {
        ASSERT_EQ(image.width, 512 * scale);
        ASSERT_EQ(image.height, 512 * scale);
        int differing = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // The count goes up only for pixels that differ, since && skips the rest. Only the
                // first one is reported with its place, which spares the log up to 262144 messages
                // at scale 1.
                if (image.at(x, y) != expected.at(x / scale, y / scale) && differing++ == 0) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(TorqMapRenderTest, PngAndBmpEqualTheMapAreaOfTheComposedFrame) {
    const Picture composed = ComposedMapArea();
    // These three checks make sure that the frame holds both bare background and terrain; without
    // them, two equally empty pictures could pass. Map pixel (80, 320) is (88, 328) in the
    // background because of the offset of 8.
    EXPECT_EQ(composed.at(0, 0), ::PixelAt(backgroundImage, 8, 8)) << "background shows";
    EXPECT_EQ(composed.at(80, 320), ::PixelAt(backgroundImage, 88, 328)) << "background shows";
    EXPECT_NE(composed.at(8, 0), ::PixelAt(backgroundImage, 16, 8)) << "terrain is drawn";

    ProgramRun run = RunTool({"render", "test-map", "map.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    ExpectSame(ReadPng("map.png"), composed);

    // The ending in capitals must be accepted too, and reading the file back as a BMP shows that
    // it chose the format.
    run = RunTool({"render", "test-map", "map.BMP"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSame(ReadBmp("map.BMP"), composed);

    // Here the option stands ahead of the file names, where other tests put it after them.
    run = RunTool({"render", "--scale", "3", "test-map", "big.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSame(ReadPng("big.png"), composed, 3);
}

// A BMP of width x height pixels of 24 or 32 bits, each pixel's colour
// telling its place, stored bottom-up or top-down.
std::string PatternBmp(int width, int height, int bits, bool topDown) {
    // BMP numbers are stored lowest byte first. Each cast to char keeps the low 8 bits of what the
    // shift leaves.
    const auto le32 = [](std::uint32_t value) {
        return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    };
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored
    // in 16.
    const std::uint32_t row = (std::uint32_t(width) * bits / 8 + 3) / 4 * 4;
    // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40. A
    // negative height marks rows stored from the top down. Zero bytes are added as single
    // characters, because a string literal would end at the first of them.
    std::string bytes = "BM" + le32(54 + row * height) + le32(0) + le32(54) + le32(40) +
                        le32(width) + le32(topDown ? -height : height) + '\x01' + '\0' +
                        char(bits) + '\0' + le32(0) + le32(row * height) + le32(2835) + le32(2835) +
                        le32(0) + le32(0);
    for (int stored = 0; stored < height; ++stored) {
        // Turns the place in the file into the row of the picture, so both orders show the same
        // image: with 200 rows stored bottom-up, the first one written is row 199.
        const int y = topDown ? stored : height - 1 - stored;
        std::string line;
        for (int x = 0; x < width; ++x) {
            // The values wrap at 256, so red at x = 52 is 260 - 256 = 4. Pixel (8, 8), the first
            // one the map area shows, has blue 16, green 24 and red 40, and is therefore not
            // black.
            line += {char(x + y), char(3 * y), char(5 * x)};  // B, G, R
            if (bits == 32) line += '\0';
        }
        bytes += line + std::string(row - line.size(), '\0');
    }
    return bytes;
}

// The background as a designer may have saved it: the tool reads the part
// that shows straight from the file where it can, and through SDL where not.
TEST_F(TorqMapRenderTest, EveryFormOfTheBackgroundGivesTheComposedFrame) {
    // A tile with keyed pixels, so that the background shows between its own.
    int partlyKeyed = 0;
    while (TileIsOpaque(partlyKeyed, tileSheet)) ++partlyKeyed;
    auto map = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile("test-map", *map);
    ASSERT_FALSE(refused) << refused->describe();
    // Ten cells of row 5 get this tile, which covers map pixels (160, 40) to (239, 47).
    for (int x = 20; x < 30; ++x) map->tiles[x][5] = partlyKeyed;
    std::ofstream out("test-map", std::ios::binary | std::ios::trunc);
    WriteMapFile(out, *map);
    // Closing writes out what the stream still buffers. It would otherwise live to the end of the
    // test, and the tool could read a cut-off map.
    out.close();
    mapManager->replaceMap(*map);

    // The map area reaches to column and row 519 of the frame. The 801 x 521 image therefore just
    // covers it, and the 300 x 200 one ends inside it.
    const struct {
        const char* form;
        std::string bytes;
    } forms[] = {
        {"24 bits, bottom-up", PatternBmp(800, 600, 24, false)},
        {"24 bits, top-down", PatternBmp(800, 600, 24, true)},
        {"32 bits, bottom-up", PatternBmp(800, 600, 32, false)},
        {"32 bits, top-down", PatternBmp(801, 521, 32, true)},
        {"smaller than the map area, so partly black", PatternBmp(300, 200, 24, false)},
    };
    for (const auto& background : forms) {
        SCOPED_TRACE(background.form);
        // The new file must be in place before the editor loads it, so that the frame and the
        // tool's picture come from the same bytes. The old surface is freed first, while the
        // global still points to it.
        WriteBytes("images/background.bmp", background.bytes);
        FreeImage(backgroundImage);
        backgroundImage = LoadImage("images\\background.bmp", false);
        const Picture composed = ComposedMapArea();
        // Cell (0, 0) has no tile, so a black pixel here would mean that the pattern was not
        // loaded, and two black backgrounds would prove nothing.
        ASSERT_NE(composed.at(0, 0), 0u) << "the background shows where no tile is";
        const ProgramRun run = RunTool({"render", "test-map", "map.png"});
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectSame(ReadPng("map.png"), composed);
    }
}

TEST_F(TorqMapRenderTest, NoObjectsDrawsBackgroundAndTerrainOnly) {
    // Taken before the lists are emptied, since nothing here fills them again.
    const Picture withObjects = ComposedMapArea();
    // Only the editor's lists are cleared. The file test-map keeps its objects, so the pictures
    // can agree only if --no-objects leaves them out.
    objectListA.clear();
    objectListB.clear();
    const Picture terrain = ComposedMapArea();
    // Were the objects to change no pixel, the comparison below would pass even if the option did
    // nothing.
    ASSERT_NE(withObjects.pixels, terrain.pixels);

    const ProgramRun run = RunTool({"render", "test-map", "terrain.bmp", "--no-objects"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSame(ReadBmp("terrain.bmp"), terrain);
}

TEST_F(TorqMapRenderTest, ImagesComeFromTheNamedFolder) {
    // Composed from images already in memory, so renaming the folder afterwards does not touch it.
    const Picture composed = ComposedMapArea();
    fs::rename("images", "art");
    ProgramRun run = RunTool({"render", "test-map", "map.png"});
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, because the reason after the colon is not fixed by this test.
    EXPECT_EQ(run.err.rfind("torq-map: Could not load images/tiles.bmp: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists("map.png"));

    run = RunTool({"render", "test-map", "map.png", "--images", dir + "/art"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSame(ReadPng("map.png"), composed);
}

TEST_F(TorqMapRenderTest, ABadMapOrAnUnwritableOutputFailsNamingTheFile) {
    WriteBytes("short-map", "64\r\n16 16\r\n");
    ProgramRun run = RunTool({"render", "short-map", "map.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "torq-map: short-map: line 3: the file ends in the grid, after 2 of 4096 tiles\n");
    EXPECT_FALSE(fs::exists("map.png"));

    // The map is good this time and the ending is valid, so the failure comes from writing. It
    // gives status 1, as a bad map does, and not the 2 of wrong arguments.
    run = RunTool({"render", "test-map", "no-such-folder/map.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: no-such-folder/map.bmp: No such file or directory\n");
}
}  // namespace
