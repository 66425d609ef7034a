/*
 * Compares the map file's stat data with that of the last look and reads its bytes only when the
 * two differ. Bytes new to the map manager are loaded as an undo step, or only reported while
 * there are unsaved changes. One Watch carries the state between frames; StartWatchingMapFile must
 * fill it before WatchMapFile has a path to look at.
 */
#include "editor/MapFileWatch.h"

#include <SDL.h>
#include <sys/stat.h>

#include <memory>

#include "editor/History.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "platform/SmallFile.h"
#include "video/StatusLine.h"

namespace {
const Uint32 LookPeriodMs = 2000;

// What a look at the map file sees without reading it; any change of these
// is worth reading the bytes for.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    timespec modified{};
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// The map file as last looked at, and when; a look is due at once when lookNow is set.
struct Watch {
    std::string mapPath;
    FileIdentity mapFile;
    Uint32 lastLook = 0;
    bool lookNow = false;
};

Watch watch;

// A failed stat, whatever its cause, gives the default identity, so a file that stays missing
// compares equal from look to look.
FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return identity;
    identity = {true, info.st_dev, info.st_ino, info.st_size, info.st_ctim, info.st_mtim};
    return identity;
}

void NoticeChangedMapFile() {
    const FileIdentity now = IdentityOf(watch.mapPath);
    if (now == watch.mapFile) return;
    // Stored before the outcome is known, so one change is handled once: a file that fails to load
    // or meets unsaved changes is not tried or reported again until its identity changes once
    // more.
    watch.mapFile = now;
    std::string bytes;
    if (!now.exists || ReadSmallFile(watch.mapPath, MaxMapFileSize, bytes) ||
        bytes == mapManager->seenFileBytes()) {
        return;  // gone, unreadable (a save or a load says why), or what this editor wrote
    }
    if (mapManager->hasUnsavedChanges()) {
        ShowStatus(watch.mapPath +
                       " changed on disk; your unsaved changes are kept, and the next "
                       "save keeps the file as it is now as a copy first",
                   StatusLasts::UntilAction);
        return;
    }
    // Copied first, as loadMap replaces the map and noteLoad needs the earlier one for the undo
    // step.
    auto before = std::make_unique<MapContents>();
    mapManager->copyMap(*before);
    if (!mapManager->loadMap(application->mapName().c_str())) return;
    history.noteLoad(*before, "load of the changed " + watch.mapPath);
    ShowStatus(watch.mapPath + " changed on disk; loaded it (Ctrl+Z brings back the earlier map)");
}
}  // namespace

void StartWatchingMapFile(const std::string& mapPath) {
    watch = Watch();
    watch.mapPath = mapPath;
    watch.mapFile = IdentityOf(mapPath);
    watch.lastLook = SDL_GetTicks();
}

void WatchMapFile() {
    const Uint32 now = SDL_GetTicks();
    // The unsigned subtraction stays right when SDL's 32-bit ticks wrap round.
    if (!watch.lookNow && now - watch.lastLook < LookPeriodMs) return;
    watch.lookNow = false;
    watch.lastLook = now;
    NoticeChangedMapFile();
}

// After a look at 1000, a call at 2500 gives 500, and one at 3000 gives 0.
int MapFileLookMsLeft() {
    const Uint32 since = SDL_GetTicks() - watch.lastLook;
    return since >= LookPeriodMs ? 0 : static_cast<int>(LookPeriodMs - since);
}

void LookAtMapFileSoon() { watch.lookNow = true; }

void StopWatchingMapFile() { watch = Watch(); }
