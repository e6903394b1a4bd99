#pragma once
// The desktop's clipboard, for text.

#include <string>

#include "platform/code_page.h"

namespace platform {

// Puts 8-bit text of a code page on the clipboard.
void SetClipboardText(const std::string& Text, int CodePage = CP_WINDOWS_1251);
// The clipboard's text in a code page ('?' for what it lacks); empty when there is none.
std::string ClipboardText(int CodePage = CP_WINDOWS_1251);

}  // namespace platform
