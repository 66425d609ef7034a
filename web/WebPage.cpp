// What the page (web/page.js) calls in the program: opening a map file that
// the designer chose from their own disk.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "editor/ActionSet.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "video/StatusLine.h"
#include "video/WindowTitle.h"

namespace {
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWhole(const std::string& path, const char* bytes, int size, std::string& reason) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes, 1, static_cast<std::size_t>(size), file) ==
                               static_cast<std::size_t>(size);
    if (file && std::fclose(file) != 0) written = false;
    if (!written) reason = errno ? std::strerror(errno) : "write failed";
    return written;
}
}  // namespace

// Puts the file into the maps directory under its own name and loads it with
// the Load button's own action, so the messages, the undo step and the title
// are the desktop's. A file that does not load leaves the map on screen, its
// name, and any map of that name in the directory as they were. 1 when loaded.
extern "C" EMSCRIPTEN_KEEPALIVE int torq_open_map(const char* name, const char* bytes, int size) {
    if (!application || !mapManager) return 0;
    std::string path, why;
    if (!BuildMapPath(ConfiguredMapsDirectory(), name, path, why)) {
        ShowStatus("Map name refused: " + why);
        return 0;
    }
    const std::optional<std::string> before = ReadWhole(path);
    std::string reason;
    if (!WriteWhole(path, bytes, size, reason)) {
        ShowStatus("Could not load " + path + ": " + reason);
        return 0;
    }
    const std::optional<std::string> previousName = application->mapArgument;
    application->mapArgument = name;
    const unsigned long replacements = mapManager->replacements;
    loadAction();
    const bool loaded = mapManager->replacements != replacements;
    if (!loaded) {
        application->mapArgument = previousName;
        if (before) {
            WriteWhole(path, before->data(), static_cast<int>(before->size()), reason);
        } else {
            std::remove(path.c_str());
        }
    }
    ShowWindowTitle(application->mapName(), mapManager->hasUnsavedChanges());
    return loaded ? 1 : 0;
}

// The name that Save and Load use, for the page's download.
extern "C" EMSCRIPTEN_KEEPALIVE const char* torq_map_path() {
    static std::string path;
    std::string why;
    path.clear();
    if (application) BuildMapPath(ConfiguredMapsDirectory(), application->mapName(), path, why);
    return path.c_str();
}
