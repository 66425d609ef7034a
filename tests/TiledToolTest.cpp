// torq-map export and import, with Tiled itself as the judge: its rasterizer
// draws our exports as the editor's map area shows them, files written by
// Tiled's own writer (in each of its layer formats) come back as the same map
// file bytes, and hostile files are refused by place with OUT untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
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
// The fixture changes the working directory, so TORQ_SOURCE_DIR has to be an absolute path for
// these to be found.
const std::string SampleMap = TORQ_SOURCE_DIR "/sample-maps/village";
const std::string ExampleMap = TORQ_SOURCE_DIR "/tests/data/maps/example";

ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(TORQ_MAP_PATH, args); }

// Tiled's programs run headless, with their settings kept in the test's folder.
ProgramRun RunTiled(const std::string& program, const std::vector<std::string>& args) {
    const std::string home = fs::absolute("tiled-home").string();
    fs::create_directories(home);
    // A runtime directory has to be open to its owner alone, and Qt complains about
    // XDG_RUNTIME_DIR otherwise. Both calls can be repeated on a folder that exists, so each run
    // of a Tiled program goes through them.
    fs::permissions(home, fs::perms::owner_all);
    return RunProgram(program, args,
                      "QT_QPA_PLATFORM=offscreen HOME=" + ShellQuoted(home) +
                          " XDG_RUNTIME_DIR=" + ShellQuoted(home));
}

// Tiled's writer: converts IN to OUT, the format chosen by OUT's ending.
void TiledConverts(const std::string& in, const std::string& out) {
    const ProgramRun run = RunTiled("tiled", {"--export-map", in, out});
    // A failed ASSERT returns from this helper only; the calling test goes on and then fails at
    // the file that was not written.
    ASSERT_EQ(run.status, 0) << in << " -> " << out << ": " << run.err;
}

void WriteMap(const std::string& path, const MapContents& map) {
    std::ostringstream text;
    WriteMapFile(text, map);
    WriteBytes(path, text.str());
}

// Every tile of the sheet on the terrain, every type of both kinds, two
// objects on one cell, kind B over kind A, and objects off the map.
std::unique_ptr<MapContents> PaintedMap() {
    auto map = std::make_unique<MapContents>();
    for (int x = 0; x < 64; ++x) {
        // Each row runs through all 64 tiles, and the next row starts 8 further on. Cell (3, 2)
        // gets 3 + 16 = 19, and cell (60, 1) gets 68 % 64 = 4.
        for (int y = 0; y < 64; ++y) map->tiles[x][y] = (x + 8 * y) % 64;
    }
    // Kind A's tiles start at 24 and kind B's at 40, so type 39 of A and type 23 of B both end on
    // tile 63, the sheet's last. The two lines of objects share no cell: they would meet at column
    // 42, past A's last type.
    for (int type = 0; type < 40; ++type) map->objectsA.push_back({type, type, 63 - type});
    for (int type = 0; type < 24; ++type) map->objectsB.push_back({type, 2 * type, type});
    // Three objects share cell (10, 10), so the order in which they are drawn shows in the
    // picture, and their order within a kind shows in the bytes that come back.
    map->objectsA.push_back({5, 10, 10});
    map->objectsA.push_back({6, 10, 10});
    map->objectsB.push_back({0, 10, 10});
    // Cells outside the 64 x 64 grid have to survive the round trip too. Column -1 becomes a pixel
    // position of -8, and row 70 lies well below the map's last row, 63.
    map->objectsA.push_back({1, -1, 5});
    map->objectsB.push_back({2, 64, 70});
    return map;
}

// Each test starts with two map files, painted and village, and the shipped images/ in its working
// directory. The static helpers run the tool on names relative to that directory, so they depend
// on SetUp having moved there.
class TiledToolTest : public TempDirTest {
protected:
    void SetUp() override {
        // The base class has to go first: it creates dir and makes it the working directory, where
        // the relative names below are then written.
        TempDirTest::SetUp();
        CopyShippedImages(dir);
        WriteMap("painted", *PaintedMap());
        fs::copy_file(SampleMap, "village");
    }

