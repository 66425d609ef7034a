// The whole editor under a stream of input: each fuzz input is one session of
// the real editor, headless on SDL's dummy video driver, in a scratch working
// folder with the shipped images. Its bytes (fuzz/EventStream.h) become SDL
// events pushed into SDL's own queue between frames, and changes to the map
// file between frames; every frame runs the managers, the task passes and
// the picture as the editor's loop does (less its 17 ms sleep). Besides what
// the sanitizers catch, after every frame:
// - the picture on the screen, and the one presented so far, equal a whole
//   composition of the same state;
// - the title's unsaved mark is on exactly while the map differs from the one
//   last saved or loaded (before either, the map at start);
// and at every save reported as done, the file loads and equals the map on
// screen; at the session's end, with extras, undoing every step gives back the
// map at start, and redoing them all the map they made.
#include <SDL.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/EditorApplication.h"
#include "app/Managers.h"
#include "config/RunLog.h"
#include "editor/DesignerTools.h"
#include "editor/EditingActions.h"
#include "editor/History.h"
#include "editor/InputManager.h"
#include "editor/Recovery.h"
#include "editor/Widget.h"
#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "engine/Task.h"
#include "frame/FrameCache.h"
#include "frame/FrameComposition.h"
#include "fuzz/EventStream.h"
#include "fuzz/ScratchFolder.h"
#include "map/MapManager.h"
#include "mapfile/MapFile.h"
#include "mapfile/MapObject.h"
#include "tests/ProgramReset.h"
#include "video/BitmapFont.h"
#include "video/LoadImage.h"
#include "video/Presenter.h"
#include "video/Sheets.h"
#include "video/StatusLine.h"
#include "video/VideoManager.h"

namespace fs = std::filesystem;

namespace {
const char* const MapName = "storm";
const char* const MapPath = "maps/storm";
// Frames per session: enough for long strokes and many saves, few enough
// that each input runs in milliseconds.
const int MaxFrames = 128;

std::string workFolder;             // the editor's working folder, in the scratch folder
std::string startFolder;            // libFuzzer's, which its relative paths need between inputs
std::string seedMap;                // sample-maps/village
std::deque<std::string> lastLines;  // the editor's last messages, for a finding's report

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stdout, "fuzz_events: %s\nthe editor's last messages:\n", what.c_str());
    for (const std::string& line : lastLines) std::fprintf(stdout, "  %s\n", line.c_str());
    std::fflush(stdout);
    std::abort();
}

std::unique_ptr<MapContents> MapNow() {
    auto map = std::make_unique<MapContents>();
    mapManager->copyMap(*map);
    return map;
}

// What the session knows from outside: the map last saved or loaded, as the
// editor's messages report them.
struct Session {
    std::unique_ptr<MapContents> atStart;
    std::unique_ptr<MapContents> lastFile;
    int frames = 0;
} session;

// The editor's standard error, read line by line as it is written: a save or
// a load is checked at the moment it is reported.
std::string partialLine;

// "<what> maps/storm", or that and a note in brackets (a save that kept the
// file it replaced, a load that Ctrl+Z takes back).
bool Reports(const std::string& line, const std::string& what) {
    const std::string report = what + " " + MapPath;
    return line == report || line.rfind(report + " (", 0) == 0;
}

void OnMessage(const std::string& line) {
    lastLines.push_back(line);
    if (lastLines.size() > 12) lastLines.pop_front();
    if (!mapManager) return;  // a message of start-up, before the map exists
    if (Reports(line, "Saved")) {
        auto onDisk = std::make_unique<MapContents>();
        if (const Refused refused = LoadMapFile(MapPath, *onDisk))
            Finding("a saved map does not load: " + refused->describeWithFile());
        session.lastFile = MapNow();
        if (*onDisk != *session.lastFile) Finding("a saved map differs from the screen's");
    } else if (Reports(line, "Loaded")) {
        session.lastFile = MapNow();
    }
}

ssize_t WriteMessages(void*, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != '\n') {
            partialLine += bytes[i];
            continue;
        }
        OnMessage(partialLine);
        partialLine.clear();
    }
    return static_cast<ssize_t>(size);
}

