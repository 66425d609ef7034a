// torq-map: checks map files, renders them as images, and takes them to and
// from Tiled, with the editor's own map reader, writer and drawing code, for
// build steps, web pages, reviews and designers.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "tiled/TiledExport.h"
#include "tiled/TiledImport.h"
#include "torq-map/CommandLine.h"
#include "torq-map/ImageFiles.h"
#include "torq-map/MapCheck.h"
#include "torq-map/MapCommands.h"
#include "torq-map/RenderMap.h"
#include "video/LoadImage.h"

namespace {
const char* const Usage =
    "usage: torq-map check [--quiet] FILE...\n"
    "       torq-map render FILE OUT [--images DIR] [--scale N] [--no-objects]\n"
    "       torq-map export MAP OUT [--images DIR]\n"
    "       torq-map import IN OUT\n"
    "       torq-map diff A B [--png OUT] [--images DIR]\n"
    "       torq-map merge BASE OURS THEIRS [-o OUT] [--png OUT] [--images DIR]\n"
    "       torq-map text MAP\n"
    "       torq-map [check | render | export | import | diff | merge | text] --help\n";

const char* const CheckUsage =
    "usage: torq-map check [--quiet] FILE...\n"
    "Reads each map file as the editor does and prints one line per file:\n"
    "  FILE: ok (N objects of kind A, M of kind B)   or   FILE: <what is wrong>\n"
    "A value with no tile among the 64 of the tile sheet (a negative tile or\n"
    "type, a tile beyond the sheet) is wrong too, naming the cell or the object,\n"
    "except an object of kind B of type 24 to 31, which the editor's palette\n"
    "gives: it draws nothing, and a line \"FILE: note: ...\" after the ok names it.\n"
    "  --quiet   print only the files that are not good (no ok lines, no notes)\n"
    "Exit status: 0 when every file is good, 1 otherwise, 2 for a wrong argument.\n";

const char* const RenderUsage =
    "usage: torq-map render FILE OUT [--images DIR] [--scale N] [--no-objects]\n"
    "Draws the map as the editor's map area shows it, 512 x 512 pixels, and\n"
    "writes it to OUT as PNG (OUT ends in .png) or BMP (OUT ends in .bmp).\n"
    "  --images DIR   the folder with tiles.bmp and background.bmp (default: images)\n"
    "  --scale N      repeat every pixel N x N times, N from 1 to 8 (default: 1)\n"
    "  --no-objects   draw the background and the terrain only\n"
    "Exit status: 0 when OUT is written, 1 when the map or an image cannot be\n"
    "read or OUT cannot be written, 2 for a wrong argument.\n";

const char* const ExportUsage =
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

const char* const ImportUsage =
    "usage: torq-map import IN OUT\n"
    "Reads a map of the Tiled map editor, TMX (IN ends in .tmx) or JSON (.tmj),\n"
    "and writes it to OUT as a map file, as the editor saves one. The terrain\n"
    "comes from the tile layer \"terrain\" (else the first tile layer), the\n"
    "objects from the object layers \"objects A\" and \"objects B\", in order.\n"
    "A file that does not hold such a map is refused with the place at fault\n"
    "(the layer and the cell, or the object's id) and OUT is left as it was.\n"
    "Exit status: 0 when OUT is written, 1 when IN is refused or OUT cannot be\n"
    "written, 2 for a wrong argument.\n";

const int MaxScale = 8;

int Check(const std::vector<std::string>& args) {
    bool quiet = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--help") return Help(CheckUsage);
        if (arg == "--quiet")
            quiet = true;
        else if (IsOption(arg))
            return WrongArgument("unknown option " + arg, CheckUsage);
        else
            files.push_back(arg);
    }
    if (files.empty()) return WrongArgument("check needs at least one FILE", CheckUsage);
    bool allGood = true;
    auto map = std::make_unique<MapContents>();
    for (const std::string& file : files) {
        std::vector<std::string> notes;
        Refused refused = LoadMapFile(file, *map);
        if (!refused) refused = CheckEditorMap(*map, notes);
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

bool ParseScale(const std::string& text, int& scale) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, scale);
    return result.ec == std::errc() && result.ptr == end && 1 <= scale && scale <= MaxScale;
}

struct RenderRequest {
    std::string map;
    std::string out;
    RenderOptions options;
};

