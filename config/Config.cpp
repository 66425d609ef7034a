#include "config/Config.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

ConfigValue ClassifyValue(std::string_view cut) {
    ConfigValue value;
    if (cut.find_first_not_of(NumberCharacters) == std::string_view::npos) {
        value.kind = ConfigKind::Number;
        value.number = NarrowToFloat(std::atof(std::string(cut).c_str()));
    } else {
        value.text = cut;
    }
    return value;
}

// The file's bytes are gone before the dump copies the entries.
void ReadEntries(Config& config, const std::string& fileName) {
    std::string bytes;
    std::vector<std::string_view> lines;
    std::string reason;
    if (!ReadConfigLines(fileName, bytes, lines, reason)) {
        // Nothing is taken from a file not read whole; callers cope with none.
        std::fprintf(stderr, "Could not read configuration %s: %s\n", fileName.c_str(),
                     reason.c_str());
        return;
    }
    std::string key;
    for (const std::string_view line : lines) {
        ConfigValue value;
        if (ParseConfigLine(line, key, value)) config.emplace(std::move(key), std::move(value));
    }
}
}  // namespace

bool ReadConfigLines(const std::string& fileName, std::string& bytes,
                     std::vector<std::string_view>& lines, std::string& reason) {
    lines.clear();
    if (const Refused refused = ReadSmallFile(fileName, MaxConfigFileSize, bytes)) {
        reason = refused->reason;
        return false;
    }
    const std::string_view all = bytes;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(all.substr(start));
            break;
        }
        const bool crlf = end > start && all[end - 1] == '\r';
        lines.push_back(all.substr(start, end - start - (crlf ? 1 : 0)));
        start = end + 1;
    }
    return true;
}

// The name is taken by value, as the managers have always passed it.
// cppcheck-suppress passedByValue
void ReadConfig(Config& config, std::string fileName) {
    config.clear();
    ReadEntries(config, fileName);
    DumpConfig(config);
}

bool ParseConfigLine(std::string_view line, std::string& key, ConfigValue& value) {
    const std::size_t p = line.find('=');
    // A line starting with "=" has no key at all, so it is skipped like a remark.
    if (p == std::string_view::npos || p == 0) return false;
    key = line.substr(0, p - 1);
    // A line ending at its "=" reads like "key = ": the empty value.
    value = ClassifyValue(p + 2 <= line.size() ? line.substr(p + 2) : std::string_view());
    return true;
}

void DumpConfig(Config config) {
    for (const auto& [key, value] : config) {
        std::string line = key + " = ";
        if (value.kind == ConfigKind::Number) {
            // As a stream shows a float: six significant digits.
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(value.number));
            line += number;
        } else {
            line += value.text;
        }
        RunLog(std::move(line));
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
