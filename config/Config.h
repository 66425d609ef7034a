// Configuration files: lines of "key = value", read into an ordered map.
// Reading never fails for the caller: unusable lines are skipped, a file that
// cannot be opened or read gives an empty map (and one line on standard error),
// and a lookup of an absent key adds it, reading as the number 0 and empty text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A value made only of digits, points and minus signs is a number; any other is text.
enum class ConfigKind { Text, Number };

struct ConfigValue {
    ConfigKind kind = ConfigKind::Text;
    float number = 0.0f;  // the value of a number
    std::string text;     // the value of a text
};

// Keys order byte by byte as unsigned values, which std::string's compare does.
using Config = std::map<std::string, ConfigValue>;

// Discards what config held, fills it from the named file, then dumps it to the run log.
void ReadConfig(Config& config, std::string fileName);

// The file's bytes, and its lines as views into them, as a line-by-line read
// gives them: a line feed ends a line, a carriage return before it is
// dropped, and a last line with no line feed keeps all it holds. No line is
// copied, so a huge line costs its bytes once. False, with the reason, when
// the file cannot be read.
bool ReadConfigLines(const std::string& fileName, std::string& bytes,
                     std::vector<std::string_view>& lines, std::string& reason);

// Cuts one entry line at its first "=" into key and classified value; false
// for a line that is not an entry.
bool ParseConfigLine(std::string_view line, std::string& key, ConfigValue& value);

// One run-log line per entry in key order, then "Size of map: <count>".
void DumpConfig(Config config);

// The entry's number truncated toward zero; beyond int's range (or NaN) it
// saturates instead of overflowing (NaN gives 0).
int TruncatedNumber(const ConfigValue& value);