    static void Export(const std::string& map, const std::string& out,
                       const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"export", map, out};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // A successful export prints nothing on either stream, so a stray warning fails the test
        // as well.
        EXPECT_EQ(run.out + run.err, "");
    }

    // Imports in and expects the bytes of the map file original.
    static void ExpectImportGives(const std::string& in, const std::string& original) {
        SCOPED_TRACE(in);
        // The result of an earlier call would otherwise still be there, and could pass for the
        // output of an import that wrote nothing.
        fs::remove("imported");
        const ProgramRun run = RunTool({"import", in, "imported"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        // Comparing inside EXPECT_TRUE keeps gtest from printing two whole map files when they
        // differ.
        EXPECT_TRUE(ReadBytes("imported") == ReadBytes(original)) << "differs from " << original;
    }
};

TEST_F(TiledToolTest, TiledsRasterizerDrawsTheExportAsTheEditorsMapArea) {
    // OUT in a folder of its own and the images elsewhere: the paths in the
    // file must lead from OUT's folder to them.
    fs::create_directory("out");
    // With no images/ left, the default folder cannot be found, so render and export both have to
    // use --images. An exported path that ignored OUT's folder would leave Tiled without its
    // pictures.
    fs::rename("images", "art");
    for (const char* map : {"village", "painted"}) {
        SCOPED_TRACE(map);
        // The tool's own render is the reference: 64 cells of 8 pixels, so 512 x 512. Both exports
        // of the map are held against this one picture.
        const ProgramRun render = RunTool({"render", map, "render.png", "--images", "art"});
        ASSERT_EQ(render.status, 0) << render.err;
        const RgbaImage expected = ReadPngRgba("render.png");
        for (const char* ending : {".tmx", ".tmj"}) {
            SCOPED_TRACE(ending);
            const std::string exported = "out/" + std::string(map) + ending;
            Export(map, exported, {"--images", "art"});
            const ProgramRun run = RunTiled("tmxrasterizer", {exported, "tiled.png"});
            ASSERT_EQ(run.status, 0) << run.err;
            const RgbaImage drawn = ReadPngRgba("tiled.png");
            // The rasterizer adds a margin for the backdrop's offset, to the
            // left and above the map.
            const int margin = drawn.width - 512;
            // A picture 520 pixels wide gives 520 - 512 = 8. Both margins are asserted before the
            // loop because each lookup below is shifted by this amount; a wrong margin would make
            // nearly every pixel look different.
            ASSERT_EQ(margin, 8);
            ASSERT_EQ(drawn.height - 512, margin);
            int differing = 0;
            for (int y = 0; y < 512; ++y) {
                for (int x = 0; x < 512; ++x) {
                    // The count goes up only for a pixel that differs, as && skips it otherwise,
                    // and the message is written only while the count was still 0. One bad tile so
                    // gives one message and a total, not thousands of lines.
                    if (drawn.at(margin + x, margin + y) != expected.at(x, y) && differing++ == 0) {
                        ADD_FAILURE()
                            << "first difference at (" << x << ", " << y << "): " << std::hex
                            << drawn.at(margin + x, margin + y) << " for " << expected.at(x, y);
                    }
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(TiledToolTest, MapsComeBackByteForByteThroughTiledsOwnWriter) {
    for (const std::string map : {"village", "painted"}) {
        Export(map, map + ".tmx");
        Export(map, map + ".tmj");
        // Three conversions chain the formats: our TMX to Tiled's TMJ, that TMJ to Tiled's TMX,
        // and our TMJ straight to TMX. With our two exports that makes five files for a map, and
        // each must import to the original's bytes.
        TiledConverts(map + ".tmx", map + "-tiled.tmj");
        TiledConverts(map + "-tiled.tmj", map + "-tiled.tmx");
        TiledConverts(map + ".tmj", map + "-from-tmj.tmx");
        for (const std::string in : {".tmx", ".tmj", "-tiled.tmj", "-tiled.tmx", "-from-tmj.tmx"}) {
            ExpectImportGives(map + in, map);
        }
    }
}

// The layer formats a designer can choose in Tiled's map properties.
std::string Base64(const std::string& bytes) {
    static const char* const digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes become four digits of 6 bits. A lone "M" (0x4D) gives the group 0x4D0000, whose
    // top two digits are 19 and 16, "T" and "Q"; the two digits without a byte behind them become
    // "=", so the text is "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // The cast to unsigned char matters for bytes of 0x80 and up: a negative char would
            // set the higher bits of group and spoil the digits before it. Bytes past the end
            // count as 0.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
        }
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += n > 1 ? digits[group >> 6 & 63] : '=';
        text += n > 2 ? digits[group & 63] : '=';
    }
    return text;
}

// zlib's format, or gzip's, of size bytes of which data is the start and
// zeros are the rest: a handful of kilobytes can stand for hundreds of MB.
std::string Deflate(const std::string& data, std::size_t size, bool gzip) {
    z_stream stream{};
    // Adding 16 to the window bits is zlib's way to ask for a gzip header and trailer in place of
    // its own.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 9,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    std::string packed;
    std::string zeros(1 << 20, '\0');
    std::vector<unsigned char> out(1 << 20);
    std::size_t fed = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // The data goes in first, then the same 1 MiB block of zeros again and again until size
        // bytes are fed. With no data and a size of 256 MiB that is 256 rounds, and the full input
        // is never held in memory.
        const std::string& source = fed < data.size() ? data : zeros;
        const std::size_t offset = fed < data.size() ? fed : 0;
        const std::size_t chunk = std::min(source.size() - offset, size - fed);
        // next_in is not const in zlib's usual declaration, though deflate does not write to its
        // input.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data() + offset));
        stream.avail_in = static_cast<uInt>(chunk);
        // Counted before deflate is called, so that the last chunk is the one passed with
        // Z_FINISH; without that flag the stream would not end and the outer loop would not stop.
        fed += chunk;
        // A full output buffer means deflate may have more to hand over, so it is called again
        // with an emptied one. Moving to the next chunk sooner would overwrite next_in while input
        // was still waiting.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, fed == size ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return packed;
}

// zstd's format; a window log of 0 lets zstd choose (by the size of data).
std::string Zstd(const std::string& data, int windowLog = 0) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // The window is 1 << windowLog bytes: 17 gives 128 KiB, under the 1 MiB that the importer
    // accepts, and 21 gives 2 MiB, over it. The hostile cases use the two to reach two different
    // refusals.
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    // ZSTD_compressBound is the largest size the packed data can have, so the buffer cannot be too
    // small; it is cut to the real size afterwards.
    std::string packed(ZSTD_compressBound(data.size()), '\0');
    const std::size_t size =
        ZSTD_compress2(context, packed.data(), packed.size(), data.data(), data.size());
    ZSTD_freeCCtx(context);
    EXPECT_FALSE(ZSTD_isError(size));
    packed.resize(size);
    return packed;
}

// The terrain's ids as the bytes that base64 data holds.
std::string IdBytes(const std::vector<std::uint32_t>& ids) {
    std::string bytes;
    for (std::uint32_t id : ids) {
        // Four bytes an id, the lowest first, whatever the machine's own order: id 17 becomes 11
        // 00 00 00. The 4096 cells of a layer so take 16384 bytes, the size that the importer's
        // messages name.
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(id >> shift & 0xFF);
    }
    return bytes;
}

// Changes the first match only. Text that is not found fails the test, since a case whose change
// did not take hold would otherwise go on with the plain export and mislead.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// The text between open and close (the first close after open) replaced.
std::string Between(std::string text, const std::string& open, const std::string& close,
                    const std::string& to) {
    // The search for close begins after open, so an earlier close is passed over. A missing open
    // makes end npos as well, and one test below covers both.
    const std::size_t start = text.find(open);
    const std::size_t end =
        start == std::string::npos ? start : text.find(close, start + open.size());
    if (end == std::string::npos) {
        ADD_FAILURE() << "no " << open << "..." << close;
        return text;
    }
    // The markers go too, from the start of open to the end of close, so the replacement has to
    // bring its own tags or brackets.
    return text.replace(start, end + close.size() - start, to);
}

// A TMX export with its terrain as other data.
std::string WithTmxData(const std::string& tmx, const std::string& attributes,
                        const std::string& payload) {
    // The payload stands on an indented line of its own, so the importer has to pass over the
    // white space around base64 text.
    return Between(tmx, "<data encoding=\"csv\">", "</data>",
                   "<data " + attributes + ">\n   " + payload + "\n  </data>");
}

std::string WithTmjData(const std::string& tmj, const std::string& fields) {
    // The whole data member is replaced, its name included, so fields must hold a new one and can
    // put encoding and compression beside it. The first closing bracket ends the array, as the ids
    // contain none.
    return Between(tmj, "\"data\": [", "]", fields);
}

std::vector<std::uint32_t> TerrainIds(const MapContents& map) {
    std::vector<std::uint32_t> ids;
    for (int y = 0; y < 64; ++y) {
        // Tiled numbers the cells row by row, so y is the outer loop although tiles is indexed by
        // x first. The tileset's first id is 1, so tile 0 is written as 1, and 0 is left to mean
        // an empty cell.
        for (int x = 0; x < 64; ++x) ids.push_back(static_cast<std::uint32_t>(map.tiles[x][y] + 1));
    }
    return ids;
}

TEST_F(TiledToolTest, EachLayerFormatThatTiledWritesComesBack) {
    Export("painted", "painted.tmx");
    const std::string tmx = ReadBytes("painted.tmx");
    // Built from the same function that SetUp wrote painted from, so the import has to give back
    // that file's bytes.
    const std::string ids = IdBytes(TerrainIds(*PaintedMap()));
    struct Format {
        const char* name;
        std::string attributes;
        std::string payload;
    };
    const Format formats[] = {
        {"base64", "encoding=\"base64\"", Base64(ids)},
        {"zlib", "encoding=\"base64\" compression=\"zlib\"",
         Base64(Deflate(ids, ids.size(), false))},
        {"gzip", "encoding=\"base64\" compression=\"gzip\"",
         Base64(Deflate(ids, ids.size(), true))},
        {"zstd", "encoding=\"base64\" compression=\"zstd\"", Base64(Zstd(ids))},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string ours = std::string(f.name) + ".tmx";
        WriteBytes(ours, WithTmxData(tmx, f.attributes, f.payload));
        ExpectImportGives(ours, "painted");
        // Tiled keeps the map's layer format when it writes the map again.
        TiledConverts(ours, std::string(f.name) + "-tiled.tmx");
        TiledConverts(ours, std::string(f.name) + "-tiled.tmj");
        const std::string written = ReadBytes(std::string(f.name) + "-tiled.tmj");
        // Shows that Tiled did keep base64. Had it fallen back to plain numbers, the two imports
        // below would pass without reading a packed layer at all.
        EXPECT_NE(written.find("\"encoding\":\"base64\""), std::string::npos);
        ExpectImportGives(std::string(f.name) + "-tiled.tmx", "painted");
        ExpectImportGives(std::string(f.name) + "-tiled.tmj", "painted");
    }
}

// What a designer's work in Tiled can leave: layers of notes before the
// terrain, a second tileset, the object layers inside a group, objects placed
// anew from the tileset (no type property), and a note object elsewhere.
const char* const DesignersMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="64" height="64" tilewidth="8" tileheight="8" infinite="0" nextlayerid="9" nextobjectid="9">
 <tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8" tilecount="64" columns="8">
  <image source="images/tiles.bmp" trans="ff00ff" width="64" height="64"/>
 </tileset>
 <tileset firstgid="65" name="notes" tilewidth="8" tileheight="8" tilecount="64" columns="8">
  <image source="images/tiles.bmp" width="64" height="64"/>
 </tileset>
 <layer id="5" name="notes" width="64" height="64">
  <data encoding="csv">
TERRAIN_NOTES
</data>
 </layer>
 <layer id="2" name="terrain" width="64" height="64">
  <data encoding="csv">
TERRAIN_CELLS
</data>
 </layer>
 <objectgroup id="6" name="marks">
  <object id="7" x="3" y="5" width="10" height="10"/>
 </objectgroup>
 <group id="7" name="things">
  <objectgroup id="3" name="objects A">
   <object id="3" gid="64" x="16" y="24" width="8" height="8"/>
   <object id="1" gid="28" x="80" y="168" width="8" height="8">
    <properties>
     <property name="type" type="int" value="3"/>
    </properties>
   </object>
  </objectgroup>
  <group id="8" name="deeper">
   <objectgroup id="4" name="objects B">
    <object id="8" gid="41" x="-8" y="520"/>
   </objectgroup>
  </group>
 </group>
</map>
)";

std::string Csv(const std::vector<std::uint32_t>& ids) {
    std::string csv;
    // No comma follows the last id, so the same text can also stand inside a JSON array, where a
    // trailing comma is an error.
    for (std::size_t i = 0; i < ids.size(); ++i)
        csv += std::to_string(ids[i]) + (i + 1 < ids.size() ? "," : "");
    return csv;
}

TEST_F(TiledToolTest, ADesignersLayersAndNewObjectsAreRead) {
    auto expected = std::make_unique<MapContents>();
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) expected->tiles[x][y] = (x * y) % 16;
    }
    // Tile objects are placed by their bottom left corner, so the row is y / 8 - 1. Id 28 is tile
    // 27, type 27 - 24 = 3, at 80 / 8 = 10 and 168 / 8 - 1 = 20. Id 41 is tile 40, kind B's type
    // 0, at -1 and 520 / 8 - 1 = 64. The order is that of the file, not of the object ids: object
    // 3 comes before object 1.
    expected->objectsA = {{39, 2, 2}, {3, 10, 20}};
    expected->objectsB = {{0, -1, 64}};
    WriteMap("expected", *expected);
    std::string tmx = Replaced(DesignersMap, "TERRAIN_CELLS", Csv(TerrainIds(*expected)));
    // Id 70 belongs to the second tileset, which starts at 65. Were the notes layer, first in the
    // file, taken for the terrain, the import would be refused and not merely give other tiles.
    tmx = Replaced(tmx, "TERRAIN_NOTES", Csv(std::vector<std::uint32_t>(4096, 70)));
    WriteBytes("designed.tmx", tmx);
    ExpectImportGives("designed.tmx", "expected");
    TiledConverts("designed.tmx", "designed.tmj");
    ExpectImportGives("designed.tmj", "expected");

    // Without a layer named "terrain", the first tile layer is the terrain.
    WriteBytes("renamed.tmx", Replaced(tmx, "name=\"terrain\"", "name=\"ground\""));
    // The refusal naming the notes layer and id 70 is the proof that the first tile layer was the
    // one read.
    const ProgramRun run = RunTool({"import", "renamed.tmx", "imported"});
    ASSERT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "torq-map: renamed.tmx: layer \"notes\", cell 0, 0: tile id 70 is not in "
              "the tile sheet (ids 1 to 64)\n");
}

