#include "config/RunLog.h"

#include <cstdio>

#include "platform/Clock.h"

RunLogStream runLogStream;

// The line is taken by value, as every caller of the log has always passed it.
// cppcheck-suppress passedByValue
void RunLog(std::string line) {
    if (!runLogStream.opened) {
        // Binary, so that the CR LF below reaches the file unchanged on every platform.
        runLogStream.file.reset(std::fopen("runlog.txt", "wb"));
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
}
