#pragma once
// The components of the database and settings pages of the main window: "収支", "成績", "競走馬",
// "騎手", "調教師", "ゲーム", "データ分析" and "設定". TMainForm holds them as a base, so they are reached as MainForm->URankGrid.

#include "platform/vcl/vcl.h"

namespace zk {

class TMainForm;

struct DatabasePages {
};

// Creates the components of the database and settings pages on the main window's sheets.
void BuildDatabasePages(TMainForm& form);
// Their starting values, set by the main window's creation before the ready flag.
void InitDatabasePages(TMainForm& form);

}  // namespace zk
