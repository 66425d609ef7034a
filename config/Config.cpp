#include "config/Config.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "config/RunLog.h"

namespace {
const char* const NumberCharacters = "0123456789-.";

// Narrowing a double beyond float's range is undefined; such a value is
// taken as the float's infinity of its sign, as atof's overflow means.
float NarrowToFloat(double value) {
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

ConfigValue ClassifyValue(const std::string& cut) {
    ConfigValue value;
    if (cut.find_first_not_of(NumberCharacters) == std::string::npos) {
        value.kind = 1;
        value.number = NarrowToFloat(std::atof(cut.c_str()));
    } else {
        value.text = cut;
    }
    return value;
}

// False when the file could not be opened or a read failed before its end;
// errno then holds the reason.
bool ReadEntries(std::ifstream& file, Config& config) {
    if (!file.is_open()) return false;
    std::string line;
    std::string key;
    while (std::getline(file, line)) {
        // A carriage return belongs to the line end only when a line feed follows it.
        if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
        ConfigValue value;
        if (ParseConfigLine(line, key, value)) config.emplace(key, value);
    }
    return !file.bad();
}
}  // namespace

void ReadConfig(Config& config, std::string fileName) {
    config.clear();
    errno = 0;
    std::ifstream file(fileName);
    if (!ReadEntries(file, config)) {
        const char* reason = errno ? std::strerror(errno) : "read failed";
        std::fprintf(stderr, "Could not read configuration %s: %s\n", fileName.c_str(), reason);
        // Half a configuration would pass for a whole one; callers cope with none.
        config.clear();
    }
    DumpConfig(config);
}

bool ParseConfigLine(const std::string& line, std::string& key, ConfigValue& value) {
    const std::size_t p = line.find('=');
    // A line starting with "=" has no key at all, so it is skipped like a remark.
    if (p == std::string::npos || p == 0) return false;
    key = line.substr(0, p - 1);
    // A line ending at its "=" reads like "key = ": the empty value.
    value = ClassifyValue(p + 2 <= line.size() ? line.substr(p + 2) : std::string());
    return true;
}

void DumpConfig(Config config) {
    for (const auto& [key, value] : config) {
        std::string line = key + " = ";
        if (value.kind == 1) {
            // As a stream shows a float: six significant digits.
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(value.number));
            line += number;
        } else {
            line += value.text;
        }
        RunLog(line);
    }
    RunLog("Size of map: " + std::to_string(config.size()));
}

int TruncatedNumber(const ConfigValue& value) {
    const float n = value.number;
    if (std::isnan(n)) return 0;
    if (n >= 2147483648.0f) return INT_MAX;
    if (n <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(n);
}
