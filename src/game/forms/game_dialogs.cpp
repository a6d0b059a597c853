/*
 * Builds and runs the game page's modal dialogs: game and team name entry, the scoring period
 * picker, the ranking window, and the award window that the ranking window opens. Each form lays
 * out its controls in its constructor and works through the shared Game state in its OnShow and
 * button handlers. Callers therefore set Game fields such as GameNamePrompt or PeriodDialogStart
 * before showing a form, and read Game or the form after it closes. The period dialog works on
 * eight-character yyyymmdd strings, with "00000000" meaning no period, and rebuilds a day list
 * whenever its year or month changes. The ranking window computes its ranking on the first
 * activation after each showing.
 */
#include "game/forms/game_dialogs.h"

#include <algorithm>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "game/game_state.h"
#include "game/team_scoring.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

using namespace pages;

namespace {

// Centres the form on its host when one is given, then keeps it on screen either way, so a null
// host still leaves the form visible.
void PlaceOn(TForm& form, const TForm* host) {
  if (host) form.CenterOn(*host);
  form.KeepOnScreen();
}

// Creates the name form owned by the main form and runs it modally. It copies the edit's text to
// *name only on mrOk (決定), leaving *name untouched on cancel, and releases the form whichever way
// it closed.
template <class Form>
bool RunNameDialog(std::string* name) {
  auto* form = new Form(Family.MainForm);
  const bool ok = form->ShowModal() == mrOk;
  if (ok) *name = form->NameEdit->Text();
  form->Release();
  return ok;
}

// Day count by month number. February gets 29 whenever the year divides by 4 (2024 → 29, 2023 →
// 28), and any month number other than 2, 4, 6, 9 or 11 falls through to 31, including 0.
int DaysInMonth(int year, int month) {
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

// Pads single digits with a zero, 7 → "07"; 10 and above pass through as they are, 12 → "12".
std::string TwoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// A month or day item: full-width digits below 10.
std::string NumberItem(int n, const char* unit) {
  const std::string digits = std::to_string(n);
  return (n < 10 ? ToFullWidth(digits) : digits) + J(unit);
}

// The number of an item: its first two characters in half width ("１月" → 1, "12月" → 12).
int ItemNumber(const std::string& item) {
  const std::string half = ToHalfWidth(item);
  int n = 0;
  // Reads at most the first two half-width characters and stops at the first non-digit, so "９日"
  // becomes "9日" and gives 9, and an item with no leading digit gives 0.
  for (char c : half.substr(0, 2)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The number of the chosen item, or 0 when nothing is chosen; FillDays and Chosen treat 0 as no
// choice.
int ChosenNumber(TComboBox* box) {
  const int i = box->ItemIndex();
  return i < 0 ? 0 : ItemNumber(box->Items()[i]);
}

// The year of a year box's chosen item ("2023年"), else this year.
int ChosenYear(TComboBox* box) {
  const int i = box->ItemIndex();
  if (i < 0) return Core.TodayYear;
  // The year is the item's first four characters, so an item whose first four characters don't
  // parse also falls back to this year.
  return ParseInt(box->Items()[i].substr(0, 4)).value_or(Core.TodayYear);
}

// Index of the first item whose leading number is n, or -1 when no item matches.
int IndexOfNumber(TComboBox* box, int n) {
  for (int i = 0; i < box->Items().Count(); ++i) {
    if (ItemNumber(box->Items()[i]) == n) return i;
  }
  return -1;
}

// The oldest year of the store (the last line of the year list), else this year.
int OldestYear() {
  const WholeFile file = ReadWholeFile(YearListFile());
  std::string last;
  std::size_t at = 0;
  // Walks the file line by line, accepting \n and \r\n endings and skipping blank lines, so
  // trailing newlines don't hide the last entry.
  while (at < file.bytes.size()) {
    std::size_t end = file.bytes.find('\n', at);
    if (end == std::string::npos) end = file.bytes.size();
    std::string line = file.bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
    at = end + 1;
  }
  // The year is read from characters 1 to 4 of the last line, skipping its first character, so a
  // last line whose characters 1 to 4 are "2019" gives 2019. A line shorter than five characters,
  // or a year not above 1900 or later than this year, falls back to this year.
  const auto year = last.size() >= 5 ? ParseInt(last.substr(1, 4)) : std::nullopt;
  return year && *year > 1900 && *year <= Core.TodayYear ? *year : Core.TodayYear;
}

}  // namespace

// ---- Name dialogs --------------------------------------------------------------------------------

TNameInForm::TNameInForm(TComponent* owner, std::string_view name, bool game) : TForm(owner, name), game_(game) {
  // One layout serves both dialogs: game selects the caption, the edit's component name and the
  // three note lines.
  SetCaption(J(game ? "ゲームファイル名入力" : "チーム名入力"));
  SetBorderStyle(bsDialog);
  SetClientSize(420, 170);
  MakeLabel(this, "TitleLbl", game ? "ゲームファイル名" : "チーム名", 16, 16);
  NameEdit = MakeEdit(this, game ? "GameNameEdit" : "TeamNameEdit", 16, 36, 220);
  NameEdit->SetMaxLength(20);
  const char* const gameNotes[] = {"ゲームの大会名など、適当な名前をご入力ください。",
                                   "ゲームだけでなく、「お気に入り」としても使えます。",
                                   "（お気に入り馬・騎手などに素速くアクセスできます）"};
  const char* const teamNotes[] = {"ご自分のお名前など、チーム名（仮想馬主名）を", "ご入力ください。",
                                   "１つのゲームに１０００チームまで参加できます。"};
  for (int i = 0; i < 3; ++i) {
    MakeLabel(this, "NoteLbl" + std::to_string(i + 1), game ? gameNotes[i] : teamNotes[i], 16, 72 + 20 * i);
  }
  ClearBtn = MakeButton(this, "ClearBtn", "消去", 246, 35, 50, kButtonHeight);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 250, 136, 76, kButtonHeight);
  KetteiBtn->SetDefault(true);
  // 決定 closes the form with mrOk, which RunNameDialog checks before reading the name; 閉じる closes
  // it with mrCancel.
  KetteiBtn->SetModalResult(mrOk);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 332, 136, 76, kButtonHeight);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  // 消去 only empties the edit and refocuses it; the dialog stays open.
  ClearBtn->OnClick = [this](TObject*) {
    NameEdit->SetText({});
    NameEdit->SetFocus();
  };
  OnShow = Handler(this, &TNameInForm::FormShow);
}

void TNameInForm::FormShow(TObject*) {
  PlaceOn(*this, Family.MainForm);
  // The prompt comes from Game, which the caller sets just before showing the dialog.
  const std::string& prompt = game_ ? Game.GameNamePrompt : Game.TeamNamePrompt;
  NameEdit->SetText(prompt);
  NameEdit->SetFocus();
  const int length = static_cast<int>(NameEdit->Text().size());
  // With the お気に入り game prompt the caret goes to the end, so typing appends to it. Any other
  // prompt is selected whole, so typing replaces it.
  if (game_ && prompt == J("お気に入り")) {
    NameEdit->SetSelStart(length);
    NameEdit->SetSelLength(0);
  } else {
    NameEdit->SetSelStart(0);
    NameEdit->SetSelLength(length);
  }
}

// Both wrappers share RunNameDialog; only the form type differs, and with it the prompt and the
// notes.
bool AskGameName(std::string* name) { return RunNameDialog<TGameInForm>(name); }
bool AskTeamName(std::string* name) { return RunNameDialog<TTeamInForm>(name); }

// ---- Period dialog --------------------------------------------------------------------------------

TGKikanInForm::TGKikanInForm(TComponent* owner) : TForm(owner, "GKikanInForm") {
  SetCaption(J("ゲームの集計（開催）期間を設定"));
  SetBorderStyle(bsDialog);
  SetClientSize(470, 150);
  MakeLabel(this, "TitleLbl", "ゲーム集計期間", 16, 12);
  TGroupBox* group = MakeGroup(this, "KikanGrp", "集計期間", 12, 34, 446, 62);
  SYearBox = MakeBox(group, "SYearBox", 10, 24, 70);
  SMonthBox = MakeBox(group, "SMonthBox", 84, 24, 52);
  SDayBox = MakeBox(group, "SDayBox", 140, 24, 52);
  MakeLabel(group, "KaraLbl", "～", 208, 28);
  EYearBox = MakeBox(group, "EYearBox", 234, 24, 70);
  EMonthBox = MakeBox(group, "EMonthBox", 308, 24, 52);
  EDayBox = MakeBox(group, "EDayBox", 364, 24, 52);
  for (TComboBox* box : {SYearBox, EYearBox}) box->SetDropDownCount(20);
  for (TComboBox* box : {SDayBox, EDayBox}) box->SetDropDownCount(16);
  // The month lists are fixed here, while the year lists are filled in FormShow because their
  // range depends on the store's oldest year.
  std::vector<std::string> months;
  for (int m = 1; m <= 12; ++m) months.push_back(NumberItem(m, "月"));
  for (TComboBox* box : {SMonthBox, EMonthBox}) {
    for (const std::string& m : months) box->Items().Add(m);
  }
  ClearBtn = MakeButton(this, "ClearBtn", "消去", 12, 112, 70, kButtonHeight);
  // 決定 has no modal result of its own. KetteiBtnClick sets mrOk only after checking the dates, so
  // a bad period keeps the dialog open.
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 300, 112, 76, kButtonHeight);
  KetteiBtn->SetDefault(true);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 382, 112, 76, kButtonHeight);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  OnShow = Handler(this, &TGKikanInForm::FormShow);
  KetteiBtn->OnClick = Handler(this, &TGKikanInForm::KetteiBtnClick);
  ClearBtn->OnClick = Handler(this, &TGKikanInForm::ClearBtnClick);
  // The day boxes hold the chosen month's days (February by the chosen year).
  const auto refill = [this](TComboBox* year, TComboBox* month, TComboBox* day) {
    return [this, year, month, day](TObject*) {
      FillDays(year, month, day);
      // After a refill, a day box with nothing chosen gets its first day, so a chosen month always
      // carries a day.
      if (day->ItemIndex() < 0) day->SetItemIndex(0);
    };
  };
  SMonthBox->OnSelect = refill(SYearBox, SMonthBox, SDayBox);
  SYearBox->OnSelect = refill(SYearBox, SMonthBox, SDayBox);
  EMonthBox->OnSelect = refill(EYearBox, EMonthBox, EDayBox);
  EYearBox->OnSelect = refill(EYearBox, EMonthBox, EDayBox);
  for (TComboBox* box : {SYearBox, SMonthBox, SDayBox, EYearBox, EMonthBox, EDayBox}) {
    // Closing any drop-down moves focus to 決定, so Enter presses it next.
    box->OnCloseUp = [this](TObject*) { KetteiBtn->SetFocus(); };
  }
}

