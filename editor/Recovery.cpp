#include "editor/Recovery.h"

#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "editor/History.h"
#include "editor/MapFileWatch.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/MapPath.h"
#include "mapfile/MapFile.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/PrivateFile.h"
#include "platform/Storage.h"
#include "video/StatusLine.h"

namespace {
// Editors on one map at once, each with a recovery file of its own: the
// first .<map>.unsaved, the others .<map>.unsaved-2 and on.
const int MostEditors = 9;
// The line after the map that names the map file the work was made from.
const char MadeFrom[] = "made from ";

struct KeptWork {
    bool on = false;
    std::string path;  // this editor's recovery file
    std::unique_ptr<FileLock> lock;
    Uint32 periodMs = 0;  // 0: no timer
    Uint32 lastCheck = 0;
    unsigned long saves = 0;  // the map manager's count when last looked at
    // What the recovery file holds while it is this editor's (written, or
    // found and read at start); null when it holds nothing of this session.
    std::unique_ptr<MapContents> held;
    bool failureShown = false;  // one message until a write succeeds again
    bool endHeldBack = false;   // a quit was kept from ending since the last good write
};

KeptWork kept;

// The endings that SDL does not turn into a quit request of its own.
const int EndingSignals[] = {SIGHUP, SIGQUIT};
struct sigaction signalsBefore[2];
bool signalsTaken = false;

// A map file's identity for the recovery file: FNV-1a of its bytes, or
// "nothing" when there was no file.
std::string FileMark(const std::optional<std::string>& bytes) {
    if (!bytes) return "nothing";
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : *bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// The mark on the recovery file's last line; empty when it has none.
std::string MarkIn(const std::string& bytes) {
    const std::size_t at = bytes.rfind(MadeFrom);
    if (at == std::string::npos) return "";
    const std::size_t start = at + sizeof MadeFrom - 1;
    return bytes.substr(start, bytes.find_first_of("\r\n", start) - start);
}

// Beside the map, hidden from a game that lists the maps.
std::string RecoveryPathOf(const std::string& mapPath, int editor) {
    const std::size_t slash = mapPath.find_last_of("/\\");
    return mapPath.substr(0, slash + 1) + "." + mapPath.substr(slash + 1) + ".unsaved" +
           (editor == 1 ? "" : "-" + std::to_string(editor));
}

bool MapPathNow(std::string& path) {
    std::string why;
    return BuildMapPath(ConfiguredMapsDirectory(), application->mapName(), path, why);
}

Uint32 AutosavePeriodMs() {
    const Config& config = application->config;
    const auto entry = config.find("autosave_seconds");
    if (entry == config.end()) return 0;
    const long seconds = std::clamp<long>(TruncatedNumber(entry->second), 0, MaxAutosaveSeconds);
    return static_cast<Uint32>(seconds * 1000);
}

bool Stands(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void RemoveRecoveryFile() {
    std::string ignored;  // a page's storage may keep it; the next start then recovers it
    if (std::remove(kept.path.c_str()) == 0) KeepWrittenFiles(ignored);
    kept.held.reset();
}

// A recovery file's bytes: the map, then the mark of the file it was made from.
std::string RecoveryText(const MapContents& map) {
    std::ostringstream text;
    WriteMapFile(text, map);
    text << MadeFrom << FileMark(mapManager->seenFileBytes()) << "\r\n";
    return text.str();
}

// Writes the map on screen, with the mark of the file it was made from,
// unless the recovery file already holds it; false, with the reason, when
// the write failed.
bool WriteIfChanged(std::string& reason) {
    if (!mapManager->hasUnsavedChanges()) return true;
    auto now = std::make_unique<MapContents>();
    mapManager->copyMap(*now);
    // Written again when it has gone: another program may have removed it.
    if (kept.held && *kept.held == *now && Stands(kept.path)) return true;
    if (!ReplaceWithNewFile(kept.path, RecoveryText(*now), reason) || !KeepWrittenFiles(reason)) {
        return false;
    }
    kept.held = std::move(now);
    kept.failureShown = false;
    kept.endHeldBack = false;
    return true;
}

// A failure is said once until a write succeeds again.
void WriteSayingFailure() {
    std::string reason;
    if (WriteIfChanged(reason) || kept.failureShown) return;
    ShowStatus("Could not keep unsaved changes in " + kept.path + ": " + reason);
    kept.failureShown = true;
}

// An unreadable recovery file may still hold work another tool can get back,
// so it is moved out of the way of the next write, under a name not taken.
std::string MoveAside(const std::string& path) {
    const std::string base =
        path + ".unreadable-" + LocalTimeText(std::time(nullptr), "%Y%m%d-%H%M%S");
    std::string aside = base;
    struct stat info;
    for (int n = 1; lstat(aside.c_str(), &info) == 0; ++n) aside = base + "-" + std::to_string(n);
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
}

std::string RecoveredText(const struct stat& info) {
    return "unsaved changes from " + LocalTimeText(info.st_mtime, "%Y-%m-%d %H:%M:%S");
}

// A recovery file that holds a good map other than the one opened replaces it
// as one step, so that Ctrl+Z shows the saved map again. A link there is not
// this editor's: it is never followed, and the next write replaces it.
void Recover(const std::string& mapPath) {
    struct stat info;
    if (lstat(kept.path.c_str(), &info) != 0) return;
    if (S_ISLNK(info.st_mode)) {
        ShowStatus(kept.path +
                   " is a symbolic link, not unsaved work; it is not followed, and "
                   "the next write of unsaved work replaces it");
        return;
    }
    auto recovered = std::make_unique<MapContents>();
    std::string bytes;
    if (const Refused refused = LoadMapFile(kept.path, *recovered, &bytes)) {
        const std::string aside = MoveAside(kept.path);
        if (aside.empty()) kept.on = false;  // never written over
        ShowStatus("Unsaved changes in " + kept.path +
                   " could not be read: " + refused->describe() +
                   (aside.empty() ? "; it is left as it is, and unsaved work is not kept"
                                  : "; moved to " + aside));
        return;
    }
    auto opened = std::make_unique<MapContents>();
    mapManager->copyMap(*opened);
    kept.held = std::move(recovered);
    if (*opened == *kept.held) return;
    mapManager->replaceMap(*kept.held);
    history.noteLoad(*opened, "recovery of unsaved changes");
    if (MarkIn(bytes) == FileMark(mapManager->seenFileBytes())) {
        ShowStatus("Recovered " + RecoveredText(info) + "; Ctrl+Z goes back to the saved map");
        return;
    }
    mapManager->forgetSeenFile();
    ShowStatus(mapPath + " changed since these unsaved changes were kept; recovered " +
               RecoveredText(info) +
               " all the same: Ctrl+Z goes back to the file, and a save "
               "keeps it as a copy first");
}

// Takes the first recovery file that no other editor on this map holds. A
// lock that cannot be made at all (a folder we may not write) leaves the
// first, where writes then say why they fail.
int TakeRecoveryFile(const std::string& mapPath) {
    for (int editor = 1; editor <= MostEditors; ++editor) {
        auto lock = std::make_unique<FileLock>(RecoveryPathOf(mapPath, editor) + ".lock");
        if (lock->heldElsewhere()) continue;
        kept.path = RecoveryPathOf(mapPath, editor);
        if (lock->locked()) kept.lock = std::move(lock);
        return editor;
    }
    kept.path = RecoveryPathOf(mapPath, 1);
    return 1;
}

// Work that editors which are gone kept in recovery files other than this one's.
std::string OthersLeft(const std::string& mapPath, int mine) {
    std::string others;
    for (int editor = 1; editor <= MostEditors; ++editor) {
        const std::string path = RecoveryPathOf(mapPath, editor);
        if (editor == mine || !Stands(path) || FileLock(path + ".lock").heldElsewhere()) continue;
        others += (others.empty() ? "" : ", ") + path;
    }
    return others;
}

// SIGHUP (a terminal closed) and SIGQUIT end the editor as SIGTERM does,
// whose handler (SDL's, on either SDL) makes a quit request, so that the work
// is kept first. raise is safe in a handler.
void EndAsTerm(int) { raise(SIGTERM); }

void TakeEndingSignals() {
    struct sigaction term;
    if (sigaction(SIGTERM, nullptr, &term) != 0 || term.sa_handler == SIG_DFL ||
        term.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction asTerm {};
    asTerm.sa_handler = EndAsTerm;
    sigemptyset(&asTerm.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(EndingSignals[i], &asTerm, &signalsBefore[i]);
    signalsTaken = true;
}

// The process ends right after, without its exit handlers.
void KeepWorkAsDisplayGoes() {
    KeepWorkAtEnd();
    kept.lock.reset();
}

void GiveBackEndingSignals() {
    if (!signalsTaken) return;
    for (int i = 0; i < 2; ++i) sigaction(EndingSignals[i], &signalsBefore[i], nullptr);
    signalsTaken = false;
}
}  // namespace

std::string KeptWorkPath() { return kept.on ? kept.path : std::string(); }

std::string UnsavedWorkText() {
    if (!mapManager->hasUnsavedChanges()) return std::string();
    auto now = std::make_unique<MapContents>();
    mapManager->copyMap(*now);
    return RecoveryText(*now);
}

void StartKeepingWork() {
    kept = KeptWork();
    mapManager->keepsUnseenFiles = true;
    std::string mapPath;
    if (!MapPathNow(mapPath)) return;
    kept.on = true;
    kept.periodMs = AutosavePeriodMs();
    kept.lastCheck = SDL_GetTicks();
    kept.saves = mapManager->saves;
    StartWatchingMapFile(mapPath);
    const int editor = TakeRecoveryFile(mapPath);
    Recover(mapPath);
    const std::string others = OthersLeft(mapPath, editor);
    if (!others.empty()) {
        ShowStatus("Unsaved changes of another editor are kept in " + others +
                   "; opening the map once more recovers them");
    }
    if (editor > 1) {
        ShowStatus(mapPath + " is open in another editor; this one keeps its unsaved work in " +
                   kept.path);
    }
    TakeEndingSignals();
    CallBeforeDisplayLoss(KeepWorkAsDisplayGoes);
}

void KeepWork() {
    if (!kept.on) return;
    // A save makes the recovery file's work either saved or given up on
    // purpose; an undo or a load leaves it, as it may be all there is of it.
    if (mapManager->saves != kept.saves) {
        kept.saves = mapManager->saves;
        RemoveRecoveryFile();
    }
    const Uint32 now = SDL_GetTicks();
    if (kept.periodMs && now - kept.lastCheck >= kept.periodMs) {
        // On the period's own beat, so that frames do not push it later;
        // after a stall it starts again from now.
        kept.lastCheck += kept.periodMs;
        if (now - kept.lastCheck >= kept.periodMs) kept.lastCheck = now;
        WriteSayingFailure();
    }
    WatchMapFile();
    if (!application->quit) return;
    std::string reason;
    if (WriteIfChanged(reason) || kept.endHeldBack) return;
    // The work would be in no file: the editor stays, and says why.
    application->quit = false;
    kept.endHeldBack = true;
    ShowStatus("Could not keep unsaved changes in " + kept.path + ": " + reason +
               "; not ended, so that they are not lost (ending again ends without them)");
}

int KeepWorkMsLeft() {
    if (!kept.on) return -1;
    const Uint32 now = SDL_GetTicks();
    const int toLook = MapFileLookMsLeft();
    if (!kept.periodMs) return toLook;
    const Uint32 since = now - kept.lastCheck;
    return std::min(toLook, since >= kept.periodMs ? 0 : static_cast<int>(kept.periodMs - since));
}

void KeepWorkAtEnd() {
    if (kept.on) WriteSayingFailure();
}

void StopKeepingWork() {
    CallBeforeDisplayLoss(nullptr);
    GiveBackEndingSignals();
    StopWatchingMapFile();
    kept = KeptWork();
}
