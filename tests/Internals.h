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

// Frees the backdrop and forgets every picture kept, as at start.
void ResetFrameCache();
// How many times the backdrop has been drawn since the last reset.
unsigned long BackdropDrawCount();
// On by default; off, every frame composes and presents (tests compare both).
extern bool skipUnchangedFrames;
