/*
 * Opens the path once, checks type and size on the open descriptor and reads from that same
 * descriptor, so the file checked is the file read even if the path comes to name another one
 * meanwhile. Refusals found after the open are gathered in one variable, so the descriptor is
 * closed for each of them. Those made before reading starts leave bytes untouched.
 */
#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {
Refusal Refuse(const std::string& path, const std::string& reason) {
    return Refusal(reason, "", path);
}

Refusal TooLarge(const std::string& path, std::size_t limit) {
    // Whole MiB, rounded down: a limit of 3145728 bytes gives 3.
    return Refuse(path, "the file is larger than " + std::to_string(limit >> 20) + " MiB");
}

Refused ReadAll(int fd, const std::string& path, std::size_t expected, std::size_t limit,
                std::string& bytes) {
    bytes.clear();
    bytes.reserve(expected);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refuse(path, std::strerror(errno));
        if (got == 0) return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(got));
        // Checked after the append, so bytes can pass the limit by up to one chunk of 65536 bytes,
        // and still holds them when the file is refused.
        if (bytes.size() > limit) return TooLarge(path, limit);
    }
}
}  // namespace

Refused ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refuse(path, std::strerror(errno));
    struct stat info;
    Refused refused;
    if (fstat(fd, &info) != 0)
        refused = Refuse(path, std::strerror(errno));
    else if (S_ISDIR(info.st_mode))
        refused = Refuse(path, std::strerror(EISDIR));
    else if (!S_ISREG(info.st_mode))
        refused = Refuse(path, "not a regular file");
    else if (static_cast<std::uint64_t>(info.st_size) > limit)
        refused = TooLarge(path, limit);
    else
        refused = ReadAll(fd, path, static_cast<std::size_t>(info.st_size), limit, bytes);
    close(fd);
    return refused;
}
