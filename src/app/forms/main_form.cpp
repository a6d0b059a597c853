#include "app/forms/main_form.h"

namespace zk {

TMainForm* MainForm = nullptr;

namespace {

TTabSheet* AddSheet(TPageControl* pages, std::string_view name, std::string_view caption) {
  auto* sheet = new TTabSheet(pages, name);
  sheet->SetCaption(caption);
  return sheet;
}

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TForm(owner, "MainForm") {
  SetCaption(J("「翠駆３」"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetKeyPreview(true);
  SetClientSize(1008, 674);

  MainMenu = new TMainMenu(this, "MainMenu");

  MainPage = new TPageControl(this, "MainPage");
  MainPage->SetBounds(0, 0, 1008, 674);
  ShutsuSht = AddSheet(MainPage, "ShutsuSht", J("出馬表"));
  AllYosouSht = AddSheet(MainPage, "AllYosouSht", J("１日予想"));
  ShuushiSht = AddSheet(MainPage, "ShuushiSht", J("収支"));
  SeisekiSht = AddSheet(MainPage, "SeisekiSht", J("成績"));
  UmaSht = AddSheet(MainPage, "UmaSht", J("競走馬"));
  KishuSht = AddSheet(MainPage, "KishuSht", J("騎手"));
  ChouSht = AddSheet(MainPage, "ChouSht", J("調教師"));
  GameSht = AddSheet(MainPage, "GameSht", J("ゲーム"));
  BunsekiSht = AddSheet(MainPage, "BunsekiSht", J("データ分析"));
  SetteiSht = AddSheet(MainPage, "SetteiSht", J("設定"));

  // The card's inner pages fill the sheet below the race header; the card pages may move it.
  ShutsuPage = new TPageControl(ShutsuSht, "ShutsuPage");
  ShutsuPage->SetBounds(0, 92, ShutsuSht->ClientWidth(), ShutsuSht->ClientHeight() - 92);
  GosouSht = AddSheet(ShutsuPage, "GosouSht", J("前５走"));
  YosouSht = AddSheet(ShutsuPage, "YosouSht", J("予想"));
  ShisuSht = AddSheet(ShutsuPage, "ShisuSht", J("指数"));
  OddsSht = AddSheet(ShutsuPage, "OddsSht", J("オッズ・調教"));
  TenkaiSht = AddSheet(ShutsuPage, "TenkaiSht", J("展開"));
  CourseSht = AddSheet(ShutsuPage, "CourseSht", J("コース"));
  KakoSht = AddSheet(ShutsuPage, "KakoSht", J("過去１０年"));
  TaisenSht = AddSheet(ShutsuPage, "TaisenSht", J("対戦成績"));

  TamadoBtn = new TButton(this, "TamadoBtn");
  TamadoBtn->SetCaption(J("他窓"));
  TamadoBtn->SetHint(J("競走馬・成績・騎手ウィンドウなどを手前に表示します。"));
  TamadoBtn->SetBounds(904, 1, 50, 20);
  KakusuBtn = new TButton(this, "KakusuBtn");
  KakusuBtn->SetCaption(J("全隠"));
  KakusuBtn->SetHint(J("競走馬・成績・騎手ウィンドウなどを全て最小化します。"));
  KakusuBtn->SetBounds(956, 1, 50, 20);

  SaveDlg = new TSaveDialog(this, "SaveDlg");
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  Timer = new TTimer(this, "Timer");
  Timer->SetEnabled(false);

  BuildCardPages(*this);
  BuildDatabasePages(*this);
}

TMainForm::~TMainForm() {
  DestroyComponents();
  if (MainForm == this) MainForm = nullptr;
}

}  // namespace zk
