#include "platform/Storage.h"

// A save has synced its file and its folder itself.
bool KeepWrittenFiles(std::string&) { return true; }
