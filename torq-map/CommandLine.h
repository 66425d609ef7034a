// What torq-map's commands share: a wrong argument told with the usage, the
// usage on --help, and a map file loaded with its failure named.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct MapContents;

// The exit status of a wrong argument.
constexpr int ExitWrongArgument = 2;

// Prints why and the usage on standard error; returns ExitWrongArgument.
int WrongArgument(const std::string& why, const char* usage);
// Prints the usage on standard output; returns 0.
int Help(const char* usage);
bool IsOption(const std::string& arg);
bool HelpAsked(const std::vector<std::string>& args);
// The map file at path, or null once the reason is printed naming it.
std::unique_ptr<MapContents> LoadNamedMap(const std::string& path);
