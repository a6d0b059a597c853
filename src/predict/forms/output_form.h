#pragma once
// The output window: the whole-day prediction list, the prediction of the open race or the
// yearly balance (chosen by the caption its caller sets) printed through the print dialog or
// saved as a text or CSV file proposed on the desktop. The contents come from what the main
// window shows, through OutputSources; a kind whose source is not there is refused with a
// message and writes nothing.

#include <functional>

#include "platform/vcl/vcl.h"
#include "predict/outputs.h"

namespace zk {

struct OutputSourceTable {
  std::function<DayListSource()> DayList;
  std::function<RaceOutputSource()> Race;
  std::function<BalanceSource()> Balance;
  std::function<int()> BalanceGrouping;
  std::function<void()> RefreshMainWindow;

  void Reset() { *this = OutputSourceTable{}; }
};

extern OutputSourceTable OutputSources;

class TOutputForm : public TForm {
 public:
  explicit TOutputForm(TComponent* owner);

  TRadioGroup* HouhouGrp;
  TButton* TojiruBtn;
  TButton* ShutsuryokuBtn;
  TSaveDialog* TextSaveDlg;
  TPrintDialog* PrintDlg;

  OutputKind Kind() const { return OutputKindForCaption(Caption()); }
  // Whether the contents of the window's kind can be had (the yearly balance's only once its
  // page provides them).
  bool HasSource() const;
  // The content of the window's kind.
  std::vector<std::string> BuildOutput(bool csv) const;

 private:
  void FormShow(TObject*);
  void ShutsuryokuBtnClick(TObject*);
  void PrintOutput();
  void SaveOutput(bool csv);
};

// Creates the window with the caption, shows it modally and releases it.
void ShowOutputWindow(std::string_view caption);

}  // namespace zk
