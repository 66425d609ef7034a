#include "map/MapPath.h"

#include <filesystem>

#include "engine/Application.h"

namespace {
#ifdef _WIN32
const char* const DefaultMapsDirectory = "c:\\Lanternfall\\Redist\\maps";
const char Separator = '\\';
const char* const SeparatorCharacters = "/\\:";
#else
const char* const DefaultMapsDirectory = "maps";
const char Separator = '/';
const char* const SeparatorCharacters = "/\\";
#endif
const std::size_t MaxPathLength = 255;
const std::size_t MaxFileNameLength = 255;  // one name in a directory

// Why a name may not be used as a file name in the maps directory, or null.
const char* RefusalOf(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "\".\" and \"..\" are not map names";
    if (name.find_first_of(SeparatorCharacters) != std::string::npos) {
        return "the name holds a path separator";
    }
    // The path goes on as a C string; a NUL would silently cut it.
    if (name.find('\0') != std::string::npos) return "the name holds a NUL character";
    return nullptr;
}
}  // namespace

bool BuildMapPath(const std::string& mapsDir, const std::string& name, std::string& path,
                  std::string& why) {
    if (const char* refusal = RefusalOf(name)) {
        why = refusal;
        return false;
    }
    // The directory comes from engine.cfg, which may hold NUL bytes as well.
    if (mapsDir.find('\0') != std::string::npos) {
        why = "the maps directory holds a NUL character";
        return false;
    }
    std::string built = mapsDir.empty() ? DefaultMapsDirectory : mapsDir;
    if (built.back() != Separator) built += Separator;
    built += name;
    if (built.size() > MaxPathLength) {
        why = "the path would be longer than 255 characters";
        return false;
    }
    path = built;
    return true;
}

const char* HiddenNamesRefusal(const std::string& name) {
    static_assert(MaxFileNameLength - HiddenNameRoom == 207, "the message below names the limit");
    if (name.size() + HiddenNameRoom <= MaxFileNameLength) return nullptr;
    return "the name is longer than 207 characters, which leaves no room for the editor's "
           "hidden files beside the map";
}

std::string ConfiguredMapsDirectory() {
    // A value that looks like a number has no text, so it cannot name a directory.
    const std::string& text = application->config["maps_dir"].text;
    return text.empty() ? DefaultMapsDirectory : text;
}

PathName MapNameInDirectory(const std::string& mapsDir, const std::string& argument,
                            std::string& name) {
    if (argument.find_first_of(SeparatorCharacters) == std::string::npos) return PathName::Plain;
    const std::filesystem::path path(argument);
    std::error_code error;
    if (!path.has_filename() || !std::filesystem::equivalent(path.parent_path(), mapsDir, error)) {
        return PathName::Elsewhere;
    }
    name = path.filename().string();
    return PathName::InDirectory;
}
