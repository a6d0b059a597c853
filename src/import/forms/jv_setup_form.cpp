/*
 * Builds the set-up choice window in code and reports which set-up the user picked. The
 * constructor stacks three prompt, memo and button rows and then two note blocks from the top
 * down, advancing `top` as it goes and sizing the client area to where it ends. Each button stores
 * its kind in SetupKind and closes the window with mrOk through its modal result. Esc clears
 * SetupKind and closes with mrCancel. ChooseSetupKindModal creates, shows and releases one window
 * per call, and turns any result other than mrOk into 0.
 */
#include "import/forms/jv_setup_form.h"

#include <initializer_list>
#include <string_view>

#include "settings/settings.h"
#include "core/data_source_mode.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr int kLeft = 12;
constexpr int kButtonWidth = 170;
// Memos start 10 pixels right of the button column: 12 + 170 + 10 = 192.
constexpr int kMemoLeft = kLeft + kButtonWidth + 10;
constexpr int kMemoWidth = 660;
// A left margin on both sides: 192 + 660 + 12 = 864. The full-width note memos therefore use 864 −
// 2 × 12 = 840.
constexpr int kClientWidth = kMemoLeft + kMemoWidth + kLeft;

TLabel* MakeLabel(TForm* form, const char* name, std::string_view utf8, int top, int left = kLeft) {
  auto* label = new TLabel(form, name);
  label->SetCaption(J(utf8));
  label->SetBounds(left, top, 0, 0);
  return label;
}

TMemo* MakeMemo(TForm* form, const char* name, std::initializer_list<std::string_view> lines, int left, int top,
                int width) {
  auto* memo = new TMemo(form, name);
  memo->SetReadOnly(true);
  memo->SetWordWrap(false);
  // Plain black text, so the memos do not show the form's bold white font set in the constructor.
  memo->Font().SetStyle(0);
  memo->Font().SetColor(clBlack);
  // Height is a 12-pixel base plus 15 pixels per line: three lines give 57 and four give 72. The
  // memo always fits its lines, with no scrolling.
  memo->SetBounds(left, top, width, 12 + 15 * static_cast<int>(lines.size()));
  for (std::string_view line : lines) memo->Lines().Add(J(line));
  return memo;
}

}  // namespace

