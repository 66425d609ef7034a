#include "map/ReplacedFile.h"

#include <dirent.h>
#include <fcntl.h>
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
#include "platform/PrivateFile.h"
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

// A kept copy of the map named name: a regular file of ours named
// ".<name>.replaced-<stamp>" (the stamp checked too, since another map may be
// named "<name>.replaced-x"), with its time of change for its age.
struct KeptCopy {
    std::string name;
    timespec changed;
};

std::vector<KeptCopy> KeptCopies(const std::string& dir, const std::string& name) {
    std::vector<KeptCopy> found;
    const std::string prefix = "." + name + KeptInfix;
    DIR* d = opendir(dir.c_str());
    if (!d) return found;
    while (const dirent* entry = readdir(d)) {
        const std::string entryName = entry->d_name;
        struct stat info;
        if (entryName.rfind(prefix, 0) == 0 && IsStamp(entryName.substr(prefix.size())) &&
            fstatat(dirfd(d), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
            found.push_back({entryName, info.st_mtim});
        }
    }
    closedir(d);
    return found;
}

// A new copy, made afresh under a name not taken: two copies kept within one
// second get "-1", "-2"... after the second one's stamp.
bool MakeCopy(const std::string& dir, const std::string& name, const std::string& bytes,
              std::string& copyName, std::string& reason) {
    const std::string base =
        "." + name + KeptInfix + LocalTimeText(std::time(nullptr), StampFormat);
    copyName = base;
    for (int n = 1;; ++n) {
        if (WriteNewFile(dir + "/" + copyName, bytes, reason)) return true;
        if (errno != EEXIST) return false;
        copyName = base + "-" + std::to_string(n);
    }
}

// Oldest first by their times of change (a stamp may come from a clock that
// was ahead), then by name; the copy just made is never one of them.
void DropOldest(const std::string& dir, std::vector<KeptCopy> copies, const std::string& made) {
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [&](const KeptCopy& c) { return c.name == made; }),
                 copies.end());
    const auto older = [](const KeptCopy& a, const KeptCopy& b) {
        if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec < b.changed.tv_sec;
        if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec < b.changed.tv_nsec;
        return a.name < b.name;
    };
    std::sort(copies.begin(), copies.end(), older);
    const std::size_t others = KeptCopiesPerMap - 1;
    for (std::size_t i = 0; i + others < copies.size(); ++i) {
        unlink((dir + "/" + copies[i].name).c_str());
    }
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
    std::string copyName;
    if (!MakeCopy(dir, name, *current, copyName, reason)) {
        reason = "the file it would replace could not be kept in " + dir + ": " + reason;
        return false;
    }
    DropOldest(dir, KeptCopies(dir, name), copyName);
    kept = dir + "/" + copyName;
    return true;
}
