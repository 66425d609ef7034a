/*
 * Makes files at names where something unwanted may already stand. Both writers create a file that
 * is sure to be new, hand it to Fill, which writes, syncs and closes it, and then sync the folder;
 * ReplaceWithNewFile renames in between. FileLock locks a file it opens or creates, then checks
 * that the name still leads to it.
 */
#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileSteps.h"

namespace {
// Fills an open new file and closes it; on failure removes it.
bool Fill(int fd, const std::string& path, const std::string& text, std::string& reason) {
    // Both callers create the file with mode 0600, so the usual mode is set here.
    bool ok = fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // Kept now, as close and unlink may change errno; the first error is the one reported.
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return true;
    unlink(path.c_str());
    reason = std::strerror(error);
    return false;
}
}  // namespace

bool WriteNewFile(const std::string& path, const std::string& text, std::string& reason) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!Fill(fd, path, text, reason)) return false;
    SyncDirectory(DirectoryOf(path));
    return true;
}

bool ReplaceWithNewFile(const std::string& path, const std::string& text, std::string& reason) {
    std::string temporary = DirectoryOf(path) + "/" + SaveTemporaryPrefix + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!Fill(fd, temporary, text, reason)) return false;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

FileLock::FileLock(const std::string& lockPath) : path(lockPath) {
    // A lock file removed by its last holder between our open and our lock
    // is no lock: try again on the name as it now stands.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int opened = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        // O_NOFOLLOW makes open fail with ELOOP on a link; the link itself is removed and the next
        // attempt can make a real file.
        if (opened < 0 && errno == ELOOP && unlink(path.c_str()) == 0) continue;
        if (opened < 0) return;
        struct stat held, named;
        if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
            busy = errno == EWOULDBLOCK;
            close(opened);
            return;
        }
        if (fstat(opened, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            fd = opened;
            return;
        }
        close(opened);
    }
}

FileLock::~FileLock() {
    if (fd < 0) return;
    // The name goes while the lock is still held, so whoever opened this file earlier can lock it
    // only after close, and then finds that the name no longer matches.
    unlink(path.c_str());
    close(fd);
}
