// What tests reach inside the program: resets of program-wide state that a
// run never needs, and switches and counters of the frame cache. Each is
// defined in the file that owns the state.
#pragma once

#include "platform/Clock.h"

// Replaces the run log's clock; nullptr puts the system's back (platform/Clock.cpp).
void SetClockForTesting(TimeOfDay (*clock)());
// Closes the run log, so that the next line opens (and truncates) it again.
void ResetRunLogForTesting();
// Clears the status line.
void ResetStatusLineForTesting();
// Forgets the loaded font, so the next text loads it again.
void ResetBitmapFontForTesting();
// Puts the edit mode, the chosen object types and the brush back to their start values.
void ResetEditingStateForTesting();

// Forgets what the screen shows, as at start.
void ResetFrameCache();
// On by default; off, every frame composes and presents the whole picture
// (tests compare both).
extern bool skipUnchangedFrames;
// When set, sees the rectangles of every present, the whole screen as one.
struct SDL_Rect;
extern void (*presentObserver)(const SDL_Rect* rects, int count);