void TGKikanInForm::FillDays(TComboBox* year, TComboBox* month, TComboBox* day) {
  // Rebuilds the day list for the chosen month, keeping the chosen day where it still exists and
  // clamping it otherwise. For example, with day 31 chosen, picking 2月 of 2023 leaves 28 items
  // with day 28 chosen. With no month chosen the list runs to 31, and with no day chosen the index
  // stays -1.
  const int kept = ChosenNumber(day);
  const int m = ChosenNumber(month);
  const int days = m == 0 ? 31 : DaysInMonth(ChosenYear(year), m);
  day->Items().Clear();
  for (int d = 1; d <= days; ++d) day->Items().Add(NumberItem(d, "日"));
  day->SetItemIndex(kept > 0 ? std::min(kept, days) - 1 : -1);
}

void TGKikanInForm::Choose(const std::string& date, TComboBox* year, TComboBox* month, TComboBox* day,
                           int defaultYear) {
  // Starts from defaultYear and today's month and day, and takes the date apart only when it has
  // eight characters and isn't "00000000". A part that doesn't parse becomes 0 and then falls back
  // below.
  int y = defaultYear, m = Core.TodayMonth, d = Core.TodayDay;
  if (date != "00000000" && date.size() == 8) {
    y = ParseInt(date.substr(0, 4)).value_or(0);
    m = ParseInt(date.substr(4, 2)).value_or(0);
    d = ParseInt(date.substr(6, 2)).value_or(0);
  }
  // The last year item whose first four characters match wins. With no match, the first item is
  // chosen, which is the newest year.
  int yearIndex = 0;
  for (int i = 0; i < year->Items().Count(); ++i) {
    if (year->Items()[i].substr(0, 4) == std::to_string(y)) yearIndex = i;
  }
  year->SetItemIndex(yearIndex);
  const int mi = IndexOfNumber(month, m);
  // A month that isn't in the list falls back to this month.
  month->SetItemIndex(mi >= 0 ? mi : IndexOfNumber(month, Core.TodayMonth));
  // Days are refilled before one is chosen, so the list fits the chosen month. An unknown day
  // falls back to today's day, or to the first day when today's day is past the month's end.
  FillDays(year, month, day);
  const int di = IndexOfNumber(day, d);
  day->SetItemIndex(di >= 0 ? di : std::max(IndexOfNumber(day, Core.TodayDay), 0));
}

