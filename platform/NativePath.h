// File names are written in the Windows form ("images\tiles.bmp"); this
// turns them into the form the running platform opens.
#pragma once

#include <string>

std::string NativePath(const std::string& windowsPath);
