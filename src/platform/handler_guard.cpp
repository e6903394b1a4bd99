#include "platform/handler_guard.h"

#include <string>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"

namespace platform {

namespace {

// The text of the box; false for an error that shows none.
bool ErrorText(std::exception_ptr error, std::string& text) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    text = e.Message;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "Unknown error";
  }
  return true;
}

bool PaintErrorWaiting = false;

}  // namespace

void ShowHandlerError(std::exception_ptr error) noexcept {
  std::string text;
  if (!error || !ErrorText(error, text)) return;
  try {
    ShowMessage(text);
  } catch (...) {
    // The box itself failed: nothing is left to tell the user with.
  }
}

void PostHandlerError(std::exception_ptr error) noexcept {
  std::string text;
  if (!error || PaintErrorWaiting || !ErrorText(error, text)) return;
  try {
    PaintErrorWaiting = true;
    PostCall([text] {
      PaintErrorWaiting = false;
      ShowMessage(text);
    });
  } catch (...) {
    PaintErrorWaiting = false;
  }
}

}  // namespace platform
