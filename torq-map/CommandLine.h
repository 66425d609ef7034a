// What torq-map's commands share: a wrong argument told with the usage, the
// usage on --help, an output refused that would overwrite another file of
// the command, and a map file loaded with its failure named.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Refusal.h"

struct MapContents;

// The exit status of a wrong argument.
constexpr int ExitWrongArgument = 2;
// diff's and merge's when something cannot be done: 2, as diff's own, so
// that 1 means "different" (or "in conflict").
constexpr int ExitTrouble = 2;

// Prints why and the usage on standard error; returns ExitWrongArgument.
int WrongArgument(const std::string& why, const char* usage);
// Prints the usage on standard output; returns 0.
int Help(const char* usage);
bool IsOption(const std::string& arg);
bool HelpAsked(const std::vector<std::string>& args);
// A file on the command line, with the name the usage gives it ("OUT", "--png").
struct NamedPath {
    std::string role;
    std::string path;
};
// The images that drawing a map reads from dir.
std::vector<NamedPath> DrawingImages(const std::string& dir);
// Refuses writing output over another file the command names (one it reads,
// or its other output), as a picture over a map. Paths are compared as the
// file system sees them: one file by any name, or for a path not there yet,
// where links and dots lead.
Refused RefuseSameFile(const NamedPath& output, const std::vector<NamedPath>& others);
// Refuses the picture png (none when empty) over a file the command reads, an
// image it draws with from imagesDir among them, or its other output.
Refused RefusePictureOverFile(const std::string& png, const std::string& imagesDir,
                              std::vector<NamedPath> others);
// The map file at path, or null once the reason is printed naming it, after
// role when one is given (git hands merge temporaries: ".merge_file_a1b2c3").
std::unique_ptr<MapContents> LoadNamedMap(const std::string& path, const std::string& role = "");
