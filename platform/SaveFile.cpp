#include "platform/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FileSteps.h"

namespace {
// A copy made for an in-place write is kept when that write fails, so it must
// not carry the prefix of the temporaries that every save clears.
const char CopyPrefix[] = ".torq-copy-";
const int MaxLinks = 40;  // the kernel's own limit
const mode_t CopyMode = 0600;

enum class Outcome { Saved, Failed, NeedsInPlace };

std::string Reason(int error) { return std::strerror(error); }

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// Writes, syncs if asked and closes the temporary; false with errno set.
bool FillTemporary(int fd, const std::string& text, mode_t mode, bool synced) {
    const bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && (!synced || fsync(fd) == 0);
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!ok) errno = error;
    return ok && closed;
}

// A save killed between creating its temporary and the rename leaves the
// temporary behind; each save clears them first, so they cannot pile up.
void RemoveStaleTemporaries(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = readdir(d)) {
        if (std::strncmp(entry->d_name, SaveTemporaryPrefix, sizeof SaveTemporaryPrefix - 1) == 0) {
            unlinkat(dirfd(d), entry->d_name, 0);
        }
    }
    closedir(d);
}

// What stands at the target now. Only a regular file may be replaced: through
// a link, a rename over a device or a directory would be a disaster.
bool Inspect(const std::string& target, struct stat& old, bool& exists, std::string& reason) {
    exists = lstat(target.c_str(), &old) == 0;
    if (!exists) {
        // A missing directory is reported by the create that follows.
        if (errno == ENOENT) return true;
        reason = Reason(errno);
        return false;
    }
    if (S_ISREG(old.st_mode)) return true;
    reason = S_ISDIR(old.st_mode) ? Reason(EISDIR) : "not a regular file";
    return false;
}

// The usual save: a temporary beside the target, renamed over it (it and the
// folder synced, if asked). It asks for an in-place write where the rename
// would change what the file is.
Outcome SaveByRename(const std::string& target, const std::string& text, const struct stat* old,
                     bool synced, std::string& reason) {
    if (old && old->st_nlink > 1) return Outcome::NeedsInPlace;
    const std::string dir = DirectoryOf(target);
    RemoveStaleTemporaries(dir);
    // A fixed short name, so that a long file name cannot make it too long.
    std::string temporary = dir + "/" + SaveTemporaryPrefix + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        if (old && (errno == EACCES || errno == EPERM)) return Outcome::NeedsInPlace;
        reason = Reason(errno);
        return Outcome::Failed;
    }
    // The temporary belongs to whoever saves; an owner or group we may not
    // hand it back to can only be kept by writing in place.
    if (old && fchown(fd, old->st_uid, old->st_gid) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        if (error == EPERM) return Outcome::NeedsInPlace;
        reason = Reason(error);
        return Outcome::Failed;
    }
    const mode_t mode = old ? old->st_mode & 07777 : NewFileMode();
    if (!FillTemporary(fd, text, mode, synced) || rename(temporary.c_str(), target.c_str()) != 0) {
        reason = Reason(errno);
        unlink(temporary.c_str());
        return Outcome::Failed;
    }
    if (synced) SyncDirectory(dir);
    return Outcome::Saved;
}

// Writes the whole text to a copy in near, or in $TMPDIR when near does
// not let us create one; false with the reason.
bool WriteCopy(const std::string& near, const std::string& text, bool synced, std::string& copy,
               std::string& reason) {
    int fd = -1;
    for (const std::string& dir : {near, TemporaryDirectory()}) {
        copy = dir + "/" + CopyPrefix + "XXXXXX";
        fd = mkstemp(copy.data());
        if (fd >= 0) break;
    }
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    if (!FillTemporary(fd, text, CopyMode, synced)) {
        reason = Reason(errno);
        unlink(copy.c_str());
        return false;
    }
    if (synced) SyncDirectory(DirectoryOf(copy));
    return true;
}

// Reads the whole file from its start; false where it cannot be read.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// After a failed in-place write: the old bytes back, which fit where they
// stood before the file was emptied. Best effort: the copy holds the new text.
void PutBack(int fd, const std::string& bytes, bool synced) {
    if (ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) && synced)
        fsync(fd);
}

// Writes the text into the file itself, once a whole copy is safe elsewhere.
bool SaveInPlace(const std::string& path, const std::string& target, const std::string& text,
                 const SaveOptions& options, std::string& reason) {
    // Opened first, so that a file we may not write fails before any copy is made.
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    // What the file holds now, to put back if the write fails part-way; a file
    // we may write but not read cannot be put back, and the copy then holds it all.
    std::string before;
    const bool readable = ReadAll(fd, before);
    std::string copy;
    if (!WriteCopy(DirectoryOf(path), text, options.synced, copy, reason)) {
        close(fd);
        return false;
    }
    // From here until the save ends, the copy is the one place sure to hold
    // the whole file; the line outlives a crash, as a status line would not.
    std::fprintf(stderr, "Saving %s in place; the complete %s is in %s\n", path.c_str(),
                 options.what.c_str(), copy.c_str());
    // Emptied first: a save killed part-way leaves the start of the new text (a
    // map's reader refuses it unless it holds the whole map), never old and
    // new bytes mixed into a file that reads as whole.
    const bool written =
        ftruncate(fd, 0) == 0 && WriteAll(fd, text) && (!options.synced || fsync(fd) == 0);
    const int error = errno;
    const bool closed = written && close(fd) == 0;
    if (!written || !closed) {
        if (!written) {
            if (readable) PutBack(fd, before, options.synced);
            close(fd);
        }
        reason =
            Reason(written ? errno : error) + "; the complete " + options.what + " is in " + copy;
        return false;
    }
    unlink(copy.c_str());
    return true;
}
}  // namespace

bool FollowLinks(const std::string& path, std::string& target, std::string& reason) {
    target = path;
    for (int hops = 0; hops < MaxLinks; ++hops) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length < 0 || length == sizeof link) {
            reason = Reason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string next(link, static_cast<std::size_t>(length));
        target = next[0] == '/' ? next : DirectoryOf(target) + "/" + next;
    }
    reason = Reason(ELOOP);
    return false;
}

bool SaveFileAtomically(const std::string& path, const std::string& text, std::string& reason,
                        const SaveOptions& options) {
    std::string target;
    struct stat old;
    bool exists = false;
    if (!FollowLinks(path, target, reason) || !Inspect(target, old, exists, reason)) return false;
    const Outcome outcome =
        SaveByRename(target, text, exists ? &old : nullptr, options.synced, reason);
    if (outcome != Outcome::NeedsInPlace) return outcome == Outcome::Saved;
    return SaveInPlace(path, target, text, options, reason);
}
