/*
 * Writes small configuration files, has ReadConfig turn them into a map from key to number or
 * text, and compares the entries, the error output and the dump in runlog.txt with fixed
 * expectations. A reading replaces the map's contents and then logs the entries and their count,
 * so the log tests hook the clock first to get a known time stamp. The log stream is shared state,
 * and a test that checks the log of several readings must start it anew before each. A separate
 * test checks how a number entry becomes an int.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "config/Config.h"
#include "config/RunLog.h"
#include "platform/Clock.h"
#include "tests/ScopedHook.h"
#include "tests/TestScreen.h"

namespace {
constexpr std::optional<ConfigKind> Absent;  // no entry has the key
constexpr ConfigKind Number = ConfigKind::Number;
constexpr ConfigKind Text = ConfigKind::Text;

struct LineCase {
    const char* name;
    std::string fileText;
    std::string key;
    // Empty when the key must be missing; number and text are then not compared.
    std::optional<ConfigKind> kind;
    float number;
    std::string text;
    // Counts distinct keys, not lines: a second "bpp" adds nothing, and neither does a line the
    // reader skips.
    std::size_t entries;
};

// The key ends one character before the first equals sign and the value starts two characters
// after it. For "h_res=800" that cuts the key "h_re" and the value "00", which reads as the number
// 0. A value of digits, points and minus signs, or an empty one, is a Number; one other character,
// even a blank, makes it Text with number 0. A Number leaves text empty.
const LineCase lineCases[] = {
    {"Number", "h_res = 800\n", "h_res", Number, 800, "", 1},
    {"Text", "mapname = town\n", "mapname", Text, 0, "town", 1},
    {"LeadingZeros", "a = 007\n", "a", Number, 7, "", 1},
    {"Negative", "a = -1.5\n", "a", Number, -1.5f, "", 1},
    {"TwoPointsReadsLeadingPart", "a = 1.2.3\n", "a", Number, 1.2f, "", 1},
    {"LoneMinus", "a = -\n", "a", Number, 0, "", 1},
    {"LonePoint", "a = .\n", "a", Number, 0, "", 1},
    {"EmptyValueIsZero", "a = \n", "a", Number, 0, "", 1},
    {"NothingAfterEqualsIsEmptyValue", "a =\n", "a", Number, 0, "", 1},
    {"ExponentIsText", "a = 1e5\n", "a", Text, 0, "1e5", 1},
    {"TooLargeIsInfinity", "a = 1" + std::string(50, '0') + "\n", "a", Number, HUGE_VALF, "", 1},
    {"TrailingBlankMakesText", "h_res = 800 \n", "h_res", Text, 0, "800 ", 1},
    {"DigitsForATextKeyAreANumber", "mapname = 42\n", "mapname", Number, 42, "", 1},
    {"OnlyFirstEqualsDivides", "x = y = z\n", "x", Text, 0, "y = z", 1},
    {"LeadingBlanksStayInKey", "  bpp = 16\n", "  bpp", Number, 16, "", 1},
    {"KeyWithLeadingBlanksIsNotFoundPlain", "  bpp = 16\n", "bpp", Absent, 0, "", 1},
    {"SecondBlankStaysInValue", "a =  5\n", "a", Text, 0, " 5", 1},
    {"KeysAreCaseSensitiveUpper", "BPP = 8\nbpp = 16\n", "BPP", Number, 8, "", 2},
    {"KeysAreCaseSensitiveLower", "BPP = 8\nbpp = 16\n", "bpp", Number, 16, "", 2},
    {"FirstDuplicateWins", "bpp = 16\nbpp = 32\n", "bpp", Number, 16, "", 1},
    {"CrBeforeLfBelongsToLineEnd", "mapname = town\r\nh_res = 800\r\n", "mapname", Text, 0, "town",
     2},
    {"CrWithoutLfStaysInLine", "a = 5\r", "a", Text, 0, "5\r", 1},
    {"LastLineWithoutLineEnd", "a = 1\nb = town", "b", Text, 0, "town", 2},
    {"RemarksAndBlankLinesIgnored", "# remark\n\nno equals here\n#x = 1\n", "#x", Number, 1, "", 1},
    {"NoBlanksAroundEquals", "h_res=800\n", "h_re", Number, 0, "", 1},
    {"EqualsFirstIsSkipped", "= 5\n=\n", "", Absent, 0, "", 0},
};

// Names the case instead of dumping its bytes in test names and failures.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ConfigLineTest : public TempDirTest, public ::testing::WithParamInterface<LineCase> {};

// Binary mode lets the CR and LF bytes through unchanged, and the unnamed stream closes before the
// function returns, so the file can be read at once.
void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name) {
    std::ostringstream bytes;
    bytes << std::ifstream(name, std::ios::binary).rdbuf();
    return bytes.str();
}

// Single digits show that the log pads hours, minutes and seconds to two places: 9, 5, 3 becomes
// 09:05:03.
TimeOfDay NineOhFive() { return {9, 5, 3}; }

TEST_P(ConfigLineTest, EntryIsCutAndClassified) {
    const LineCase& c = GetParam();
    WriteFile("case.cfg", c.fileText);
    Config config;
    ReadConfig(config, "case.cfg");
    EXPECT_EQ(config.size(), c.entries);
    // find leaves the map alone, whereas config[c.key] would add the very entry whose absence some
    // cases check.
    const auto found = config.find(c.key);
    if (!c.kind) {
        EXPECT_EQ(found, config.end());
        return;
    }
    ASSERT_NE(found, config.end());
    EXPECT_EQ(found->second.kind, *c.kind);
    EXPECT_EQ(found->second.number, c.number);
    EXPECT_EQ(found->second.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigLineTest, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ConfigTest = TempDirTest;

TEST_F(ConfigTest, CrLfFileReadsExactlyLikeLfFile) {
    // Six lines but four entries, as the empty line and the note have no equals sign. The blank
    // after town shows that dropping the CR drops nothing else before it.
    const std::string lines[] = {"h_res = 800", "mapname = town ", "",
                                 "# note",      "bpp = 16",        "x = y = z"};
    std::string lf, crlf;
    for (const std::string& line : lines) {
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    WriteFile("lf.cfg", lf);
    WriteFile("crlf.cfg", crlf);
    Config fromLf, fromCrLf;
    ReadConfig(fromLf, "lf.cfg");
    ReadConfig(fromCrLf, "crlf.cfg");
    ASSERT_EQ(fromLf.size(), 4u);
    ASSERT_EQ(fromCrLf.size(), fromLf.size());
    for (const auto& [key, value] : fromLf) {
        SCOPED_TRACE(key);
        // Checked first, because the lookups with [] below would add a missing key and compare its
        // defaults.
        ASSERT_EQ(fromCrLf.count(key), 1u);
        EXPECT_EQ(fromCrLf[key].kind, value.kind);
        EXPECT_EQ(fromCrLf[key].number, value.number);
        EXPECT_EQ(fromCrLf[key].text, value.text);
    }
}

TEST_F(ConfigTest, ReadingDiscardsWhatTheConfigHeld) {
    WriteFile("a.cfg", "bpp = 16\n");
    Config config;
    config["old"].text = "left over";
    ReadConfig(config, "a.cfg");
    EXPECT_EQ(config.count("old"), 0u);
    EXPECT_EQ(config.size(), 1u);
}

TEST_F(ConfigTest, LookingUpAnAbsentKeyAddsADefaultEntry) {
    WriteFile("a.cfg", "bpp = 16\n");
    Config config;
    ReadConfig(config, "a.cfg");
    EXPECT_EQ(config["full_screen"].number, 0.0f);
    EXPECT_EQ(config["mapname"].text, "");
    EXPECT_EQ(config["mapname"].kind, ConfigKind::Text);
    EXPECT_EQ(config.size(), 3u);
}

// A file that cannot be opened or read ends the reading at once, reports
// itself in one line and leaves an empty configuration, still dumped.
TEST_F(ConfigTest, UnreadableFileGivesEmptyConfigAndOneErrorLine) {
    ScopedHook clock(utcClock, NineOhFive);
    // On Linux a directory can be opened for reading, and the read itself then fails, so this case
    // covers a failure after opening.
    mkdir("folder.cfg", 0755);
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.cfg", "Could not read configuration missing.cfg: No such file or directory\n"},
        {"folder.cfg", "Could not read configuration folder.cfg: Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        runLogStream = RunLogStream();  // each case starts a new log
        Config config;
        config["old"].number = 1;
        ::testing::internal::CaptureStderr();
        ReadConfig(config, c.file);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_TRUE(config.empty());
        EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]  Size of map: 0\r\n");
    }
}

TEST_F(ConfigTest, DumpListsEntriesInByteOrderThenTheCount) {
    ScopedHook clock(utcClock, NineOhFive);
    WriteFile("a.cfg",
              "mapname = town  \n"
              "h_res = 800\n"
              "\xe9t\xe9 = 1\n"
              "zoom = 1.2\n"
              "neg = -1.5\n"
              "Zeta = 0.1\n"
              "empty = \n"
              "big = 1234567\n"
              "BPP = 007\n");
    Config config;
    ReadConfig(config, "a.cfg");
    std::string expected;
    // Bytes compare as unsigned, so capitals come before small letters and the key starting with
    // 0xE9 comes last. Numbers print with six significant digits, turning 1234567 into 1.23457e+06
    // and 007 into 7, while the two blanks after town survive.
    for (const char* text :
         {"BPP = 7", "Zeta = 0.1", "big = 1.23457e+06", "empty = 0", "h_res = 800",
          "mapname = town  ", "neg = -1.5", "zoom = 1.2", "\xe9t\xe9 = 1", "Size of map: 9"}) {
        expected += "[09:05:03]  " + std::string(text) + "\r\n";
    }
    EXPECT_EQ(ReadFile("runlog.txt"), expected);
}

TEST_F(ConfigTest, EmptyConfigDumpsOnlyTheCount) {
    ScopedHook clock(utcClock, NineOhFive);
    WriteFile("empty.cfg", "");
    Config config;
    ReadConfig(config, "empty.cfg");
    EXPECT_TRUE(config.empty());
    EXPECT_EQ(ReadFile("runlog.txt"), "[09:05:03]  Size of map: 0\r\n");
}
}  // namespace

TEST(TruncatedNumber, TruncatesTowardZeroAndSaturatesBeyondInt) {
    // Converting a float outside the range of int is undefined in C++, as is converting NaN, so
    // these inputs need an answer of their own: the nearest limit, and 0 for NaN. Within range the
    // fraction is dropped, so -10.7 gives -10, not -11.
    const std::pair<float, int> cases[] = {
        {800.9f, 800},     {-0.5f, 0},           {-10.7f, -10},         {1e30f, INT_MAX},
        {-1e30f, INT_MIN}, {HUGE_VALF, INT_MAX}, {-HUGE_VALF, INT_MIN}, {NAN, 0}};
    for (auto [number, expected] : cases) {
        EXPECT_EQ(TruncatedNumber({ConfigKind::Number, number, ""}), expected) << number;
    }
}
