/*
 * Carries the C reader's result into C++: a refusal leaves bytes untouched, a success copies the
 * malloc'd buffer and frees it.
 */
#include "platform/SmallFile.h"

#include <cstdlib>

Refused ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
    char* read = nullptr;
    std::size_t size = 0;
    char reason[256];
    if (!torq_read_small_file(path.c_str(), limit, &read, &size, reason, sizeof reason))
        return Refusal(reason, "", path);
    bytes.assign(read, size);
    std::free(read);
    return std::nullopt;
}
