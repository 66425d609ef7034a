// What goes wrong is answered in one of three tiers, each in its own way:
//  - A programmer's mistake, a broken contract between the program's own
//    parts: an assert with a message saying which (the sanitizer builds keep
//    them).
//  - Bad input from outside (a file, a line or place in it, an argument): a
//    Refusal, handed back to the caller, which tells the user in its own
//    words and loses nothing.
//  - The platform failing so that the editor cannot go on: at start-up a
//    StartupFailure, while running a DisplayLost, thrown to main, which
//    shows it and ends the program with status 1 (engine/StartupFailure.h).
#pragma once

#include <optional>
#include <string>
#include <utility>

// This input is refused: why, and where.
struct Refusal {
    Refusal() = default;
    explicit Refusal(std::string reason, std::string place = "", std::string file = "")
        : reason(std::move(reason)), place(std::move(place)), file(std::move(file)) {}

    std::string reason;  // e.g. "expected an integer, found \"x\""
    int line = 0;        // 1-based line at fault; 0 when no line is to blame
    std::string place;   // where else in the input, e.g. "layer \"terrain\", cell 3, 4"
    std::string file;    // the file refused, where the refusal names it

    // "line 12: <reason>", "<place>: <reason>", or the reason alone.
    std::string describe() const;
    // "<file>: " before describe(), when a file is named.
    std::string describeWithFile() const;
};

// What a reader of outside input returns: nothing, or why it refuses it.
using Refused = std::optional<Refusal>;
