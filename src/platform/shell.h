#pragma once
// What the shell's "open" does with a file, without a command line: a program is started
// directly (no arguments); any other file is handed to the desktop's default application.

#include <functional>
#include <string>

namespace platform {

// False when nothing could be started.
bool ShellOpenFile(const std::string& Path);

// Routes ShellOpenFile to Handler instead of starting anything (null: back to starting);
// tests see what would be started this way.
void SetShellHandler(std::function<bool(const std::string& Path)> Handler);

}  // namespace platform
