// torq-map check: each map file read as the editor reads it, one line each.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "torq-map/Arguments.h"
#include "torq-map/Commands.h"

// Loads the named files one after another, checks the values in each and prints the outcome on
// standard output as it goes. A file that does not load skips the second check, and a refusal from
// either step turns the exit status to 1 without ending the loop, so later files are still
// reported.
extern const char CheckUsage[] =
    "usage: torq-map check [--quiet] FILE...\n"
    "Reads each map file as the editor does and prints one line per file:\n"
    "  FILE: ok (N objects of kind A, M of kind B)   or   FILE: <what is wrong>\n"
    "A value with no tile among the 64 of the tile sheet (a negative tile or\n"
    "type, a tile beyond the sheet) is wrong too, naming the cell or the object,\n"
    "except an object of kind B of type 24 to 31, which the editor's palette\n"
    "gives: it draws nothing, and a line \"FILE: note: ...\" after the ok names it.\n"
    "  --quiet   print only the files that are not good (no ok lines, no notes)\n"
    "Exit status: 0 when every file is good, 1 otherwise, 2 for a wrong argument.\n";

int RunCheck(const Arguments& line) {
    const bool quiet = line.has("--quiet");
    bool allGood = true;
    // One MapContents serves every file. Its counts are printed only after both steps accept the
    // file, so what a refused load left in it is not reported.
    auto map = std::make_unique<MapContents>();
    for (const std::string& file : line.operands()) {
        // Made anew for each file, or the notes of one file would be printed again under the next
        // one's name.
        std::vector<std::string> notes;
        Refused refused = LoadMapFile(file, *map);
        if (!refused) refused = CheckMapContents(*map, notes);
        if (refused) {
            allGood = false;
            std::printf("%s: %s\n", file.c_str(), refused->describe().c_str());
        } else if (!quiet) {
            // One fixed form, whatever the counts, so that scripts can read it.
            std::printf("%s: ok (%zu objects of kind A, %zu of kind B)\n", file.c_str(),
                        map->objectsA.size(), map->objectsB.size());
            for (const std::string& note : notes)
                std::printf("%s: note: %s\n", file.c_str(), note.c_str());
        }
    }
    return allGood ? 0 : 1;
}
