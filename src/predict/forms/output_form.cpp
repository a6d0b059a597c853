/*
 * Builds the output window in code and, when the output button is clicked, turns the content of
 * the kind named by the caption into lines that are printed or saved as a file. The contents come
 * from the OutputSources hooks, which a state reset empties. ShowOutputWindow sets the caption,
 * which decides Kind, before the window is shown modally. FormShow preselects the output method
 * from that kind, and a click always ends by setting the modal result to OK.
 */
#include "predict/forms/output_form.h"

#include "card/card_state.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/system/state_resets.h"

namespace zk {

OutputSourceTable OutputSources;
// Registered so that a state reset sets every hook back to empty.
ZK_REGISTER_STATE(OutputSources, [] { OutputSources.Reset(); });

TOutputForm::TOutputForm(TComponent* owner) : TForm(owner, "OutputForm") {
  SetCaption(J("出力"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetClientSize(361, 228);
  HouhouGrp = new TRadioGroup(this, "HouhouGrp");
  HouhouGrp->SetCaption(J("出力方法"));
  HouhouGrp->Font().SetName(J("ＭＳ Ｐゴシック"));
  HouhouGrp->Font().SetHeight(-15);
  HouhouGrp->Font().SetStyle(fsBold);
  HouhouGrp->Font().SetColor(clWhite);
  HouhouGrp->SetBounds(12, 7, 337, 106);
  HouhouGrp->Items().Add(J("プリンタで印刷"));
  HouhouGrp->Items().Add(J("テキストファイル（．ｔｘｔ）で出力"));
  HouhouGrp->Items().Add(J("表計算ソフトで読み込める形（．ｃｓｖ）で出力"));
  TojiruBtn = new TButton(this, "TojiruBtn");
  TojiruBtn->SetCaption(J("閉じる"));
  TojiruBtn->SetBounds(216, 196, 65, 23);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  ShutsuryokuBtn = new TButton(this, "ShutsuryokuBtn");
  ShutsuryokuBtn->SetCaption(J("出力"));
  ShutsuryokuBtn->Font().SetStyle(fsBold);
  ShutsuryokuBtn->SetBounds(284, 196, 66, 23);
  ShutsuryokuBtn->SetDefault(true);
  TextSaveDlg = new TSaveDialog(this, "TextSaveDlg");
  TextSaveDlg->SetFileName(J("新しいファイル"));
  TextSaveDlg->SetDefaultExt("txt");
  TextSaveDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  OnShow = Handler(this, &TOutputForm::FormShow);
  OnActivate = [this](TObject*) { Update(); };
  ShutsuryokuBtn->OnClick = Handler(this, &TOutputForm::ShutsuryokuBtnClick);
}

void TOutputForm::FormShow(TObject*) {
  CenterOnActiveForm(Application.MainForm());
  // The text file (index 1) is preselected for the yearly balance; printing (index 0) is
  // preselected for every other kind.
  HouhouGrp->SetItemIndex(Kind() == OutputKind::YearlyBalance ? 1 : 0);
  TextSaveDlg->SetInitialDir(Core.DesktopFolder);
}

std::vector<std::string> TOutputForm::BuildOutput(bool csv) const {
  switch (Kind()) {
    case OutputKind::DayList:
      // An unset hook gives an empty list instead of calling an empty std::function, which would
      // throw bad_function_call.
      return OutputSources.DayList ? DayListLines(OutputSources.DayList(), csv) : std::vector<std::string>{};
    case OutputKind::RacePrediction:
      // The race prediction is built even without its hook, from a default RaceOutputSource, which
      // matches HasSource reporting it as always available.
      return RacePredictionLines(OutputSources.Race ? OutputSources.Race() : RaceOutputSource{}, csv);
    case OutputKind::YearlyBalance:
      return OutputSources.Balance ? BalanceLines(OutputSources.Balance(), csv) : std::vector<std::string>{};
    case OutputKind::Other: break;
  }
  // Other, or any value outside the enum, yields no lines.
  return {};
}

bool TOutputForm::HasSource() const {
  switch (Kind()) {
    case OutputKind::DayList: return static_cast<bool>(OutputSources.DayList);
    case OutputKind::RacePrediction: return true;  // the open race, read from the card
    case OutputKind::YearlyBalance: return static_cast<bool>(OutputSources.Balance);
    case OutputKind::Other: break;
  }
  return false;
}

void TOutputForm::ShutsuryokuBtnClick(TObject*) {
  // A refusal shows a message and returns without setting a modal result, so the window stays
  // open.
  if (!HasSource()) {
    ShowLines({J("出力できる内容がありません。")});
    return;
  }
  // The indices follow the order in which the constructor added the methods: 0 print, 1 text, 2
  // CSV. No selection does nothing, but the window still closes.
  switch (HouhouGrp->ItemIndex()) {
    case 0: PrintOutput(); break;
    case 1: SaveOutput(false); break;
    case 2: SaveOutput(true); break;
    default: break;
  }
  // This is also reached after the print or save dialog is cancelled, so OK does not mean that
  // anything was written.
  SetModalResult(mrOk);
}

void TOutputForm::PrintOutput() {
  if (!PrintDlg->Execute()) return;
  // The window and then the main window are redrawn after the dialog closes and before the lines
  // are built.
  Update();
  if (OutputSources.RefreshMainWindow) OutputSources.RefreshMainWindow();
  const std::vector<std::string> lines = BuildOutput(false);
  TPrinterText channel(Printer());
  channel.Open();
  TFont& font = Printer().Canvas().Font();
  font.SetName(J("ＭＳ ゴシック"));
  font.SetStyle(0);
  font.SetSize(10);
  // The output is a blank first line, then each line indented by one full-width space.
  channel.WriteLine("");
  for (const std::string& l : lines) channel.WriteLine(J("　") + l);
  channel.Close();
}

void TOutputForm::SaveOutput(bool csv) {
  // The dialog is reused, so the extension and title are set again for the chosen format on every
  // save.
  TextSaveDlg->SetDefaultExt(csv ? "csv" : "txt");
  TextSaveDlg->SetTitle(csv ? J("ＣＳＶファイルで出力（ファイル名の「.csv」は省略できます）")
                            : J("テキストファイルで出力（ファイル名の「.txt」は省略できます）"));
  // Without a grouping hook, the proposed name is built with grouping 0.
  const int grouping = OutputSources.BalanceGrouping ? OutputSources.BalanceGrouping() : 0;
  TextSaveDlg->SetFileName(
      ProposedOutputName(Kind(), csv, Card.RaceDate, Card.RaceName, Card.RaceShortName, Core.TodayDate, grouping));
  if (!TextSaveDlg->Execute()) return;
  Update();
  if (OutputSources.RefreshMainWindow) OutputSources.RefreshMainWindow();
  // The lines are built only after a file is chosen, in the chosen format.
  WriteOutputFile(TextSaveDlg->FileName(), BuildOutput(csv));
}

void ShowOutputWindow(std::string_view caption) {
  auto* form = CreateForm<TOutputForm>(nullptr);
  form->SetCaption(caption);
  form->ShowModal();
  // The form is released after its modal loop ends, and the main window is refreshed whatever the
  // result was.
  form->Release();
  if (OutputSources.RefreshMainWindow) OutputSources.RefreshMainWindow();
}

}  // namespace zk
