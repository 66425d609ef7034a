/* Reading a map file from disk: the one place the library touches files. */
#include <stdlib.h>

#include "platform/SmallFile.h"
#include "torqmap.h"

torqmap *torqmap_read_file(const char *path, torqmap_error *error) {
    torqmap_error unread;
    char *bytes = NULL;
    size_t size = 0;
    torqmap *map;
    if (!torq_read_small_file(path, TORQMAP_MAX_BYTES, &bytes, &size, unread.message,
                              sizeof unread.message)) {
        unread.line = 0;
        if (error) *error = unread;
        return NULL;
    }
    map = torqmap_parse(bytes, size, error);
    free(bytes);
    return map;
}
