// Test support, for the unit tests and the fuzzers: putting every
// program-wide object back as the process starts, which a run never does.
#pragma once

// Destroys the application and the managers, empties the task, widget, object
// and key lists, frees the sheets and the font, clears the status line, the
// editing state, the chosen set of actions and the history, closes the run
// log, forgets the screen and ends SDL. Widgets are not owned by their list
// and are left to their maker.
void ResetProgramState();

// Chooses the set of actions as start-up does for extras = 1 (the designer's) or 0.
void ChooseActions(bool designer);
