/*
 * Rereads a configuration file with the reader's own ReadConfigLines and ParseConfigLine, so
 * warnings rest on the same cutting and classifying of lines. For each entry, ConfigWarnings
 * checks the spacing first, then whether the key is known, then whether the value has the kind
 * that key wants. An entry gets one warning at most, because each check runs only if the one
 * before found nothing.
 */
#include "config/ConfigCheck.h"

#include <algorithm>
#include <set>

#include "config/Config.h"

namespace {
// Strips blanks only; a tab counts as text. Text of nothing but blanks gives an empty string, so
// the second search can't fail.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The result points into known and holds only while that vector is unchanged; null means the key
// is not listed.
const KnownKey* Find(const std::vector<KnownKey>& known, const std::string& key) {
    for (const KnownKey& k : known)
        if (key == k.name) return &k;
    return nullptr;
}

// An entry is meant as "key = value": one blank on each side of the first
// "=", and none before the key or after the value.
bool WrittenAsMeant(const std::string& line, std::size_t p) {
    // The bounds are tested before each index. "a = " passes with an empty value, while "a ="
    // fails because nothing follows the "=".
    if (p < 1 || line[p - 1] != ' ' || p + 1 >= line.size() || line[p + 1] != ' ') return false;
    const std::string key = line.substr(0, p - 1), value = line.substr(p + 2);
    return key == Trimmed(key) && value == Trimmed(value);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Misread(const std::string& line, std::size_t p, const std::string& key) {
    const std::string meantKey = Trimmed(line.substr(0, p));
    const std::string meantValue = Trimmed(line.substr(p + 1));
    // The value is taken from two past the "=", whatever stands between. In "a =5", p is 2 and the
    // size 4, so the value shown is empty. For "a =" the start would be 4 in a line of 3, where
    // substr throws, hence the min.
    const std::string valueRead = line.substr(std::min(p + 2, line.size()));
    const std::string read =
        key != meantKey ? "the key " + Quoted(key) : "the value " + Quoted(valueRead);
    return Quoted(line) + " is read as " + read + "; write " +
           Quoted(meantKey + " = " + meantValue);
}

// An empty value reads as 0 and as empty text alike, as written.
std::string Misclassified(const std::string& line, const std::string& key, const ConfigValue& value,
                          const KnownKey& known) {
    if (known.number && value.kind != 1)
        return Quoted(line) + " is not a number, so " + key + " reads as 0";
    // The spacing has been checked by now, so an empty value means the line ends with the blank
    // after "=": "name = " has its "=" at 5 and a size of 7.
    const bool emptyValue = line.size() == line.find('=') + 2;
    if (!known.number && value.kind == 1 && !emptyValue)
        return Quoted(line) + " is read as a number, so " + key + " reads as empty text";
    return std::string();
}
}  // namespace

std::vector<std::string> ConfigWarnings(const std::string& fileName,
                                        const std::vector<KnownKey>& known) {
    std::vector<std::string> warnings;
    std::vector<std::string> lines;
    std::string reason;
    // An unreadable file has been named by the reading itself.
    if (!ReadConfigLines(fileName, lines, reason)) return warnings;
    std::set<std::string> seen;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const std::size_t number = index + 1;
        std::string key;
        ConfigValue value;
        if (!ParseConfigLine(line, key, value)) continue;
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        const std::size_t p = line.find('=');
        // Runs before the spacing check, so a badly spaced line also counts as the first of its
        // key. A repeated key can still be warned about for spacing or as unknown, but not for its
        // kind of value.
        const bool first = seen.insert(key).second;  // later lines of a key are not read
        if (!WrittenAsMeant(line, p)) {
            warnings.push_back(where + Misread(line, p, key));
            continue;
        }
        const KnownKey* k = Find(known, key);
        if (!k) {
            warnings.push_back(where + "the key " + Quoted(key) + " is not one the editor reads");
        } else if (first) {
            const std::string wrong = Misclassified(line, key, value, *k);
            if (!wrong.empty()) warnings.push_back(where + wrong);
        }
    }
    return warnings;
}
