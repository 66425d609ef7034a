// The editor's command line: torq-editor [MAP], or --help.
#pragma once

#include <optional>
#include <string>

struct CommandLine {
    enum class Action { Run, Help, Refuse } action = Action::Run;
    std::optional<std::string> map;  // Run: the map named, if any
    std::string refusal;             // Refuse: why, as one line
};

// An argument starting with "-" other than --help, or a second argument, is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints, and a refusal after its reason.
extern const char* const Usage;
