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
// The bool marks a key meant to hold a number: extras, marked true, draws a warning when given
// text, and mapname, marked false, when given digits. The two numbers are the range of
// autosave_seconds, which whole values such as 20 pass.
const std::vector<KnownKey> Keys = {
    {"h_res", true}, {"extras", true}, {"mapname", false}, {"autosave_seconds", true, 0, 86400}};
// The end shared by three expected warnings. A case appends the value that is read instead: -1 and
// 0.5 both end in 0, and 100000 ends in the upper bound 86400.
const std::string Range = "is not a whole number from 0 to 86400, so autosave_seconds reads as ";

struct WarningCase {
    const char* name;
    // A std::string rather than a char pointer, since two cases hold a NUL byte, at which a C
    // string would end.
    std::string fileText;
    std::vector<std::string> warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WarningCase; without it a failure would dump the case's raw bytes.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class ConfigWarningsTest : public TempDirTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ConfigWarningsTest, NameEachLineReadUnexpectedly) {
    const WarningCase& c = GetParam();
    // Binary mode keeps CR LF and lone CR bytes as the case gives them. The unnamed stream closes
    // at the end of this statement, so the bytes are written out before ConfigWarnings opens the
    // file.
    std::ofstream("engine.cfg", std::ios::binary) << c.fileText;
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
                     "reads as empty text",
                     "engine.cfg line 2: the key \"mapname\" is given again; only line 1 is read"}},
        WarningCase{"EmptyValuesAreAsWritten", "mapname = \nh_res = \nautosave_seconds = \n", {}},
        WarningCase{"AKeyGivenAgainIsNamed",
                    "extras = 1\nh_res = 800\nextras = yes\n",
                    {"engine.cfg line 3: the key \"extras\" is given again; only line 1 is read"}},
        WarningCase{"AutosaveInRange", "autosave_seconds = 20\nh_res = 0\n", {}},
        WarningCase{"AutosaveBelowZero",
                    "autosave_seconds = -1\n",
                    {"engine.cfg line 1: \"autosave_seconds = -1\" " + Range + "0"}},
        WarningCase{"AutosaveNotWhole",
                    "autosave_seconds = 0.5\n",
                    {"engine.cfg line 1: \"autosave_seconds = 0.5\" " + Range + "0"}},
        WarningCase{"AutosaveBeyondADay",
                    "autosave_seconds = 100000\n",
                    {"engine.cfg line 1: \"autosave_seconds = 100000\" " + Range + "86400"}},
        WarningCase{"CarriageReturnsAlone",
                    "h_res = 800\rmapname = village\r",
                    {"engine.cfg line 1: \"h_res = 800?mapname = village?\" holds a carriage "
                     "return that ends no line; end lines with LF or CR LF"}},
        WarningCase{"NulInAKey",
                    std::string("ext\0ras = 1\n", 12),
                    {"engine.cfg line 1: \"ext?ras = 1\" holds a NUL byte, at which a name read "
                     "from it ends"}},
        WarningCase{"NulInMapname",
                    std::string("mapname = vil\0lage\n", 19),
                    {"engine.cfg line 1: \"mapname = vil?lage\" holds a NUL byte, at which a name "
                     "read from it ends"}},
        WarningCase{"ControlCharactersInAKey",
                    "\x1b[2J = 1\n",
                    {"engine.cfg line 1: the key \"?[2J\" is not one the editor reads"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge line gives one warning of a line's length, whatever it holds.
TEST_F(TempDirTest, AHugeLineIsShownByItsStart) {
    // Both lines hold over a million characters and reach a warning by different routes: the first
    // lacks its blanks, the second has a carriage return inside. Without that carriage return the
    // second would read as meant.
    for (const std::string& line : {"mapname=" + std::string(1 << 20, 'x'),
                                    "mapname = " + std::string(1 << 20, 'x') + "\rh_res = 1"}) {
        std::ofstream("engine.cfg", std::ios::binary) << line << "\n";
        const std::vector<std::string> warnings = ConfigWarnings("engine.cfg", Keys);
        ASSERT_EQ(warnings.size(), 1u);
        // On failure this prints 300 characters at most, not the megabyte an uncut warning would
        // carry.
        EXPECT_LT(warnings[0].size(), 300u) << warnings[0].substr(0, 300);
        EXPECT_EQ(warnings[0].rfind("engine.cfg line 1: \"mapname", 0), 0u);
    }
}

// No missing.cfg is written here, so opening fails; the result is then an empty list, the same as
// for a file read as meant.
TEST_F(TempDirTest, AFileThatCannotBeReadGivesNoWarnings) {
    EXPECT_TRUE(ConfigWarnings("missing.cfg", Keys).empty());
}
}  // namespace
