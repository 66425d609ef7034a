// Keeps a designer's unsaved work, with the designer's set of actions: while
// the map on screen differs from the saved one it is kept in
// .<map name>.unsaved in the maps directory (written as a save writes, every
// autosave_seconds and at every end), which is removed on a save or an undo
// back to the saved map; the next start finds it and puts it back as one
// undoable step.
#pragma once

// At start, once the map has been opened, with the designer's set of actions
// only (app/EditorApplication.cpp): reads autosave_seconds, lets saves keep
// the files they replace unseen, and brings back a recovery file that holds a
// good map other than the one on screen. Without it nothing is kept.
void StartKeepingWork();
// Each frame after the events (handledEvent: there were any): removes the
// recovery file once nothing is unsaved, writes it when the timer is due and
// something changed, and on a quit request (Escape, the window's close,
// SIGTERM) writes it a last time.
void KeepWork(bool handledEvent);
// Milliseconds until the timer is next due, 0 when it is; -1 without a timer.
// A loop that waits for input at rest (the browser's) wakes by then.
int KeepWorkMsLeft();
// The last write, when the map has changes the recovery file does not hold;
// also the quit button's, just before it ends the process.
void KeepWorkAtEnd();
// Before the map manager goes: nothing is kept after this.
void StopKeepingWork();
