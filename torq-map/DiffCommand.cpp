// torq-map diff: what changed from one map to another, for a reader, and
// optionally the second map drawn with the changes framed.
#include <cstdio>
#include <string>
#include <vector>

#include "mapfile/MapDiff.h"
#include "mapfile/MapFile.h"
#include "platform/Text.h"
#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"
#include "torq-map/FramedPicture.h"
#include "torq-map/ImageFiles.h"
#include "torq-map/MapReport.h"

// Checks the arguments, loads both maps, builds the text of the changes and, with --png, saves the
// framed second map before printing that text. The text goes out last, so a picture that fails
// ends the run with nothing on standard output. The same text decides the status: empty gives 0,
// anything else 1. The two operands are taken unchecked, since the synopsis has already made
// Arguments require both.
extern const char DiffUsage[] =
    "usage: torq-map diff A B [--png OUT] [--images DIR]\n"
    "Prints what changed from map A to map B: the number of changed cells, the\n"
    "changed cells as rectangles with their tiles before and after, then each\n"
    "kind's objects removed (\"- \") and added (\"+ \") in list order; an object\n"
    "moved is a removal and an addition.\n"
    "  --png OUT      also draw B as render does (OUT ends in .png), every changed\n"
    "                 cell framed in magenta and every object removed or added\n"
    "                 framed in cyan a pixel inside its cell\n"
    "  --images DIR   the folder with tiles.bmp and background.bmp (default: images)\n"
    "Exit status: 0 when the maps are the same, 1 when they differ, 2 for a wrong\n"
    "argument or a file that cannot be read or written.\n";

namespace {
// Joins the edits of both kinds into one list and drops whether each was a removal or an addition,
// as both are framed alike. An object moved from one cell to another is in the list twice, so its
// old and its new cell are both framed.
std::vector<MapObject> EditedObjects(const MapContents& from, const MapContents& to) {
    std::vector<MapObject> objects;
    for (const ObjectEdit& e : DiffObjects(from.objectsA, to.objectsA)) objects.push_back(e.object);
    for (const ObjectEdit& e : DiffObjects(from.objectsB, to.objectsB)) objects.push_back(e.object);
    return objects;
}

bool WritePicture(const std::string& path, const FramedPicture& framed) {
    std::string reason;
    if (WritePng(path, framed.picture(), reason)) return true;
    std::fprintf(stderr, "torq-map: %s: %s\n", path.c_str(), reason.c_str());
    return false;
}
}  // namespace

int RunDiff(const Arguments& line) {
    const std::string& a = line.operands()[0];
    const std::string& b = line.operands()[1];
    const std::string png = line.value("--png");
    const std::string imagesDir = line.value("--images", DefaultImagesDir);
    // The name is checked before any map is loaded, so a wrong ending is told with the usage.
    if (!png.empty() && !EndsWithNoCase(png, ".png")) {
        return line.wrong("--png takes a file ending in .png: " + png);
    }
    if (const Refused same = RefusePictureOverFile(png, imagesDir, {{"A", a}, {"B", b}})) {
        return line.wrong(same->reason);
    }

    // LoadNamedMap has already printed the reason when it returns null, so only the status is left
    // to give. B is not read once A has failed.
    const auto from = LoadNamedMap(a);
    if (!from) return ExitTrouble;
    const auto to = LoadNamedMap(b);
    if (!to) return ExitTrouble;
    const std::string text = DiffText(*from, *to);
    // This does not ask whether the text is empty, so --png writes a picture of B for equal maps
    // too.
    if (!png.empty()) {
        const auto framed =
            DrawFramed(*to, imagesDir, ChangedCells(*from, *to), EditedObjects(*from, *to));
        // DrawFramed and WritePicture each print their own reason. The order matters, as framed
        // may be used only once it is known not to be null.
        if (!framed || !WritePicture(png, *framed)) return ExitTrouble;
    }
    // Written by length and not as a format, so a "%" in the text would come out as it is.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return text.empty() ? 0 : 1;
}
