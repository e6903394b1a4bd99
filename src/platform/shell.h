#pragma once
// What the shell's "open" does, without a command line: a program is started directly (no
// arguments); any other file, and a web address, is handed to the desktop's default
// application.

#include <functional>
#include <string>

namespace platform {

// False when nothing could be started.
bool ShellOpenFile(const std::string& Path);

// Routes ShellOpenFile to Handler instead of starting anything (null: back to starting);
// tests see what would be started this way.
void SetShellHandler(std::function<bool(const std::string& Path)> Handler);

// Hands a web address to the desktop (its browser). Only an encoded address (printable ASCII,
// no blank) of the http or https scheme with a host is handed over; false for anything else
// and when the desktop could not take it.
bool ShellOpenUrl(const std::string& Url);

// Routes the addresses ShellOpenUrl would hand to the desktop to Handler instead (null: back
// to the desktop); tests record them this way.
void SetUrlHandler(std::function<bool(const std::string& Url)> Handler);

}  // namespace platform
