#pragma once
// The two small dialogs of the data-analysis page: the from-to value dialog (TBOmosaForm) that
// takes free bounds of the carried weight, the body weight and the win odds, and the date dialog
// (TBHidukeForm, "日付の入力") that takes the end of the analysed period. Both are made for one
// use, shown modally below the box that asked and released.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/condition_rules.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TBOmosaForm : public TForm {
 public:
  explicit TBOmosaForm(TComponent* owner);
  TEdit* OmosaEditA = nullptr;
  TLabel* TaniLbl1 = nullptr;
  TEdit* OmosaEditB = nullptr;
  TLabel* TaniLbl2 = nullptr;
  TButton* KetteiBtn = nullptr;
  // The bounds read when "決定" took them.
  const FreeBounds& Bounds() const { return bounds_; }

 private:
  void KetteiBtnClick(TObject*);
  void FormKeyDown(TObject*, int& key, TShiftState);
  FreeBounds bounds_;
};

class TBHidukeForm : public TForm {
 public:
  // shownDate: YYYYMMDD to start on, empty for today.
  TBHidukeForm(TComponent* owner, std::string shownDate);
  TComboBox* YearBox = nullptr;
  TComboBox* MonthBox = nullptr;
  TComboBox* DayBox = nullptr;
  TButton* KetteiBtn = nullptr;
  // YYYYMMDD of the chosen items.
  std::string ChosenDate() const;
  void FillDateDays();

 private:
  void FormShow(TObject*);
  void FormKeyDown(TObject*, int& key, TShiftState);
  void YearBoxSelect(TObject*);
  void MonthBoxSelect(TObject*);
  int ChosenYear() const;
  int ChosenMonth() const;
  void SelectDay(int day);
  std::string shownDate_;
};

// What the value dialog took: the texts as typed and their bounds.
struct FreeValueEntry {
  std::string LowText, HighText;
  FreeBounds Bounds;
};
// Shows the value dialog with its caption and unit below the box; nothing when cancelled.
std::optional<FreeValueEntry> AskFreeValues(std::string_view captionUtf8, std::string_view unitUtf8,
                                            const TControl& below);
// Shows the date dialog on shownDate (empty: today) below the box; YYYYMMDD, or nothing when
// cancelled.
std::optional<std::string> AskEndDate(const std::string& shownDate, const TControl& below);

}  // namespace zk
