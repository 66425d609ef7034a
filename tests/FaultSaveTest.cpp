// Saving when the disk or the directory fails: the old map file stays byte for
// byte as it was, no temporary is left, the status names the path and the
// reason, and once the fault is gone the same map in memory saves fine.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Registry.h"
#include "map/MapManager.h"
#include "map/ObjectLists.h"
#include "tests/FaultSupport.h"
#include "video/StatusLine.h"

namespace fs = std::filesystem;

namespace {
const int SaveX = 560;
const int SaveY = 348;
const char* const MapPath = "maps/village";

// Makes the fault; false with why when this machine cannot make it.
using Inflict = bool (*)(std::string& why);
using Remove = void (*)();

struct SaveFault {
    const char* name;
    Inflict inflict;
    Remove remove;
    int error;  // the errno whose text the status must carry
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

bool Run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// A 64 KiB file system of its own for maps/, in a private mount namespace, so
// that the mount goes away with the test's process whatever happens.
bool MountTinyFileSystem(std::string& why) {
    if (geteuid() != 0) {
        why = "mounting a tmpfs needs root";
        return false;
    }
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "maps", "tmpfs", 0, "size=64k") != 0) {
        why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fills the file system holding maps/ to its last byte.
bool FillDisk(std::string&) {
    const int fd = open("maps/filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(512, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
    return true;
}

void EmptyDisk() { fs::remove("maps/filler"); }

rlimit savedLimit;
void (*savedOnTooLarge)(int) = SIG_DFL;

// No file may grow beyond 8 KiB, less than a map file: the write fails half-way.
bool LimitFileSize(std::string&) {
    savedOnTooLarge = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    rlimit small = savedLimit;
    small.rlim_cur = 8192;
    return setrlimit(RLIMIT_FSIZE, &small) == 0;
}

void UnlimitFileSize() {
    setrlimit(RLIMIT_FSIZE, &savedLimit);
    std::signal(SIGXFSZ, savedOnTooLarge);
}

bool RemoveDirectory(std::string&) { return fs::remove_all("maps") > 0; }
void MakeDirectory() { fs::create_directory("maps"); }

bool FreezeMapFile(std::string& why) {
    why = "chattr +i is not available here";
    return Run(std::string("chattr +i ") + MapPath);
}
void ThawMapFile() { Run(std::string("chattr -i ") + MapPath); }

bool DirectoryIsAFile(std::string&) {
    fs::remove_all("maps");
    WriteBytes("maps", "not a directory\n");
    return true;
}
void FileIsADirectoryAgain() {
    fs::remove("maps");
    fs::create_directory("maps");
}

bool MapNameIsADirectory(std::string&) {
    fs::remove(MapPath);
    fs::create_directory(MapPath);
    WriteBytes(std::string(MapPath) + "/keep", "kept\n");
    return true;
}
void MapNameIsAFileAgain() { fs::remove_all(MapPath); }

const SaveFault saveFaults[] = {
    {"DiskFull", FillDisk, EmptyDisk, ENOSPC},
    {"FileSizeLimit", LimitFileSize, UnlimitFileSize, EFBIG},
    {"MapsDirectoryMissing", RemoveDirectory, MakeDirectory, ENOENT},
    {"MapFileImmutable", FreezeMapFile, ThawMapFile, EPERM},
    {"MapsDirectoryIsAFile", DirectoryIsAFile, FileIsADirectoryAgain, ENOTDIR},
    {"MapNameIsADirectory", MapNameIsADirectory, MapNameIsAFileAgain, EISDIR},
};

// Everything under a path: the bytes of a file, or a directory's names and files.
std::string Snapshot(const fs::path& path) {
    if (!fs::is_directory(path)) return fs::exists(path) ? "file:" + ReadBytes(path) : "absent";
    std::string all = "dir:";
    for (const std::string& name : EntriesIn(path)) all += name + "=" + Snapshot(path / name) + ";";
    return all;
}

class SaveFaultTest : public EditorTest, public ::testing::WithParamInterface<SaveFault> {
protected:
    void TearDown() override {
        // Undone whatever happened, or the temporary directory could not be removed.
        if (inflicted) GetParam().remove();
        umount2((dir + "/maps").c_str(), MNT_DETACH);
        EditorTest::TearDown();
    }
    bool inflicted = false;
};

TEST_P(SaveFaultTest, KeepsTheOldFileLeavesNoTemporaryAndSaysWhy) {
    const SaveFault& fault = GetParam();
    fs::create_directory("maps");
    std::string why;
    if (fault.inflict == FillDisk && !MountTinyFileSystem(why)) GTEST_SKIP() << why;
    start();
    mapManager->grid[1][2].tile = 7;
    click(SaveX, SaveY);
    ASSERT_EQ(CurrentStatus(), std::string("Saved ") + MapPath);

    // The designer goes on working, then saves into the fault.
    mapManager->grid[3][4].tile = 9;
    objectListA.push_back({5, 6, 7});
    if (!(inflicted = fault.inflict(why))) GTEST_SKIP() << why;
    const std::string during = Snapshot(".");
    const std::string mapDuring = Snapshot(MapPath);
    click(SaveX, SaveY);
    EXPECT_EQ(CurrentStatus(),
              std::string("Could not save ") + MapPath + ": " + std::strerror(fault.error));
    EXPECT_EQ(Snapshot("."), during) << "something was left or changed";
    EXPECT_EQ(Snapshot(MapPath), mapDuring);

    // Nothing of the edit was lost: with the fault gone it saves as it stands.
    fault.remove();
    inflicted = false;
    click(SaveX, SaveY);
    ASSERT_EQ(CurrentStatus(), std::string("Saved ") + MapPath);
    mapManager->grid[3][4].tile = 0;
    objectListA.clear();
    click(592, 348);  // load
    ASSERT_EQ(CurrentStatus(), std::string("Loaded ") + MapPath);
    EXPECT_EQ(mapManager->grid[1][2].tile, 7);
    EXPECT_EQ(mapManager->grid[3][4].tile, 9);
    EXPECT_EQ(objectListA, (std::vector<MapObject>{{5, 6, 7}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(saveFaults),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
