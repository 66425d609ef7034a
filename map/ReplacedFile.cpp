#include "map/ReplacedFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "mapfile/MapFile.h"
#include "platform/Clock.h"
#include "platform/SaveFile.h"
#include "platform/SmallFile.h"

namespace {
const char KeptInfix[] = ".replaced-";
const char StampFormat[] = "%Y%m%d-%H%M%S";

std::string Reason(int error) { return std::strerror(error); }

void SplitPath(const std::string& path, std::string& dir, std::string& name) {
    const std::size_t slash = path.find_last_of("/\\");
    dir = slash == std::string::npos ? "." : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's bytes as they are now; none when there is no regular file to keep
// (what else stands there, the save itself refuses).
bool ReadCurrent(const std::string& path, std::optional<std::string>& bytes, std::string& reason) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        reason = Reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) return true;
    std::string read;
    if (const Refused refused = ReadSmallFile(path, MaxMapFileSize, read)) {
        reason = refused->describe();
        return false;
    }
    bytes = std::move(read);
    return true;
}

// "<8 digits>-<6 digits>", optionally "-<n>": a stamp as NewKeptName makes it.
bool IsStamp(const std::string& s) {
    if (s.size() < 15 || s.size() > 22 || s[8] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 8) continue;
        if (i == 15) {
            if (s[i] != '-' || s.size() == 16) return false;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// Kept copies of a map named name are ".<name>.replaced-<stamp>"; the stamp is
// checked too, since another map may be named "<name>.replaced-x".
std::vector<std::string> KeptCopies(const std::string& dir, const std::string& name) {
    std::vector<std::string> found;
    const std::string prefix = "." + name + KeptInfix;
    DIR* d = opendir(dir.c_str());
    if (!d) return found;
    while (const dirent* entry = readdir(d)) {
        const std::string entryName = entry->d_name;
        if (entryName.rfind(prefix, 0) == 0 && IsStamp(entryName.substr(prefix.size()))) {
            found.push_back(entryName);
        }
    }
    closedir(d);
    return found;
}

// Two copies kept within one second get "-1", "-2"... after the second one's
// stamp; names sort by age either way.
std::string NewKeptName(const std::vector<std::string>& existing, const std::string& name) {
    const std::string base =
        "." + name + KeptInfix + LocalTimeText(std::time(nullptr), StampFormat);
    std::string candidate = base;
    for (int n = 1; std::find(existing.begin(), existing.end(), candidate) != existing.end(); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Oldest first, by stamp and then by the "-n" of copies kept in one second.
void DropOldest(const std::string& dir, std::vector<std::string> copies) {
    const auto age = [](const std::string& copy) {
        const std::size_t stamp = copy.rfind(KeptInfix) + sizeof KeptInfix - 1;
        const std::string rest = copy.substr(stamp);
        return std::make_pair(rest.substr(0, 15),
                              rest.size() > 16 ? std::stol(rest.substr(16)) : 0L);
    };
    std::sort(copies.begin(), copies.end(),
              [&](const std::string& a, const std::string& b) { return age(a) < age(b); });
    const std::size_t keep = KeptCopiesPerMap;
    for (std::size_t i = 0; i + keep < copies.size(); ++i) unlink((dir + "/" + copies[i]).c_str());
}
}  // namespace

bool KeepUnseenFile(const std::string& path, const std::optional<std::string>& seen,
                    std::string& kept, std::string& reason) {
    kept.clear();
    std::optional<std::string> current;
    if (!ReadCurrent(path, current, reason)) {
        reason = "the file it would replace could not be read: " + reason;
        return false;
    }
    if (!current || current == seen) return true;
    std::string dir, name;
    SplitPath(path, dir, name);
    std::vector<std::string> copies = KeptCopies(dir, name);
    const std::string copyName = NewKeptName(copies, name);
    const std::string copyPath = dir + "/" + copyName;
    if (!SaveFileAtomically(copyPath, *current, reason)) {
        reason = "the file it would replace could not be kept as " + copyPath + ": " + reason;
        return false;
    }
    copies.push_back(copyName);
    DropOldest(dir, copies);
    kept = copyPath;
    return true;
}