// The quit button ends the process; here it ends the session, at once, the
// same way: what it does before its exit is done, nothing after the click runs.
struct QuitButtonClicked {};
class SessionQuitButton final : public QuitButton {
public:
    void onClick() override {
        KeepWorkAtEnd();
        throw QuitButtonClicked{};
    }
};

void ReplaceQuitButton() {
    auto* shipped = static_cast<QuitButton*>(widgetList.at(0));
    FreeImage(shipped->image);
    // Made by the screen manager as a QuitButton, nothing derived from it.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdelete-non-abstract-non-virtual-dtor"
    delete shipped;
#pragma clang diagnostic pop
    widgetList[0] = new SessionQuitButton;
}

// The display: what every present so far has put on it, over a picture that
// no frame painted, so that a part never presented shows; and a surface for
// the whole composition to compare with.
SDL_Surface* display = nullptr;
SDL_Surface* whole = nullptr;

SDL_Surface* SurfaceLike(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask,
                                             f->Gmask, f->Bmask, f->Amask);
    if (!copy) Finding(std::string("no surface to compare with: ") + SDL_GetError());
    return copy;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    const std::size_t rowBytes = std::size_t{1} * a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, rowBytes) != 0)
            return false;
    }
    return true;
}

void SeePresent(const SDL_Rect* rects, int count) {
    SDL_Surface* s = videoManager->screen;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r = rects[i];
        if (r.x + r.w > s->w || r.y + r.h > s->h) Finding("a present reaches past the screen");
        SDL_BlitSurface(s, &r, display, &r);
    }
}

// Composes the whole picture onto a surface of its own, as the screen.
void CheckPicture() {
    SDL_Surface* screen = videoManager->screen;
    if (!whole || whole->w != screen->w || whole->h != screen->h) {
        SDL_FreeSurface(whole);
        whole = SurfaceLike(screen);
    }
    videoManager->screen = whole;
    const bool composed = ComposeFrame();
    videoManager->screen = screen;
    if (!composed) Finding("a whole composition failed");
    if (!SamePixels(screen, whole)) Finding("the screen differs from a whole composition");
    if (!SamePixels(display, whole))
        Finding("the picture presented differs from a whole composition");
}

void CheckTitle() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    const std::string shown = title ? title : "";
    const bool marked = shown.size() >= 2 && shown.compare(shown.size() - 2, 2, " *") == 0;
    const bool differs = *MapNow() != *session.lastFile;
    if (marked != differs) {
        Finding("the title \"" + shown + "\" while the map " +
                (differs ? "differs from" : "equals") + " the one last saved or loaded");
    }
}

// From every step done (the undone ones redone first), undoing them all
// gives back the map at start, and redoing them all again the same map.
void CheckHistory() {
    std::string what;
    while (history.redo(what)) {
    }
    const auto allDone = MapNow();
    int steps = 0;
    while (history.undo(what)) ++steps;
    if (*MapNow() != *session.atStart)
        Finding("undoing all " + std::to_string(steps) + " steps misses the map at start");
    while (history.redo(what)) --steps;
    if (steps != 0 || *MapNow() != *allDone)
        Finding("redoing every step undone misses the map they made");
}

