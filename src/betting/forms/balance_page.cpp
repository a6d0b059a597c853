/*
 * Lays out the balance page's components on a tab sheet and sets their starting texts.
 * BuildBalancePage creates each control through the pages helpers and stores the pointers in the
 * BalancePage struct. InitBalancePage then resets the shared Balance state and fills in the
 * headings, the zero figures, the grouping and the mark check box. Build must run before Init,
 * because Init writes through the pointers that Build stored.
 */
#include "betting/forms/balance_page.h"

#include <string>
#include <string_view>

#include "betting/balance_state.h"
#include "core/forms/page_builder.h"

namespace zk {

using namespace pages;

void BuildBalancePage(BalancePage& p, TTabSheet* s) {
  MakeLabel(s, "ISeirekiTitleLbl", "集計年度", 8, 12);
  p.ISeirekiBox = MakeBox(s, "ISeirekiBox", 60, 8, 104, {}, -1, "収支を集計したい年度を選択します。");
  p.ISeisekiTourokuBtn =
      MakeButton(s, "ISeisekiTourokuBtn", "データ更新", 180, 7, 96, kButtonHeight,
                 "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  // 29 days in view: the list scrolls so that the chosen day stands in its middle.
  p.IShutsuGrid = MakeGrid(s, "IShutsuGrid", 8, 36, {44, 24, 172}, 32, 29);
  MakeNote(s, "IShutsuNoteLbl", "選択した日を、もう一度クリックすると、その日の成績が見られます。", 8,
           524, 268);

  // The chosen day.
  p.Label31 = MakeLabel(s, "Label31", "↓選択した日の収支", 296, 12);
  p.IHidukeLbl = MakeLabel(s, "IHidukeLbl", "", 420, 10);
  SetFont(p.IHidukeLbl, 14, fsBold, kTitleColour);
  p.ShuushiPnl = MakePanel(s, "ShuushiPnl", 296, 32, 662, 64);
  // Each entry pairs a caption and a component name with a pointer to a BalancePage member, so
  // that a single loop can create all six value labels and store each one in its own field.
  struct Figure {
    std::string_view caption;
    std::string_view name;
    TLabel* BalancePage::*label;
  };
  const Figure figures[] = {
      {"購入金額", "IKounyuuLbl", &BalancePage::IKounyuuLbl},
      {"払戻金額", "IHaraimodoshiLbl", &BalancePage::IHaraimodoshiLbl},
      {"回収率", "IKaishuuLbl", &BalancePage::IKaishuuLbl},
      {"購入レース数", "IRaceNLbl", &BalancePage::IRaceNLbl},
      {"的中レース数", "ITekichuuNLbl", &BalancePage::ITekichuuNLbl},
      {"的中率", "ITekichuuLbl", &BalancePage::ITekichuuLbl},
  };
  // The six figures sit in three columns and two rows. i % 3 picks the column in steps of 212
  // pixels and i / 3 picks the row in steps of 26. For example, i = 4 gives x = 14 + 212 = 226 and
  // y = 10 + 26 = 36.
  for (int i = 0; i < 6; ++i) {
    const int x = 14 + (i % 3) * 212;
    const int y = 10 + (i / 3) * 26;
    // The title label's name is the value's name followed by "Title", for example
    // "IKounyuuLblTitle". It is placed 2 pixels below the value's top.
    MakeLabel(p.ShuushiPnl, std::string(figures[i].name) + "Title", figures[i].caption, x, y + 2);
    // Wide enough for amounts of twelve digits.
    TLabel* value = MakeValue(p.ShuushiPnl, figures[i].name, x + 76, y, 132, 18);
    SetFixedPitch(value, 15, fsBold);
    // Stores the new value label in the member that this figure's entry names.
    p.*figures[i].label = value;
  }
  MakeLabelled(s, p.ShuukeiMarkChk, "ShuukeiMarkChk", p.ShuukeiMarkChkLbl, "ShuukeiMarkChkLbl",
               "【投票済み】マークが付いていない買い目も集計する", 296, 104);

  // The yearly table.
  p.IKoumokuBox = MakeBox(s, "IKoumokuBox", 296, 136, 172, BalanceGroupingItems(), 0,
                          "収支を集計したい項目を選択します。");
  p.ShuushiKoushinBtn = MakeButton(s, "ShuushiKoushinBtn", "表示", 476, 135, 64);
  p.IOutputBtn = MakeButton(s, "IOutputBtn", "出力", 548, 135, 64, kButtonHeight,
                            "収支を印刷したり、ファイルに出力したりします。");
  p.IKoushinHidukeLbl = MakeLabel(s, "IKoushinHidukeLbl", "", 628, 140);
  // 37 rows: the selection is parked on the last, out of view.
  p.ShuushiGrid = MakeGrid(s, "ShuushiGrid", 296, 164, {176, 116, 116, 64, 60, 60, 64}, 37, 27);
  p.Label146 = MakeLabel(
      s, "Label146",
      "※騎手別・調教師別・種牡馬別の年間収支には、「９頭以上出走の場合の枠連」の買い目は、含まれません。",
      296, 620);
}

void InitBalancePage(BalancePage& p, int grouping, bool countUnmarked) {
  Balance.Reset();  // the remembered selections: year none, first day
  SetHeadings(p.IShutsuGrid, {"日付", "曜", "主なレース"});
  p.IHidukeLbl->SetCaption({});
  // These are the blank starting figures; SetDayPanel later replaces all six captions together.
  p.IKounyuuLbl->SetCaption(J("      0円"));
  p.IHaraimodoshiLbl->SetCaption(J("      0円"));
  p.IKaishuuLbl->SetCaption("       %");
  p.IRaceNLbl->SetCaption(" 0");
  p.ITekichuuNLbl->SetCaption(" 0");
  p.ITekichuuLbl->SetCaption("   %");
  // Heading cell 0,0 shows the grouping's name with a leading space, like the other headings
  // written below it.
  p.IKoumokuBox->SetItemIndex(grouping);
  p.ShuushiGrid->SetCells(0, 0, " " + BalanceGroupingName(grouping));
  p.ShuushiGrid->SetCells(1, 0, J(" 購入金額"));
  p.ShuushiGrid->SetCells(2, 0, J(" 払い戻し金額"));
  p.ShuushiGrid->SetCells(3, 0, J(" 回収率"));
  p.ShuushiGrid->SetCells(4, 0, J(" 購入Ｒ数"));
  p.ShuushiGrid->SetCells(5, 0, J(" 的中Ｒ数"));
  p.ShuushiGrid->SetCells(6, 0, J(" 的中率"));
  // Row 36 is the last of the 37 rows that BuildBalancePage made. ClearYearTable and ShowYearTable
  // park the selection on the last row in the same way.
  ParkSelection(p.ShuushiGrid, 36);
  p.ShuukeiMarkChk->SetChecked(countUnmarked);
  p.ShuushiKoushinBtn->SetCaption(J("表示"));
  p.IKoushinHidukeLbl->SetCaption({});
}

}  // namespace zk
