#include "app/forms/pending_services.h"

#include "betting/balance_state.h"
#include "betting/voting_state.h"
#include "core/dialogs.h"
#include "platform/text/cp932.h"
#include "predict/forms/output_form.h"

namespace zk {

namespace {

void NotAvailableYet(const char* what) { ShowNotAvailableYet(J(what)); }

}  // namespace

void InitBalanceTab() {}

void OpenBalanceOutput() {
  if (!Balance.BalanceTableShown) {
    ShowLines({J("このボタンを押すと、年間収支集計結果を"), J("ファイルに保存したり、印刷することができます。")});
    return;
  }
  SetMessageLines({J("金額欄をそのまま出力しますか？")});
  SetChoiceCaptions({J("そのまま"), J("伏せ字で")});
  const int answer = AskChoice(1, 2, 1, 1, 2);
  if (answer == 0) return;
  Balance.MaskAmounts = answer == 1 ? 1 : 0;
  ShowOutputWindow(J("年間収支集計結果の出力"));
}
void OpenBettingInquiry() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ照会"))); }
void OpenInstantPayTransfer() { ShowLines(VotingSiteNotConnectedLines(J("「即ＰＡＴ」入出金"))); }
void OpenBettingInformation() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ情報"))); }
void OpenBettingPractice() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ馬券道場"))); }

void SaveRaceMemos() {}

void InitResultsTab() {}
void InitHorseTab() {}
void InitJockeyTab() {}
void InitTrainerTab() {}
void ClearAnalysisSelectionGuard() {}

void InitGameTab() {}

void ConvertPreviousEdition() { NotAvailableYet("「翠駆２」のデータのコンバート"); }

}  // namespace zk
