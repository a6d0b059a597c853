/*
 * Card-dependent helpers: why the race memo can't open yet, which memo page to use, the
 * hill-training start stamp and the reference-bet kind toggle.
 */
#include "card/card_commands.h"

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

// An empty result means the memo may open.
std::vector<std::string> RaceMemoRefusal(const CardState& card) {
  if (!card.CardLoaded) {
    return {J("出馬表を読み込んだ後、このボタンを押すと"), J("レースについてのメモを入力することができます。")};
  }
  if (card.CardKind == 3) {
    return {J("出走馬が確定した出馬表(木曜以降の出馬表)を"), J("読み込んでこのボタンを押すと、レースについての"),
            J("メモを入力することができます。")};
  }
  return {};
}

int RaceMemoPage(const CardState& card) { return card.RaceDataKind == "1" || card.RaceDataKind == "2" ? 1 : 2; }

// The date 63 days back, with a zero time appended.
std::string FirstHillTrainingStamp(std::string_view today) { return DateBackDays(today, 63) + "000000"; }

// Swaps 1 and 2; any other value is returned unchanged.
int NextReferenceBetKind(int kind) {
  if (kind == 1) return 2;
  if (kind == 2) return 1;
  return kind;
}

}  // namespace zk
