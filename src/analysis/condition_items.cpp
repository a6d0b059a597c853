/*
 * Builds the item texts of every condition box list on first request and keeps each in a static
 * cache, so AnalysisListItems hands out one lasting vector per list. AnalysisNoneItem and
 * AnalysisStartItem work only from the item counts of those cached lists and their own fixed
 * choices, so the position of each item in Build is what their indexes refer to. Numbers in the
 * lists come from Num and WeightChanges, and fixed words come from List and Add.
 */
#include "analysis/condition_items.h"

#include <initializer_list>
#include <map>
#include <string_view>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using Items = std::vector<std::string>;

// Starts a fresh vector and passes each text through J in the given order.
Items List(std::initializer_list<std::string_view> utf8) {
  Items items;
  for (std::string_view s : utf8) items.push_back(J(s));
  return items;
}

// A number as the lists write it: one full-width digit below 10, else half-width digits.
std::string Num(int n) {
  std::string digits = std::to_string(n);
  // Num(0) gives the full-width zero, which WeightChanges writes as ±０㌔.
  return n < 10 ? ToFullWidth(digits) : digits;
}

// Appends to a vector that already holds items, so fixed words can follow a generated run of
// numbers.
void Add(Items& items, std::initializer_list<std::string_view> utf8) {
  for (std::string_view s : utf8) items.push_back(J(s));
}

// Changes of a weight against the previous run: -limit .. +limit by step, in kilograms.
Items WeightChanges(int limit, int step) {
  Items items;
  // With limit 10 and step 1 this yields 21 items: －10㌔ .. －１㌔, ±０㌔, ＋１㌔ .. ＋10㌔. With limit 20
  // and step 2 it also yields 21 items, counting by twos.
  for (int change = -limit; change <= limit; change += step) {
    std::string sign = change < 0 ? J("－") : change > 0 ? J("＋") : J("±");
    // The magnitude goes through Num, so the sign carries the direction and magnitudes below 10
    // are full-width.
    items.push_back(sign + Num(change < 0 ? -change : change) + J("㌔"));
  }
  return items;
}

