/*
 * Helpers for a save: its temporary is named in DirectoryOf's folder, filled by WriteAll and given
 * NewFileMode, and SyncDirectory follows the rename.
 */
#include "platform/FileSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    // umask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(fd, p, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // After a short write, the loop goes on with the rest.
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