TJVSetupForm::TJVSetupForm(TComponent* owner) : TForm(owner, "JVSetupForm") {
  SetCaption(J("JRA-VAN初期データ全取り込み（セットアップ）"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  Font().SetName(J("ＭＳ Ｐゴシック"));
  Font().SetHeight(-12);
  Font().SetColor(clWhite);
  Font().SetStyle(fsBold);
  SetKeyPreview(true);

  // One row a kind: the prompt, the button and what the kind takes.
  int top = 12;
  // Lays out one row at `top` and advances it. The prompt sits at top, the memo 20 below, the
  // button is centred on the memo's height, and the next row starts 14 below the memo. For the
  // first row: memo at 32 with height 57, button at 32 + (57 − 40) / 2 = 40, next top 32 + 57 + 14
  // = 103.
  auto row = [this, &top](const char* labelName, const char* buttonName, const char* caption, std::uint8_t kind,
                          const char* memoName, std::initializer_list<std::string_view> lines, TMemo*& memo) {
    MakeLabel(this, labelName, "セットアップを開始するには、ボタンをお押しください。", top);
    top += 20;
    memo = MakeMemo(this, memoName, lines, kMemoLeft, top, kMemoWidth);
    auto* button = new TButton(this, buttonName);
    button->SetCaption(J(caption));
    button->Font().SetColor(clBlack);
    button->SetBounds(kLeft, top + (memo->Height() - 40) / 2, kButtonWidth, 40);
    // The click handler sets SetupKind before mrOk ends the modal loop, so ChooseSetupKindModal
    // reads the kind that was just set.
    button->SetModalResult(mrOk);
    button->OnClick = [this, kind](TObject*) { SetupKind = kind; };
    top += memo->Height() + 14;
    return button;
  };
  SaishouBtn = row("Label1", "SaishouBtn", "最小セットアップ", kSetupMinimum, "SaishouMemo",
                   {"予想に必要な過去２年ぶんのデータを取得します。今後の予想をおこなうには充分なデータ量です。",
                    "お使いのパソコン環境によりますが、２～８時間ほどかかります。（血統表画面は10年セットアップ以上で利用可）",
                    "ハードディスクの空き容量は２Ｇバイト以上必要です。あとから、１０年・フルセットアップへ移行することもできます。"},
                   SaishouMemo);
  JuunenBtn = row("Label2", "JuunenBtn", "１０年セットアップ", kSetupTenYears, "JuunenMemo",
                  {"過去10年ぶんのデータを取得します。過去５年程の予想は、フルセットアップと同等の予想が可能です。",
                   "お使いのパソコン環境によりますが、７～３０時間ほどかかります。迷った場合、このセットアップをお薦めします。",
                   "ハードディスクの空き容量は４Ｇバイト以上必要です。あとからフルセットアップへ移行することもできます。"},
                  JuunenMemo);
  FullBtn = row("Label3", "FullBtn", "フルセットアップ", kSetupFull, "FullMemo",
                {"1986年以降の全てのデータを取得します。時間はかかりますが１度だけおこなえばOKですので",
                 "お時間のある場合、こちらを推奨します。過去レースの検証、懐かしの馬たちのデータ閲覧も全て可能です。",
                 "お使いのパソコンにより２０～８０時間ほどかかります。", "ハードディスクの空き容量は８Ｇバイト以上必要です。"},
                FullMemo);

  MakeLabel(this, "SugoshiLbl", "セットアップ中の過ごし方について", top);
  top += 20;
  SugoshiMemo = MakeMemo(this, "SugoshiMemo",
                         {"セットアップには時間がかかります。お手数お掛けします。",
                          "「Ｅｓｃ」キーを押すと、いつでもセットアップを「一時停止」できます。パソコンのパワーを他のことに使いたいときには、",
                          "「一時停止」をして他の作業が終わったら、再開なさってください。"},
                         kLeft, top, kClientWidth - 2 * kLeft);
  top += SugoshiMemo->Height() + 14;
  MakeLabel(this, "SokudoLbl", "セットアップの速度を上げるために", top);
  MakeLabel(this, "SokudoLbl2", "※古い機種をお使いの方は特にお読みください", top, 260);
  top += 20;
  SokudoMemo = MakeMemo(this, "SokudoMemo",
                        {"セットアップ速度は、お使いの常駐ソフト（ウィルス対策ソフトなど）によって大きく影響されます。",
                         "セットアップの速度が遅い場合、これらの常駐ソフトをいったん終了（Windows画面右下の常駐ソフトアイコン",
                         "を右クリック→終了）なさってください。セットアップ速度が上がります。"},
                        kLeft, top, kClientWidth - 2 * kLeft);
  top += SokudoMemo->Height() + 12;
  // The client height is wherever the last memo ended, so adding a line to any memo grows the
  // window instead of clipping it.
  SetClientSize(kClientWidth, top);

  OnShow = Handler(this, &TJVSetupForm::FormShow);
  OnActivate = Handler(this, &TJVSetupForm::FormActivate);
  OnKeyDown = Handler(this, &TJVSetupForm::FormKeyDown);
}

void TJVSetupForm::FormShow(TObject*) {
  CenterOnActiveForm();
  const int mode = gSettings.DataSourceMode;
  // A completed minimum or ten-year set-up is most likely extended.
  (MinimumSetUp(mode) || TenYearsSetUp(mode) ? FullBtn : SaishouBtn)->SetFocus();
}

void TJVSetupForm::FormActivate(TObject*) { Repaint(); }

void TJVSetupForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    // Zeroing Key stops Esc from going any further. SetupKind is cleared so that a kind recorded
    // earlier is not reported with the cancel.
    Key = 0;
    SetupKind = 0;
    SetModalResult(mrCancel);
  }
}

int ChooseSetupKindModal() {
  auto* form = new TJVSetupForm(nullptr);
  const TModalResult result = form->ShowModal();
  // Read before Release, which hands the form over to be freed. Closing with the close box gives a
  // result other than mrOk, so it also yields 0.
  const int kind = result == mrOk ? form->SetupKind : 0;
  form->Release();
  return kind;
}

}  // namespace zk