void TGKikanInForm::FormShow(TObject*) {
  PlaceOn(*this, Family.MainForm);
  const int oldest = OldestYear();
  SYearBox->Items().Clear();
  EYearBox->Items().Clear();
  // Start years run from this year back to the oldest stored year, and end years begin one year
  // later, both newest first. With oldest 2020 and this year 2024, starts list 2024 to 2020 and
  // ends list 2025 to 2020.
  for (int y = Core.TodayYear; y >= oldest; --y) SYearBox->Items().Add(std::to_string(y) + J("年"));
  for (int y = Core.TodayYear + 1; y >= oldest; --y) EYearBox->Items().Add(std::to_string(y) + J("年"));
  // Either end shows this year and today's month and day when its stored date is "00000000" or not
  // eight characters long.
  Choose(Game.PeriodDialogStart, SYearBox, SMonthBox, SDayBox, Core.TodayYear);
  Choose(Game.PeriodDialogEnd, EYearBox, EMonthBox, EDayBox, Core.TodayYear);
}

std::string TGKikanInForm::Chosen(TComboBox* year, TComboBox* month, TComboBox* day) const {
  // Builds yyyymmdd from the three boxes: 2024年, ２月, ９日 → "20240209". An unchosen month or day
  // contributes "00".
  return std::to_string(ChosenYear(year)) + TwoDigits(ChosenNumber(month)) + TwoDigits(ChosenNumber(day));
}

