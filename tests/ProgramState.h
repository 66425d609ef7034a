// Test support: what tests do to program-wide state that a run never does.
// A run sets up its objects once and keeps them until the process ends;
// tests share one process, so each fixture puts back what it changed, and
// after every test a check fails the test that left anything behind.
#pragma once

#include <gtest/gtest.h>

// Puts every program-wide object back as the process starts: destroys the
// application and the managers, empties the task, widget, object and key
// lists, frees the sheets and the font, clears the status line, the editing
// state and the history, closes the run log, forgets the screen and ends SDL.
// Widgets are not owned by their list and are left to the process's end.
void ResetProgramState();

// For tests that change program-wide objects and need nothing else set up.
class ProgramStateTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramState(); }
};
