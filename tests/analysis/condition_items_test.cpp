/*
 * Checks the item tables that AnalysisListItems returns for the list boxes of the analysis
 * conditions. For lists with a none item, the test checks the item count, that AnalysisNoneItem
 * and AnalysisStartItem both give that item's index, and the text at chosen indices. For the
 * period, sub-analysis and mode lists, AnalysisNoneItem gives -1 and the start item is a named
 * default.
 */
#include "analysis/condition_items.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace zk {
namespace {

using L = AnalysisList;

// A run reads the boxes by item index, so the number and places of the items are rules.
TEST(AnalysisListItems, HaveTheirItemsInPlaceAndOneNoneItem) {
  struct Case {
    L list;
    int count;
    int none;
    std::vector<std::pair<int, const char*>> items;  // index, text (UTF-8)
  };
  // The none item is not always last: Kinryou, Taijuu, OddsFrom and OddsTo each have items after
  // it.
  const Case cases[] = {
      {L::Keibajou, 11, 10, {{0, "東京"}, {5, "札幌"}, {9, "函館"}, {10, "全ての"}}},
      {L::CourseKind, 5, 4, {{3, "障"}, {4, "全"}}},
      {L::Baba, 7, 6, {{4, "良稍"}, {6, "全て"}}},
      {L::Barei, 9, 8, {{7, "牝古馬"}, {8, "全性齢"}}},
      {L::Class, 13, 12, {{3, "500万"}, {7, "Ｇ３"}, {11, "重賞"}}},
      {L::Tousuu, 18, 17, {{0, "２頭"}, {7, "９頭"}, {8, "10頭"}, {16, "18頭"}}},
      {L::Kisetsu, 17, 16, {{3, "冬(12-2月)"}, {4, "１月"}, {15, "12月"}}},
      {L::Pace, 6, 5, {{3, "ＳかＭ"}, {4, "ＭかＨ"}}},
      {L::Seibetsu, 4, 3, {{2, "ｾﾝ馬"}}},
      {L::UmaBarei, 17, 16, {{0, "２歳"}, {13, "15歳"}, {14, "３歳上"}, {15, "４歳上"}, {16, "全齢"}}},
      {L::Kinryou, 23, 21, {{0, "－10㌔"}, {1, "－９㌔"}, {10, "±０㌔"}, {20, "＋10㌔"}, {22, "［任意］"}}},
      {L::Taijuu, 23, 21, {{0, "－20㌔"}, {6, "－８㌔"}, {10, "±０㌔"}, {20, "＋20㌔"}, {22, "[任意]"}}},
      {L::ZerYosou, 9, 8, {{0, "◎"}, {7, "…"}, {8, "全"}}},
      {L::NinYosou, 10, 9, {{8, "無"}, {9, "全"}}},
      {L::Rank18, 19, 18, {{0, "１"}, {8, "９"}, {9, "10"}, {17, "18"}}},
      {L::OddsFrom, 25, 23, {{1, "1.5倍"}, {3, "3.0倍"}, {10, "10.0倍"}, {11, "15.0倍"}, {13, "30.0倍"},
                             {19, "90.0倍"}, {20, "100倍"}, {22, "200倍"}, {24, "［任意］"}}},
      {L::OddsTo, 25, 23, {{2, "1.9倍"}, {3, "2.9倍"}, {10, "9.9倍"}, {12, "19.9倍"}, {13, "29.9倍"},
                           {20, "99.9倍"}, {22, "199.9倍"}}},
      {L::Rotation, 23, 22, {{0, "連闘"}, {1, "中１週"}, {7, "中７週"}, {8, "２ヶ月"}, {18, "12ヶ月"},
                             {20, "36ヶ月"}, {21, "初出走"}}},
      {L::Kyaku, 28, 27, {{6, "差or追"}, {7, "３角先頭"}, {8, "3角2以内"}, {16, "3角10以内"}, {17, "４角先頭"},
                          {26, "4角10以内"}, {27, "全脚質"}}},
      {L::ZChaku, 23, 22, {{0, "１着"}, {17, "18着"}, {18, "中止"}, {21, "取消"}, {22, "全着"}}},
      {L::ZKyori, 21, 20, {{0, "1000m"}, {1, "1200m"}, {19, "3600m"}, {20, "全ての"}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string>& items = AnalysisListItems(c.list);
    // The first item names the list in a failure message, and the empty check keeps front() off an
    // empty table.
    SCOPED_TRACE(Cp932ToUtf8(items.empty() ? std::string() : items.front()));
    // The count is asserted before any item is read by index.
    ASSERT_EQ(static_cast<int>(items.size()), c.count);
    EXPECT_EQ(AnalysisNoneItem(c.list), c.none);
    EXPECT_EQ(AnalysisStartItem(c.list), c.none);
    // Each text is compared after J converts the UTF-8 literal.
    for (const auto& [index, text] : c.items) EXPECT_EQ(items[static_cast<std::size_t>(index)], J(text)) << index;
  }
}

TEST(AnalysisListItems, PeriodSubAnalysisAndModeBoxesHaveDefaultsInsteadOfANoneItem) {
  struct Case {
    L list;
    const char* start;
  };
  const Case cases[] = {{L::YearEnd, "現在"},   {L::DaysStart, "開催始めまで"}, {L::Sub, "（なし）"},
                        {L::SubChaku, "連対"}, {L::KishuMode, "が騎乗"},      {L::KettouPos, "父馬"}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnalysisNoneItem(c.list), -1) << c.start;
    const int start = AnalysisStartItem(c.list);
    EXPECT_EQ(AnalysisListItems(c.list)[static_cast<std::size_t>(start)], J(c.start));
  }
  // DaysStart has eleven items, and YearEnd item 2 is the date entry that the period test pairs
  // with EndDate.
  EXPECT_EQ(AnalysisListItems(L::DaysStart).size(), 11u);
  EXPECT_EQ(AnalysisListItems(L::YearEnd)[2], J("[日付を入力]"));
}

}  // namespace
}  // namespace zk
