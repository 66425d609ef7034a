#include "editor/Recovery.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/History.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "mapfile/MapFile.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "video/StatusLine.h"

namespace {
// A longer period is no timer a designer would want; it also keeps the
// milliseconds within SDL's 32-bit ticks.
const long MaxAutosaveSeconds = 24L * 60 * 60;

struct KeptWork {
    bool on = false;
    std::string path;     // the recovery file
    Uint32 periodMs = 0;  // 0: no timer
    Uint32 lastCheck = 0;
    // What the recovery file holds while it is this editor's (written, or
    // found and read at start); null when there is none to remove.
    std::unique_ptr<MapContents> held;
    bool failureShown = false;  // one message until a write succeeds again
};

KeptWork kept;

// The recovery file of the map name: beside the map, hidden from a game that
// lists the maps. No length check of its own: the system names a name too long.
bool RecoveryPath(std::string& path) {
    std::string mapPath;
    std::string why;
    if (!BuildMapPath(ConfiguredMapsDirectory(), application->mapName(), mapPath, why)) {
        return false;
    }
    const std::size_t slash = mapPath.find_last_of("/\\");
    path = mapPath.substr(0, slash + 1) + "." + mapPath.substr(slash + 1) + ".unsaved";
    return true;
}

Uint32 AutosavePeriodMs() {
    const Config& config = application->config;
    const auto entry = config.find("autosave_seconds");
    if (entry == config.end()) return 0;
    const long seconds = std::clamp<long>(TruncatedNumber(entry->second), 0, MaxAutosaveSeconds);
    return static_cast<Uint32>(seconds * 1000);
}

void RemoveRecoveryFile() {
    std::string ignored;  // a page's storage may keep it; the next start then recovers it
    if (std::remove(kept.path.c_str()) == 0) KeepWrittenFiles(ignored);
    kept.held.reset();
}

void WriteIfChanged() {
    if (!mapManager->hasUnsavedChanges()) return;
    auto now = std::make_unique<MapContents>();
    mapManager->copyMap(*now);
    if (kept.held && *kept.held == *now) return;
    std::string reason;
    if (SaveMapFile(kept.path, *now, reason) && KeepWrittenFiles(reason)) {
        kept.held = std::move(now);
        kept.failureShown = false;
        return;
    }
    if (!kept.failureShown) {
        ShowStatus("Could not keep unsaved changes in " + kept.path + ": " + reason);
    }
    kept.failureShown = true;
}

// A recovery file that holds a good map other than the one opened replaces it
// as one step, so that Ctrl+Z shows the saved map again.
void Recover() {
    struct stat info;
    if (stat(kept.path.c_str(), &info) != 0) return;
    auto recovered = std::make_unique<MapContents>();
    if (const Refused refused = LoadMapFile(kept.path, *recovered)) {
        // Left alone: it may hold work that another tool can still get back.
        ShowStatus("Unsaved changes in " + kept.path +
                   " could not be read: " + refused->describe());
        return;
    }
    auto opened = std::make_unique<MapContents>();
    mapManager->copyMap(*opened);
    kept.held = std::move(recovered);
    if (*opened == *kept.held) return;
    mapManager->replaceMap(*kept.held);
    history.noteLoad(*opened, "recovery of unsaved changes");
    ShowStatus("Recovered unsaved changes from " +
               LocalTimeText(info.st_mtime, "%Y-%m-%d %H:%M:%S") +
               "; Ctrl+Z goes back to the saved map");
}

}  // namespace

void StartKeepingWork() {
    kept = KeptWork();
    mapManager->keepsUnseenFiles = true;
    if (!RecoveryPath(kept.path)) return;
    kept.on = true;
    kept.periodMs = AutosavePeriodMs();
    kept.lastCheck = SDL_GetTicks();
    Recover();
}

void KeepWork(bool handledEvent) {
    if (!kept.on) return;
    // Only events change the map, so only then can it come back to the saved one.
    if (handledEvent && kept.held && !mapManager->hasUnsavedChanges()) {
        RemoveRecoveryFile();
    }
    const Uint32 now = SDL_GetTicks();
    if (kept.periodMs && now - kept.lastCheck >= kept.periodMs) {
        // On the period's own beat, so that frames do not push it later;
        // after a stall it starts again from now.
        kept.lastCheck += kept.periodMs;
        if (now - kept.lastCheck >= kept.periodMs) kept.lastCheck = now;
        WriteIfChanged();
    }
    if (application->quit) KeepWorkAtEnd();
}

int KeepWorkMsLeft() {
    if (!kept.on || !kept.periodMs) return -1;
    const Uint32 since = SDL_GetTicks() - kept.lastCheck;
    return since >= kept.periodMs ? 0 : static_cast<int>(kept.periodMs - since);
}

void KeepWorkAtEnd() {
    if (kept.on) WriteIfChanged();
}

void StopKeepingWork() { kept = KeptWork(); }
