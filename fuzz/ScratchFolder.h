// A temporary folder of the fuzz target's own, below $TMPDIR (or /tmp), made
// on first use and removed at exit, so that a run leaves nothing in the
// folder it was started in.
#pragma once

#include <string>

const std::string& ScratchFolder();