void TGKikanInForm::KetteiBtnClick(TObject*) {
  const std::string start = Chosen(SYearBox, SMonthBox, SDayBox);
  const std::string end = Chosen(EYearBox, EMonthBox, EDayBox);
  // When IsCalendarDate rejects either end, the handler returns without a message or a result, so
  // the dialog stays open.
  if (!IsCalendarDate(start) || !IsCalendarDate(end)) return;
  // Plain string comparison orders the dates here because both are fixed-width yyyymmdd.
  if (end < start) {
    // The dialog stays open and the stored period is left as it was.
    ShowLines({J("終了期間が、開始期間よりも前の日付になっています。"), J("もう一度、期間を設定し直してください。")});
    return;
  }
  // Only a checked, ordered period reaches Game; the caller reads PeriodDialogStart and
  // PeriodDialogEnd after mrOk.
  Game.PeriodDialogStart = start;
  Game.PeriodDialogEnd = end;
  SetModalResult(mrOk);
}

void TGKikanInForm::ClearBtnClick(TObject*) {
  // 消去 stores "00000000" for both ends and closes with mrOk, so the caller applies an empty period
  // the same way as a chosen one.
  Game.PeriodDialogStart = "00000000";
  Game.PeriodDialogEnd = "00000000";
  SetModalResult(mrOk);
}

// ---- Ranking window ---------------------------------------------------------------------------------

TGRankForm::TGRankForm(TComponent* owner) : TForm(owner, "GRankForm") {
  SetCaption(J("ランキング発表"));
  SetBorderStyle(bsDialog);
  SetClientSize(560, 560);
  GFileNameLbl = MakeLabel(this, "GFileNameLbl", "", 12, 10);
  SetFont(GFileNameLbl, 16, fsBold, kTitleColour);
  RuleLbl = MakeLabel(this, "RuleLbl", "", 12, 38);
  RUmaLbl = MakeLabel(this, "RUmaLbl", "", 200, 38);
  RKishuLbl = MakeLabel(this, "RKishuLbl", "", 280, 38);
  RChouLbl = MakeLabel(this, "RChouLbl", "", 350, 38);
  TGroupBox* period = MakeGroup(this, "KikanGrp", "集計期間", 12, 58, 536, 42);
  KikanLbl = MakeLabel(period, "KikanLbl", "", 12, 18);
  // 27 rows: the heading, 25 ranking rows and a spare last row where the selection is parked.
  RankGrid = MakeGrid(this, "RankGrid", 12, 108, {72, 200, 58, 58, 104}, 27, 25);
  // The label and buttons are placed by the grid's actual height, and the client height is then
  // shrunk to end 10 pixels below the buttons.
  HidukeLbl = MakeLabel(this, "HidukeLbl", "", 12, RankGrid->Top() + RankGrid->Height() + 8);
  HyoushouBtn = MakeButton(this, "HyoushouBtn", "表彰式", 382, HidukeLbl->Top() - 4, 80, kButtonHeight);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 468, HidukeLbl->Top() - 4, 80, kButtonHeight);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  SetClientSize(560, TojiruBtn->Top() + TojiruBtn->Height() + 10);
  SetHeadings(RankGrid, {"　順位", "　チーム名", "　戦", "　勝", "　総賞金"});
  OnShow = Handler(this, &TGRankForm::FormShow);
  OnActivate = Handler(this, &TGRankForm::FormActivate);
  // Clicks on the form or on the date label move focus to 閉じる and park the grid selection again.
  OnClick = Handler(this, &TGRankForm::FormClick);
  HidukeLbl->OnClick = Handler(this, &TGRankForm::FormClick);
  HyoushouBtn->OnClick = Handler(this, &TGRankForm::HyoushouBtnClick);
}