void Frame() {
    UpdateManagers();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    ++session.frames;
    CheckPicture();
    CheckTitle();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Puts back a plain file's place: readable, no directory in the way.
void ClearMapFile() {
    std::error_code ignored;
    fs::permissions(MapPath, fs::perms::owner_read | fs::perms::owner_write, ignored);
    fs::remove_all(MapPath, ignored);
}

void ChangeMapFile(FileChange change, std::size_t cutTo) {
    std::error_code ignored;
    switch (change) {
        case FileChange::SeedMap:
            ClearMapFile();
            WriteFile(MapPath, seedMap);
            break;
        case FileChange::CutShort:
            if (fs::is_regular_file(MapPath, ignored)) fs::resize_file(MapPath, cutTo, ignored);
            break;
        case FileChange::Removed: ClearMapFile(); break;
        case FileChange::Directory:
            ClearMapFile();
            fs::create_directory(MapPath, ignored);
            break;
        case FileChange::Unreadable: fs::permissions(MapPath, fs::perms::none, ignored); break;
        case FileChange::Restored:
        case FileChange::Count:
            if (fs::is_directory(MapPath, ignored)) fs::remove(MapPath, ignored);
            fs::permissions(MapPath, fs::perms::owner_read | fs::perms::owner_write, ignored);
            break;
    }
}

void StartEditor(const SessionSwitches& switches) {
    if (chdir(workFolder.c_str()) != 0) Finding("cannot enter the working folder");
    // Nothing of an earlier session stays: no map, no copy, nothing kept for recovery.
    ClearMapFile();
    std::error_code ignored;
    fs::remove_all("maps", ignored);
    fs::create_directory("maps", ignored);
    if (switches.mapAtStart) WriteFile(MapPath, seedMap);
    WriteFile("engine.cfg", std::string("h_res = 800\nv_res = 600\nbpp = 32\nfull_screen = 0\n"
                                        "use_opengl = 0\nmaps_dir = maps\nmapname = ") +
                                MapName + "\nextras = " + (switches.extras ? "1" : "0") + "\n");
    SDL_SetModState(KMOD_NONE);
    application = new EditorApplication;
    if (switches.mapArgument) application->mapArgument = MapName;
    try {
        application->init("engine.cfg");
    } catch (const StartupFailure& failure) {
        Finding(std::string("the editor did not start: ") + failure.what());
    }
    ReplaceQuitButton();
    session.atStart = MapNow();
    // Opening the map at start reports a load, which already set lastFile.
    if (!session.lastFile) session.lastFile = MapNow();
    display = SurfaceLike(videoManager->screen);
    SDL_FillRect(display, nullptr, SDL_MapRGB(display->format, 0x5A, 0x12, 0xC3));
    presentObserver = SeePresent;
}

void StopEditor() {
    presentObserver = nullptr;
    for (SDL_Surface** surface : {&display, &whole}) {
        SDL_FreeSurface(*surface);
        *surface = nullptr;
    }
    delete application;  // destroys the managers, before the widgets they know
    application = nullptr;
    for (Widget* widget : widgetList) {
        FreeImage(widget->image);
        delete static_cast<SessionQuitButton*>(widget);
    }
    ResetProgramState();
    session = Session();
    if (chdir(startFolder.c_str()) != 0) Finding("cannot go back to the folder started in");
}

// Runs the steps until the input ends, the editor quits or the frames run out.
void RunSession(EventStream& input) {
    try {
        while (!input.atEnd() && !application->quit && session.frames < MaxFrames) {
            const EventStream::Step step = input.next();
            for (int i = 0; i < step.frames + step.queueFull; ++i) Frame();
            if (step.fileChange) ChangeMapFile(step.change, step.cutTo);
        }
        if (!application->quit) Frame();  // the events still queued
    } catch (const QuitButtonClicked&) {
        // The process would have ended here, with nothing saved.
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    startFolder = fs::current_path().string();
    workFolder = ScratchFolder() + "/work";
    fs::create_directories(workFolder + "/maps");
    fs::copy(std::string(TORQ_SOURCE_DIR) + "/images", workFolder + "/images");
    std::ifstream seed(std::string(TORQ_SOURCE_DIR) + "/sample-maps/village", std::ios::binary);
    seedMap.assign(std::istreambuf_iterator<char>(seed), {});
    if (seedMap.empty()) Finding("cannot read the seed map");
    // The editor's messages come here, line by line, and go no further.
    cookie_io_functions_t messages = {};
    messages.write = WriteMessages;
    FILE* stream = fopencookie(nullptr, "w", messages);
    if (!stream) Finding("cannot catch the editor's messages");
    setvbuf(stream, nullptr, _IONBF, 0);
    stderr = stream;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EventStream input(data, size);
    const SessionSwitches switches = input.switches();
    StartEditor(switches);
    RunSession(input);
    if (switches.extras) CheckHistory();
    StopEditor();
    return 0;
}
