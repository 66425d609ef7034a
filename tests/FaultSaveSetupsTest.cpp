// Saving into the setups designers really have: the map a symbolic link
// (dangling, to a link, into a folder we cannot write), a second hard link, a
// file of another owner, a folder we cannot write, a disk that fills during
// the in-place write. After each save every name is checked for its bytes,
// owner, mode and link-ness, the status line for its words, standard error
// for the line naming the copy of a save in place, and the folders for the
// temporaries that remain. Cases for another user run the save in a
// child that has dropped to nobody, so the permission checks are real.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "mapfile/MapFile.h"
#include "tests/FaultSupport.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const int SaveX = 560;
const int SaveY = 348;
const char* const CopyMark = "<copy>";
const char* const Folders[] = {"maps", "game", "tmp"};
const char* const ErrorLog = "errors.log";
const std::string InPlaceNotice = "Saving maps/village in place; the complete map is in ";

enum class Bytes { Old, New, Absent, Device };
enum class Owner { Root, Nobody, RootNoGroup };
enum class Saver { Root, Nobody };
// Where the line on standard error says the copy for an in-place write is.
enum class Copy { None, InMaps, InTmp };

// What one name must be after the save. Owner and mode are those of a regular
// file; a link is checked for its text and, through it, for the bytes.
struct Name {
    const char* path;
    Bytes bytes;
    const char* link;  // the link's text; null when the name is no link
    Owner owner;
    mode_t mode;
};

struct SaveSetup {
    const char* name;
    // Lays out the files with the old map; false with why where impossible here.
    bool (*make)(std::string& why);
    Saver saver;
    std::vector<Name> names;
    // "<copy>" stands for the kept copy: the one file the save may leave.
    const char* message;
    Copy copy;
};

void PrintTo(const SaveSetup& s, std::ostream* os) { *os << s.name; }

uid_t nobodyUid = 0;
gid_t noGroupGid = 0;
std::string oldMap;
std::string newMap;

uid_t UidOf(Owner o) { return o == Owner::Nobody ? nobodyUid : 0; }
gid_t GidOf(Owner o) { return o == Owner::Root ? 0 : noGroupGid; }

void Own(const char* path, Owner owner, mode_t mode) {
    ASSERT_EQ(lchown(path, UidOf(owner), GidOf(owner)), 0) << path;
    ASSERT_EQ(chmod(path, mode), 0) << path;
}

void Folder(const char* path, Owner owner, mode_t mode) {
    fs::create_directories(path);
    Own(path, owner, mode);
}

void OldFile(const char* path, Owner owner, mode_t mode) {
    WriteBytes(path, oldMap);
    Own(path, owner, mode);
}

void Link(const char* text, const char* path) { fs::create_symlink(text, path); }

// The map, as its file holds it, of what the editor has in memory.
std::string BytesInMemory() {
    MapContents contents;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) contents.tiles[x][y] = mapManager->grid[x][y].tile;
    }
    contents.objectsA = objectListA;
    contents.objectsB = objectListB;
    std::ostringstream out;
    WriteMapFile(out, contents);
    return out.str();
}

