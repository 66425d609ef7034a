// A torq-map command's arguments, read by the synopsis that opens its usage,
// "usage: torq-map NAME OPERAND... [--flag] [--option VALUE]", where an
// operand written "FILE..." takes one or more. Every command reads its line
// so: the first unknown option, option given twice, or option without its
// value or with an empty one, is refused; then a wrong number of operands.
// What the values must be is the command's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Refusal.h"

class Arguments {
public:
    // usage lives as long as this (it is a command's constant text).
    explicit Arguments(const char* usage) : usage_(usage) {}

    // Reads args, those after the command's name, or refuses them.
    Refused read(const std::vector<std::string>& args);

    const std::vector<std::string>& operands() const { return operands_; }
    bool has(const std::string& option) const { return options_.count(option) > 0; }
    // The value given with option, or fallback when it was not given.
    std::string value(const std::string& option, const std::string& fallback = "") const;
    // Prints why and the command's usage on standard error; returns ExitWrongArgument.
    int wrong(const std::string& why) const;

private:
    const char* usage_;
    std::vector<std::string> operands_;
    std::map<std::string, std::string> options_;  // a flag's value is empty
};
