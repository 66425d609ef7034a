// Sleeping on a file descriptor, such as the X server's connection, until it
// has something to read: a wait that costs nothing until then.
#pragma once

// Returns once fd is readable, msLeft milliseconds have passed (never, when
// negative) or a signal came; the caller looks again at what it waits for.
// POSIX only: on Windows the display gives no descriptor to wait on.
void WaitUntilReadable(int fd, int msLeft);
