// Map paths: the configured directory, refused names, the 255-character limit,
// and what saving and loading tell the user about a refused name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/EditorApplication.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "tests/TestScreen.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
// Gives each test an application of its own, because the configured directory is looked up in
// application->config.
class MapPathTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        application = new EditorApplication;
    }
    // Sends the line through the configuration parser, so the value gets the kind a real line
    // would give it, and replaces an earlier value of the same key. A failed assertion leaves only
    // this function, not the calling test.
    static void SetConfig(const std::string& line) {
        std::string key;
        ConfigValue value;
        ASSERT_TRUE(ParseConfigLine(line, key, value));
        application->config[key] = value;
    }
};

TEST_F(MapPathTest, DirectoryIsTheConfiguredTextOrTheDefault) {
    EXPECT_EQ(ConfiguredMapsDirectory(), "maps");
    // Must follow the first lookup, which is what puts the key there.
    EXPECT_EQ(application->config.count("maps_dir"), 1u) << "the lookup adds the key";
    SetConfig("maps_dir = levels/maps");
    EXPECT_EQ(ConfiguredMapsDirectory(), "levels/maps");
    SetConfig("maps_dir = 123");
    EXPECT_EQ(ConfiguredMapsDirectory(), "maps") << "a number has no text";
    SetConfig("maps_dir = ");
    EXPECT_EQ(ConfiguredMapsDirectory(), "maps");
}

TEST(MapPath, IsDirectorySeparatorAndName) {
    std::string path;
    std::string why;
    ASSERT_TRUE(BuildMapPath("maps", "village", path, why));
    EXPECT_EQ(path, "maps/village");
    // A directory that already ends in a separator gets no second one.
    ASSERT_TRUE(BuildMapPath("/srv/game/maps/", "a b.map", path, why));
    EXPECT_EQ(path, "/srv/game/maps/a b.map");
    // Two dots are refused only as the whole name. At the start of a longer name they are ordinary
    // characters.
    ASSERT_TRUE(BuildMapPath("maps", "..village", path, why));
    EXPECT_EQ(path, "maps/..village");
    // Without the leading dot this is not taken for a recovery file, unlike ".village.unsaved" in
    // the refused names.
    ASSERT_TRUE(BuildMapPath("maps", "village.unsaved", path, why));
    EXPECT_EQ(path, "maps/village.unsaved");
}

TEST(MapPath, LongestPathIs255Characters) {
    std::string path;
    std::string why;
    // "maps" and the separator take 5 characters, so 250 more make exactly 255 and 251 make 256.
    ASSERT_TRUE(BuildMapPath("maps", std::string(250, 'n'), path, why));
    EXPECT_EQ(path.size(), 255u);
    EXPECT_FALSE(BuildMapPath("maps", std::string(251, 'n'), path, why));
    EXPECT_EQ(why, "the path would be longer than 255 characters");
}

// The name is a std::string because one case holds a NUL, which would end a C string early.
struct RefusedName {
    std::string name;
    const char* why;
};

const RefusedName RefusedNames[] = {
    {"", "the name is empty"},
    {".", "\".\" and \"..\" are not map names"},
    {"..", "\".\" and \"..\" are not map names"},
    {"a/b", "the name holds a path separator"},
    {"../village", "the name holds a path separator"},
    {"a\\b", "the name holds a path separator"},
    {std::string(300, 'n'), "the path would be longer than 255 characters"},
    {std::string("a\0b", 3), "the name holds a NUL character"},
    {"village\nSaved evil", "the name holds a control character"},
    {"a\tb", "the name holds a control character"},
    {"a\x7F", "the name holds a control character"},
    {".village.unsaved", "the name is that of a map's recovery file"},
    {".village.unsaved-2", "the name is that of a map's recovery file"},
    {".village.unsaved.lock", "the name is that of a map's recovery file"},
};

TEST(MapPath, RefusesNamesThatAreNotAFileInTheDirectory) {
    for (const RefusedName& refused : RefusedNames) {
        SCOPED_TRACE(refused.name.substr(0, 20));
        // A refusal must leave the caller's path as it was, so a known text is put there first.
        std::string path = "unchanged";
        std::string why;
        EXPECT_FALSE(BuildMapPath("maps", refused.name, path, why));
        EXPECT_EQ(why, refused.why);
        EXPECT_EQ(path, "unchanged");
    }
}

// Nothing is read or written for a refused name, and the user is told.
TEST_F(MapPathTest, SaveAndLoadReportARefusedNameAndTouchNothing) {
    // The directory has to exist, or a save that wrongly went ahead could fail for want of it and
    // go unnoticed.
    fs::create_directory("maps");
    MapManager map;
    map.init("engine.cfg");
    for (const RefusedName& refused : RefusedNames) {
        // Passed as a C string, this name would end at the NUL and arrive as "a", which is a valid
        // name.
        if (refused.name.find('\0') != std::string::npos) continue;  // not a C string
        SCOPED_TRACE(refused.name.substr(0, 20));
        const std::string message = std::string("Map name refused: ") + refused.why;
        map.saveMap(refused.name.c_str());
        EXPECT_EQ(CurrentStatus(), message);
        // Saving and loading report the same text, so the save's message is cleared to make sure
        // the load sets its own.
        statusMessage = StatusMessage();
        // A marker for the load: if the refused name were read after all, or the map emptied
        // first, the 7 could be lost.
        map.grid[0][0].tile = 7;
        map.loadMap(refused.name.c_str());
        EXPECT_EQ(CurrentStatus(), message);
        EXPECT_EQ(map.grid[0][0].tile, 7);
    }
    // A null name is reported like an empty one.
    map.saveMap(nullptr);
    EXPECT_EQ(CurrentStatus(), "Map name refused: the name is empty");
    EXPECT_TRUE(fs::is_empty("maps"));
    // Catches a file written beside maps/, which is where "../village" would lead.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
        << "only maps/ is in the working directory";
}

// The longest name that fits still saves: the temporary's name must not grow
// beyond what the file system allows.
TEST_F(MapPathTest, LongestNameSavesAndLoads) {
    fs::create_directory("maps");
    MapManager map;
    map.init("engine.cfg");
    // Common file systems allow 255 bytes for one file name, so a temporary named by adding more
    // than 5 characters to this one could not be created.
    const std::string name(250, 'n');
    map.saveMap(name.c_str());
    EXPECT_EQ(CurrentStatus(), "Saved maps/" + name);
    map.loadMap(name.c_str());
    EXPECT_EQ(CurrentStatus(), "Loaded maps/" + name);
}
}  // namespace
