// Warnings about configuration lines that the reader takes in a way their
// writer may not expect: an entry without one blank on each side of its "=",
// a key nobody reads, a key given again, a number key given text (which reads
// as 0) or a value outside its range, a text key given only digits (which
// reads as empty text), and bytes that end no line or cut a name short. They
// change nothing of what is read.
#pragma once

#include <climits>
#include <string>
#include <vector>

struct KnownKey {
    const char* name;
    bool number;  // read as a number; otherwise as text
    // A number read as a whole one, kept to least..most.
    long least = LONG_MIN;
    long most = LONG_MAX;
};

// One warning per such line of the named file, naming the file and the line
// ("engine.cfg line 6: ..."), its text quoted and cut short; none for a file
// that cannot be read, which the reader reports itself.
std::vector<std::string> ConfigWarnings(const std::string& fileName,
                                        const std::vector<KnownKey>& known);
