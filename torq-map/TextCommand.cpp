// torq-map text: a map as rows of tile numbers, for people and for git's textconv.
#include <cstdio>
#include <memory>
#include <string>

#include "mapfile/MapFile.h"
#include "platform/SmallFile.h"
#include "torq-map/Arguments.h"
#include "torq-map/Commands.h"
#include "torq-map/MapReport.h"

extern const char TextUsage[] =
    "usage: torq-map text MAP\n"
    "Prints the map for people and for git diff: its 64 rows from top to bottom,\n"
    "each cell's tile number, then the objects one per line (\"A 3 at 10, 4\").\n"
    "A file that is not a map is printed as it is after a line saying why, so\n"
    "that git shows every file under maps/.\n"
    "Exit status: 0, 1 when MAP cannot be read, 2 for a wrong argument.\n";

int RunText(const Arguments& line) {
    const std::string& path = line.operands()[0];
    std::string bytes;
    if (const Refused unread = ReadSmallFile(path, MaxMapFileSize, bytes)) {
        std::fprintf(stderr, "torq-map: %s\n", unread->describeWithFile().c_str());
        return 1;
    }
    // The note names no file: git's textconv hands a temporary of its own.
    auto map = std::make_unique<MapContents>();
    const Refused notAMap = ReadMapFile(bytes, *map);
    const std::string text = notAMap ? "torq-map text: not a map (" + notAMap->describe() +
                                           "); its bytes as they are:\n" + bytes
                                     : MapText(*map);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
