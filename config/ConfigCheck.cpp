#include "config/ConfigCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "config/Config.h"
#include "platform/Text.h"

namespace {
// A line of a megabyte is shown by its start.
const std::size_t ShownLength = 60;

std::string Shown(std::string_view text) { return Quoted(text, ShownLength); }

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The result points into known and holds only while that vector is unchanged; null means the key
// is not listed.
const KnownKey* Find(const std::vector<KnownKey>& known, const std::string& key) {
    for (const KnownKey& k : known)
        if (key == k.name) return &k;
    return nullptr;
}

// Bytes that no text editor shows: a carriage return that ends no line (a
// file with CR alone between lines is one long line) and a NUL, at which a
// name taken from the value ends.
std::string OddBytes(std::string_view line) {
    if (line.find('\r') != std::string_view::npos)
        return Shown(line) +
               " holds a carriage return that ends no line; end lines with LF or CR LF";
    if (line.find('\0') != std::string_view::npos)
        return Shown(line) + " holds a NUL byte, at which a name read from it ends";
    return std::string();
}

// An entry is meant as "key = value": one blank on each side of the first
// "=", and none before the key or after the value.
bool WrittenAsMeant(std::string_view line, std::size_t p) {
    if (p < 1 || line[p - 1] != ' ' || p + 1 >= line.size() || line[p + 1] != ' ') return false;
    const std::string_view key = line.substr(0, p - 1), value = line.substr(p + 2);
    return key == Trimmed(key) && value == Trimmed(value);
}

std::string Misread(std::string_view line, std::size_t p, const std::string& key) {
    const std::string_view meantKey = Trimmed(line.substr(0, p));
    const std::string_view meantValue = Trimmed(line.substr(p + 1));
    const std::string_view valueRead = line.substr(std::min(p + 2, line.size()));
    const std::string read =
        key != meantKey ? "the key " + Shown(key) : "the value " + Shown(valueRead);
    std::string meant(meantKey.substr(0, ShownLength));
    meant += " = ";
    meant += meantValue.substr(0, ShownLength);
    return Shown(line) + " is read as " + read + "; write " + Shown(meant);
}

// An empty value reads as 0 and as empty text alike, as written.
std::string Misclassified(std::string_view line, const std::string& key, const ConfigValue& value,
                          const KnownKey& known) {
    if (known.number && value.kind != ConfigKind::Number)
        return Shown(line) + " is not a number, so " + key + " reads as 0";
    const bool emptyValue = line.size() == line.find('=') + 2;
    if (!known.number && value.kind == ConfigKind::Number && !emptyValue)
        return Shown(line) + " is read as a number, so " + key + " reads as empty text";
    if (known.least == LONG_MIN && known.most == LONG_MAX) return std::string();
    const long read = std::clamp<long>(TruncatedNumber(value), known.least, known.most);
    if (value.number == static_cast<float>(read)) return std::string();
    return Shown(line) + " is not a whole number from " + std::to_string(known.least) + " to " +
           std::to_string(known.most) + ", so " + key + " reads as " + std::to_string(read);
}
}  // namespace

std::vector<std::string> ConfigWarnings(const std::string& fileName,
                                        const std::vector<KnownKey>& known) {
    std::vector<std::string> warnings;
    std::string bytes;
    std::vector<std::string_view> lines;
    std::string reason;
    // An unreadable file has been named by the reading itself.
    if (!ReadConfigLines(fileName, bytes, lines, reason)) return warnings;
    std::map<std::string, std::size_t> firstLine;  // of each key: later lines are not read
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const std::size_t number = index + 1;
        std::string key;
        ConfigValue value;
        if (!ParseConfigLine(line, key, value)) continue;
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        const std::size_t p = line.find('=');
        const auto [first, isFirst] = firstLine.emplace(key, number);
        if (const std::string odd = OddBytes(line); !odd.empty()) {
            warnings.push_back(where + odd);
        } else if (!isFirst) {
            warnings.push_back(where + "the key " + Shown(key) + " is given again; only line " +
                               std::to_string(first->second) + " is read");
        } else if (!WrittenAsMeant(line, p)) {
            warnings.push_back(where + Misread(line, p, key));
        } else if (const KnownKey* k = Find(known, key); !k) {
            warnings.push_back(where + "the key " + Shown(key) + " is not one the editor reads");
        } else if (const std::string wrong = Misclassified(line, key, value, *k); !wrong.empty()) {
            warnings.push_back(where + wrong);
        }
    }
    return warnings;
}
