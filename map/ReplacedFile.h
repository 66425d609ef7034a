// A save never silently replaces a map file that this editor has not seen: one
// it never loaded, could not load, or that changed on disk since it last read
// or wrote it. That file is kept first, beside the map in the maps directory,
// as .<name>.replaced-<YYYYMMDD-HHMMSS> (local time), made afresh (nothing
// standing at a name is followed), the newest few per map. Free of SDL.
#pragma once

#include <optional>
#include <string>

constexpr int KeptCopiesPerMap = 10;

// When the file at path (a map in the maps directory, a link followed) holds
// anything but seen (the bytes this editor last read or wrote there; none:
// nothing), copies it to a new kept copy, named in kept, and removes that
// map's oldest copies beyond KeptCopiesPerMap, by their times of change, never
// the new one; only regular files of ours count. kept stays empty when nothing
// needed keeping. False, with the reason, when the file could not be read or
// the copy not written: the save must not go on then.
bool KeepUnseenFile(const std::string& path, const std::optional<std::string>& seen,
                    std::string& kept, std::string& reason);
