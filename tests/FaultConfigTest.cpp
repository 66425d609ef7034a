// Hostile engine.cfg files: a line of a megabyte, a line of only "=", NUL
// bytes, no final line end. The editor starts with what the usable lines say,
// logs every entry, and a map name it cannot use is refused, not written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/EditorApplication.h"
#include "engine/Registry.h"
#include "tests/FaultSupport.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace {
const std::string Megabyte(1 << 20, 'm');
const std::string Nul(1, '\0');

struct HostileConfig {
    const char* name;
    std::string text;          // put ahead of the plain configuration, so it wins
    std::string key;           // an entry it must give
    std::string value;         // that entry's text
    std::size_t extraEntries;  // entries beyond the plain configuration's seven
};

void PrintTo(const HostileConfig& c, std::ostream* os) { *os << c.name; }

const HostileConfig hostileConfigs[] = {
    {"MegabyteValue", "mapname = " + Megabyte + "\n", "mapname", Megabyte, 0},
    {"MegabyteKey", Megabyte + " = x\n", Megabyte, "x", 1},
    {"MegabyteLineWithoutEquals", Megabyte + "\n", "mapname", "village", 0},
    {"OnlyEquals", "=\n", "mapname", "village", 0},
    {"OnlyEqualsTwice", "==\n= =\n", "mapname", "village", 0},
    {"NulInKey", "bpp" + Nul + " = 8\n", "bpp", "", 1},
    {"NulInValue", "maps_dir = ma" + Nul + "ps\n", "maps_dir", "ma" + Nul + "ps", 0},
    // The map name goes on as a C string, so it ends at the NUL: saved as "vil".
    {"NulInMapName", "mapname = vil" + Nul + "lage\n", "mapname", "vil" + Nul + "lage", 0},
    {"OnlyNuls", std::string(64, '\0') + "\n", "mapname", "village", 0},
    {"NulAfterEquals", "mapname =" + Nul + "\n", "mapname", "", 0},
};

class HostileConfigTest : public EditorTest, public ::testing::WithParamInterface<HostileConfig> {};

TEST_P(HostileConfigTest, StartsWithTheUsableLinesAndLogsEveryEntry) {
    const HostileConfig& c = GetParam();
    std::filesystem::create_directory("maps");
    ASSERT_NO_THROW(start(c.text + PlainConfig));
    Config& config = application->config;
    const std::size_t entries = config.size();
    EXPECT_EQ(entries, 7 + c.extraEntries);
    ASSERT_EQ(config.count(c.key), 1u);
    EXPECT_EQ(config[c.key].text, c.value);
    EXPECT_EQ(videoManager->hRes, 800);
    EXPECT_EQ(videoManager->bpp, 32);
    const std::string log = ReadBytes("runlog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(entries + 1));
    EXPECT_NE(log.find("Size of map: " + std::to_string(entries)), std::string::npos);

    // Saving under whatever the name became either works or is refused by name.
    click(560, 348);
    const std::string status = CurrentStatus();
    const bool refused = status.rfind("Map name refused: ", 0) == 0;
    EXPECT_TRUE(refused || status.rfind("Saved ", 0) == 0 ||
                status.rfind("Could not save ", 0) == 0)
        << status;
    if (c.key == "maps_dir") {
        EXPECT_EQ(status, "Map name refused: the maps directory holds a NUL character");
    }
    if (c.value == Megabyte && c.key == "mapname") {
        EXPECT_EQ(status, "Map name refused: the path would be longer than 255 characters");
        EXPECT_TRUE(EntriesIn("maps").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileConfigTest, ::testing::ValuesIn(hostileConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

using ConfigWithoutLineEndTest = EditorTest;

TEST_F(ConfigWithoutLineEndTest, LastLineIsStillRead) {
    std::filesystem::create_directory("maps");
    ASSERT_NO_THROW(start("h_res = 800\nv_res = 600\nbpp = 32\nmapname = town"));
    EXPECT_EQ(application->config["mapname"].text, "town");
    click(560, 348);
    EXPECT_EQ(CurrentStatus(), "Saved maps/town");
}
}  // namespace
