/*
 * Builds the modal command window and records the chosen command in CommandLetter. It makes one
 * button per kButtons entry in two columns; each click stores that entry's letter and closes with
 * mrOk. Pressing a listed letter key does the same, and the close button cancels. The letter is
 * cleared each time the window is shown, so a cancelled window leaves CommandLetter empty.
 */
#include "app/forms/command_form.h"

#include <cstring>

#include "core/forms/window_family.h"

namespace zk {


namespace {

struct CommandButton {
  const char* name;
  const char* caption;
};

// In the order of kCommandLetters.
constexpr CommandButton kButtons[] = {
    {"QuitBtn", "翠駆３を終了（Q）"},          {"SetteiBtn", "各種設定（X）"},
    {"OpenBtn", "出馬表を開く（O）"},          {"HomepageBtn", "ホームページへ（H）"},
    {"TokubetsuBtn", "取り消し馬を確認（T）"}, {"AllYosouBtn", "１日ぶん予想する（A）"},
    {"SeisekiBtn", "競走成績を見る（S）"},     {"UmaBtn", "競走馬を見る（U）"},
    {"KishuBtn", "騎手を見る（K）"},           {"ChouBtn", "調教師を見る（C）"},
    {"BunsekiBtn", "データを分析する（B）"},   {"GameBtn", "ゲーム・お気に入り（G）"},
    {"YosouBtn", "予想する（Y）"},             {"ShisuBtn", "指数を見る（N）"},
    {"OddsBtn", "オッズ・調教を見る（D）"},    {"RaceBtn", "レース展開を分析（R）"},
    {"CourseBtn", "レースコースを分析（E）"},  {"KakoBtn", "過去１０年の傾向（I）"},
    {"ShuushiBtn", "収支を見る（M）"},         {"TaisenBtn", "対戦成績を見る（F）"},
    {"OldJravanBtn", "旧JRA-VAN生成（J）"},    {"InsatsuBtn", "競馬新聞を印刷（P）"},
};
// The table must have exactly one button per letter (the string's terminating NUL excluded),
// because index i pairs kButtons[i] with kCommandLetters[i].
static_assert(std::size(kButtons) == sizeof(kCommandLetters) - 1);

}  // namespace

TCommandForm::TCommandForm(TComponent* owner) : TForm(owner, "CommandForm") {
  SetCaption(J("コマンド"));
  SetBorderStyle(bsDialog);
  SetKeyPreview(true);
  SetClientSize(420, 378);

  auto* line1 = new TLabel(this, "Label1");
  line1->SetCaption(J("（カッコ）内のキーを押しても"));
  line1->SetBounds(12, 10, 0, 0);
  auto* line2 = new TLabel(this, "Label2");
  line2->SetCaption(J("コマンドを実行できます"));
  line2->SetBounds(12, 26, 0, 0);

  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    auto* button = new TButton(this, kButtons[i].name);
    button->SetCaption(J(kButtons[i].caption));
    // Even indexes go left and odd right, two per row: i = 5 gives column 1, row 2, so the button
    // sits at left 214, top 102.
    const int column = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
    button->SetBounds(12 + column * 202, 50 + row * 26, 194, 24);
    button->SetModalResult(mrOk);
    const char letter = kCommandLetters[i];
    // The letter is captured by value, so each button keeps its own letter after the loop ends.
    button->OnClick = [letter](TObject*) { CommandLetter = std::string(1, letter); };
  }
  TojiruBtn = new TButton(this, "TojiruBtn");
  TojiruBtn->SetCaption(J("閉じる"));
  TojiruBtn->SetBounds(330, 344, 78, 25);
  // Cancel makes Escape close the window with mrCancel, leaving the letter empty.
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);

  OnShow = Handler(this, &TCommandForm::FormShow);
  OnKeyDown = Handler(this, &TCommandForm::FormKeyDown);
  OnActivate = [this](TObject*) { Repaint(); };
}

void TCommandForm::FormShow(TObject*) {
  if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
  KeepOnScreen();
  ShowHelpIfOpen();  // the help window, hidden while the command was asked for, beside it
  // Cleared on every show so a cancelled or closed window never reports the previous choice.
  CommandLetter.clear();
  TojiruBtn->SetFocus();  // a stray Return or Space closes the window, not the program
}

void TCommandForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  // Only key codes A..Z that appear in kCommandLetters act; other keys pass through untouched.
  if (Key >= 'A' && Key <= 'Z' && std::strchr(kCommandLetters, Key) != nullptr) {
    CommandLetter = std::string(1, static_cast<char>(Key));
    // Key is zeroed so the letter is not also handled by the focused button.
    Key = 0;
    SetModalResult(mrOk);
  }
}

}  // namespace zk
