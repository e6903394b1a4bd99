#pragma once

namespace platform {

// Creates the one application object that windows, fonts and canvases need.
// Safe to call more than once; later calls do nothing.
void InitApplication(int& argc, char** argv);

// Runs the message loop until the last window closes; returns the exit code.
int RunMessageLoop();

}  // namespace platform
