// torq-map render: a map drawn as the editor's map area shows it, to PNG or BMP.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "platform/Text.h"
#include "torq-map/Arguments.h"
#include "torq-map/CommandLine.h"
#include "torq-map/Commands.h"
#include "torq-map/ImageFiles.h"
#include "torq-map/RenderMap.h"

extern const char RenderUsage[] =
    "usage: torq-map render FILE OUT [--images DIR] [--scale N] [--no-objects]\n"
    "Draws the map as the editor's map area shows it, 512 x 512 pixels, and\n"
    "writes it to OUT as PNG (OUT ends in .png) or BMP (OUT ends in .bmp).\n"
    "  --images DIR   the folder with tiles.bmp and background.bmp (default: images)\n"
    "  --scale N      repeat every pixel N x N times, N from 1 to 8 (default: 1)\n"
    "  --no-objects   draw the background and the terrain only\n"
    "Exit status: 0 when OUT is written, 1 when the map or an image cannot be\n"
    "read or OUT cannot be written, 2 for a wrong argument.\n";

namespace {
// At 8 the 512 pixels of a side become 4096, and at 3 bytes a pixel the enlarged picture takes
// about 48 MiB. The usage and the refusal below spell the limit out, so change them with it.
const int MaxScale = 8;

// True only if the whole text is a number in range. "2x" stops before the end, "" and "+2" give an
// error, "0" and "9" are out of range, and a number too large for int is an error as well.
bool ParseScale(const std::string& text, int& scale) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, scale);
    return result.ec == std::errc() && result.ptr == end && 1 <= scale && scale <= MaxScale;
}

// Fills options from the line, or refuses it.
Refused ReadOptions(const Arguments& line, RenderOptions& options) {
    options.imagesDir = line.value("--images", options.imagesDir);
    options.objects = !line.has("--no-objects");
    const std::string scale = line.value("--scale", "1");
    if (!ParseScale(scale, options.scale)) {
        return Refusal("--scale takes a whole number from 1 to 8, not \"" + scale + "\"");
    }
    const std::string& out = line.operands()[1];
    if (!EndsWithNoCase(out, ".png") && !EndsWithNoCase(out, ".bmp")) {
        return Refusal("OUT must end in .png or .bmp: " + out);
    }
    // OUT is compared with everything the render reads, as writing it over the map or an image
    // would destroy an input.
    std::vector<NamedPath> inputs{{"FILE", line.operands()[0]}};
    for (const NamedPath& image : DrawingImages(options.imagesDir)) inputs.push_back(image);
    return RefuseSameFile({"OUT", out}, inputs);
}
}  // namespace

int RunRender(const Arguments& line) {
    RenderOptions options;
    if (const Refused wrong = ReadOptions(line, options)) return line.wrong(wrong->reason);
    const std::string& out = line.operands()[1];

    const auto map = LoadNamedMap(line.operands()[0]);
    if (!map) return 1;
    std::string reason;
    // The picture handed to the writers may point straight into this object's pixels, so it has to
    // live until the file is written.
    RenderedMap rendered;
    if (!rendered.draw(*map, options, reason)) {
        std::fprintf(stderr, "torq-map: %s\n", reason.c_str());
        return 1;
    }
    // ReadOptions let through only the two endings, so whatever is not .png here is .bmp.
    const bool written = EndsWithNoCase(out, ".png") ? WritePng(out, rendered.picture(), reason)
                                                     : WriteBmp(out, rendered.picture(), reason);
    if (!written) {
        std::fprintf(stderr, "torq-map: %s: %s\n", out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
