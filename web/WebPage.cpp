// What the page (web/page.js) calls in the program: opening a map file that
// the designer chose from their own disk, and its messages.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "editor/ActionSet.h"
#include "editor/EditingActions.h"
#include "editor/Recovery.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "mapfile/MapFile.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "map/ReplacedFile.h"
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

// The path of a file the designer chose, in the maps directory; false, having
// said why, for a name the desktop's rules refuse.
bool ChosenPath(const char* name, std::string& path) {
    std::string why;
    if (BuildMapPath(ConfiguredMapsDirectory(), name, path, why)) return true;
    ShowStatus("Map name refused: " + why);
    return false;
}
}  // namespace

// Whether a chosen file of size bytes is to be read at all: one larger than a
// map file may be is refused before the page copies it into memory, in the
// words of the desktop's read (platform/SmallFile.h). 1 when it is.
extern "C" EMSCRIPTEN_KEEPALIVE int torq_map_file_fits(const char* name, double size) {
    if (!application || !mapManager) return 0;
    std::string path;
    if (!ChosenPath(name, path)) return 0;
    if (size <= static_cast<double>(MaxMapFileSize)) return 1;
    ShowStatus("Could not load " + path + ": the file is larger than " +
               std::to_string(MaxMapFileSize >> 20) + " MiB");
    return 0;
}

// Puts the file into the maps directory under its own name and loads it with
// the Load button's own action, so the messages, the undo step and the title
// are the desktop's. A file that does not load leaves the map on screen, its
// name, and any map of that name in the directory as they were. Null bytes:
// the page had no memory for them. 1 when loaded.
extern "C" EMSCRIPTEN_KEEPALIVE int torq_open_map(const char* name, const char* bytes, int size) {
    if (!application || !mapManager) return 0;
    std::string path;
    if (!ChosenPath(name, path)) return 0;
    if (!bytes) {
        ShowStatus("Could not load " + path + ": out of memory for the file's " +
                   std::to_string(size) + " bytes");
        return 0;
    }
    const std::optional<std::string> before = ReadWhole(path);
    // A stored map of that name is kept, as a save keeps a file it replaces.
    std::string reason, kept;
    if (!KeepUnseenFile(path, std::string(bytes, static_cast<std::size_t>(size)), kept, reason) ||
        !WriteWhole(path, bytes, size, reason)) {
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
        if (!kept.empty()) std::remove(kept.c_str());
    } else if (!kept.empty()) {
        ShowStatus("The map " + path + " that the file replaced is kept as " + kept);
    }
    ShowWindowTitle(application->mapName(), mapManager->hasUnsavedChanges());
    return loaded ? 1 : 0;
}

// Where the page keeps the unsaved map as its tab closes: the recovery file's
// path, empty where work is not kept.
extern "C" EMSCRIPTEN_KEEPALIVE const char* torq_kept_work_path() {
    static std::string path;
    path = KeptWorkPath();
    return path.c_str();
}

// The map on screen as its recovery file would hold it while it has unsaved
// changes, else empty.
extern "C" EMSCRIPTEN_KEEPALIVE const char* torq_unsaved_map() {
    static std::string text;
    text = mapManager ? UnsavedWorkText() : std::string();
    return text.c_str();
}

// A message of the page's own on the status line.
extern "C" EMSCRIPTEN_KEEPALIVE void torq_show_status(const char* text) { ShowStatus(text); }

// The name that Save and Load use, for the page's download.
extern "C" EMSCRIPTEN_KEEPALIVE const char* torq_map_path() {
    static std::string path;
    std::string why;
    path.clear();
    if (application) BuildMapPath(ConfiguredMapsDirectory(), application->mapName(), path, why);
    return path.c_str();
}
