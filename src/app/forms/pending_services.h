#pragma once
// Services of subsystems that are not built yet, called by the main window's pages, menus and
// keyboard commands. Each is a placeholder the program survives: a refresh does nothing, an
// action the user asked for says that it is not available yet. When a subsystem lands, it
// takes its functions from here into its own library.

#include "core/dialogs.h"

namespace zk {


// Betting. The voting-site entries of the menu: the program does not connect to the voting site, and
// says so.
void OpenBettingInquiry();
void OpenInstantPayTransfer();
void OpenBettingInformation();
void OpenBettingPractice();

// Database tabs and the analysis.
void InitResultsTab();
void InitJockeyTab();
void InitTrainerTab();

// Conversion.
void ConvertPreviousEdition();

}  // namespace zk
