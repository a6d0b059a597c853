/*
 * Keeps the bet window's list and turns the window's commands (load, add, delete, move, mark,
 * clear) into changes of that list, each followed by a save of the race's list file. Bets are
 * checked against the line limit and the total limit before they are added. Yes asks the user
 * before any deletion or mark change. When the last bet goes, ListEmptied removes the file and the
 * race's buy mark instead of saving an empty list. After each save or emptying, BetListChanged in
 * BetEntryHooks is called when it is set.
 */
#include "betting/bet_entry.h"

#include <algorithm>

#include "betting/bet_list_file.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "card/odds.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {

BetEntryState BetEntry;
ZK_REGISTER_STATE(BetEntry, [] { BetEntry.Reset(); });
BetEntryHookTable BetEntryHooks;
ZK_REGISTER_STATE(BetEntryHooks, [] { BetEntryHooks.Reset(); });

namespace {

// What the user hears of a file just read: its notice, and bets left out of the total. Of a
// file that stays where it is, once a run.
void Tell(const BetListRead& read, const std::string& path) {
  std::vector<std::string> notice = read.notice;
  if (BetEntry.List.UncountedBets() > 0) {
    notice.insert(notice.end(),
                  {J("金額が大きすぎて合計できない買い目があります。"), J("その買い目は、金額合計に含めていません。")});
  }
  if (notice.empty()) return;
  // insert returns false for a path already told, so a later read of a file that was not set aside
  // stays silent. A read that set lines aside is told every time.
  if (read.setAsidePath.empty() && !BetEntry.DamageTold.insert(path).second) return;
  ShowLines(notice);
}

BetListRead ReadInto(const std::string& path) {
  BetListRead read = ReadBetListFile(path);
  // ListPath is set before Load, so later saves go to the file just read even when the read
  // reported damage.
  BetEntry.ListPath = path;
  BetEntry.List.Load(read.lines, CardRunnerNames());
  Tell(read, path);
  return read;
}

void Changed() {
  if (BetEntryHooks.BetListChanged) BetEntryHooks.BetListChanged();
}

// The list lost its last bet: the race's file goes, and with it the race's "買". Lines of the
// file that held no whole bet are set aside first, so nothing the user entered is lost, and the
// list no longer carries them.
void ListEmptied() {
  // Order matters: the kept lines are copied out before the list is cleared.
  const std::vector<std::string> kept = BetEntry.List.KeptLines();
  BetEntry.List.Clear();
  const std::string& path = BetEntry.ListPath;
  // Without a path or an existing file, only the list is cleared and listeners are told; the buy
  // mark stays as it is.
  if (!path.empty() && FileExists(path)) {
    const std::vector<std::string> notice = SetAsideKeptBetLines(path, kept);
    DeleteLineFile(path);
    if (!notice.empty()) ShowLines(notice);
    RaceBets.UserBetsPresent = false;
    UpdateDayRowBuyMark();
  }
  Changed();
}

bool Yes(std::initializer_list<std::string_view> utf8Lines) {
  std::vector<std::string> lines;
  for (std::string_view line : utf8Lines) lines.push_back(J(line));
  SetMessageLines(lines);
  // True only when AskYesNo returns 1.
  return AskYesNo(static_cast<int>(lines.size())) == 1;
}

void Hint(const char* first, const char* second) { ShowLines({J(first), J(second)}); }

}  // namespace

const BetRunnerNames& CardRunnerNames() { return Card.RunnerNames; }

void LoadBetWindowList() { ReadInto(RaceBetListPath()); }

bool LoadRaceBetListFile(const std::string& path, std::vector<std::string>& memoLines) {
  const BetListRead read = ReadInto(path);
  memoLines = BetMemoLines(read.lines, kBetTextPredictionMemo, CardRunnerNames());
  return read.exists;
}

void SaveBetList() {
  if (BetEntry.ListPath.empty()) return;
  WriteBetListFile(BetEntry.ListPath, BetEntry.List.FileLines());
  Changed();
}

