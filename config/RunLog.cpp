#include "config/RunLog.h"

#include <cstdio>
#include <fstream>

#include "platform/Clock.h"

namespace {
// Opened by the first line of a run; closed by its destructor when the process exits.
std::ofstream logStream;
bool logOpened = false;
}  // namespace

// The line is taken by value, as every caller of the log has always passed it.
// cppcheck-suppress passedByValue
void RunLog(std::string line) {
    if (!logOpened) {
        // Binary, so that the CR LF below reaches the file unchanged on every platform.
        logStream.open("runlog.txt", std::ios::out | std::ios::trunc | std::ios::binary);
        logOpened = true;
    }
    const TimeOfDay now = CurrentUtcTime();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]  ", now.hour, now.minute, now.second);
    // A stream that failed to open or to write drops the line: logging never stops the program.
    logStream << stamp << line << "\r\n" << std::flush;
}

void ResetRunLogForTesting() {
    logStream.close();
    logStream.clear();
    logOpened = false;
}
