// torq-map: checks map files, renders them as images, and takes them to and
// from Tiled, with the editor's own map reader, writer and drawing code, for
// build steps, web pages, reviews and designers. Each command is in a file
// of its own (CheckCommand.cpp, RenderCommand.cpp, ...); here they are named.
#include <cstring>
#include <string>
#include <vector>

#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"

namespace {
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Arguments& line);
};

const Command Commands[] = {
    {"check", CheckUsage, RunCheck},    {"render", RenderUsage, RunRender},
    {"export", ExportUsage, RunExport}, {"import", ImportUsage, RunImport},
    {"diff", DiffUsage, RunDiff},       {"merge", MergeUsage, RunMerge},
    {"text", TextUsage, RunText},
};

// Each command's synopsis, then how to ask for a command's whole usage.
std::string Usage() {
    std::string usage, names;
    for (const Command& command : Commands) {
        std::string synopsis = command.usage;
        synopsis.erase(synopsis.find('\n') + 1);
        if (!usage.empty()) synopsis.replace(0, std::strlen("usage:"), "      ");
        usage += synopsis;
        names += (names.empty() ? "" : " | ") + std::string(command.name);
    }
    return usage + "       torq-map [" + names + "] --help\n";
}

const Command* Find(const std::string& name) {
    for (const Command& command : Commands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return WrongArgument("no command given", Usage().c_str());
    if (args[0] == "--help" || args[0] == "-h") return Help(Usage().c_str());
    const Command* command = Find(args[0]);
    if (!command) return WrongArgument("unknown command " + args[0], Usage().c_str());

    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (HelpAsked(rest)) return Help(command->usage);
    Arguments line(command->usage);
    if (const Refused wrong = line.read(rest)) return line.wrong(wrong->reason);
    return command->run(line);
}
