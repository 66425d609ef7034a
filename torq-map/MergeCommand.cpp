// torq-map merge: three maps merged cell by cell and object by object, as
// git's merge driver, with the conflicts told and optionally drawn.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "mapfile/MapMerge.h"
#include "platform/Text.h"
#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"
#include "torq-map/FramedPicture.h"
#include "torq-map/ImageFiles.h"
#include "torq-map/MapReport.h"

// A const at namespace scope is private to its source file unless declared extern, which lets
// other files use this text.
extern const char MergeUsage[] =
    "usage: torq-map merge BASE OURS THEIRS [-o OUT] [--png OUT] [--images DIR]\n"
    "Merges what changed from BASE to THEIRS into OURS and writes the result over\n"
    "OURS, as git's merge driver \"torq-map merge %O %A %B\" does. A cell or an\n"
    "object changed on one side takes that side's change; where both sides\n"
    "changed one differently the result keeps OURS there, and standard error has\n"
    "a line for each conflict and a summary.\n"
    "  -o OUT         write the result to OUT, not over OURS\n"
    "  --png OUT      also draw the result as render does (OUT ends in .png), the\n"
    "                 cells in conflict framed in magenta, the objects in cyan\n"
    "  --images DIR   the folder with tiles.bmp and background.bmp (default: images)\n"
    "Exit status: 0 when the merge is clean, 1 with conflicts (the result is\n"
    "written all the same), 2 for a wrong argument or a file that cannot be read\n"
    "or written; then nothing is written, unless only the picture's file could\n"
    "not be written after the result, which the message says.\n"
    "Set up in the game's repository, which holds maps/:\n"
    "  echo 'maps/* merge=torq diff=torq' >>.gitattributes\n"
    "  printf '%s\\n' 'maps/.*.unsaved*' 'maps/.*.replaced-*' 'maps/.torq-*' >>.gitignore\n"
    "  git config merge.torq.driver \"torq-map merge %O %A %B\"\n"
    "  git config merge.torq.recursive binary\n"
    "  git config diff.torq.textconv \"torq-map text\"\n";

namespace {
// Gathers what DrawFramed is to frame. Objects are taken from base, ours and theirs, not from the
// merged map, which keeps only ours where the sides disagree; the cells of the other versions are
// framed as well.
std::vector<MapObject> ConflictingObjects(const MapConflicts& conflicts) {
    std::vector<MapObject> objects;
    for (const ObjectConflict& c : conflicts.objects) {
        for (const auto* run : {&c.base, &c.ours, &c.theirs}) {
            objects.insert(objects.end(), run->begin(), run->end());
        }
    }
    return objects;
}

// Refuses outputs that would go where they must not.
Refused RefuseOutputs(const Arguments& line) {
    // Empty when no picture is asked for, in which case the ending is not checked.
    const std::string png = line.value("--png");
    if (!png.empty() && !EndsWithNoCase(png, ".png")) {
        return Refusal("--png takes a file ending in .png: " + png);
    }
    const std::vector<std::string>& files = line.operands();
    // The operands are read by position without a check of their number, so the line must already
    // hold three when RunMerge is called.
    std::vector<NamedPath> others{{"BASE", files[0]}, {"OURS", files[1]}, {"THEIRS", files[2]}};
    if (line.has("-o")) others.push_back({"-o", line.value("-o")});
    // The folder falls back to the same default as in RunMerge's call to DrawFramed, so the images
    // checked are those that the picture is drawn from. Change the two together.
    return RefusePictureOverFile(png, line.value("--images", DefaultImagesDir), others);
}
}  // namespace

// Merges in a fixed order: check the outputs, load all three maps, merge, prepare the picture in
// memory, save the map, tell the conflicts, write the picture. Up to the save, every failure
// returns with no file touched.
int RunMerge(const Arguments& line) {
    if (const Refused wrong = RefuseOutputs(line)) return line.wrong(wrong->reason);
    const std::vector<std::string>& files = line.operands();
    const std::string png = line.value("--png");

    std::unique_ptr<MapContents> maps[3];
    // In the order of the operands, as both are read with the same index. Git passes a merge
    // driver the names of temporary files, so the role tells a reader more than the path does.
    const char* const roles[3] = {"BASE", "OURS", "THEIRS"};
    for (int i = 0; i < 3; ++i) {
        maps[i] = LoadNamedMap(files[i], roles[i]);
        if (!maps[i]) return ExitTrouble;
    }
    const MapContents &base = *maps[0], &ours = *maps[1], &theirs = *maps[2];
    // Kept on the heap like the three maps loaded, since the tiles alone take 64 x 64 x 4 = 16384
    // bytes.
    auto merged = std::make_unique<MapContents>();
    const MapConflicts conflicts = MergeMaps(base, ours, theirs, *merged);
    // Drawn and encoded before anything is written, so that missing images
    // refuse the merge whole; only writing the picture's file comes after the map.
    std::string reason, picture;
    if (!png.empty()) {
        const auto framed = DrawFramed(*merged, line.value("--images", DefaultImagesDir),
                                       conflicts.cells, ConflictingObjects(conflicts));
        if (!framed) return ExitTrouble;
        if (!EncodePng(framed->picture(), picture, reason)) {
            std::fprintf(stderr, "torq-map: %s: %s\n", png.c_str(), reason.c_str());
            return ExitTrouble;
        }
    }
    // OURS can be replaced here because its contents were loaded above and are no longer read from
    // the file.
    const std::string out = line.value("-o", files[1]);
    if (!SaveMapFile(out, *merged, reason)) {
        // Only without -o is the file written to OURS, so only then does the message name that
        // role.
        const char* role = line.has("-o") ? "" : "OURS ";
        std::fprintf(stderr, "torq-map: %s%s: %s\n", role, out.c_str(), reason.c_str());
        return ExitTrouble;
    }
    for (const std::string& conflict : ConflictLines(base, ours, theirs, conflicts)) {
        std::fprintf(stderr, "%s\n", conflict.c_str());
    }
    // The map is already saved at this point and stays so. The status is still 2, even for a clean
    // merge, and the message tells which of the two files was written.
    if (!png.empty() && !WritePngBytes(png, picture, reason)) {
        std::fprintf(stderr,
                     "torq-map: the merged map was written to %s; the picture was not: %s: %s\n",
                     out.c_str(), png.c_str(), reason.c_str());
        return ExitTrouble;
    }
    // Conflicts give 1 although the result was saved, so that git marks the path as conflicted and
    // does not take the merge as finished.
    return conflicts.any() ? 1 : 0;
}
