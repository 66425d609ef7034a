// The editor's own files beside a map (its recovery file, kept copies, a
// lock): whatever stands at such a name is never followed or written
// through. A link or a second hard link there may come from a cloned
// repository and point anywhere, so files are only ever made afresh.
#pragma once

#include <string>

// Creates path, which must not exist (exclusive: a link standing there is not
// followed), with text, synced. On failure nothing is left at path, and
// reason says why ("File exists" when something stands there).
bool WriteNewFile(const std::string& path, const std::string& text, std::string& reason);
// Writes text to a new temporary beside path and renames it over path, so
// that a link or a second hard link standing there is replaced, never
// written through; a directory there is refused. path is whole before and
// after, at every moment.
bool ReplaceWithNewFile(const std::string& path, const std::string& text, std::string& reason);
// Holds an exclusive advisory lock on a lock file for as long as it lives; the
// file is removed with it. Neither locked nor held elsewhere: the lock file
// could not be made (a folder we may not write).
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd >= 0; }
    bool heldElsewhere() const { return busy; }

private:
    std::string path;
    int fd = -1;
    bool busy = false;
};
