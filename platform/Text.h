// Small text helpers shared by the readers and the commands: a piece of a
// file shown in a message, a message made safe for a terminal, and the ending
// of a file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// text in double quotes, cut after most characters ("..." then follows) and
// with bytes outside printable ASCII shown as '?': it comes from a file and
// ends up on a terminal or the status line.
std::string Quoted(std::string_view text, std::size_t most = 24);

// text with control characters (below 32, and 127) shown as '?', other bytes
// as they are: a name on a terminal must not move the cursor or clear it.
std::string Printable(std::string_view text);

// True when text ends in tail, ignoring the case of ASCII letters; tail is
// given in lower case (".tmx").
bool EndsWithNoCase(std::string_view text, std::string_view tail);