// A 64 KiB file system for game/, in a private mount namespace (see FaultSaveTest).
bool MountTinyGame(std::string& why) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "game", "tmpfs", 0, "size=64k") != 0) {
        why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void FillDisk(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(512, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
}

bool Chattr(const char* flag, const char* path) {
    return std::system((std::string("chattr ") + flag + " " + path + " 2>/dev/null").c_str()) == 0;
}

const SaveSetup setups[] = {
    {"SymbolicLink",
     [](std::string&) {
         OldFile("game/village", Owner::Root, 0640);
         Link("../game/village", "maps/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::New, "../game/village", Owner::Root, 0},
      {"game/village", Bytes::New, nullptr, Owner::Root, 0640}},
     "Saved maps/village",
     Copy::None},
    {"DanglingLink",
     [](std::string&) {
         Link("../game/village", "maps/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::New, "../game/village", Owner::Root, 0},
      {"game/village", Bytes::New, nullptr, Owner::Root, 0644}},
     "Saved maps/village",
     Copy::None},
    {"LinkToALink",
     [](std::string&) {
         OldFile("game/village-2", Owner::Root, 0600);
         Link("village-2", "game/current");
         Link("../game/current", "maps/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::New, "../game/current", Owner::Root, 0},
      {"game/current", Bytes::New, "village-2", Owner::Root, 0},
      {"game/village-2", Bytes::New, nullptr, Owner::Root, 0600}},
     "Saved maps/village",
     Copy::None},
    {"LinkIntoAFolderWeCannotWrite",
     [](std::string&) {
         Folder("maps", Owner::Nobody, 0755);
         OldFile("game/village", Owner::Nobody, 0644);
         Link("../game/village", "maps/village");
         return true;
     },
     Saver::Nobody,
     {{"maps/village", Bytes::New, "../game/village", Owner::Root, 0},
      {"game/village", Bytes::New, nullptr, Owner::Nobody, 0644}},
     "Saved maps/village",
     Copy::InMaps},
    {"SecondHardLink",
     [](std::string&) {
         OldFile("maps/village", Owner::Root, 0644);
         fs::create_hard_link("maps/village", "game/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::New, nullptr, Owner::Root, 0644},
      {"game/village", Bytes::New, nullptr, Owner::Root, 0644}},
     "Saved maps/village",
     Copy::InMaps},
    {"OtherOwnerAsRoot",
     [](std::string&) {
         OldFile("maps/village", Owner::Nobody, 0640);
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::New, nullptr, Owner::Nobody, 0640}},
     "Saved maps/village",
     Copy::None},
    {"OtherOwnerInASharedFolder",
     [](std::string&) {
         Folder("maps", Owner::RootNoGroup, 02775);
         OldFile("maps/village", Owner::RootNoGroup, 0664);
         return true;
     },
     Saver::Nobody,
     {{"maps/village", Bytes::New, nullptr, Owner::RootNoGroup, 0664}},
     "Saved maps/village",
     Copy::InMaps},
    {"FolderWeCannotWrite",
     [](std::string&) {
         OldFile("maps/village", Owner::Nobody, 0644);
         return true;
     },
     Saver::Nobody,
     {{"maps/village", Bytes::New, nullptr, Owner::Nobody, 0644}},
     "Saved maps/village",
     Copy::InTmp},
    {"ImmutableFolder",
     [](std::string& why) {
         OldFile("maps/village", Owner::Root, 0644);
         why = "chattr +i is not available here";
         return Chattr("+i", "maps");
     },
     Saver::Root,
     {{"maps/village", Bytes::New, nullptr, Owner::Root, 0644}},
     "Saved maps/village",
     Copy::InTmp},
    {"NeitherFileNorFolderWritable",
     [](std::string&) {
         OldFile("maps/village", Owner::Root, 0644);
         return true;
     },
     Saver::Nobody,
     {{"maps/village", Bytes::Old, nullptr, Owner::Root, 0644}},
     "Could not save maps/village: Permission denied",
     Copy::None},
    {"DiskFullDuringTheInPlaceWrite",
     [](std::string& why) {
         if (!MountTinyGame(why)) return false;
         OldFile("game/village", Owner::Root, 0644);
         fs::create_hard_link("game/village", "game/second");
         Link("../game/village", "maps/village");
         FillDisk("game/filler");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::Old, "../game/village", Owner::Root, 0},
      {"game/village", Bytes::Old, nullptr, Owner::Root, 0644},
      {"game/second", Bytes::Old, nullptr, Owner::Root, 0644}},
     "Could not save maps/village: No space left on device; the complete map is in <copy>",
     Copy::InMaps},
    {"LinkToADevice",
     [](std::string& why) {
         if (mknod("game/null", S_IFCHR | 0666, makedev(1, 3)) != 0) {
             why = std::string("cannot make a device node here: ") + std::strerror(errno);
             return false;
         }
         Link("../game/null", "maps/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::Device, "../game/null", Owner::Root, 0},
      {"game/null", Bytes::Device, nullptr, Owner::Root, 0644}},
     "Could not save maps/village: not a regular file",
     Copy::None},
    {"LinkLoop",
     [](std::string&) {
         Link("village", "maps/village");
         return true;
     },
     Saver::Root,
     {{"maps/village", Bytes::Absent, "village", Owner::Root, 0}},
     "Could not save maps/village: Too many levels of symbolic links",
     Copy::None},
};

// Every file in the three folders, as "folder/name".
std::set<std::string> AllEntries() {
    std::set<std::string> all;
    for (const char* folder : Folders) {
        for (const std::string& name : EntriesIn(folder))
            all.insert(std::string(folder) + "/" + name);
    }
    return all;
}

void CheckName(const Name& n) {
    SCOPED_TRACE(n.path);
    struct stat info;
    const bool present = lstat(n.path, &info) == 0;
    if (n.link) {
        ASSERT_TRUE(present && S_ISLNK(info.st_mode)) << "no longer a link";
        EXPECT_EQ(fs::read_symlink(n.path).string(), n.link);
    } else if (n.bytes == Bytes::Absent) {
        EXPECT_FALSE(present);
        return;
    } else {
        ASSERT_TRUE(present);
        EXPECT_EQ(info.st_uid, UidOf(n.owner));
        EXPECT_EQ(info.st_gid, GidOf(n.owner));
        EXPECT_EQ(info.st_mode & 07777, n.mode);
        EXPECT_TRUE(n.bytes == Bytes::Device ? S_ISCHR(info.st_mode) : S_ISREG(info.st_mode));
    }
    const std::string now = ReadBytes(n.path);
    switch (n.bytes) {
        case Bytes::Old: EXPECT_EQ(now, oldMap); break;
        case Bytes::New: EXPECT_EQ(now, newMap); break;
        case Bytes::Absent:
        case Bytes::Device: EXPECT_EQ(now, ""); break;
    }
}

class SaveSetupTest : public EditorTest, public ::testing::WithParamInterface<SaveSetup> {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        previousMask = umask(022);
        // nobody must reach the folders, and may write only what a case allows.
        chmod(dir.c_str(), 0755);
        for (const char* folder : Folders) Folder(folder, Owner::Root, 0755);
        chmod("tmp", 01777);
        setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    }
    void TearDown() override {
        Chattr("-i", "maps");
        umount2((dir + "/game").c_str(), MNT_DETACH);
        unsetenv("TMPDIR");
        umask(previousMask);
        EditorTest::TearDown();
    }

    // Clicks Save as the setup's user, standard error going to ErrorLog; the
    // status line it ends with.
    std::string Save(Saver saver) {
        const int log = open(ErrorLog, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int terminal = dup(STDERR_FILENO);
        dup2(log, STDERR_FILENO);
        close(log);
        const std::string status = SaveAs(saver);
        dup2(terminal, STDERR_FILENO);
        close(terminal);
        return status;
    }

    std::string SaveAs(Saver saver) {
        if (saver == Saver::Root) {
            click(SaveX, SaveY);
            return CurrentStatus();
        }
        int out[2];
        if (pipe(out) != 0) return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            if (setgroups(0, nullptr) != 0 || setresgid(noGroupGid, noGroupGid, noGroupGid) != 0 ||
                setresuid(nobodyUid, nobodyUid, nobodyUid) != 0) {
                _exit(2);
            }
            click(SaveX, SaveY);
            const std::string& status = CurrentStatus();
            const bool sent =
                write(out[1], status.data(), status.size()) == static_cast<ssize_t>(status.size());
            _exit(sent ? 0 : 3);
        }
        close(out[1]);
        std::string status;
        char buffer[512];
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
            status.append(buffer, got);
        close(out[0]);
        int exit = -1;
        waitpid(child, &exit, 0);
        EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << "the child as nobody failed";
        return status;
    }

    mode_t previousMask = 0;
};

TEST_P(SaveSetupTest, KeepsWhatTheFileIsAndSaysWhereTheMapIs) {
    const SaveSetup& setup = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "making files of another user needs root";
    const passwd* nobody = getpwnam("nobody");
    const group* noGroup = getgrnam("nogroup");
    if (!nobody || !noGroup) GTEST_SKIP() << "no user nobody or group nogroup here";
    nobodyUid = nobody->pw_uid;
    noGroupGid = noGroup->gr_gid;

    start();
    oldMap = BytesInMemory();
    mapManager->grid[3][4].tile = 9;
    // Longer than the old map by more than a page, so that a full disk cuts
    // the in-place write short.
    objectListA.assign(1000, MapObject{100, 20, 30});
    newMap = BytesInMemory();
    std::string why;
    if (!setup.make(why)) GTEST_SKIP() << why;
    const std::set<std::string> before = AllEntries();

    const std::string status = Save(setup.saver);

    for (const Name& n : setup.names) CheckName(n);
    const std::string errors = ReadBytes(ErrorLog);
    const std::size_t notice = errors.find(InPlaceNotice);
    if (setup.copy == Copy::None) {
        EXPECT_EQ(notice, std::string::npos) << errors;
    } else {
        ASSERT_NE(notice, std::string::npos) << errors;
        const std::string copyStart =
            (setup.copy == Copy::InMaps ? std::string("maps") : dir + "/tmp") + "/.torq-copy-";
        EXPECT_EQ(errors.compare(notice + InPlaceNotice.size(), copyStart.size(), copyStart), 0)
            << errors;
    }
    std::set<std::string> left = AllEntries();
    for (const std::string& name : before) left.erase(name);
    for (const Name& n : setup.names) left.erase(n.path);
    const std::string message = setup.message;
    const std::size_t mark = message.find(CopyMark);
    if (mark == std::string::npos) {
        EXPECT_EQ(status, message);
        EXPECT_TRUE(left.empty()) << "left behind: " << *left.begin();
        return;
    }
    // The message names the copy, which is kept and holds the whole new map.
    ASSERT_EQ(status.substr(0, mark), message.substr(0, mark));
    const std::string copy = status.substr(mark);
    EXPECT_EQ(left, std::set<std::string>{copy});
    EXPECT_EQ(ReadBytes(copy), newMap);
}

INSTANTIATE_TEST_SUITE_P(Setups, SaveSetupTest, ::testing::ValuesIn(setups),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