void TGRankForm::FormShow(TObject*) {
  PlaceOn(*this, Family.MainForm);
  // The title stays blank when there are no games.
  GFileNameLbl->SetCaption(Game.GameCount > 0 ? Game.GameNames[static_cast<std::size_t>(Game.CurrentGameIndex)] : "");
  RuleLbl->SetCaption(J(Game.GameRule == "1" ? "「総賞金勝負」" : "「勝ち鞍数勝負」"));
  RUmaLbl->SetCaption(J(Game.GameCountsHorses == "1" ? "○競走馬" : "×競走馬"));
  RKishuLbl->SetCaption(J(Game.GameCountsJockeys == "1" ? "○騎手" : "×騎手"));
  RChouLbl->SetCaption(J(Game.GameCountsTrainers == "1" ? "○調教師" : "×調教師"));
  KikanLbl->SetCaption(PeriodText);
  // The award button stays disabled until FillGrid has run.
  HyoushouBtn->SetEnabled(false);
  HidukeLbl->SetCaption({});
  // Each showing resets the grid to 25 blank rows plus the spare row and clears RankComputed, so
  // the ranking is computed again on the next activation.
  RankGrid->SetRowCount(27);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 0; col < 5; ++col) RankGrid->SetCells(col, row, " ");
  }
  ParkSelection(RankGrid, RankGrid->RowCount() - 1);
  Game.RankComputed = 0;
}

void TGRankForm::FormActivate(TObject*) {
  // Repaints first so the blanked window is drawn before the computation starts. RankComputed
  // makes the computation run only on the first activation after FormShow, not every time the
  // window regains focus, and the wait scope ends before FillGrid runs.
  Repaint();
  if (Game.RankComputed != 0) return;
  Game.RankComputed = 1;
  {
    WaitScope wait(J("ランキングを集計しています"));
    ComputeRanking();
  }
  FillGrid();
}

void TGRankForm::FillGrid() {
  const auto rows = RankingRows(Game.RankTeamNames, Game.RankCounts);
  // With more than 25 teams the grid grows to the heading plus one row per team. No spare row is
  // kept then, so the selection parks on the last team row.
  if (rows.size() > 25) RankGrid->SetRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RankGrid->SetRowTexts(static_cast<int>(i + 1), std::vector<std::string>(rows[i].begin(), rows[i].end()));
  }
  HidukeLbl->SetCaption(RankingStatusText());
  // 表彰式 is offered only once today's date is on or after GamePeriodEnd.
  HyoushouBtn->SetEnabled(Core.TodayDate >= Game.GamePeriodEnd);
  ParkSelection(RankGrid, RankGrid->RowCount() - 1);
}

void TGRankForm::FormClick(TObject*) {
  TojiruBtn->SetFocus();
  ParkSelection(RankGrid, RankGrid->RowCount() - 1);
}

void TGRankForm::HyoushouBtnClick(TObject*) {
  if (Core.UiReady != 1) return;
  ParkSelection(RankGrid, RankGrid->RowCount() - 1);
  // A non-empty list from AwardRefusal is shown instead of the award. Otherwise the award window
  // opens owned by this form, which it then centres on.
  const std::vector<std::string> refusal = AwardRefusal();
  if (!refusal.empty()) {
    ShowLines(refusal);
  } else {
    auto* award = new THyoushouForm(this);
    award->ShowModal();
    award->Release();
  }
  TojiruBtn->SetFocus();
}

// ---- Award window ------------------------------------------------------------------------------------

