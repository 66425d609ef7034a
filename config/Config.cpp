#include "config/Config.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config/RunLog.h"
#include "platform/SmallFile.h"

namespace {
const char* const NumberCharacters = "0123456789-.";
// Far beyond any configuration, as for map files; a larger one is refused unread.
const std::size_t MaxConfigFileSize = std::size_t(256) << 20;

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

}  // namespace

bool ReadConfigLines(const std::string& fileName, std::vector<std::string>& lines,
                     std::string& reason) {
    lines.clear();
    std::string bytes;
    if (const Refused refused = ReadSmallFile(fileName, MaxConfigFileSize, bytes)) {
        reason = refused->reason;
        return false;
    }
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        const bool crlf = end > start && bytes[end - 1] == '\r';
        lines.push_back(bytes.substr(start, end - start - (crlf ? 1 : 0)));
        start = end + 1;
    }
    return true;
}

// The name is taken by value, as the managers have always passed it.
// cppcheck-suppress passedByValue
void ReadConfig(Config& config, std::string fileName) {
    config.clear();
    std::vector<std::string> lines;
    std::string reason;
    if (ReadConfigLines(fileName, lines, reason)) {
        std::string key;
        for (const std::string& line : lines) {
            ConfigValue value;
            if (ParseConfigLine(line, key, value)) config.emplace(key, value);
        }
    } else {
        // Nothing is taken from a file not read whole; callers cope with none.
        std::fprintf(stderr, "Could not read configuration %s: %s\n", fileName.c_str(),
                     reason.c_str());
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
