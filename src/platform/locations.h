#pragma once
// The Windows places the reader knows, mapped in one spot: the program folder is the
// executable's folder; the root of the Windows drive (where the bookmarks file and the
// contents export go) is a per-user folder, the home folder unless READER_DRIVE_ROOT names
// another. Names are windows-1251 bytes and end with "/".

#include <string>

namespace platform {

// The folder that holds the program and its files (config.ini, data/, res/).
std::string AppFolder();
// Puts the program folder elsewhere (empty: back to the executable's folder); tests lay out
// program folders of their own.
void SetAppFolder(const std::string& Folder);

// The root folder of the drive that holds the Windows folder.
std::string WindowsDriveRoot();

}  // namespace platform
