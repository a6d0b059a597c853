/*
 * Builds and runs two small modal tool-window dialogs placed just below a control: one for a pair
 * of free bounds with a unit, and one for an end date chosen from year, month and day boxes.
 * AskFreeValues and AskEndDate create the form, show it modally, record the answer in
 * Dialogs.DialogAnswer, read the result only on OK, and release the form. The value dialog accepts
 * OK only after its texts read as valid bounds, and the date dialog refills its day list whenever
 * the year or month changes.
 */
#include "analysis/forms/analysis_inputs.h"

#include <algorithm>

#include "analysis/member_search.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

using namespace pages;

namespace {

// Gives both dialogs the same look: a tool-window border with only the system menu, key preview so
// that Escape reaches FormKeyDown, and a fixed client size.
void MakeToolWindow(TForm& form, std::string_view captionUtf8, int width, int height) {
  form.SetCaption(J(captionUtf8));
  form.SetBorderStyle(bsToolWindow);
  form.SetBorderIcons(biSystemMenu);
  form.SetKeyPreview(true);
  form.Font().SetName(J("ＭＳ Ｐゴシック"));
  form.Font().SetHeight(-12);
  form.SetClientSize(width, height);
}

// Puts a dialog just below a box, then inside the main window's right and bottom edges, then
// on the screen.
void PlaceBelow(TForm& form, const TControl& box) {
  // Each clamp only moves the dialog left or up; without a main form, only the screen's limits
  // apply.
  const TPoint at = box.ClientToScreen({0, 0});
  int left = at.X;
  int top = at.Y + box.Height();
  if (const TForm* main = Application.MainForm()) {
    left = std::min(left, main->Left() + main->Width() - form.Width());
    top = std::min(top, main->Top() + main->Height() - form.Height());
  }
  form.SetLeft(left);
  form.SetTop(top);
  form.KeepOnScreen();
}

}  // namespace

// ---- The value dialog -------------------------------------------------------------------------

TBOmosaForm::TBOmosaForm(TComponent* owner) : TForm(owner, "BOmosaForm") {
  // The caption starts empty; AskFreeValues sets the caption and both unit labels.
  MakeToolWindow(*this, "", 236, 70);
  OmosaEditA = MakeEdit(this, "OmosaEditA", 8, 10, 64);
  TaniLbl1 = MakeLabel(this, "TaniLbl1", "", 76, 14);
  MakeLabel(this, {}, "～", 100, 14);
  OmosaEditB = MakeEdit(this, "OmosaEditB", 122, 10, 64);
  TaniLbl2 = MakeLabel(this, "TaniLbl2", "", 190, 14);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 150, 40, 76, kButtonHeight);
  // As the default button it runs KetteiBtnClick on Enter.
  KetteiBtn->SetDefault(true);
  KetteiBtn->OnClick = Handler(this, &TBOmosaForm::KetteiBtnClick);
  OnKeyDown = Handler(this, &TBOmosaForm::FormKeyDown);
  OnActivate = [this](TObject*) { Repaint(); };
}

void TBOmosaForm::KetteiBtnClick(TObject*) {
  // What was typed is checked here: a text that is no number, or bounds out of order, is
  // refused with a message and the dialog stays open with the texts as typed.
  const FreeBoundsReading reading = ReadFreeBounds(OmosaEditA->Text(), OmosaEditB->Text());
  if (!reading.Bounds) {
    ShowLines(reading.Error);
    OmosaEditA->SetFocus();
    return;
  }
  // The bounds are kept for Bounds() only when the reading is valid.
  bounds_ = *reading.Bounds;
  SetModalResult(mrOk);
}

void TBOmosaForm::FormKeyDown(TObject*, int& key, TShiftState) {
  // Escape cancels the dialog, and the key is swallowed.
  if (key == VK_ESCAPE) {
    key = 0;
    SetModalResult(mrCancel);
  }
}

std::optional<FreeValueEntry> AskFreeValues(std::string_view captionUtf8, std::string_view unitUtf8,
                                            const TControl& below) {
  // The form is created without an owner and released after ShowModal returns, so its texts are
  // read before Release.
  auto* form = new TBOmosaForm(nullptr);
  form->SetCaption(J(captionUtf8));
  form->TaniLbl1->SetCaption(J(unitUtf8));
  form->TaniLbl2->SetCaption(J(unitUtf8));
  form->OmosaEditA->SetText("");
  form->OmosaEditB->SetText("");
  PlaceBelow(*form, below);
  std::optional<FreeValueEntry> entry;
  const TModalResult result = form->ShowModal();
  // DialogAnswer is 1 for OK and 2 for any other way of closing.
  Dialogs.DialogAnswer = result == mrOk ? 1 : 2;
  if (result == mrOk) entry = FreeValueEntry{form->OmosaEditA->Text(), form->OmosaEditB->Text(), form->Bounds()};
  form->Release();
  return entry;
}

// ---- The date dialog --------------------------------------------------------------------------

