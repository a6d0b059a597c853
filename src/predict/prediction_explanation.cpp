/*
 * Builds the confidence explanation: without current standout values, four fixed lines on how to
 * get them; otherwise the first five standout values, then, for a known grade letter, the data
 * warnings against ◎ and, when needed, against ○.
 */
#include "predict/prediction_explanation.h"

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

std::vector<std::string> PredictionExplanationLines(const EngineCard& card, const Prediction& p, bool current,
                                                    std::string_view confidenceMark) {
  if (!current || p.standout[0] == -1) {
    return {J("指数計算をして、ここに、「◎突出度」（連軸として、◎馬"), J("の能力がどれぐらい突出しているか）が表示されている"),
            J("ときに、ここをクリックすると、"), J("「単勝としての◎突出度」も見ることができます。")};
  }
  static constexpr const char* kHeads[5] = {"「単勝としての」◎突出度…", "「連軸としての」◎突出度…",
                                            "「複軸としての」◎突出度…", "「２着としての」○突出度…",
                                            "「３着としての」○突出度…"};
  std::vector<std::string> lines;
  for (int k = 0; k < 5; ++k) lines.push_back(J(kHeads[k]) + ToFullWidth(std::to_string(p.standout[k])) + "pts");

  // The letter is the two bytes inside the decorated mark ("*Ａ*" gives "Ａ"); a mark under three
  // bytes gives an empty letter, which matches no grade and ends the list after the values.
  const std::string letter(confidenceMark.size() >= 3 ? confidenceMark.substr(1, 2) : std::string_view());
  bool known = false;
  for (const char* l : {"Ｓ", "Ａ", "Ｂ", "Ｃ", "穴", "Ｗ"}) known = known || letter == J(l);
  if (!known) return lines;

  lines.emplace_back();
  const bool longShot = letter == J("穴"), wide = letter == J("Ｗ");
  // For Ｗ and 穴 the warnings are judged at 72 and 71 in place of the prediction's confidence.
  const int level = wide ? 72 : longShot ? 71 : p.confidence;
  const std::string first = PredictionWarningTags(card, p, 1, level);
  if (!first.empty()) {
    lines.push_back(first);
    lines.push_back(J("　が、データ上での◎不安材料です。"));
  } else {
    lines.push_back(J(" データ上では ◎に不安な点は見つかりません。"));
  }
  // ○ is checked only when its third-place standout is positive or the mark is 穴 or Ｗ.
  if (p.standout[4] > 0 || longShot || wide) {
    const std::string second = PredictionWarningTags(card, p, 2, level);
    if (!second.empty()) {
      lines.push_back(second);
      lines.push_back(J("　が、データ上での○不安材料です。"));
    } else {
      // Seven lines means ◎ drew the single no-warning line, so the ○ wording follows it.
      lines.push_back(lines.size() == 7 ? J(" データ上では ○に不安な点は見つかりません。")
                                        : J(" ○には、データ上で不安な点は見つかりません。"));
    }
  }
  return lines;
}

}  // namespace zk
