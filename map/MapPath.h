// Where map files live: the directory of the key "maps_dir" when it holds
// text, otherwise the platform's default; the path is directory, separator, name.
#pragma once

#include <string>

// Builds the path of a map name in mapsDir (empty: the default directory);
// false, with why, for a refused name: empty, "." or "..", holding a path
// separator, or a path longer than 255 characters.
bool BuildMapPath(const std::string& mapsDir, const std::string& name, std::string& path,
                  std::string& why);

// With extras the editor keeps files of its own beside a map, each named
// after the map with at most HiddenNameRoom more characters; a file name holds
// at most 255. Why name leaves them no room, or null.
constexpr std::size_t HiddenNameRoom = 48;
const char* HiddenNamesRefusal(const std::string& name);

// The maps directory that the application's configuration names.
std::string ConfiguredMapsDirectory();

// How a map named on the command line relates to the maps directory: a plain
// name, a path to a file directly in it (name then holds the file's name, the
// map's name), or a path elsewhere.
enum class PathName { Plain, InDirectory, Elsewhere };
PathName MapNameInDirectory(const std::string& mapsDir, const std::string& argument,
                            std::string& name);