// items is declared before the switch for the cases that build a list piece by piece; a list value
// with no case leaves the switch and returns the empty vector.
Items Build(AnalysisList list) {
  Items items;
  switch (list) {
    case AnalysisList::Keibajou:
      return List({"東京", "中山", "京都", "阪神", "中京", "札幌", "小倉", "新潟", "福島", "函館", "全ての"});
    case AnalysisList::CourseKind:
      return List({"芝", "ダ", "平", "障", "全"});
    case AnalysisList::Mawari:
      return List({"内回", "外回", "全て"});
    case AnalysisList::Baba:
      return List({"良", "稍重", "重", "不良", "良稍", "重不", "全て"});
    case AnalysisList::Barei:
      return List({"牝限定", "牡牝混", "２歳", "３歳", "古馬", "牝２歳", "牝３歳", "牝古馬", "全性齢"});
    case AnalysisList::Class:
      return List({"新馬", "未出走", "未勝利", "500万", "1000万", "1600万", "OP特別", "Ｇ３", "Ｇ２",
                   "Ｇ１", "オープン", "重賞", "全ての"});
    case AnalysisList::Tousuu:
      // There are 17 counts and then 全て, 18 items in all, so the none item is 17.
      for (int n = 2; n <= 18; ++n) items.push_back(Num(n) + J("頭"));
      Add(items, {"全て"});
      return items;
    case AnalysisList::Kisetsu:
      // Four seasons, then twelve months at 4..15, then 全て at 16.
      items = List({"春(3-5月)", "夏(6-8月)", "秋(9-11月)", "冬(12-2月)"});
      for (int m = 1; m <= 12; ++m) items.push_back(Num(m) + J("月"));
      Add(items, {"全て"});
      return items;
    case AnalysisList::Pace:
      return List({"Ｓ", "Ｍ", "Ｈ", "ＳかＭ", "ＭかＨ", "全ての"});
    case AnalysisList::Seibetsu:
      return List({"牡馬", "牝馬", "ｾﾝ馬", "全性"});
    case AnalysisList::UmaBarei:
      for (int age = 2; age <= 15; ++age) items.push_back(Num(age) + J("歳"));
      Add(items, {"３歳上", "４歳上", "全齢"});
      return items;
    case AnalysisList::Kinryou:
      // Twenty-one weight changes, then 全て at 21 and ［任意］ at 22; AnalysisNoneItem skips the last
      // one as the free item.
      items = WeightChanges(10, 1);
      Add(items, {"全て", "［任意］"});
      return items;
    case AnalysisList::Taijuu:
      items = WeightChanges(20, 2);
      Add(items, {"全て", "[任意]"});  // ASCII brackets until the first reset of the box
      return items;
    case AnalysisList::ZerYosou:
      return List({"◎", "○", "▲", "△", "×", "注", "？", "…", "全"});
    case AnalysisList::NinYosou:
      return List({"◎", "○", "▲", "△", "×", "注", "？", "…", "無", "全"});
    case AnalysisList::Rank18:
      // Bare numbers １..９ and 10..18 sit at indexes 0..17, and 全 sits at 18.
      for (int n = 1; n <= 18; ++n) items.push_back(Num(n));
      Add(items, {"全"});
      return items;
    case AnalysisList::OddsFrom:
      Add(items, {"1.0倍", "1.5倍"});
      for (int n = 2; n <= 10; ++n) items.push_back(std::to_string(n) + J(".0倍"));
      Add(items, {"15.0倍"});
      for (int n = 20; n <= 90; n += 10) items.push_back(std::to_string(n) + J(".0倍"));
      Add(items, {"100倍", "150倍", "200倍", "全て", "［任意］"});
      return items;
    case AnalysisList::OddsTo:
      Add(items, {"1.0倍", "1.4倍", "1.9倍"});
      // Both odds lists hold 25 items. For indexes 1..22 each OddsTo item is 0.1 below the
      // OddsFrom item of the same index (1.4 against 1.5, 2.9 against 3.0, 199.9 against 200).
      // Item 0 is 1.0倍 in both lists, and 全て and ［任意］ sit at 23 and 24 in both.
      for (int n = 2; n <= 9; ++n) items.push_back(std::to_string(n) + J(".9倍"));
      Add(items, {"14.9倍", "19.9倍"});
      for (int n = 29; n <= 99; n += 10) items.push_back(std::to_string(n) + J(".9倍"));
      Add(items, {"149.9倍", "199.9倍", "全て", "［任意］"});
      return items;
    case AnalysisList::Rotation:
      items.push_back(J("連闘"));
      // 連闘 is at 0, 中１週..中７週 at 1..7, ２ヶ月..12ヶ月 at 8..18, 24ヶ月 and 36ヶ月 at 19 and 20, 初出走 at 21 as
      // kRotationFirstStart expects, and 全て at 22.
      for (int w = 1; w <= 7; ++w) items.push_back(J("中") + Num(w) + J("週"));
      for (int m = 2; m <= 12; ++m) items.push_back(Num(m) + J("ヶ月"));
      Add(items, {"24ヶ月", "36ヶ月", "初出走", "全て"});
      return items;
    case AnalysisList::Kyaku:
      items = List({"逃げ", "先行", "好位", "差し", "追込", "逃or先", "差or追", "３角先頭"});
      // Corner positions take half-width digits from std::to_string, while the lone items ３角先頭 and
      // ４角先頭 are full-width.
      for (int n = 2; n <= 10; ++n) items.push_back(J("3角") + std::to_string(n) + J("以内"));
      Add(items, {"４角先頭"});
      for (int n = 2; n <= 10; ++n) items.push_back(J("4角") + std::to_string(n) + J("以内"));
      Add(items, {"全脚質"});
      return items;
    case AnalysisList::KishuMode:
      return List({"が騎乗", "へ乗替", "から乗替"});
    case AnalysisList::KettouPos:
      return List({"父馬", "母馬", "父父", "母父", "父３代", "母３代", "全３代"});
    case AnalysisList::ZChaku:
      // １着..18着 sit at 0..17, and 中止 失格 降着 取消 at 18..21, the span
      // kPrevFinishAbnormalFirst..kPrevFinishAbnormalLast; 全着 is at 22.
      for (int n = 1; n <= 18; ++n) items.push_back(Num(n) + J("着"));
      Add(items, {"中止", "失格", "降着", "取消", "全着"});
      return items;
    case AnalysisList::ZKyori:
      return List({"1000m", "1200m", "1300m", "1400m", "1500m", "1600m", "1700m", "1800m", "2000m",
                   "2100m", "2200m", "2300m", "2400m", "2500m", "2600m", "2800m", "3000m", "3200m",
                   "3400m", "3600m", "全ての"});
    case AnalysisList::YearEnd:
      return List({"現在", "昨年末", "[日付を入力]"});
    case AnalysisList::DaysStart:
      return List({"前２日開催", "前８日開催", "開催始めまで", "年の始めまで", "１年前の始め", "２年前の始め",
                   "３年前の始め", "５年前の始め", "10年前の始め", "20年前の始め", "30年前の始め"});
    case AnalysisList::Sub:
      return List({"（なし）", "脚質別", "枠順別"});
    case AnalysisList::SubChaku:
      return List({"勝馬", "連対", "３着", "５着"});
  }
  return items;
}

// These four lists end in ［任意］ or [任意], a value typed in, so their none item is second to last.
bool HasFreeItem(AnalysisList list) {
  return list == AnalysisList::Kinryou || list == AnalysisList::Taijuu ||
         list == AnalysisList::OddsFrom || list == AnalysisList::OddsTo;
}

}  // namespace

const std::vector<std::string>& AnalysisListItems(AnalysisList list) {
  // std::map keeps its elements in place when others are inserted, so a reference handed out stays
  // valid while later lists are added.
  static std::map<AnalysisList, Items> cache;
  auto it = cache.find(list);
  // Build runs once per list, on its first lookup.
  if (it == cache.end()) it = cache.emplace(list, Build(list)).first;
  return it->second;
}

int AnalysisNoneItem(AnalysisList list) {
  switch (list) {
    case AnalysisList::KishuMode:
    case AnalysisList::KettouPos:
    case AnalysisList::YearEnd:
    case AnalysisList::DaysStart:
    case AnalysisList::Sub:
    case AnalysisList::SubChaku:
      // These six lists have no item that means no condition.
      return -1;
    default:
      break;
  }
  const int count = static_cast<int>(AnalysisListItems(list).size());
  // For example, Kinryou has 23 items, so its none item is 21 (全て); Tousuu has 18, so its none
  // item is 17.
  return HasFreeItem(list) ? count - 2 : count - 1;
}

int AnalysisStartItem(AnalysisList list) {
  switch (list) {
    case AnalysisList::DaysStart: return 2;  // 開催始めまで
    case AnalysisList::SubChaku: return 1;   // 連対
    case AnalysisList::KishuMode:
    case AnalysisList::KettouPos:
    case AnalysisList::YearEnd:
    case AnalysisList::Sub:
      return 0;
    default:
      // Every other list starts on its none item, for example Keibajou on 10 (全ての).
      return AnalysisNoneItem(list);
  }
}

}  // namespace zk
