// The maps directory of a page lives in memory and is kept in the browser's
// store (web/storage.js): what a save wrote is there once the page wrote it.
#include <cstdlib>

#include "platform/Storage.h"

extern "C" char* torq_sync_storage();  // web/library.js; the reason, malloc'd, or null

bool KeepWrittenFiles(std::string& reason) {
    char* error = torq_sync_storage();
    if (!error) return true;
    reason = error;
    std::free(error);
    return false;
}
