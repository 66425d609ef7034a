// The warnings about configuration lines read in an unexpected way: each
// names its line, and what is read stays exactly what the reader makes of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/ConfigCheck.h"
#include "tests/TestScreen.h"

namespace {
// The flag says whether the key's value is meant to be a number. "extras = yes" draws a warning
// because of it, and so does "mapname = 2024" for the opposite reason.
const std::vector<KnownKey> Keys = {{"h_res", true}, {"extras", true}, {"mapname", false}};

struct WarningCase {
    const char* name;
    std::string fileText;
    std::vector<std::string> warnings;
};

// GoogleTest finds this by argument type and prints the case's name in place of the file text with
// its line ends.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class ConfigWarningsTest : public TempDirTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ConfigWarningsTest, NameEachLineReadUnexpectedly) {
    const WarningCase& c = GetParam();
    // Binary mode lets "\r\n" reach the disk as written. The temporary stream closes at the end of
    // the statement, so the file is complete before it is read back.
    std::ofstream("engine.cfg", std::ios::binary) << c.fileText;
    // The vectors are compared whole, so an extra warning, a lacking one or a changed order fails
    // as well.
    EXPECT_EQ(ConfigWarnings("engine.cfg", Keys), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigWarningsTest,
    ::testing::Values(
        WarningCase{"AsMeant", "h_res = 800\r\nmapname = village\nremark\n\nextras = 1", {}},
        WarningCase{"NoBlanks",
                    "h_res = 800\nx\ny\nz\nw\nmapname=village\n",
                    {"engine.cfg line 6: \"mapname=village\" is read as the key \"mapnam\"; "
                     "write \"mapname = village\""}},
        WarningCase{"NoBlankAfter",
                    "h_res =800\n",
                    {"engine.cfg line 1: \"h_res =800\" is read as the value \"00\"; "
                     "write \"h_res = 800\""}},
        WarningCase{"BlankBeforeTheKey",
                    " bpp = 32\n",
                    {"engine.cfg line 1: \" bpp = 32\" is read as the key \" bpp\"; "
                     "write \"bpp = 32\""}},
        WarningCase{"TwoBlanksBefore",
                    "mapname  = town\n",
                    {"engine.cfg line 1: \"mapname  = town\" is read as the key \"mapname \"; "
                     "write \"mapname = town\""}},
        WarningCase{"NothingAfterTheEquals",
                    "mapname =\n",
                    {"engine.cfg line 1: \"mapname =\" is read as the value \"\"; "
                     "write \"mapname = \""}},
        WarningCase{"UnknownKey",
                    "h_res = 800\nfullscreen = 1\n",
                    {"engine.cfg line 2: the key \"fullscreen\" is not one the editor reads"}},
        WarningCase{"NumberKeyGivenText",
                    "extras = yes\nh_res = 800 \n",
                    {"engine.cfg line 1: \"extras = yes\" is not a number, so extras reads as 0",
                     "engine.cfg line 2: \"h_res = 800 \" is read as the value \"800 \"; "
                     "write \"h_res = 800\""}},
        WarningCase{"TextKeyGivenDigits",
                    "mapname = 2024\nmapname = later\n",
                    {"engine.cfg line 1: \"mapname = 2024\" is read as a number, so mapname "
                     "reads as empty text"}},
        WarningCase{"EmptyValuesAreAsWritten", "mapname = \nh_res = \n", {}},
        WarningCase{"OnlyTheFirstLineOfAKeyIsRead", "extras = 1\nextras = yes\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lack of a file shows here only as an empty list; the error line for it is expected from
// ReadConfig, in the tests of the reader.
TEST_F(TempDirTest, AFileThatCannotBeReadGivesNoWarnings) {
    EXPECT_TRUE(ConfigWarnings("missing.cfg", Keys).empty());
}
}  // namespace
