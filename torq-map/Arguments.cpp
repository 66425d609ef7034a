/*
 * Turns the first line of a usage text into a list of operands and a table of options, then sorts
 * a command's arguments by that table. The work is in read, which parses the synopsis, walks the
 * arguments once from left to right and counts the operands at the end. What it accepts gathers in
 * operands_ and options_, where value looks options up afterwards. read adds to both without
 * clearing them, so one object serves one command line, and after a refusal they may hold the
 * arguments that came before it.
 */
#include "torq-map/Arguments.h"

#include <sstream>

#include "torq-map/CommandLine.h"

namespace {
// What a synopsis allows.
struct Synopsis {
    std::string command;
    std::vector<std::string> operands;
    bool lastRepeats = false;             // the last operand is written "NAME..."
    std::map<std::string, bool> options;  // each option: whether it takes a value
};

Synopsis ReadSynopsis(const std::string& usage) {
    std::istringstream line(usage.substr(0, usage.find('\n')));
    Synopsis synopsis;
    std::string word;
    line >> word >> word >> synopsis.command;  // "usage: torq-map NAME"
    while (line >> word) {
        // Words are split at blanks, so a missing "]" marks an option with a value: "[--quiet]" is
        // stored as "--quiet" with false, while "[--png" is stored as "--png" with true and "OUT]"
        // is read past.
        if (word.front() == '[') {
            const bool flag = word.back() == ']';
            synopsis.options[word.substr(1, word.size() - (flag ? 2 : 1))] = !flag;
            if (!flag) line >> word;  // the value's name, "DIR]"
        } else if (word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0) {
            synopsis.operands.push_back(word.substr(0, word.size() - 3));
            synopsis.lastRepeats = true;
        } else {
            synopsis.operands.push_back(word);
        }
    }
    return synopsis;
}

// "render needs FILE and OUT", "check needs at least one FILE".
std::string OperandsNeeded(const Synopsis& synopsis) {
    std::string text = synopsis.command + " needs ";
    const std::size_t count = synopsis.operands.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Three operands A, B and C come out as "A, B and C".
        if (i > 0) text += i + 1 == count ? " and " : ", ";
        if (i + 1 == count && synopsis.lastRepeats) text += "at least one ";
        text += synopsis.operands[i];
    }
    return text;
}
}  // namespace

Refused Arguments::read(const std::vector<std::string>& args) {
    const Synopsis synopsis = ReadSynopsis(usage_);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOption(arg)) {
            operands_.push_back(arg);
            continue;
        }
        const auto option = synopsis.options.find(arg);
        if (option == synopsis.options.end()) return Refusal("unknown option " + arg);
        if (options_.count(arg)) return Refusal(arg + " is given twice");
        const bool takesValue = option->second;
        // This must come before args[i + 1] is looked at, which would lie past the end for a last
        // argument.
        if (takesValue && i + 1 == args.size()) return Refusal(arg + " needs a value");
        // An empty value is most often a variable left unset.
        if (takesValue && args[i + 1].empty()) return Refusal(arg + " needs a value, not \"\"");
        // Stepping i over the value keeps it from being read as an operand or an option, so a
        // value may itself start with "-".
        options_[arg] = takesValue ? args[++i] : "";
    }
    // "diff A B" takes exactly 2 operands, "check FILE..." 1 or more. The commands index
    // operands() without looking at its size, so they depend on this count.
    const std::size_t needed = synopsis.operands.size();
    const bool countRight =
        synopsis.lastRepeats ? operands_.size() >= needed : operands_.size() == needed;
    if (!countRight) return Refusal(OperandsNeeded(synopsis));
    return std::nullopt;
}

std::string Arguments::value(const std::string& option, const std::string& fallback) const {
    const auto given = options_.find(option);
    return given == options_.end() ? fallback : given->second;
}

int Arguments::wrong(const std::string& why) const { return WrongArgument(why, usage_); }
