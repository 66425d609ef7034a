// Saving a file so that it stays the file it was: a link stays a link,
// every name of the file sees the new content, owner, group and mode are
// kept, and at every moment the old or the new content is whole somewhere.
// The map file, the pictures and the Tiled files are all saved this way.
#pragma once

#include <string>

// How SaveFileAtomically saves a file. what names its content in messages:
// "map", "picture", "Tiled map". A synced save reaches the disk before it
// returns, so it outlives a crash of the machine, as a map or a Tiled file a
// designer commits must; a picture, drawn again from its map, need only never
// be left half written, which the rename gives without the syncs.
struct SaveOptions {
    std::string what = "map";
    bool synced = true;
};
// Replaces path's content with text so that the file stays what it was. A
// symbolic link is followed and its target written; only a regular file (or
// none) is replaced. Normally the text goes to a temporary in the target's
// directory, flushed, synced and renamed over the file, keeping its mode,
// owner and group. Where a rename cannot keep them (a second hard link, an
// owner or group we may not set, a directory we may not write), the text goes
// to a synced copy first (in path's directory, else in $TMPDIR), a line on
// standard error names that copy, and the file is then written in place. On
// failure reason says why and an existing file is left as it was: an in-place
// write that fails part-way writes the old bytes back, keeps the copy, and
// reason ends "; the complete <what> is in <copy>". Unsynced, the same steps
// skip every fsync.
bool SaveFileAtomically(const std::string& path, const std::string& text, std::string& reason,
                        const SaveOptions& options = {});
// Follows symbolic links from path, as a save does, to the name the file
// really lives at. That name need not exist: a dangling link is saved
// through, as opening it would. When a link cannot be read or the links run
// in a loop, reason says why and target is the last name reached.
bool FollowLinks(const std::string& path, std::string& target, std::string& reason);
