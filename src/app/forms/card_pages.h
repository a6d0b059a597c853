#pragma once
// The components of the race-card pages of the main window: "出馬表" with its eight inner sheets
// and "１日予想". TMainForm holds them as a base, so they are reached as MainForm->RaceBox.

#include "platform/vcl/vcl.h"

namespace zk {

class TMainForm;

struct CardPages {
};

// Creates the components of the race-card pages on the main window's sheets.
void BuildCardPages(TMainForm& form);
// Their starting values, set by the main window's creation before the ready flag.
void InitCardPages(TMainForm& form);

}  // namespace zk
