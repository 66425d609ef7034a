/*
 * Carries out the diff, merge and text commands, from their arguments to an exit status. Each
 * command answers a request for help first, then refuses wrong arguments, and only then loads a
 * map. Diff and Merge share Parse, the check that a picture goes over none of their files, and
 * DrawFramed, which draws a map and frames the cells and objects in question. They differ in when
 * output appears: Diff writes its picture before it prints, Merge saves the map before the
 * picture's file. Results go to standard output or to files, while errors and conflicts go to
 * standard error.
 */
#include "torq-map/MapCommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "mapfile/MapDiff.h"
#include "mapfile/MapFile.h"
#include "mapfile/MapMerge.h"
#include "platform/Refusal.h"
#include "platform/Text.h"
#include "torq-map/CommandLine.h"
#include "torq-map/FramedPicture.h"
#include "torq-map/MapReport.h"
#include "torq-map/RenderMap.h"

namespace {
const char* const DiffUsage =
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

const char* const MergeUsage =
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
    "not be written after the result, which the message says.\n";

const char* const TextUsage =
    "usage: torq-map text MAP\n"
    "Prints the map for people and for git diff: its 64 rows from top to bottom,\n"
    "each cell's tile number, then the objects one per line (\"A 3 at 10, 4\").\n"
    "Exit status: 0, 1 when MAP cannot be read, 2 for a wrong argument.\n";

// Diff and merge say "cannot" with 2, as diff does, so that 1 means "different".
const int ExitTrouble = 2;

// What Parse gathers from a command line. The files stay in the order given, and the commands read
// them by position only after checking their number.
struct Arguments {
    std::vector<std::string> files;
    // Empty when not given; Merge then writes over OURS.
    std::string out;  // -o
    // Empty means that no picture is wanted, and every step for the picture is skipped.
    std::string png;
    std::string imagesDir = "images";
};

// Fills arguments from args, taking the options named in valued, or refuses them.
Refused Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued,
              Arguments& arguments) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOption(arg)) {
            arguments.files.push_back(arg);
            continue;
        }
        // The commands differ in what they take: -o is unknown to diff but known to merge. This
        // test also protects the choice below, where a name that is neither -o nor --png sets the
        // images folder.
        if (std::find(valued.begin(), valued.end(), arg) == valued.end())
            return Refusal("unknown option " + arg);
        if (i + 1 == args.size()) return Refusal(arg + " needs a value");
        // Stepping i here keeps the value from being read again as a file. The value is taken
        // whatever it looks like, and an option given twice keeps its last value.
        const std::string& value = args[++i];
        (arg == "-o"      ? arguments.out
         : arg == "--png" ? arguments.png
                          : arguments.imagesDir) = value;
    }
    if (!arguments.png.empty() && !EndsWithNoCase(arguments.png, ".png")) {
        return Refusal("--png takes a file ending in .png: " + arguments.png);
    }
    return std::nullopt;
}

// Refuses a picture that would go over a file that the command reads or its
// merged map.
Refused RefusePictureOverFile(const Arguments& arguments, std::vector<NamedPath> others) {
    // Without a picture there is nothing to compare, and the images folder need not be looked at.
    if (arguments.png.empty()) return std::nullopt;
    // The images are read to draw the picture, so they count as inputs too. The list was passed by
    // value, so the caller's own stays as it was.
    for (const NamedPath& image : DrawingImages(arguments.imagesDir)) others.push_back(image);
    return RefuseSameFile({"--png", arguments.png}, others);
}

// The map drawn as render draws it, with cells and objects framed; null once
// the reason is printed.
std::unique_ptr<FramedPicture> DrawFramed(const MapContents& map, const std::string& imagesDir,
                                          const CellMask& cells,
                                          const std::vector<MapObject>& objects) {
    RenderOptions options;
    options.imagesDir = imagesDir;
    RenderedMap rendered;
    std::string reason;
    if (!rendered.draw(map, options, reason)) {
        std::fprintf(stderr, "torq-map: %s\n", reason.c_str());
        return nullptr;
    }
    // The rendered map gives up its pixels when this function returns, while the framed picture
    // lives on, so FramedPicture has to hold pixels of its own.
    auto framed = std::make_unique<FramedPicture>(rendered.picture());
    framed->frameCells(cells);
    framed->frameObjects(objects);
    return framed;
}

