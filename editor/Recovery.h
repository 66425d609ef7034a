// Keeps a designer's unsaved work, with the designer's set of actions: while
// the map on screen differs from the saved one it is kept in .<map name>.unsaved in the maps directory
// (made afresh at every write, every autosave_seconds and at every end, with
// a mark of the map file it was made from), which a save removes; the next
// start finds it and puts it back as one undoable step. A second editor on
// the same map keeps its own, .<map name>.unsaved-2, and so on.
#pragma once

#include <string>

// The longest autosave period in seconds: a longer one is no timer a designer
// would want; it also keeps the milliseconds within SDL's 32-bit ticks.
constexpr long MaxAutosaveSeconds = 24L * 60 * 60;

// At start, once the map has been opened: reads autosave_seconds, lets saves
// keep the files they replace unseen, and brings back a recovery file that
// holds a good map other than the one on screen. Called with the designer's
// set of actions only (app/EditorApplication.cpp); without it nothing is kept.
void StartKeepingWork();
// Each frame after the events: removes the recovery file after a save,
// writes it when the timer is due and something changed, and on a quit
// request (Escape, the window's close, SIGTERM, SIGHUP, SIGQUIT) writes it a
// last time; when that write fails the quit is held back once, saying why.
// Losing the X display writes it too, as the process ends.
void KeepWork();
// Milliseconds until the timer or the next look at the map file
// (editor/MapFileWatch.h) is due, 0 when one is; -1 when nothing is kept. A loop that waits for input at rest (the
// browser's) wakes by then.
int KeepWorkMsLeft();
// The last write, when the map has changes the recovery file does not hold;
// also the quit button's, just before it ends the process.
void KeepWorkAtEnd();
// The recovery file's path while work is kept; empty when it is not. The
// browser's page keeps the unsaved map itself when its tab closes.
std::string KeptWorkPath();
// What the recovery file would hold now: the map on screen while it has
// unsaved changes, with its mark; empty when there are none.
std::string UnsavedWorkText();
// Before the map manager goes: nothing is kept after this.
void StopKeepingWork();