bool BetListFull() {
  // Counts the shown lines, not the bets, so a list is full by its displayed length.
  if (BetEntry.List.ShownLineCount() < kBetListLineLimit) return false;
  ShowLines({J("すでに30000行以上の買い目が入力されています。"), J("１つのレースに、これ以上は入力できません。"),
             J("流しやボックスをご利用ください。")});
  return true;
}

bool StakeFieldInvalid(const std::string& field) {
  // Checked first, so a full list refuses any stake field. An empty field passes, and StakeOfField
  // then falls back to the default.
  if (BetListFull()) return true;
  if (field.empty()) return false;
  const bool digits = std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Only all digits with a nonzero leading number pass, so "0" and "12a" are both refused.
  if (digits && LeadingNumber(field) != 0) return false;
  Hint("金額欄が「0」か、数字以外の文字が", "入力されています。修正してください。");
  return true;
}

std::int64_t StakeOfField(const std::string& field) {
  if (const std::int64_t stake = LeadingNumber(field); stake != 0) return stake;
  // An empty or zero field takes the settings' default stake, and never less than 1.
  return std::max<std::int64_t>(1, LeadingNumber(gSettings.BetAmountDefault));
}

// The total is kept in 100-yen units, hence the factor of 100.
std::string BetTotalText() { return J("金額合計…") + YenText(BetEntry.List.Total() * 100); }

namespace {

// True when bets of these codes and stakes fit in the list's total; else its lines are shown.
bool AmountsFit(const std::vector<std::pair<std::string, std::int64_t>>& bets) {
  // Adds into a copy of the total, so a batch is checked as a whole without touching the list. One
  // bet past the limit rejects them all.
  std::int64_t total = BetEntry.List.Total();
  for (const auto& [code, stake] : bets) {
    if (!AddWithinLimit(total, BetAmountWithinLimit(code, stake), kBetTotalLimit)) {
      Hint("金額合計が大きすぎるため、この買い目は入力できません。", "金額を減らしてください。");
      return false;
    }
  }
  return true;
}

// After bets were added: the file saved, the race's "買" on the one-day page.
void BetsAdded() {
  SaveBetList();
  RaceBets.UserBetsPresent = true;
  UpdateDayRowBuyMark();
}

}  // namespace

bool AddBetLines(const std::vector<std::string>& codes, std::int64_t stake) {
  std::vector<std::pair<std::string, std::int64_t>> bets;
  for (const std::string& code : codes) bets.emplace_back(code, stake);
  // All or nothing: the whole batch is checked before any bet is added, and the file is saved
  // once.
  if (!AmountsFit(bets)) return false;
  for (const std::string& code : codes) BetEntry.List.Add(code, stake, CardRunnerNames());
  BetsAdded();
  return true;
}

int AddBetLinesEach(const std::vector<std::pair<std::string, std::int64_t>>& bets) {
  int added = 0;
  for (const auto& [code, stake] : bets) {
    // Stops at the first bet that would fill the list or pass the total limit. Bets already added
    // stay, and the file is saved once if any were added.
    if (BetListFull() || !AmountsFit({{code, stake}})) break;
    BetEntry.List.Add(code, stake, CardRunnerNames());
    ++added;
  }
  if (added > 0) BetsAdded();
  return added;
}

bool AddSelectedBets(const BetSelection& selection, const std::string& stakeField, const ExactaAxisQuestion& askAxis) {
  const BetBuild build = BuildBets(selection, askAxis);
  // Refusal lines are shown even when some codes were built, and those codes are still added.
  if (!build.refusal.empty()) ShowLines(build.refusal);
  if (build.codes.empty()) return false;
  return AddBetLines(build.codes, StakeOfField(stakeField));
}

