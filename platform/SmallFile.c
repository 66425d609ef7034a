/* Opens a path, checks the open descriptor rather than the path, so that the file judged is the
   file read, and then reads to its end. The limit and the caller's reason buffer travel together
   in one request, which lets a failure write its reason and yield the 0 to return in a single
   call. Whatever the checks or the read decide, the descriptor is closed at one place. */
#define _POSIX_C_SOURCE 200809L
#include "platform/SmallFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef struct {
    size_t limit;
    char *reason;
    size_t room;
} request;

static int Refuse(const request *r, const char *reason) {
    snprintf(r->reason, r->room, "%s", reason);
    return 0;
}

static int TooLarge(const request *r) {
    snprintf(r->reason, r->room, "the file is larger than %lu MiB", (unsigned long)(r->limit >> 20));
    return 0;
}

/* The whole of fd into *bytes, *size long. */
static int ReadAll(const request *r, int fd, size_t expected, char **bytes, size_t *size) {
    /* The byte beyond the expected size lets a file that has not grown reach its end without a
       realloc: 10 bytes get a capacity of 11, and the read at 10 returns 0. */
    size_t capacity = expected + 1, used = 0;
    char *buffer = (char *)malloc(capacity);
    if (!buffer) return Refuse(r, "out of memory");
    for (;;) {
        ssize_t got;
        if (used == capacity) {
            /* A full buffer larger than the limit already proves the file too large, so it is not
               doubled again. */
            char *grown = capacity > r->limit ? NULL : (char *)realloc(buffer, capacity * 2);
            if (!grown) {
                free(buffer);
                return capacity > r->limit ? TooLarge(r) : Refuse(r, "out of memory");
            }
            buffer = grown;
            capacity *= 2;
        }
        got = read(fd, buffer + used, capacity - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            free(buffer);
            return Refuse(r, strerror(errno));
        }
        if (got == 0) break;
        used += (size_t)got;
    }
    /* Doubling can overshoot the limit: with a limit of 10 and 8 bytes expected, capacity goes
       from 9 to 18, and a file grown to 12 bytes is caught only here. */
    if (used > r->limit) {
        free(buffer);
        return TooLarge(r);
    }
    *bytes = buffer;
    *size = used;
    return 1;
}

int torq_read_small_file(const char *path, size_t limit, char **bytes, size_t *size, char *reason,
                         size_t room) {
    const request r = {limit, reason, room};
    /* Non-blocking, so that opening a FIFO with no writer returns at once. */
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    int ok = 0;
    if (fd < 0) return Refuse(&r, strerror(errno));
    if (fstat(fd, &info) != 0)
        Refuse(&r, strerror(errno));
    else if (S_ISDIR(info.st_mode))
        Refuse(&r, strerror(EISDIR));
    else if (!S_ISREG(info.st_mode))
        Refuse(&r, "not a regular file");
    else if ((unsigned long long)info.st_size > limit)
        TooLarge(&r);
    else
        ok = ReadAll(&r, fd, (size_t)info.st_size, bytes, size);
    close(fd);
    return ok;
}
