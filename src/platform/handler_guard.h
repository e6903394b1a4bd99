#pragma once
// Where the window system calls one of our handlers, an error leaving the handler stops there:
// it is shown in a message box, as the class library's default error handler does, and never
// unwinds through the window system's own frames (which are not built to pass it on).

#include <exception>

namespace platform {

// Shows the error in a message box; EAbort stays silent. Never raises.
void ShowHandlerError(std::exception_ptr error) noexcept;
// The same, shown once the current event is over (for errors raised while painting, where a
// message box would run inside the paint); a second error while one waits is not shown again.
void PostHandlerError(std::exception_ptr error) noexcept;

// Runs Handler; false when it raised, after its error was shown.
template <typename Handler>
bool CallGuarded(Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    ShowHandlerError(std::current_exception());
    return false;
  }
}

}  // namespace platform
