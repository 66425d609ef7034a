// Watches the map file for a change made by another program (a text editor,
// git, torq-map import) while the designer's work is kept (editor/Recovery.h):
// a look every two seconds, and one at the next frame after a focus gain.
// With nothing unsaved the changed file is loaded as one undo step; unsaved
// changes are kept, and the next save keeps that version as a copy first.
#pragma once

#include <string>

// From now on, mapPath as it is now counts as seen.
void StartWatchingMapFile(const std::string& mapPath);
// Each frame: looks at the map file when a look is due.
void WatchMapFile();
// Milliseconds until the next look is due, 0 when one is.
int MapFileLookMsLeft();
// The designer is back from another program: a look at the next frame.
void LookAtMapFileSoon();
void StopWatchingMapFile();