bool WritePicture(const std::string& path, const FramedPicture& framed) {
    std::string reason;
    if (WritePng(path, framed.picture(), reason)) return true;
    std::fprintf(stderr, "torq-map: %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

// The objects to frame for a diff, removed and added alike, kind A before kind B. An object moved
// from 3, 4 to 5, 4 comes out twice, so both its old and its new cell are framed.
std::vector<MapObject> EditedObjects(const MapContents& from, const MapContents& to) {
    std::vector<MapObject> objects;
    for (const ObjectEdit& e : DiffObjects(from.objectsA, to.objectsA)) objects.push_back(e.object);
    for (const ObjectEdit& e : DiffObjects(from.objectsB, to.objectsB)) objects.push_back(e.object);
    return objects;
}

// The objects to frame for a merge: those of all three sides, since a side whose object was not
// kept still shows where the conflict lies. An object found on two sides is listed twice, which
// only repeats its frame.
std::vector<MapObject> ConflictingObjects(const MapConflicts& conflicts) {
    std::vector<MapObject> objects;
    for (const ObjectConflict& c : conflicts.objects) {
        for (const auto* run : {&c.base, &c.ours, &c.theirs}) {
            objects.insert(objects.end(), run->begin(), run->end());
        }
    }
    return objects;
}
}  // namespace

int Diff(const std::vector<std::string>& args) {
    if (HelpAsked(args)) return Help(DiffUsage);
    Arguments arguments;
    Refused wrong = Parse(args, {"--png", "--images"}, arguments);
    // Each check runs only if the ones before it passed: files[0] and files[1] below exist only
    // once the count is known to be right.
    if (!wrong && arguments.files.size() != 2) wrong = Refusal("diff needs A and B");
    if (!wrong) {
        wrong = RefusePictureOverFile(arguments,
                                      {{"A", arguments.files[0]}, {"B", arguments.files[1]}});
    }
    if (wrong) return WrongArgument(wrong->reason, DiffUsage);

    const auto from = LoadNamedMap(arguments.files[0]);
    if (!from) return ExitTrouble;
    const auto to = LoadNamedMap(arguments.files[1]);
    if (!to) return ExitTrouble;
    const std::string text = DiffText(*from, *to);
    if (!arguments.png.empty()) {
        // B is the map drawn, so the frame of a removed object may stand around a cell where no
        // object is seen.
        const auto framed = DrawFramed(*to, arguments.imagesDir, ChangedCells(*from, *to),
                                       EditedObjects(*from, *to));
        // Leaving here prints no diff, so a status of 2 never comes with a report on standard
        // output.
        if (!framed || !WritePicture(arguments.png, *framed)) return ExitTrouble;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The text is empty just when the maps are the same, so it decides the status. Any line added
    // to DiffText for equal maps would turn 0 into 1.
    return text.empty() ? 0 : 1;
}

int Merge(const std::vector<std::string>& args) {
    if (HelpAsked(args)) return Help(MergeUsage);
    Arguments arguments;
    Refused wrong = Parse(args, {"-o", "--png", "--images"}, arguments);
    if (!wrong && arguments.files.size() != 3) wrong = Refusal("merge needs BASE, OURS and THEIRS");
    if (!wrong) {
        const std::vector<std::string>& files = arguments.files;
        // OURS is listed even when -o is given, because it is read in either case. The -o file
        // joins the list so that the picture cannot replace the map just merged.
        std::vector<NamedPath> others{{"BASE", files[0]}, {"OURS", files[1]}, {"THEIRS", files[2]}};
        if (!arguments.out.empty()) others.push_back({"-o", arguments.out});
        wrong = RefusePictureOverFile(arguments, others);
    }
    if (wrong) return WrongArgument(wrong->reason, MergeUsage);

    // In the order of the command line, which is also git's %O %A %B. All three are in memory
    // before anything is written, so the result can go over OURS.
    std::unique_ptr<MapContents> maps[3];
    for (int i = 0; i < 3; ++i) {
        maps[i] = LoadNamedMap(arguments.files[i]);
        if (!maps[i]) return ExitTrouble;
    }
    const MapContents &base = *maps[0], &ours = *maps[1], &theirs = *maps[2];
    auto merged = std::make_unique<MapContents>();
    const MapConflicts conflicts = MergeMaps(base, ours, theirs, *merged);
    // Drawn and encoded before anything is written, so that missing images
    // refuse the merge whole; only writing the picture's file comes after the map.
    std::string reason, picture;
    if (!arguments.png.empty()) {
        const auto framed = DrawFramed(*merged, arguments.imagesDir, conflicts.cells,
                                       ConflictingObjects(conflicts));
        if (!framed) return ExitTrouble;
        // The PNG waits in memory as bytes until the map is saved; a failure to encode it still
        // leaves every file untouched.
        if (!EncodePng(framed->picture(), picture, reason)) {
            std::fprintf(stderr, "torq-map: %s: %s\n", arguments.png.c_str(), reason.c_str());
            return ExitTrouble;
        }
    }
    const std::string& out = arguments.out.empty() ? arguments.files[1] : arguments.out;
    if (!SaveMapFile(out, *merged, reason)) {
        std::fprintf(stderr, "torq-map: %s: %s\n", out.c_str(), reason.c_str());
        return ExitTrouble;
    }
    // Told only after the save, so the lines speak of a result that is on disk.
    for (const std::string& line : ConflictLines(base, ours, theirs, conflicts)) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!arguments.png.empty() && !WritePngBytes(arguments.png, picture, reason)) {
        std::fprintf(stderr,
                     "torq-map: the merged map was written to %s; the picture was not: %s: %s\n",
                     out.c_str(), arguments.png.c_str(), reason.c_str());
        return ExitTrouble;
    }
    // Git takes a status other than 0 from a merge driver as a conflict in that path, so the user
    // is asked to look at it.
    return conflicts.any() ? 1 : 0;
}

int Text(const std::vector<std::string>& args) {
    if (HelpAsked(args)) return Help(TextUsage);
    for (const std::string& arg : args) {
        // Options are looked for before the files are counted, so a mistyped option is named in
        // the message instead of being counted as a map.
        if (IsOption(arg)) return WrongArgument("unknown option " + arg, TextUsage);
    }
    if (args.size() != 1) return WrongArgument("text needs MAP", TextUsage);
    const auto map = LoadNamedMap(args[0]);
    // Here 1 is free to mean an unreadable map, since this command compares nothing.
    if (!map) return 1;
    const std::string text = MapText(*map);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
