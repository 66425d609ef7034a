#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {
bool Fail(std::string& reason, const std::string& what) {
    reason = what;
    return false;
}

std::string TooLarge(std::size_t limit) {
    return "the file is larger than " + std::to_string(limit >> 20) + " MiB";
}

bool ReadAll(int fd, std::size_t expected, std::size_t limit, std::string& bytes,
             std::string& reason) {
    bytes.clear();
    bytes.reserve(expected);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(reason, std::strerror(errno));
        if (got == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > limit) return Fail(reason, TooLarge(limit));
    }
}
}  // namespace

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes,
                   std::string& reason) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(reason, std::strerror(errno));
    struct stat info;
    bool ok = false;
    if (fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        reason = std::strerror(EISDIR);
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (static_cast<std::uint64_t>(info.st_size) > limit)
        reason = TooLarge(limit);
    else
        ok = ReadAll(fd, static_cast<std::size_t>(info.st_size), limit, bytes, reason);
    close(fd);
    return ok;
}
