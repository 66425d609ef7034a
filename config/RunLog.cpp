#include "config/RunLog.h"

#include <cstdio>
#include <filesystem>

#include "platform/Clock.h"

RunLogStream runLogStream;

namespace {
const char* const LogName = "runlog.txt";

// Emptying a file at open frees its blocks, which costs ext4 a few hundred
// microseconds of every start; so an earlier log is written over from its
// start instead, and what is left of it is cut after the first line.
// Binary, so that the CR LF below reaches the file unchanged on every platform.
std::FILE* OpenOverEarlierLog() {
    if (std::FILE* earlier = std::fopen(LogName, "r+b")) return earlier;
    return std::fopen(LogName, "wb");
}

void CutEarlierLog(std::FILE* file) {
    const long end = std::ftell(file);
    std::error_code ignored;  // a log that cannot be cut keeps its first lines right
    if (end >= 0) std::filesystem::resize_file(LogName, static_cast<std::uintmax_t>(end), ignored);
}
}  // namespace

// The line is taken by value, as every caller of the log has always passed it.
// cppcheck-suppress passedByValue
void RunLog(std::string line) {
    const bool first = !runLogStream.opened;
    if (first) {
        runLogStream.file.reset(OpenOverEarlierLog());
        runLogStream.opened = true;
    }
    const TimeOfDay now = CurrentUtcTime();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]  ", now.hour, now.minute, now.second);
    // A log that failed to open or to write drops the line: logging never stops the program.
    std::FILE* file = runLogStream.file.get();
    if (!file) return;
    std::fputs(stamp, file);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputs("\r\n", file);
    std::fflush(file);
    if (first) CutEarlierLog(file);
}
