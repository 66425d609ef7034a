// The small steps that every save of this layer takes (SaveFile.cpp,
// PrivateFile.cpp): where its temporaries are named, a path's folder, the
// mode a new file gets, a folder's sync and a write that finishes.
#pragma once

#include <sys/types.h>

#include <string>

// Every save's temporaries start so, so that a save clears what a killed
// save left behind.
constexpr char SaveTemporaryPrefix[] = ".torq-save-";

// The folder of path: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);
// The mode a plain create would give: 0666 less the umask.
mode_t NewFileMode();
// Syncs a folder after a rename in it. A folder that cannot be synced (some
// file systems refuse) only weakens how well the rename survives a crash.
void SyncDirectory(const std::string& dir);
// Writes all of text to fd, past interruptions; false with errno set.
bool WriteAll(int fd, const std::string& text);
