#pragma once
// Services of subsystems that are not built yet, called by the main window's pages, menus and
// keyboard commands. Each is a placeholder the program survives: a refresh does nothing, an
// action the user asked for says that it is not available yet. When a subsystem lands, it
// takes its functions from here into its own library.

#include <string_view>

namespace zk {

// Tells the user that the command named (CP932) is not available yet.
void ShowNotAvailableYet(std::string_view what);

// Race card views and the race card model.
void ClearCardImages();
void PaintActiveCardPage();     // the main window's paint of the card page


// Betting.
void InitBalanceTab();
// The bet-entry window "任意の買い目を入力", shown without waiting for it: the prediction page's
// "入力" and the card sheet's "買い目入力" open it.
void ShowBetEntryWindow();
// The balance page's "出力": until a yearly table is shown, a hint; then the question whether
// the amounts are written as they are, and the output window of the yearly balance (whose
// contents the balance page provides through OutputSources.Balance once it computes them).
void OpenBalanceOutput();
void OpenBettingInquiry();
void OpenInstantPayTransfer();
void OpenBettingInformation();
void OpenBettingPractice();

// Database tabs and the analysis.
void InitResultsTab();
void InitHorseTab();
void InitJockeyTab();
void InitTrainerTab();
void ClearAnalysisSelectionGuard();

// Prediction game.
void InitGameTab();

// Export and conversion.
void OpenLegacyExportWindow();
void ConvertPreviousEdition();

}  // namespace zk
