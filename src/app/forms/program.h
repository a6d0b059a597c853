#pragma once
// The program's life: the start-up windows, the main window's creation, first activation and
// close. main() runs RunProgram.

#include <string>

namespace zk {

inline constexpr char kBettingSitePage[] = "https://www.ipat.jra.go.jp/";

// Sets the application's title, creates the twenty start-up windows in their order and
// connects the core's windows (message boxes, wait window, window family).
void CreateStartupWindows();

// Every program-wide state of the program's subsystems back to its start, for tests that make
// the program's windows more than once in one process. The application and its forms are the
// component layer's (Application.Reset); the system layer's state is ResetSystemState's.
void ResetProgramState();

// Runs the program on the started windowing system: refuses a second start (the message, exit
// code 1), else the start-up windows and the message loop (exit code 0).
int RunInstance();

// Runs the program: starts the windowing system, RunInstance, and ends the windowing system
// before main returns (Qt's own globals go among the exit handlers). Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace zk