struct Hostile {
    const char* what;
    bool json;  // mutates the TMJ export, else the TMX one
    // Takes the text of a good export and returns the whole hostile file; some cases ignore the
    // text and return one of their own.
    std::function<std::string(const std::string&)> mutate;
    const char* message;  // after "torq-map: IN: "
};

std::string WithCell(const std::string& text, bool json, int x, int y, std::uint32_t id) {
    std::vector<std::uint32_t> ids(4096, 17);
    // Cells count along the rows, so cell (5, 2) is entry 64 * 2 + 5 = 133. The others hold 17,
    // which is tile 16 and valid, so the one changed cell is the only reason for a refusal.
    ids[std::size_t{64} * y + x] = id;
    return json ? WithTmjData(text, "\"data\": [" + Csv(ids) + "]")
                : Between(text, "<data encoding=\"csv\">", "</data>",
                          "<data encoding=\"csv\">" + Csv(ids) + "</data>");
}

std::string WithZstdTmjData(const std::string& tmj, const std::string& packed) {
    return WithTmjData(tmj, "\"compression\": \"zstd\", \"encoding\": \"base64\", \"data\": \"" +
                                Base64(packed) + "\"");
}

// 256 MiB of zeros in a few hundred kilobytes (zlib) or a few kilobytes (zstd).
const std::size_t BombSize = std::size_t{256} << 20;

