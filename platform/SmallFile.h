/* Reads a whole file that is meant to be small: a map, a Tiled map, a
 * configuration. Only a regular file is read, so a directory, a FIFO or a
 * device fails at once with its reason rather than later with a puzzling one
 * (or a hang). Written in C, so that the map library reads its files with it
 * too; ReadSmallFile is its face for C++. */
#ifndef TORQ_SMALL_FILE_H
#define TORQ_SMALL_FILE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Not part of the map library's interface, though the library holds it. */
#if defined(__GNUC__)
#define TORQ_SMALL_FILE_HIDDEN __attribute__((visibility("hidden")))
#else
#define TORQ_SMALL_FILE_HIDDEN
#endif

/* Returns 1 with *bytes (malloc'd, free() them) the file at path, *size of
 * them; else 0 with reason (room bytes) the system's text, "not a regular
 * file", or "the file is larger than N MiB" for one of more than limit bytes,
 * also when it grows past it while it is read. */
TORQ_SMALL_FILE_HIDDEN int torq_read_small_file(const char *path, size_t limit,
                                                char **bytes, size_t *size, char *reason,
                                                size_t room);

#ifdef __cplusplus
}

#include <string>

#include "platform/Refusal.h"

// The same into bytes, or a refusal naming path.
Refused ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes);
#endif

#endif
