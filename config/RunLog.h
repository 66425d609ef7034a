// The run log, runlog.txt in the working directory: time-stamped lines of
// what was read from configuration files. The file is truncated on the first
// line of a run; a log that cannot be written drops its lines silently.
#pragma once

#include <string>

// Appends "[HH:MM:SS]  <line>" (UTC) with a CR LF line end and flushes.
void RunLog(std::string line);
