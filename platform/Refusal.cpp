/*
 * Builds the message texts; a line number above 0 takes precedence over a place.
 */
#include "platform/Refusal.h"

std::string Refusal::describe() const {
    if (line > 0) return "line " + std::to_string(line) + ": " + reason;
    return place.empty() ? reason : place + ": " + reason;
}

std::string Refusal::describeWithFile() const {
    return file.empty() ? describe() : file + ": " + describe();
}
