/*
 * Decides whether two paths lead to one file, and gives the commands their common messages and map
 * loading. RefusePictureOverFile adds the drawing images to the caller's list and hands it to
 * RefuseSameFile, which stops at the first path that matches the output. These checks describe the
 * file system at the moment they run, so a command calls them before it writes. Their refusals go
 * back to the caller to print, whereas LoadNamedMap prints its own.
 */
#include "torq-map/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "mapfile/MapFile.h"
#include "platform/SaveFile.h"
#include "torq-map/ImageFiles.h"

namespace fs = std::filesystem;

namespace {
// Where a write to path lands: absolute, links followed as a save follows
// them, also a dangling one, which a save writes through; dots removed.
fs::path WrittenAt(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    std::string target;
    std::string ignored;
    // A link that cannot be followed further is compared where it stops.
    FollowLinks(absolute.string(), target, ignored);
    const fs::path at = target;
    // The part of the path that exists is resolved on disk and the rest only by its text, so an
    // output not yet written can still be compared.
    const fs::path resolved = fs::weakly_canonical(at, error);
    return error ? at.lexically_normal() : resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Two existing files are compared by identity, so two hard links to one file match although
    // their paths differ. With either one missing, only the places the paths lead to can be
    // compared.
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
    return WrittenAt(a) == WrittenAt(b);
}
}  // namespace

int WrongArgument(const std::string& why, const char* usage) {
    std::fprintf(stderr, "torq-map: %s\n%s", why.c_str(), usage);
    return ExitWrongArgument;
}

int Help(const char* usage) {
    std::fputs(usage, stdout);
    return 0;
}

// A lone "-" is not an option and counts as an operand.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

bool HelpAsked(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

std::vector<NamedPath> DrawingImages(const std::string& dir) {
    return {{"the tile sheet", ImagePath(dir, "tiles.bmp")},
            {"the background", ImagePath(dir, "background.bmp")}};
}

Refused RefuseSameFile(const NamedPath& output, const std::vector<NamedPath>& others) {
    for (const NamedPath& other : others) {
        if (SameFile(output.path, other.path)) {
            return Refusal(output.role + " " + output.path + " and " + other.role + " " +
                           other.path + " are the same file");
        }
    }
    return std::nullopt;
}

Refused RefusePictureOverFile(const std::string& png, const std::string& imagesDir,
                              std::vector<NamedPath> others) {
    // An empty png means that no picture was asked for, so nothing is compared.
    if (png.empty()) return std::nullopt;
    for (const NamedPath& image : DrawingImages(imagesDir)) others.push_back(image);
    return RefuseSameFile({"--png", png}, others);
}

std::unique_ptr<MapContents> LoadNamedMap(const std::string& path, const std::string& role) {
    auto map = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile(path, *map);
    if (!refused) return map;
    const std::string named = role.empty() ? "" : role + " ";
    std::fprintf(stderr, "torq-map: %s%s\n", named.c_str(), refused->describeWithFile().c_str());
    return nullptr;
}
