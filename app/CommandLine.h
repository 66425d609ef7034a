// The editor's command line: torq-editor [MAP], or --help.
#pragma once

#include <optional>
#include <string>

#include "platform/Refusal.h"

struct CommandLine {
    enum class Action { Run, Help } action = Action::Run;
    std::optional<std::string> map;  // Run: the map named, if any
};

// Fills line from the arguments; an argument starting with "-" other than
// --help, or a second map, is refused with why, as one line.
Refused ParseCommandLine(int argc, const char* const* argv, CommandLine& line);

// What --help prints, and a refusal after its reason.
extern const char* const Usage;
