// torq-map text: a map as rows of tile numbers, for people and for git's textconv.
#include <cstdio>
#include <string>

#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"
#include "torq-map/MapReport.h"

extern const char TextUsage[] =
    "usage: torq-map text MAP\n"
    "Prints the map for people and for git diff: its 64 rows from top to bottom,\n"
    "each cell's tile number, then the objects one per line (\"A 3 at 10, 4\").\n"
    "Exit status: 0, 1 when MAP cannot be read, 2 for a wrong argument.\n";

int RunText(const Arguments& line) {
    const auto map = LoadNamedMap(line.operands()[0]);
    if (!map) return 1;
    const std::string text = MapText(*map);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
