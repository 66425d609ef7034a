// torq-map export: a map written as a map of the Tiled map editor, TMX or TMJ.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "platform/SaveFile.h"
#include "tiled/TiledExport.h"
#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"
#include "torq-map/ImageFiles.h"
#include "video/LoadImage.h"

// Builds the Tiled map as text in memory and saves it in a single step at the end. RunExport
// settles the format and compares the paths, loads the map, then measures the two images, whose
// sizes and relative paths go with the map into ExportTiled. Every step ends the run when it
// fails, so OUT is written only after all the others have succeeded. Wrong arguments return
// through line.wrong, later failures with status 1.
extern const char ExportUsage[] =
    "usage: torq-map export MAP OUT [--images DIR]\n"
    "Writes the map as a map of the Tiled map editor, TMX (OUT ends in .tmx) or\n"
    "JSON (OUT ends in .tmj): the background as the image layer \"backdrop\", the\n"
    "tile layer \"terrain\", and the object layers \"objects A\" and \"objects B\",\n"
    "each object with its type as the int property \"type\".\n"
    "  --images DIR   the folder with tiles.bmp and background.bmp (default: images);\n"
    "                 OUT refers to them by their path from OUT's folder\n"
    "A value that Tiled cannot show (a tile with no image in the tile sheet, a\n"
    "negative type) is refused, naming the cell or the object.\n"
    "Exit status: 0 when OUT is written, 1 when the map or an image cannot be\n"
    "read, a value is refused or OUT cannot be written, 2 for a wrong argument.\n";

namespace {
// The path from the folder of file to target, with forward slashes, as Tiled
// keeps paths; taken as written (symbolic links are not followed), as Tiled
// will follow it.
std::string PathFromFolderOf(const std::string& file, const std::string& target) {
    namespace fs = std::filesystem;
    // Without a working directory to start from, a path stays as given.
    const auto absolute = [](const std::string& path) {
        std::error_code noWorkingDirectory;
        const fs::path whole = fs::absolute(path, noWorkingDirectory);
        // Dots are removed from both paths here, because lexically_relative compares them name by
        // name and does not look at the disk.
        return (noWorkingDirectory ? fs::path(path) : whole).lexically_normal();
    };
    const fs::path from = absolute(file).parent_path();
    const fs::path to = absolute(target);
    // From the working directory /w, OUT "out/a.tmx" gives the folder /w/out and
    // "images/tiles.bmp" gives /w/images/tiles.bmp, so the result is "../images/tiles.bmp".
    const fs::path relative = to.lexically_relative(from);
    // There is no relative path between different roots, such as two Windows drives. The result is
    // then empty and the target's own path is used.
    return (relative.empty() ? to : relative).generic_string();
}

bool ReadImage(const std::string& dir, const char* name, const std::string& out, std::string& path,
               int& width, int& height) {
    // Two paths to one image are in play: file opens it from the working directory, while path,
    // set only on success, is what the Tiled map will hold, counted from the folder of out.
    const std::string file = ImagePath(dir, name);
    if (const Refused refused = ReadBmpSize(file, width, height)) {
        std::fprintf(stderr, "torq-map: %s\n", refused->describeWithFile().c_str());
        return false;
    }
    path = PathFromFolderOf(out, file);
    return true;
}

// The format that OUT's name asks for, or the line refused.
Refused ReadFormat(const Arguments& line, TiledFormat& format) {
    const std::string& map = line.operands()[0];
    const std::string& out = line.operands()[1];
    // The format comes from the ending of OUT alone. It is settled before the paths are compared,
    // so a wrong ending is the first thing told.
    if (!TiledFormatOf(out, format)) return Refusal("OUT must end in .tmx or .tmj: " + out);
    std::vector<NamedPath> inputs{{"MAP", map}};
    // The images are compared as well as the map, since an OUT ending in .tmx may still be a link
    // that leads to one of them.
    for (const NamedPath& image : DrawingImages(line.value("--images", DefaultImagesDir))) {
        inputs.push_back(image);
    }
    return RefuseSameFile({"OUT", out}, inputs);
}
}  // namespace

int RunExport(const Arguments& line) {
    TiledFormat format = TiledFormat::Tmx;
    // This must stay ahead of the loading, so that an OUT that is also an input is refused before
    // anything is read or written.
    if (const Refused wrong = ReadFormat(line, format)) return line.wrong(wrong->reason);
    const std::string& mapFile = line.operands()[0];
    const std::string& out = line.operands()[1];
    const std::string imagesDir = line.value("--images", DefaultImagesDir);

    const auto map = LoadNamedMap(mapFile);
    if (!map) return 1;
    std::string reason;
    TiledImages images;
    // The tile sheet is read first, and if it fails the background is not tried, so one message is
    // printed.
    if (!ReadImage(imagesDir, "tiles.bmp", out, images.tilesPath, images.tilesWidth,
                   images.tilesHeight) ||
        !ReadImage(imagesDir, "background.bmp", out, images.backgroundPath, images.backgroundWidth,
                   images.backgroundHeight)) {
        return 1;
    }
    // The sheet must be exactly 8 times 8, or 64, pixels wide. The message spells these numbers
    // out, so it has to change together with the two constants. The height is not checked here but
    // passed on to ExportTiled.
    if (images.tilesWidth != TiledTileSize * TiledSheetColumns) {
        std::fprintf(stderr, "torq-map: %s: %d pixels wide, expected 8 tiles of 8 pixels\n",
                     ImagePath(imagesDir, "tiles.bmp").c_str(), images.tilesWidth);
        return 1;
    }
    std::string text;
    if (const Refused refused = ExportTiled(*map, images, format, text)) {
        // The message names the map and not OUT, because the value refused is in the map.
        std::fprintf(stderr, "torq-map: %s: %s\n", mapFile.c_str(), refused->describe().c_str());
        return 1;
    }
    // text is complete by now, so a refused value cannot leave a half-written OUT.
    if (!SaveFileAtomically(out, text, reason, {"Tiled map"})) {
        std::fprintf(stderr, "torq-map: %s: %s\n", out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
