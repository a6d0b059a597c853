#pragma once
// The bet-entry window "任意の買い目を入力", shown without waiting for it: the prediction page's
// "入力" and the card sheet's "買い目入力" open it.

namespace zk {

void ShowBetEntryWindow();

}  // namespace zk
