#pragma once
// The program's main block: creates the five windows, main window first, and takes the
// chooser road (config.ini names a companion program) or the reader road.

// Returns when the program ends; the windows are freed again before it returns.
int ProgramMain();
