#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads the first count bytes (or fewer, when the file is shorter) of a regular file, through
// the path resolver; false for anything that is not a readable regular file.
bool ReadFileHead(const std::string& path, size_t count, std::string& out);

}  // namespace platform
