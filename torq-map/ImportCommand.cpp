// torq-map import: a map of the Tiled map editor written as a map file.
#include <cstdio>
#include <memory>
#include <string>

#include "mapfile/MapFile.h"
#include "tiled/TiledImport.h"
#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"

// Reads a Tiled map into memory and saves it from there as a map file. The names are checked first
// and answered with the usage, then the import and the save follow, each returning 1 on failure.
// The save is reached only when the import has accepted IN, so a refusal leaves OUT alone.
extern const char ImportUsage[] =
    "usage: torq-map import IN OUT\n"
    "Reads a map of the Tiled map editor, TMX (IN ends in .tmx) or JSON (.tmj),\n"
    "and writes it to OUT as a map file, as the editor saves one. The terrain\n"
    "comes from the tile layer \"terrain\" (else the first tile layer), the\n"
    "objects from the object layers \"objects A\" and \"objects B\", in order.\n"
    "A file that does not hold such a map is refused with the place at fault\n"
    "(the layer and the cell, or the object's id) and OUT is left as it was.\n"
    "Exit status: 0 when OUT is written, 1 when IN is refused or OUT cannot be\n"
    "written, 2 for a wrong argument.\n";

int RunImport(const Arguments& line) {
    const std::string& in = line.operands()[0];
    const std::string& out = line.operands()[1];
    TiledFormat format = TiledFormat::Tmx;
    // The ending of IN picks the reader: "level.tmj" is read as JSON whatever it holds.
    if (!TiledFormatOf(in, format)) return line.wrong("IN must end in .tmx or .tmj: " + in);
    // No ending is required of OUT, so it could name IN itself, and the save would then replace
    // the Tiled map with a map file.
    if (const Refused same = RefuseSameFile({"OUT", out}, {{"IN", in}})) {
        return line.wrong(same->reason);
    }
    auto map = std::make_unique<MapContents>();
    if (const Refused refused = ImportTiledFile(in, format, *map)) {
        // describeWithFile is used here without adding a name, whereas the reason from SaveMapFile
        // below is printed after the name of OUT.
        std::fprintf(stderr, "torq-map: %s\n", refused->describeWithFile().c_str());
        return 1;
    }
    std::string reason;
    if (!SaveMapFile(out, *map, reason)) {
        std::fprintf(stderr, "torq-map: %s: %s\n", out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
