// Test support: what tests do to program-wide state that a run never does.
// A run sets up its objects once and keeps them until the process ends;
// tests share one process, so each fixture puts back what it changed, and
// after every test a check fails the test that left anything behind.
#pragma once

#include <gtest/gtest.h>

#include "tests/ProgramReset.h"

// For tests that change program-wide objects and need nothing else set up.
class ProgramStateTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramState(); }
};
