#include "app/forms/pending_services.h"

#include "core/dialogs.h"
#include "platform/text/cp932.h"

namespace zk {

// What the user sees when a command leads to a part of the program that is not there yet.
void ShowNotAvailableYet(std::string_view what) {
  ShowLines({std::string(what), J("この機能は、まだお使いいただけません。")});
}

namespace {

void NotAvailableYet(const char* what) { ShowNotAvailableYet(J(what)); }

}  // namespace



void InitBalanceTab() {}
void OpenBettingInquiry() { NotAvailableYet("ＩＰＡＴ照会"); }
void OpenInstantPayTransfer() { NotAvailableYet("「即ＰＡＴ」入出金"); }
void OpenBettingInformation() { NotAvailableYet("ＩＰＡＴ情報"); }
void OpenBettingPractice() { NotAvailableYet("ＩＰＡＴ馬券道場"); }

void SaveRaceMemos() {}

void InitResultsTab() {}
void InitHorseTab() {}
void InitJockeyTab() {}
void InitTrainerTab() {}
void ClearAnalysisSelectionGuard() {}

void InitGameTab() {}

void OpenLegacyExportWindow() { NotAvailableYet("旧JRA-VANデータの生成"); }
void ConvertPreviousEdition() { NotAvailableYet("「翠駆２」のデータのコンバート"); }

}  // namespace zk
