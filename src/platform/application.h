#pragma once

#include <functional>

class TControl;

namespace platform {

// Creates the one application object that windows, fonts and canvases need.
// Safe to call more than once; later calls do nothing.
void InitApplication(int& argc, char** argv);

// Runs the message loop until the last window closes; returns the exit code.
int RunMessageLoop();

// Handles the events that are pending now and returns; handlers run inside the call, so the
// caller guards against re-entry.
void ProcessMessages();

// Queues a call that runs after the current event handler returns (a message posted to
// oneself).
void PostCall(std::function<void()> call);
// The same, skipped when target has been freed in the meantime.
void PostCall(TControl* target, std::function<void()> call);

// Ends the message loop.
void Terminate();

}  // namespace platform
