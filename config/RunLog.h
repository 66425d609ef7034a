// The run log, runlog.txt in the working directory: time-stamped lines of
// what was read from configuration files. The file is truncated on the first
// line of a run; a log that cannot be written drops its lines silently.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Appends "[HH:MM:SS]  <line>" (UTC) with a CR LF line end and flushes.
void RunLog(std::string line);

// The one log stream of the process: opened by the first line, closed when
// the process exits.
struct RunLogStream {
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file;
    bool opened = false;
};
extern RunLogStream runLogStream;
