// Reads a whole file that is meant to be small: a map or a Tiled map. Only a
// regular file is read, so a directory, a FIFO or a device fails at once with
// its reason rather than later with a puzzling one (or a hang).
#pragma once

#include <cstddef>
#include <string>

#include "platform/Refusal.h"

// Fills bytes with the file at path, or refuses it naming path: the system's
// text, "not a regular file", or "the file is larger than N MiB" for one of
// more than limit bytes, also when it grows past it while it is read.
Refused ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes);
