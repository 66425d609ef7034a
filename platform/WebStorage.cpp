// The maps directory of a page is IndexedDB (IDBFS, web/page.js): what a
// save wrote lives in memory until the file system is synced out to it.
#include <cstdlib>

#include "platform/Storage.h"

extern "C" char* torq_sync_storage();  // web/library.js; the error, malloc'd, or null

bool KeepWrittenFiles(std::string& reason) {
    char* error = torq_sync_storage();
    if (!error) return true;
    reason = std::string("the browser's storage did not keep it: ") + error;
    std::free(error);
    return false;
}