TBHidukeForm::TBHidukeForm(TComponent* owner, std::string shownDate)
    : TForm(owner, "BHidukeForm"), shownDate_(std::move(shownDate)) {
  MakeToolWindow(*this, "日付の入力", 250, 70);
  YearBox = MakeBox(this, "YearBox", 8, 10, 76);
  MonthBox = MakeBox(this, "MonthBox", 88, 10, 60,
                     Texts({"１月", "２月", "３月", "４月", "５月", "６月", "７月", "８月", "９月", "10月", "11月",
                            "12月"}));
  DayBox = MakeBox(this, "DayBox", 152, 10, 60);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 164, 40, 76, kButtonHeight);
  KetteiBtn->SetDefault(true);
  // Here 決定 closes with OK directly, and no check runs.
  KetteiBtn->SetModalResult(mrOk);
  YearBox->OnSelect = Handler(this, &TBHidukeForm::YearBoxSelect);
  MonthBox->OnSelect = Handler(this, &TBHidukeForm::MonthBoxSelect);
  // Closing any of the lists moves the focus to 決定, so Enter confirms.
  for (TComboBox* box : {YearBox, MonthBox, DayBox}) box->OnCloseUp = [this](TObject*) { KetteiBtn->SetFocus(); };
  OnShow = Handler(this, &TBHidukeForm::FormShow);
  OnKeyDown = Handler(this, &TBHidukeForm::FormKeyDown);
  OnActivate = [this](TObject*) { Repaint(); };
}

int TBHidukeForm::ChosenYear() const {
  const std::string text = YearBox->Text();
  // The year is the first four digits of the year box's text; any other text yields this year.
  return text.size() >= 4 && IsDigitField(std::string_view(text).substr(0, 4), 4) ? std::stoi(text.substr(0, 4))
                                                                                   : Core.TodayYear;
}

// Item indices 0 to 11 give months 1 to 12; with no selection the month counts as January.
int TBHidukeForm::ChosenMonth() const { return std::max(0, MonthBox->ItemIndex()) + 1; }

void TBHidukeForm::FillDateDays() {
  DayBox->Items().Assign(EndDateDayItems(ChosenYear(), ChosenMonth()));
}

void TBHidukeForm::SelectDay(int day) {
  // Example: day 31 with a 30-item list selects index 29, because the day is clamped to the list's
  // length.
  DayBox->SetItemIndex(std::clamp(day, 1, DayBox->Items().Count()) - 1);
}

std::string TBHidukeForm::ChosenDate() const {
  const int day = std::max(0, DayBox->ItemIndex()) + 1;
  // Gives YYYYMMDD; for example, month 3 plus 100 is 103, and its right two digits give 03.
  return RightDigits(ChosenYear(), 4) + RightDigits(ChosenMonth() + 100, 2) + RightDigits(day + 100, 2);
}

void TBHidukeForm::FormShow(TObject*) {
  const std::uint8_t ready = Core.UiReady;
  // UiReady is cleared so that the selections made here do not run YearBoxSelect or
  // MonthBoxSelect.
  Core.UiReady = 0;
  YearBox->Items().Assign(EndDateYearItems(Core.TodayYear, OldestListedYear()));
  // The date chosen before, when the list still holds its year and it names a day; else today.
  int year = Core.TodayYear, month = Core.TodayMonth, day = Core.TodayDay;
  if (IsCalendarDate(shownDate_)) {
    const int shownYear = std::stoi(shownDate_.substr(0, 4));
    if (YearBox->Items().IndexOf(std::to_string(shownYear) + J("年")) >= 0) {
      year = shownYear;
      month = std::stoi(shownDate_.substr(4, 2));
      day = std::stoi(shownDate_.substr(6, 2));
    }
  }
  // A year that is not in the list falls back to item 0.
  YearBox->SetItemIndex(std::max(0, YearBox->Items().IndexOf(std::to_string(year) + J("年"))));
  MonthBox->SetItemIndex(std::clamp(month, 1, 12) - 1);
  FillDateDays();
  SelectDay(day);
  Core.UiReady = ready;
}

void TBHidukeForm::YearBoxSelect(TObject*) {
  if (!Core.UiReady) return;
  // Another year starts on its 31 December; this year on today.
  if (ChosenYear() != Core.TodayYear) {
    MonthBox->SetItemIndex(11);
    FillDateDays();
    SelectDay(31);
  } else {
    MonthBox->SetItemIndex(Core.TodayMonth - 1);
    FillDateDays();
    SelectDay(Core.TodayDay);
  }
}

void TBHidukeForm::MonthBoxSelect(TObject*) {
  if (!Core.UiReady) return;
  FillDateDays();
  // This year's current month starts on today; any other month starts on its last listed day.
  if (ChosenYear() == Core.TodayYear && ChosenMonth() == Core.TodayMonth) {
    SelectDay(Core.TodayDay);
  } else {
    SelectDay(DayBox->Items().Count());
  }
}

void TBHidukeForm::FormKeyDown(TObject*, int& key, TShiftState) {
  if (key == VK_ESCAPE) {
    key = 0;
    SetModalResult(mrCancel);
  }
}

std::optional<std::string> AskEndDate(const std::string& shownDate, const TControl& below) {
  // Follows the same flow as AskFreeValues; the date is read before the form is released.
  auto* form = new TBHidukeForm(nullptr, shownDate);
  PlaceBelow(*form, below);
  const TModalResult result = form->ShowModal();
  Dialogs.DialogAnswer = result == mrOk ? 1 : 2;
  std::optional<std::string> date;
  if (result == mrOk) date = form->ChosenDate();
  form->Release();
  return date;
}

}  // namespace zk
