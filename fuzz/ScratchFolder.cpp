/*
 * The first call makes the folder and registers its removal at exit; later calls return the same
 * stored path.
 */
#include "fuzz/ScratchFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
// Never destroyed, so that the exit handler can still read it.
const std::string* folder = nullptr;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
}
}  // namespace

const std::string& ScratchFolder() {
    if (folder) return *folder;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torq-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) {
        std::perror("cannot make the fuzz target's folder");
        std::abort();
    }
    folder = new std::string(pattern);
    // Registered only once folder is set, because the handler dereferences it.
    std::atexit(RemoveFolder);
    return *folder;
}