// Fills request from the arguments, or refuses them.
Refused ParseRender(const std::vector<std::string>& args, RenderRequest& request) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--no-objects") {
            request.options.objects = false;
        } else if (arg == "--images" || arg == "--scale") {
            if (!hasValue) return Refusal(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--images")
                request.options.imagesDir = value;
            else if (!ParseScale(value, request.options.scale)) {
                return Refusal("--scale takes a whole number from 1 to 8, not \"" + value + "\"");
            }
        } else if (IsOption(arg)) {
            return Refusal("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return Refusal("render needs FILE and OUT");
    request.map = files[0];
    request.out = files[1];
    if (!EndsWithNoCase(request.out, ".png") && !EndsWithNoCase(request.out, ".bmp")) {
        return Refusal("OUT must end in .png or .bmp: " + request.out);
    }
    std::vector<NamedPath> inputs{{"FILE", request.map}};
    for (const NamedPath& image : DrawingImages(request.options.imagesDir)) inputs.push_back(image);
    return RefuseSameFile({"OUT", request.out}, inputs);
}

int Render(const std::vector<std::string>& args) {
    if (HelpAsked(args)) return Help(RenderUsage);
    RenderRequest request;
    if (const Refused wrong = ParseRender(args, request)) {
        return WrongArgument(wrong->reason, RenderUsage);
    }

    const auto map = LoadNamedMap(request.map);
    if (!map) return 1;
    std::string reason;
    RenderedMap rendered;
    if (!rendered.draw(*map, request.options, reason)) {
        std::fprintf(stderr, "torq-map: %s\n", reason.c_str());
        return 1;
    }
    const bool written = EndsWithNoCase(request.out, ".png")
                             ? WritePng(request.out, rendered.picture(), reason)
                             : WriteBmp(request.out, rendered.picture(), reason);
    if (!written) {
        std::fprintf(stderr, "torq-map: %s: %s\n", request.out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

// The path from the folder of file to target, with forward slashes, as Tiled
// keeps paths; taken as written (symbolic links are not followed), as Tiled
// will follow it.
std::string PathFromFolderOf(const std::string& file, const std::string& target) {
    namespace fs = std::filesystem;
    // Without a working directory to start from, a path stays as given.
    const auto absolute = [](const std::string& path) {
        std::error_code noWorkingDirectory;
        const fs::path whole = fs::absolute(path, noWorkingDirectory);
        return (noWorkingDirectory ? fs::path(path) : whole).lexically_normal();
    };
    const fs::path from = absolute(file).parent_path();
    const fs::path to = absolute(target);
    const fs::path relative = to.lexically_relative(from);
    return (relative.empty() ? to : relative).generic_string();
}

bool ReadImage(const std::string& dir, const char* name, const std::string& out, std::string& path,
               int& width, int& height) {
    const std::string file = ImagePath(dir, name);
    if (const Refused refused = ReadBmpSize(file, width, height)) {
        std::fprintf(stderr, "torq-map: %s\n", refused->describeWithFile().c_str());
        return false;
    }
    path = PathFromFolderOf(out, file);
    return true;
}

struct ExportRequest {
    std::string map;
    std::string out;
    std::string imagesDir = "images";
    TiledFormat format = TiledFormat::Tmx;
};

Refused ParseExport(const std::vector<std::string>& args, ExportRequest& request) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--images") {
            if (i + 1 == args.size()) return Refusal("--images needs a value");
            request.imagesDir = args[++i];
        } else if (IsOption(args[i])) {
            return Refusal("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return Refusal("export needs MAP and OUT");
    request.map = files[0];
    request.out = files[1];
    if (!TiledFormatOf(request.out, request.format)) {
        return Refusal("OUT must end in .tmx or .tmj: " + request.out);
    }
    std::vector<NamedPath> inputs{{"MAP", request.map}};
    for (const NamedPath& image : DrawingImages(request.imagesDir)) inputs.push_back(image);
    return RefuseSameFile({"OUT", request.out}, inputs);
}

int Export(const std::vector<std::string>& args) {
    if (HelpAsked(args)) return Help(ExportUsage);
    ExportRequest request;
    if (const Refused wrong = ParseExport(args, request)) {
        return WrongArgument(wrong->reason, ExportUsage);
    }

    const auto map = LoadNamedMap(request.map);
    if (!map) return 1;
    std::string reason;
    TiledImages images;
    if (!ReadImage(request.imagesDir, "tiles.bmp", request.out, images.tilesPath, images.tilesWidth,
                   images.tilesHeight) ||
        !ReadImage(request.imagesDir, "background.bmp", request.out, images.backgroundPath,
                   images.backgroundWidth, images.backgroundHeight)) {
        return 1;
    }
    if (images.tilesWidth != TiledTileSize * TiledSheetColumns) {
        std::fprintf(stderr, "torq-map: %s: %d pixels wide, expected 8 tiles of 8 pixels\n",
                     ImagePath(request.imagesDir, "tiles.bmp").c_str(), images.tilesWidth);
        return 1;
    }
    std::string text;
    if (const Refused refused = ExportTiled(*map, images, request.format, text)) {
        std::fprintf(stderr, "torq-map: %s: %s\n", request.map.c_str(),
                     refused->describe().c_str());
        return 1;
    }
    if (!SaveFileAtomically(request.out, text, reason, {"Tiled map"})) {
        std::fprintf(stderr, "torq-map: %s: %s\n", request.out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

int Import(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--help") return Help(ImportUsage);
        if (IsOption(arg)) return WrongArgument("unknown option " + arg, ImportUsage);
        files.push_back(arg);
    }
    if (files.size() != 2) return WrongArgument("import needs IN and OUT", ImportUsage);
    const std::string& in = files[0];
    const std::string& out = files[1];
    TiledFormat format = TiledFormat::Tmx;
    if (!TiledFormatOf(in, format)) {
        return WrongArgument("IN must end in .tmx or .tmj: " + in, ImportUsage);
    }
    if (const Refused same = RefuseSameFile({"OUT", out}, {{"IN", in}})) {
        return WrongArgument(same->reason, ImportUsage);
    }
    auto map = std::make_unique<MapContents>();
    if (const Refused refused = ImportTiledFile(in, format, *map)) {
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
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return WrongArgument("no command given", Usage);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "--help" || args[0] == "-h") return Help(Usage);
    if (args[0] == "check") return Check(rest);
    if (args[0] == "render") return Render(rest);
    if (args[0] == "export") return Export(rest);
    if (args[0] == "import") return Import(rest);
    if (args[0] == "diff") return Diff(rest);
    if (args[0] == "merge") return Merge(rest);
    if (args[0] == "text") return Text(rest);
    return WrongArgument("unknown command " + args[0], Usage);
}
