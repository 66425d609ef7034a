// Makes the files written to the maps directory outlast the program. A
// desktop's files already do once written and synced; a browser page keeps
// its maps directory in the browser's own storage (IndexedDB), which a save
// writes out to before it may say that the map was saved.
#pragma once

#include <string>

// False, with the reason, when the storage did not take the files.
bool KeepWrittenFiles(std::string& reason);