// torq-map run under GNU time, which reports the peak resident size, in KiB,
// of the tool alone (a fork of this test would count the test's memory).
ProgramRun RunToolMeasured(const std::vector<std::string>& args, long& peakKiB) {
    // The figure goes to a file so that the tool's error output stays exact for the comparisons.
    // Without -q, time would also write a line there about a failing exit status, and std::stol
    // could not read the number.
    std::vector<std::string> timed = {"-q", "-f", "%M", "-o", "peak.txt", TORQ_MAP_PATH};
    timed.insert(timed.end(), args.begin(), args.end());
    const ProgramRun run = RunProgram("/usr/bin/time", timed);
    peakKiB = std::stol(ReadBytes("peak.txt"));
    return run;
}

TEST_F(TiledToolTest, HostileFilesAreRefusedNamingThePlaceAndOutIsLeftAlone) {
    Export(ExampleMap, "example.tmx");
    Export(ExampleMap, "example.tmj");
    const std::string tmx = ReadBytes("example.tmx");
    const std::string tmj = ReadBytes("example.tmj");
    // The peak of an ordinary import, the measure for the hostile ones. A tool that unpacked a
    // bomb in full would need 262144 KiB for its data alone.
    long plainPeak = 0;
    ASSERT_EQ(RunToolMeasured({"import", "example.tmj", "plain"}, plainPeak).status, 0);
    long hostilePeak = 0;
    // The top three bits of an id are Tiled's flags: 0x80000000 flips horizontally, 0x40000000
    // vertically and 0x20000000 along the diagonal. So 0x80000011 is id 17, tile 16, flipped
    // horizontally, and 0x60000011 is the same tile with the last two flags, which together turn
    // it 90 degrees anticlockwise.
    const Hostile cases[] = {
        {"not 64 x 64", false, [](auto t) { return Replaced(t, "width=\"64\"", "width=\"63\""); },
         "map: 63 x 64 cells, expected 64 x 64"},
        {"not orthogonal", false,
         [](auto t) { return Replaced(t, "\"orthogonal\"", "\"isometric\""); },
         "map: orientation \"isometric\", expected orthogonal"},
        {"not 8 x 8 tiles", false,
         [](auto t) {
             // The match runs on into infinite, which pins it to the map element; a tileset states
             // its tile size in the same words.
             return Replaced(t, "tilewidth=\"8\" tileheight=\"8\" infinite",
                             "tilewidth=\"16\" tileheight=\"16\" infinite");
         },
         "map: tiles of 16 x 16 pixels, expected 8 x 8"},
        {"infinite", false, [](auto t) { return Replaced(t, "infinite=\"0\"", "infinite=\"1\""); },
         "map: the map is infinite; a map here has 64 x 64 cells"},
        {"infinite, JSON", true,
         [](auto t) { return Replaced(t, "\"infinite\": false", "\"infinite\": true"); },
         "map: the map is infinite; a map here has 64 x 64 cells"},
        {"an empty cell", false, [](auto t) { return WithCell(t, false, 5, 2, 0); },
         "layer \"terrain\", cell 5, 2: empty"},
        {"a flipped cell", false, [](auto t) { return WithCell(t, false, 63, 63, 0x80000011u); },
         "layer \"terrain\", cell 63, 63: tile 16, flipped horizontally"},
        {"a rotated cell, JSON", true, [](auto t) { return WithCell(t, true, 1, 0, 0x60000011u); },
         "layer \"terrain\", cell 1, 0: tile 16, rotated 90 degrees anticlockwise"},
        {"a layer's name that a terminal would act on, JSON", true,
         [](auto t) {
             // The JSON text holds the escapes, so the reader turns them into a real escape
             // character and a line break. The message must show each as "?" and cut the name
             // after 24 characters, and the empty cell is there to bring the name into a message.
             return WithCell(Replaced(t, "\"name\": \"terrain\"",
                                      "\"name\": \"\\u001b[2J terrain\\nwith a much longer name\""),
                             true, 5, 2, 0);
         },
         "layer \"?[2J terrain?with a much...\", cell 5, 2: empty"},
        {"a tile not in the sheet", false, [](auto t) { return WithCell(t, false, 0, 1, 65); },
         "layer \"terrain\", cell 0, 1: tile id 65 is not in the tile sheet (ids 1 to 64)"},
        {"a cell that is no number, JSON", true,
         [](auto t) { return Replaced(t, "\"data\": [\n    17,", "\"data\": [\n    17.5,"); },
         "layer \"terrain\": cell 0, 0: 17.5 is not a tile id"},
        {"a cell missing", false,
         [](auto t) { return Replaced(t, "17,17\n</data>", "17\n</data>"); },
         "layer \"terrain\": 4095 tile ids, expected 4096"},
        {"an object off the grid", false,
         [](auto t) { return Replaced(t, "x=\"80\" y=\"168\"", "x=\"83\" y=\"168\""); },
         "layer \"objects A\", object 1: at 83, 168, off the cell grid"},
        {"an object off the grid, JSON", true,
         [](auto t) { return Replaced(t, "\"y\": 168", "\"y\": 168.5"); },
         "layer \"objects A\", object 1: at 80, 168.5, off the cell grid"},
        {"kind A's tile in kind B's layer", false,
         [](auto t) { return Replaced(t, "gid=\"41\"", "gid=\"25\""); },
         "layer \"objects B\", object 2: tile 24 is not one of kind B's tiles (40 and up)"},
        {"a terrain tile as an object, JSON", true,
         [](auto t) { return Replaced(t, "\"gid\": 28", "\"gid\": 3"); },
         "layer \"objects A\", object 1: tile 2 is not one of kind A's tiles (24 and up)"},
        {"a type property against its tile", false,
         [](auto t) { return Replaced(t, "value=\"3\"", "value=\"4\""); },
         "layer \"objects A\", object 1: type property 4 does not match its tile 27 (type 3)"},
        {"a type property that is text", false,
         [](auto t) { return Replaced(t, "type=\"int\" value=\"3\"", "value=\"3\""); },
         "layer \"objects A\", object 1: the type property is not an int"},
        {"a rotated object", false,
         [](auto t) { return Replaced(t, "y=\"168\"", "y=\"168\" rotation=\"90\""); },
         "layer \"objects A\", object 1: rotated"},
        {"a resized object, JSON", true,
         [](auto t) { return Replaced(t, "\"width\": 8", "\"width\": 16"); },
         "layer \"objects A\", object 1: 16 x 8 pixels, expected 8 x 8"},
        {"a tile beyond the 64 of the shipped sheet", false,
         [](auto t) {
             // The tileset first grows to 20000 tiles, so id 10024 is a tile it does have, and the
             // limit of 64 is what refuses it. The type property is dropped along with the old id,
             // as it no longer matches the tile.
             return Replaced(
                 Replaced(t, "tilecount=\"64\"", "tilecount=\"20000\""),
                 "gid=\"28\" x=\"80\" y=\"168\" width=\"8\" height=\"8\">\n   <properties>\n    "
                 "<property name=\"type\" type=\"int\" value=\"3\" />\n   </properties>",
                 "gid=\"10024\" x=\"80\" y=\"168\" width=\"8\" height=\"8\">");
         },
         "layer \"objects A\", object 1: tile 10023 is beyond the 64 tiles of the editor's tile "
         "sheet"},
        {"a shape, not a tile object", false, [](auto t) { return Replaced(t, "gid=\"41\" ", ""); },
         "layer \"objects B\", object 2: not a tile object"},
        {"an external tileset", false,
         [](auto t) {
             // The whole element, image included, gives way to a reference to another file, as
             // Tiled writes a tileset that is not embedded.
             return Between(t, "<tileset ", "</tileset>",
                            "<tileset firstgid=\"1\" source=\"tiles.tsx\"/>");
         },
         "tileset \"\": kept in the file tiles.tsx; embed it in the map (Tiled: Embed Tileset)"},
        {"not XML", false, [](auto) { return std::string("64\r\n16 16 16\r\n"); },
         "not XML or cut short: No document element found at line 3, column 1"},
        {"XML cut short", false, [](auto t) { return t.substr(0, t.find("</map>")); },
         "not XML or cut short: Start-end tags mismatch at line 90, column 16"},
        {"not JSON", true, [](auto) { return std::string("<map/>"); },
         "not JSON or cut short: parse error at line 1, column 1: syntax error while parsing value "
         "- invalid literal; last read: '<'"},
        {"a number beyond a double, JSON", true,
         [](auto t) { return Replaced(t, "\"height\": 64", "\"height\": 9999E47899"); },
         "JSON that cannot be read: number overflow parsing '9999E47899'"},
        {"JSON cut short", true, [](auto t) { return t.substr(0, t.rfind('}')); },
         "not JSON or cut short: parse error at line 4215, column 1: syntax error while parsing "
         "object - unexpected end of input; expected '}'"},
        {"damaged zlib data", false,
         [](auto t) {
             // The base64 itself is valid, so the data gets as far as zlib, whose header check
             // refuses it.
             return WithTmxData(t, "encoding=\"base64\" compression=\"zlib\"",
                                Base64("not zlib at all"));
         },
         "layer \"terrain\": the zlib data is damaged: incorrect header check"},
        {"zlib data cut short", false,
         [](auto t) {
             // A zlib stream ends in a checksum of 4 bytes, so dropping 6 cuts into the packed
             // data as well. Unpacked it would be the right 16384 bytes, which leaves the cut as
             // the only fault.
             const std::string packed =
                 Deflate(IdBytes(std::vector<std::uint32_t>(4096, 17)), 16384, false);
             return WithTmxData(t, "encoding=\"base64\" compression=\"zlib\"",
                                Base64(packed.substr(0, packed.size() - 6)));
         },
         "layer \"terrain\": the zlib data is cut short"},
        {"too few bytes, base64", false,
         [](auto t) {
             // 16380 bytes are 4095 ids, one cell short of a layer.
             return WithTmxData(t, "encoding=\"base64\"", Base64(std::string(16380, '\x11')));
         },
         "layer \"terrain\": the data holds 16380 bytes, the layer needs 16384"},
        {"tiles as XML elements", false,
         [](auto t) { return WithTmxData(t, "", "<tile gid=\"17\"/>"); },
         "layer \"terrain\": tiles written as XML elements are not read; choose CSV or Base64 as "
         "the tile layer format in Tiled's map properties"},
        {"zlib inflating to 256 MiB", false,
         [](auto t) {
             // Empty data leaves Deflate to fill the whole size with zeros, which pack to a small
             // fraction of it.
             return WithTmxData(t, "encoding=\"base64\" compression=\"zlib\"",
                                Base64(Deflate("", BombSize, false)));
         },
         "layer \"terrain\": the data inflates to more than the 16384 bytes the layer needs"},
        {"gzip inflating to 256 MiB, JSON", true,
         [](auto t) {
             return WithTmjData(t,
                                "\"compression\": \"gzip\", \"encoding\": \"base64\", "
                                "\"data\": \"" +
                                    Base64(Deflate("", BombSize, true)) + "\"");
         },
         "layer \"terrain\": the data inflates to more than the 16384 bytes the layer needs"},
        {"zstd inflating to 256 MiB, JSON", true,
         [](auto t) { return WithZstdTmjData(t, Zstd(std::string(BombSize, '\0'), 17)); },
         "layer \"terrain\": the data inflates to more than the 16384 bytes the layer needs"},
        {"zstd asking for a 2 MiB window, JSON", true,
         [](auto t) { return WithZstdTmjData(t, Zstd(std::string(BombSize, '\0'), 21)); },
         "layer \"terrain\": the zstd data asks for a window of more than 1 MiB"},
    };
    const std::string old = "an older map, kept\r\n";
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // The ending of the name tells the importer which format to read, so it has to match the
        // export that was changed.
        const std::string in = c.json ? "hostile.tmj" : "hostile.tmx";
        WriteBytes(in, c.mutate(c.json ? tmj : tmx));
        // Written anew for each case, so a refused import that touched OUT is caught in that case
        // and not in a later one.
        WriteBytes("out", old);
        long peak = 0;
        const ProgramRun run = RunToolMeasured({"import", in, "out"}, peak);
        hostilePeak = std::max(hostilePeak, peak);
        EXPECT_EQ(run.status, 1);
        // The full error output is compared, so a second line or a warning beside the refusal
        // fails too.
        EXPECT_EQ(run.err, "torq-map: " + in + ": " + c.message + "\n");
        EXPECT_EQ(ReadBytes("out"), old);
        fs::remove(in);
    }
    // The bombs are stopped at the layer's size: no import took much more
    // memory than reading the plain export did.
    EXPECT_LT(hostilePeak, 2 * plainPeak) << "KiB, against " << plainPeak;

    // Too large to be read, and no file at all: OUT is not made.
    fs::remove("out");
    WriteBytes("large.tmx", tmx);
    // One byte over the limit. The file keeps the good export at its start and is filled up with
    // zeros, so the size has to be what refuses it.
    fs::resize_file("large.tmx", (std::uintmax_t{64} << 20) + 1);
    ProgramRun run = RunTool({"import", "large.tmx", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: large.tmx: the file is larger than 64 MiB\n");
    run = RunTool({"import", "missing.tmj", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: missing.tmj: No such file or directory\n");
    EXPECT_FALSE(fs::exists("out"));
    // Searching backwards from position 0 can match only at the start of the name, so this asks
    // whether a name begins with the prefix. No refused import may leave such a file in the
    // folder.
    for (const std::string& name : EntriesIn("."))
        EXPECT_EQ(name.rfind(".torq-save-", 0), std::string::npos);
}

TEST_F(TiledToolTest, ExportRefusesValuesThatTiledCannotShow) {
    struct Refusal {
        std::function<void(MapContents&)> change;
        const char* message;  // after "torq-map: MAP: "
    };
    const Refusal cases[] = {
        {[](MapContents& m) { m.tiles[3][4] = 64; },
         "cell 3, 4: tile 64 is not in the tile sheet (tiles 0 to 63)"},
        {[](MapContents& m) { m.tiles[63][0] = -1; },
         "cell 63, 0: tile -1 is not in the tile sheet (tiles 0 to 63)"},
        {[](MapContents& m) {
             // Kind A's tile is 24 plus the type, so 40 gives 64, the first one past the sheet.
             // The example map has one object of each kind, hence the added one is object 2.
             m.objectsA.push_back({40, 1, 2});
         },
         "object 2 of kind A (type 40 on cell 1, 2): its tile 64 is not in the tile sheet (tiles 0 "
         "to 63)"},
        {[](MapContents& m) {
             // Type -1 would come out as tile 40 - 1 = 39, which is in the sheet, so a check of
             // the tile alone would let it through.
             m.objectsB.push_back({-1, 0, 0});
         },
         "object 2 of kind B (type -1 on cell 0, 0): the type is negative"},
        // The palette gives it and check only notes it, but Tiled has no tile for it.
        {[](MapContents& m) {
             m.objectsB.push_back({24, 0, 0});
         },
         "object 2 of kind B (type 24 on cell 0, 0): its tile 64 is not in the tile sheet (tiles 0 "
         "to 63)"},
        {[](MapContents& m) {
             // The largest 32-bit int plus 40 is 2147483687, more than an int can hold, so the
             // message is right only if the sum is made in a wider type.
             m.objectsB.push_back({2147483647, 0, 0});
         },
         "object 2 of kind B (type 2147483647 on cell 0, 0): its tile 2147483687 is not in the "
         "tile sheet (tiles 0 to 63)"},
    };
    auto map = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile(ExampleMap, *map);
    ASSERT_FALSE(refused) << refused->describe();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case, so that changes do not add up and the object numbers in the
        // messages stay right.
        auto changed = std::make_unique<MapContents>(*map);
        c.change(*changed);
        WriteMap("refused", *changed);
        for (const char* out : {"refused.tmx", "refused.tmj"}) {
            const ProgramRun run = RunTool({"export", "refused", out});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("torq-map: refused: ") + c.message + "\n");
            EXPECT_FALSE(fs::exists(out));
        }
    }

    // A map that cannot be read, an image that is missing, OUT that cannot be written.
    ProgramRun run = RunTool({"export", "missing", "a.tmx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: missing: No such file or directory\n");
    // From here on images/ is damaged step by step, so the order of the checks below matters.
    fs::remove("images/background.bmp");
    run = RunTool({"export", ExampleMap, "a.tmx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: images/background.bmp: no such file\n");
    // An image is checked before SDL reads it, as the editor checks it.
    const std::string tiles = ReadBytes("images/tiles.bmp");
    // Half the file keeps the header whole but not the pixels it promises. background.bmp is still
    // missing, so a refusal that names tiles.bmp also shows that this image is looked at first.
    WriteBytes("images/tiles.bmp", tiles.substr(0, tiles.size() / 2));
    run = RunTool({"export", ExampleMap, "a.tmx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: images/tiles.bmp: file is too short for its pixel data\n");
    // Takes the images from the source folder, as those in images/ no longer load; the missing
    // folder of OUT is then the one thing left to refuse.
    run = RunTool({"export", ExampleMap, "no-folder/a.tmx", "--images", TORQ_SOURCE_DIR "/images"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torq-map: no-folder/a.tmx: No such file or directory\n");
    EXPECT_FALSE(fs::exists("a.tmx"));
}

TEST_F(TiledToolTest, HelpShowsTheCommands) {
    ProgramRun run = RunTool({"--help"});
    EXPECT_NE(run.out.find("torq-map export MAP OUT [--images DIR]\n"), std::string::npos);
    EXPECT_NE(run.out.find("torq-map import IN OUT\n"), std::string::npos);
    run = RunTool({"export", "--help"});
    // A search backwards from position 0 gives 0 only when the output begins with this text, so
    // the usage line has to come first.
    EXPECT_EQ(run.out.rfind("usage: torq-map export MAP OUT [--images DIR]\nWrites", 0), 0u);
    // The help wins although an argument comes before it and OUT is not given; x, which does not
    // exist, must not be reported.
    run = RunTool({"import", "x", "--help"});
    EXPECT_EQ(run.out.rfind("usage: torq-map import IN OUT\nReads", 0), 0u);
}
}  // namespace
