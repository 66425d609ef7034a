#include "torq-map/CommandLine.h"

#include <algorithm>
#include <cstdio>

#include "map/MapFile.h"

int WrongArgument(const std::string& why, const char* usage) {
    std::fprintf(stderr, "torq-map: %s\n%s", why.c_str(), usage);
    return ExitWrongArgument;
}

int Help(const char* usage) {
    std::fputs(usage, stdout);
    return 0;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

bool HelpAsked(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

std::unique_ptr<MapContents> LoadNamedMap(const std::string& path) {
    auto map = std::make_unique<MapContents>();
    const Refused refused = LoadMapFile(path, *map);
    if (!refused) return map;
    std::fprintf(stderr, "torq-map: %s\n", refused->describeWithFile().c_str());
    return nullptr;
}