THyoushouForm::THyoushouForm(TComponent* owner) : TForm(owner, "HyoushouForm") {
  SetCaption(J("表彰式"));
  SetBorderStyle(bsDialog);
  SetClientSize(324, 330);
  TLabel* title = MakeLabel(this, "IwaiLbl", "祝！優勝", 12, 10);
  SetFont(title, 20, fsBold, clRed);
  TeamLbl = MakeLabel(this, "TeamLbl", "", 12, 44);
  SetFont(TeamLbl, 18, fsBold, kTitleColour);
  HidukeLbl = MakeLabel(this, "HidukeLbl", "", 12, 72);
  Image1 = MakeImage(this, "Image1", 300, 191);
  Image1->SetBounds(12, 96, 300, 191);
  // The picture is painted once, when the form is built, at the image's 300 × 191 size.
  PaintAwardPicture(Image1->Canvas(), 300, 191);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 236, 296, 76, kButtonHeight);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  OnShow = Handler(this, &THyoushouForm::FormShow);
}

void THyoushouForm::FormShow(TObject*) {
  // Centres on the owner only when the owner is a form; otherwise dynamic_cast gives null and
  // PlaceOn just keeps the window on screen.
  PlaceOn(*this, dynamic_cast<TForm*>(Owner()));
  // The first ranked team name is shown as the winner, or nothing when the ranking is empty.
  TeamLbl->SetCaption(Game.RankTeamNames.empty() ? std::string() : Game.RankTeamNames[0]);
  // Centres the team label horizontally, clamped to the left edge when the name is wider than the
  // window.
  TeamLbl->SetLeft(std::max(0, (ClientWidth() - TeamLbl->Width()) / 2));
  const std::string& d = Game.GamePeriodEnd;
  // An eight-character end date is shown with dots ("20240331" → "2024.03.31"); any other length
  // is shown as it is.
  HidukeLbl->SetCaption(d.size() == 8 ? d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2) : d);
}

void PaintAwardPicture(TCanvas& c, int w, int h) {
  // A green turf under a night sky, a gold cup on a pedestal and a garland of flowers.
  c.Brush().SetColor(RGB(20, 40, 90));
  c.FillRect({0, 0, w, h});
  c.Brush().SetColor(RGB(40, 130, 60));
  // The lower third is turf, and the horizon line sits at h * 2 / 3, which is 127 for h = 191.
  c.FillRect({0, h * 2 / 3, w, h});
  c.Pen().SetColor(RGB(255, 255, 255));
  c.MoveTo(0, h * 2 / 3);
  c.LineTo(w, h * 2 / 3);
  c.Brush().SetColor(RGB(255, 240, 160));
  for (int i = 0; i < 24; ++i) {
    // Star positions come from fixed multipliers taken modulo the width and half the height, so
    // every paint places them the same way and all of them fall in the upper half.
    const int x = (i * 53) % w, y = (i * 29) % (h / 2);
    c.Ellipse(x, y, x + 3, y + 3);
  }
  const int cx = w / 2;
  c.Pen().SetColor(RGB(150, 110, 20));
  c.Brush().SetColor(RGB(230, 185, 40));
  // Every cup part is an offset from cx, so the cup stays centred for any width. The heights are
  // fixed pixels that fit h = 191.
  c.Chord(cx - 44, 10, cx + 44, 110, cx - 44, 60, cx + 44, 60);  // the bowl
  c.Rectangle(cx - 44, 20, cx + 44, 60);
  c.Ellipse(cx - 64, 26, cx - 38, 60);  // handles
  c.Ellipse(cx + 38, 26, cx + 64, 60);
  c.Rectangle(cx - 8, 100, cx + 8, 130);  // stem
  c.Rectangle(cx - 34, 130, cx + 34, 144);  // foot
  c.Brush().SetColor(RGB(90, 60, 30));
  c.Rectangle(cx - 52, 144, cx + 52, 172);  // pedestal
  const TColor flowers[] = {RGB(230, 60, 80), RGB(250, 250, 250), RGB(250, 200, 40)};
  // Eighteen flowers 16 pixels apart, with colours cycling through three and every other one
  // raised 6 pixels. The last starts at x = 286 and ends at 298, inside the 300-wide picture.
  for (int i = 0; i < 18; ++i) {
    c.Brush().SetColor(flowers[i % 3]);
    const int x = 14 + i * 16;
    const int y = h - 16 - (i % 2) * 6;
    c.Ellipse(x, y, x + 12, y + 12);
  }
}

}  // namespace zk
