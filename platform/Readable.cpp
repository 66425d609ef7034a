/*
 * Wraps poll for a single descriptor, ignoring its result and returned events.
 */
#include "platform/Readable.h"

#ifndef _WIN32
#include <poll.h>

void WaitUntilReadable(int fd, int msLeft) {
    pollfd descriptor = {fd, POLLIN, 0};
    poll(&descriptor, 1, msLeft);
}
#endif