int DeleteSelectedBet(int line) {
  BetWindowList& list = BetEntry.List;
  const int bet = list.BetAtLine(line);
  // BetAtLine gives a negative value for a line holding no bet; the selection then stays on the
  // same line.
  if (bet < 0) {
    Hint("下のリストで、削除したい買い目をクリックしてから", "このボタンを押すと、買い目を削除することができます。");
    return line;
  }
  if (!Yes({"選択した買い目を削除します。よろしいですか？"})) return line;
  // The first line is taken before Delete, so the selection lands on whatever now starts there, or
  // on -1 past the end.
  const int first = list.FirstLine(bet);
  list.Delete(bet);
  if (list.BetCount() == 0) {
    ListEmptied();
    return -1;
  }
  SaveBetList();
  return first < static_cast<int>(list.ShownLines().size()) ? first : -1;
}

namespace {

// The selected bet one place up (step -1) or down (+1); nothing at the end it moves towards.
int MoveSelectedBet(int line, int step) {
  BetWindowList& list = BetEntry.List;
  const int bet = list.BetAtLine(line);
  if (bet < 0) {
    Hint("下のリストで、移動したい買い目をクリックしてから", "このボタンを押すと、買い目を移動することができます。");
    return line;
  }
  if (!(step < 0 ? list.MoveUp(bet) : list.MoveDown(bet))) return line;
  SaveBetList();
  // After the move the bet sits at bet + step, so the selection follows it.
  return list.FirstLine(bet + step);
}

}  // namespace

int MoveSelectedBetUp(int line) { return MoveSelectedBet(line, -1); }
int MoveSelectedBetDown(int line) { return MoveSelectedBet(line, +1); }

int ToggleSelectedBetMark(int line) {
  BetWindowList& list = BetEntry.List;
  const int bet = list.BetAtLine(line);
  if (bet < 0) {
    Hint("下のリストで、【投票済み】表示をセット・解除したい買い目", "をクリックしてから、このボタンをお押しください。");
    return line;
  }
  const std::string& status = list.Status(bet);
  bool yes = false;
  if (status.empty()) {
    yes = Yes({"選択した買い目を、【投票済み】表示にします。"});
  } else if (status == J("◎")) {
    yes = Yes({"選択した買い目は、ＩＰＡＴで【投票済み】です。", "通常は、表示を解除する必要はありません。",
               "表示を解除してもよろしいですか？"});
  } else if (status == J("○")) {
    yes = Yes({"選択した買い目の【投票済み】表示を解除します。"});
  } else if (status == J("×")) {
    yes = Yes({"選択した買い目の【無効投票】表示を解除します。"});
  } else {
    yes = Yes({"選択した買い目の【締切無効】表示を解除します。"});
  }
  if (!yes) return line;
  // Only an empty status gets the mark; every other status is cleared.
  list.SetStatus(bet, status.empty() ? J("○") : std::string());
  SaveBetList();
  return list.FirstLine(bet);
}

void ToggleAllBetMarks() {
  BetWindowList& list = BetEntry.List;
  if (list.BetCount() == 0) {
    Hint("下のリスト「全て買い目」の【投票済み】表示を", "セット・解除したい場合に、このボタンをお押しください。");
    return;
  }
  bool allMarked = true;
  // Every bet must carry some status, not only the manual mark, for the whole list to count as
  // marked.
  for (int b = 0; b < list.BetCount(); ++b) allMarked = allMarked && !list.Status(b).empty();
  if (allMarked) {
    if (!Yes({"ＩＰＡＴで自動的に【投票済み】表示された買い目", "の【投票済み】表示も、解除されます。",
              "表示を全て解除してもよろしいですか？"})) {
      return;
    }
    for (int b = 0; b < list.BetCount(); ++b) list.SetStatus(b, std::string());
  } else {
    if (!Yes({"全ての買い目を、【投票済み】表示にします。"})) return;
    for (int b = 0; b < list.BetCount(); ++b) {
      // Only unmarked or manually marked bets are set; other statuses stay.
      if (list.Status(b).empty() || list.Status(b) == J("○")) list.SetStatus(b, J("○"));
    }
  }
  SaveBetList();
}

void ClearAllBets() {
  if (!Yes({"買い目を全てクリアします。よろしいですか？"})) return;
  ListEmptied();
}

}  // namespace zk
