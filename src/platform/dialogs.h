#pragma once
// Message boxes.

#include <functional>
#include <string>

// Shows Text (windows-1251 bytes) in a message box with an OK button and waits for it.
void ShowMessage(const std::string& Text);

namespace platform {
// Routes message boxes to Handler instead of the screen (null: back to the screen); tests
// read the messages this way.
void SetMessageHandler(std::function<void(const std::string& Text)> Handler);
}  // namespace platform
