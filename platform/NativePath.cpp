/*
 * Turns backslashes into slashes, except on Windows, where the path comes back unchanged.
 */
#include "platform/NativePath.h"

#include <algorithm>

std::string NativePath(const std::string& windowsPath) {
#ifdef _WIN32
    return windowsPath;
#else
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
#endif
}
