/*
 * Reads the arguments left to right into the caller's line, stopping at --help or the first
 * refusal.
 */
#include "app/CommandLine.h"

const char* const Usage =
    "usage: torq-editor [MAP]\n"
    "  MAP     the map that Save and Load use, in the maps directory, in place of\n"
    "          engine.cfg's mapname; loaded at start-up when its file exists\n"
    "  --help  print this and exit\n";

Refused ParseCommandLine(int argc, const char* const* argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Returning here leaves later arguments unchecked: "--help -x" asks for help, while "-x
        // --help" is refused.
        if (argument == "--help") {
            line.action = CommandLine::Action::Help;
            return std::nullopt;
        }
        if (argument.rfind('-', 0) == 0) return Refusal("unknown option " + argument);
        if (line.map) return Refusal("more than one map named: " + *line.map + ", " + argument);
        line.map = argument;
    }
    return std::nullopt;
}
