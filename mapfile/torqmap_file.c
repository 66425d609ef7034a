/* Reading a map file from disk: the one place the library touches files.
 * Only a regular file is read, so that a directory, a FIFO or a device fails
 * at once with its reason rather than later with a puzzling one (or a hang). */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "torqmap.h"

static int Refuse(torqmap_error *error, const char *reason) {
    if (error) {
        error->line = 0;
        snprintf(error->message, sizeof error->message, "%s", reason);
    }
    return 0;
}

static int TooLarge(torqmap_error *error) {
    char reason[64];
    snprintf(reason, sizeof reason, "the file is larger than %d MiB",
             (int)(TORQMAP_MAX_BYTES >> 20));
    return Refuse(error, reason);
}

/* The whole of fd into *bytes (malloc'd, *size long); 0 with error filled. A
 * file that grows past the limit while it is read is refused too. */
static int ReadAll(int fd, size_t expected, char **bytes, size_t *size, torqmap_error *error) {
    size_t capacity = expected + 1, used = 0;
    char *buffer = (char *)malloc(capacity);
    if (!buffer) return Refuse(error, "out of memory");
    for (;;) {
        ssize_t got;
        if (used == capacity) {
            char *grown = capacity > TORQMAP_MAX_BYTES ? NULL : (char *)realloc(buffer, capacity * 2);
            if (!grown) {
                free(buffer);
                return capacity > TORQMAP_MAX_BYTES ? TooLarge(error)
                                                    : Refuse(error, "out of memory");
            }
            buffer = grown;
            capacity *= 2;
        }
        got = read(fd, buffer + used, capacity - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            free(buffer);
            return Refuse(error, strerror(errno));
        }
        if (got == 0) break;
        used += (size_t)got;
    }
    if (used > TORQMAP_MAX_BYTES) {
        free(buffer);
        return TooLarge(error);
    }
    *bytes = buffer;
    *size = used;
    return 1;
}

torqmap *torqmap_read_file(const char *path, torqmap_error *error) {
    /* Non-blocking, so that opening a FIFO with no writer returns at once. */
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    char *bytes = NULL;
    size_t size = 0;
    int ok = 0;
    torqmap *map;
    if (fd < 0) {
        Refuse(error, strerror(errno));
        return NULL;
    }
    if (fstat(fd, &info) != 0)
        Refuse(error, strerror(errno));
    else if (S_ISDIR(info.st_mode))
        Refuse(error, strerror(EISDIR));
    else if (!S_ISREG(info.st_mode))
        Refuse(error, "not a regular file");
    else if ((unsigned long long)info.st_size > TORQMAP_MAX_BYTES)
        TooLarge(error);
    else
        ok = ReadAll(fd, (size_t)info.st_size, &bytes, &size, error);
    close(fd);
    if (!ok) return NULL;
    map = torqmap_parse(bytes, size, error);
    free(bytes);
    return map;
}
