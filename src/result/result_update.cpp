/*
 * Serves the result window's 更新 and bets view through the global hook table, which the program's
 * state reset empties. UpdateQuickResults first checks Result.DataKind. In shared-store mode
 * (DataSourceMode 4) it only calls ApplyCardChanges. Otherwise it re-reads the stored data kind
 * and calls FetchQuickResults, reporting a failed open. ResultBetLines reads the race's bet-list
 * file and names the bets' horses from Result.Runners.
 */
#include "result/result_update.h"

#include "betting/bet_codes.h"
#include "betting/bet_list_file.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "result/result_state.h"
#include "settings/settings.h"

namespace zk {

ResultWindowHookTable ResultWindowHooks;
ZK_REGISTER_STATE(ResultWindowHooks, [] { ResultWindowHooks.Reset(); });

namespace {

// Only a one-character kind from "1" to "5" counts as not final, so an empty kind, "6" or "9" are
// all treated as final.
bool NotFinal(const std::string& kind) { return kind.size() == 1 && kind >= "1" && kind <= "5"; }

void TellFailedOpen(int code) {
  if (code == kLinkCancelled) return;  // the user cancelled in the service's own dialog
  if (code == kLinkNoData) {
    ShowLines({J("このレースの新しい速報成績データは、まだありません。")});
    return;
  }
  ShowLines({J("速報成績データを取得できませんでした。"), J("エラーコード") + std::to_string(code)});
}

}  // namespace

bool UpdateQuickResults(const std::string& raceKey) {
  ResultWindowData& r = Result;
  if (!NotFinal(r.DataKind)) {
    ShowLines({J("すでに最終段階の成績データを取得しています。")});
    return false;
  }
  if (gSettings.DataSourceMode == 4) {
    // The successor program fetches into the shared store: only its changes are carried over.
    if (ResultWindowHooks.ApplyCardChanges) ResultWindowHooks.ApplyCardChanges(raceKey);
    return true;
  }
  // An empty stored kind leaves the shown kind as it was.
  if (std::string kind = StoredRaceDataKind(raceKey); !kind.empty()) r.DataKind = kind;
  // A race that turned final is only shown again, with no fetch.
  if (!NotFinal(r.DataKind)) return true;
  // With no hook installed, the open counts as kLinkErrNotInitialised and is reported like any
  // failed open.
  const int opened = ResultWindowHooks.FetchQuickResults ? ResultWindowHooks.FetchQuickResults(raceKey)
                                                         : kLinkErrNotInitialised;
  if (opened != kLinkOk) {
    TellFailedOpen(opened);
    return false;
  }
  return true;
}

std::vector<std::string> ResultBetLines(const std::string& raceKey) {
  BetListRead read;
  try {
    read = ReadBetListFile(BetListPathOfRace(raceKey));
  } catch (const FileError&) {
    read.notice = {J("買い目ファイルを読み込めませんでした。")};
  }
  if (!read.notice.empty()) ShowLines(read.notice);
  BetRunnerNames names;
  for (const ResultRunner& runner : Result.Runners) {
    const int n = runner.horseNumber;
    // A runner without a drawn number (0) or with a number beyond the names table stays unnamed.
    if (runner.present && n >= 1 && n < static_cast<int>(names.size())) names[static_cast<std::size_t>(n)] = runner.name;
  }
  std::vector<std::string> lines = BetMemoLines(read.lines, kBetTextResultMemo, names);
  if (lines.empty()) lines.push_back(J(" (買い目は入力されていません)"));
  return lines;
}

}  // namespace zk
