#pragma once
// The components of the race-card pages of the main window: "出馬表" with its race header and
// its eight inner sheets, and "１日予想". The main window holds them as a base; the card's code
// reaches them through CardForm (CardForm->RaceBox) and the shell's parts it switches between
// through CardForm->Shell.
//
// The painted pages (前５走, 予想, 指数, コース, 過去１０年) are pictures on images. Their layout
// lives in hidden template panels, built at start from the card's design table
// (cardview/card_templates.h): each column or box is a panel whose left, top, width and height
// give the cell, and each text field is a label inside it whose place, size and font the
// painters read. The panels stay hidden; only the heading strips above the images show. The
// members below name the few templates the window's code reaches; the others are found by name.

#include <array>
#include <functional>
#include <vector>

#include "platform/vcl/vcl.h"

namespace zk {

// What the card needs of the main window that holds it: the window itself (repaints) and the
// outer page control with the card's two sheets. The main window fills it when it builds its pages.
struct CardShell {
  TForm* Form = nullptr;
  TPageControl* MainPage = nullptr;
  TTabSheet* ShutsuSht = nullptr;    // 出馬表
  TTabSheet* AllYosouSht = nullptr;  // １日予想
  // Initialises or refreshes the active page of MainPage.
  std::function<void()> RefreshMainTab;
  // True when the last key pressed on the main window was key with exactly the shift keys
  // given among Ctrl and Shift; the key is then used up.
  std::function<bool(int key, TShiftState shift)> TakeLastKey;
};

struct CardPages {
  CardShell Shell;

  // --- The card sheet's inner pages (ShutsuPage on ShutsuSht) ---------------------------------
  TPageControl* ShutsuPage = nullptr;
  TTabSheet* GosouSht = nullptr;     // 前５走
  TTabSheet* YosouSht = nullptr;     // 予想
  TTabSheet* ShisuSht = nullptr;     // 指数
  TTabSheet* OddsSht = nullptr;      // オッズ・調教
  TTabSheet* TenkaiSht = nullptr;    // 展開
  TTabSheet* CourseSht = nullptr;    // コース
  TTabSheet* KakoSht = nullptr;      // 過去１０年
  TTabSheet* TaisenSht = nullptr;    // 対戦成績

  // --- Race header of the card sheet (ShutsuSht) -------------------------------------------
  TButton* HirakuBtn = nullptr;  // 開く
  TComboBox* KeibajouBox = nullptr;
  TButton* JouUpBtn = nullptr;
  TButton* JouDownBtn = nullptr;
  TComboBox* RaceBox = nullptr;
  TButton* RaceUpBtn = nullptr;
  TButton* RaceDownBtn = nullptr;
  TComboBox* BabaBox = nullptr;
  TButton* InsatsuBtn = nullptr;    // 新聞印刷
  TButton* TorikeshiBtn = nullptr;  // 取り消し馬
  TButton* KekkaBtn = nullptr;      // レース結果
  TButton* OddsBtn = nullptr;       // オッズ更新, for every card sheet
  TButton* MemoBtn = nullptr;       // レースメモ
  TLabel* ShimekiriLbl = nullptr;   // countdown to the close of betting
  TLabel* RaceBangouLbl = nullptr;
  TLabel* RaceKaisuLbl = nullptr;
  TLabel* RaceNameLbl = nullptr;
  TLabel* RaceGradeLbl = nullptr;
  TLabel* RaceCourseLbl = nullptr;
  TLabel* RaceMawariLbl = nullptr;
  TLabel* RaceClassLbl = nullptr;
  TLabel* RaceHidukeLbl = nullptr;
  TLabel* RaceYoubiLbl = nullptr;
  TLabel* RaceYoubiLbl2 = nullptr;
  TLabel* RaceTimeLbl = nullptr;
  TLabel* RaceJouLbl = nullptr;
  TLabel* RaceNameLLbl = nullptr;
  TLabel* RecordLbl1 = nullptr;
  TLabel* RecordLbl2 = nullptr;
  TPanel* ShoukinPnl = nullptr;
  TLabel* Shoukin1Lbl = nullptr;
  TLabel* SouShoukin1Lbl = nullptr;

  // The card image being painted (GosouImg, YosouImg, ShisuImg, CourseImg or KakoImg).
  TImage* ImageCursor = nullptr;

  // --- 前５走 (GosouSht) ----------------------------------------------------------------------
  TImage* GosouImg = nullptr;  // 991 × 550
  std::vector<TPanel*> GosouHeadingPnls;  // the visible headings over the image, left to right
  // Column templates (row 1 at top 18, 27 high) the pointer handling reaches.
  TPanel* BameiPnl = nullptr;
  TLabel* BameiLbl = nullptr;
  TPanel* KishuPnl = nullptr;
  TPanel* ChouPnl = nullptr;
  TPanel* YosouPnl = nullptr;
  TPanel* SeisekiPnl = nullptr;  // the fifth run back; the others follow in 109-pixel steps
  TPanel* RotationPnl = nullptr;
  TLabel* InfoLbl = nullptr;  // the note under fewer than 18 rows

  // --- 予想 (YosouSht) ------------------------------------------------------------------------
  TImage* YosouImg = nullptr;  // 991 × 505
  // Sort-key headings.
  TPanel* YMWakuPnl = nullptr;
  TPanel* YMBameiPnl = nullptr;
  TPanel* Panel8 = nullptr;  // 騎手
  TPanel* Panel7 = nullptr;  // 厩舎
  TPanel* YMKyakuPnl = nullptr;
  TPanel* YMPowerPnl = nullptr;
  TPanel* YMShisuPnl = nullptr;
  TPanel* YMSpeedPnl = nullptr;
  TPanel* YMSPAidaPnl = nullptr;
  TPanel* YMBestSPPnl = nullptr;
  TPanel* Panel125 = nullptr;  // 度外視
  TPanel* YMZerkaPnl = nullptr;
  TPanel* YMUserPnl = nullptr;
  TPanel* YMTOddsPnl = nullptr;
  TPanel* YMNinkiPnl = nullptr;
  TLabel* YMNinkiLbl = nullptr;  // 人気 / 着順
  TPanel* Panel14 = nullptr;  // 調教
  TPanel* YCommentMidashiPnl = nullptr;
  TLabel* YKirikaeLbl = nullptr;
  TButton* YKirikaeBtn = nullptr;
  // Bet panel and buttons under the image.
  TRadioButton* KaimeMBtn = nullptr;
  TLabel* KaimeMLbl = nullptr;  // 翠駆
  TRadioButton* KaimeNBtn = nullptr;
  TLabel* KaimeNLbl = nullptr;  // ﾕｰｻﾞｰ
  TButton* NKaimeNyuryokuBtn = nullptr;  // 入力
  TPanel* KaimeKirikaeBtnPnl = nullptr;
  TButton* KaimeKirikaeBtn = nullptr;  // 切換
  TPanel* KaimePnl = nullptr;
  TLabel* KaimeLbl1 = nullptr;
  TLabel* KaimeLbl2 = nullptr;
  TLabel* KaimeLbl3 = nullptr;
  TLabel* YInfoLbl = nullptr;
  TMemo* NiniKaimeMemo = nullptr;  // the user's bets
  TLabel* ShoubudoLbl2 = nullptr;  // 勝負度
  TLabel* ShoubudoLbl = nullptr;
  TButton* YShisuBtn = nullptr;  // 指数計算
  TButton* OutputBtn = nullptr;  // 出力

  // --- 指数 (ShisuSht) ------------------------------------------------------------------------
  TImage* ShisuImg = nullptr;  // 991 × 550
  std::vector<TPanel*> ShisuHeadingPnls;
  TPanel* SSSougouPnl = nullptr;
  TPanel* SSSeisekiPnl = nullptr;
  TPanel* SSDogaishiPnl = nullptr;
  TButton* ShisuBtn = nullptr;  // 指数計算

  // --- オッズ・調教 (OddsSht) ------------------------------------------------------------------
  TButton* OHanroBtn = nullptr;      // 坂路更新
  TButton* KOLKoushinBtn = nullptr;  // 競馬道更新
  TButton* OKoushinBtn = nullptr;    // オッズ更新
  TLabel* OOddsLbl = nullptr;
  TStringGrid* OddsGrid = nullptr;
  TStringGrid* RenGrid = nullptr;
  TStringGrid* Ren3Grid = nullptr;
  TMemo* ChoukyouMemo = nullptr;
  TPanel* OCoukyouPnl = nullptr;
  TRadioButton* ChoukyouKBtn = nullptr;  // 競馬道OnLine
  TRadioButton* ChoukyouJBtn = nullptr;  // JRA-VAN
  TPanel* Panel128 = nullptr;
  TLabel* Label215 = nullptr;  // 合成オッズ
  TLabel* GouseiBameiLbl = nullptr;
  TMemo* GouseiOddsMemo = nullptr;
  TPanel* Panel65 = nullptr;
  TLabel* CommentLbl = nullptr;
  TLabel* CommentLbl2 = nullptr;
  TMemo* CommentMemo = nullptr;
  TMemo* CommentMemo2 = nullptr;
  TButton* OKaimeBtn = nullptr;       // 買い目入力
  TButton* OJikeiretsuBtn = nullptr;  // 時系列オッズ (hidden)
  TLabel* HyouAllLbl = nullptr;
  TLabel* HyouTanLbl = nullptr;
  TLabel* HyouFukuLbl = nullptr;
  TLabel* HyouUmaRenLbl = nullptr;
  TLabel* HyouUmaTanLbl = nullptr;
  TLabel* HyouWakuLbl = nullptr;
  TLabel* HyouWideLbl = nullptr;
  TLabel* Hyou3RenPukuLbl = nullptr;
  TLabel* Hyou3RenTanLbl = nullptr;

  // --- 展開 (TenkaiSht) -----------------------------------------------------------------------
  TPanel* Panel42 = nullptr;  // the pace forecast
  TLabel* PaceLbl2 = nullptr;
  TLabel* PaceLbl = nullptr;
  TLabel* NigeLbl1 = nullptr;
  TLabel* NigeLbl2 = nullptr;
  TLabel* NigeLbl3 = nullptr;
  TLabel* NigeLbl4 = nullptr;
  TLabel* NigeLbl5 = nullptr;
  TPanel* YIchiPnl = nullptr;  // the predicted positions
  TLabel* YNigeLbl = nullptr;
  TLabel* YSenkouLbl = nullptr;
  TLabel* YKouiLbl = nullptr;
  TLabel* YSashiLbl = nullptr;
  TLabel* YOikomiLbl = nullptr;
  TLabel* YBameiLbl = nullptr;
  TLabel* YYuuriLbl = nullptr;
  TPanel* YIchiMigiPnl = nullptr;
  TStringGrid* ShussouGrid = nullptr;
  TPanel* ShussouGridShitaPnl = nullptr;
  TPanel* TenkaiInfoPnl = nullptr;  // the note under the grid
  TButton* TShisuBtn = nullptr;  // 指数計算

  // --- コース (CourseSht) ---------------------------------------------------------------------
  TImage* CourseImg = nullptr;
  TLabel* CSCourseMidashiLbl = nullptr;
  TLabel* CSMawariLbl = nullptr;
  TLabel* CSChokusenLbl = nullptr;
  TLabel* CSSakaLbl = nullptr;
  TPanel* ChakudoPnl = nullptr;  // post-position statistics
  TComboBox* CSKikanBox = nullptr;
  TComboBox* CSBabaBox = nullptr;
  TLabel* ChakudoLblZ = nullptr;
  std::array<TLabel*, 19> ChakudoLbls{};  // ChakudoLbls[h] is ChakudoLbl1 .. ChakudoLbl18
  TLabel* HaitouLbl = nullptr;
  TLabel* HeikinTanHaitouLbl = nullptr;
  TLabel* HeikinRenHaitouLbl = nullptr;
  TLabel* HeikinFukuHaitouLbl = nullptr;
  TLabel* ZenSenpouLbl = nullptr;
  TLabel* SPaceSenpouLbl = nullptr;
  TLabel* MPaceSenpouLbl = nullptr;
  TLabel* HPaceSenpouLbl = nullptr;
  TLabel* OmoSenpouLbl = nullptr;
  // Style counts: [style 0..4 = 逃げ 先行 好位 差し 追込][block 1..5], e.g. SenpouLbls[0][1] is
  // NigeSenpouLbl1 and SenpouLbls[4][5] OikomiSenpouLbl5.
  std::array<std::array<TLabel*, 6>, 5> SenpouLbls{};
  TPanel* Panel58 = nullptr;  // the list's caption bar
  TLabel* CSSensekiLbl = nullptr;
  TLabel* CSKikanLbl = nullptr;
  TLabel* CSKikanLbl2 = nullptr;
  TPanel* Panel59 = nullptr;
  TPanel* Panel60 = nullptr;
  TPanel* CSSeisekiBouPnl1 = nullptr;
  TPanel* CSSeisekiBouPnl2 = nullptr;
  TPanel* CSSeisekiShitaPnl = nullptr;
  TButton* CSTopBtn = nullptr;
  TButton* CSPageUpBtn = nullptr;
  TButton* CSUpBtn = nullptr;
  TButton* CSDownBtn = nullptr;
  TButton* CSPageDownBtn = nullptr;
  TButton* CSEndBtn = nullptr;

  // --- 過去１０年 (KakoSht) -------------------------------------------------------------------
  TImage* KakoImg = nullptr;  // 758 × 467
  std::vector<TPanel*> KakoHeadingPnls;
  TPanel* KKSeisekiPnl = nullptr;  // template of the results cell
  TLabel* KKChakuLbl0 = nullptr;
  TLabel* KKBameiLbl0 = nullptr;
  TLabel* KKSeireiLbl0 = nullptr;
  TLabel* KKTimeLbl0 = nullptr;
  TLabel* KKAgariLbl0 = nullptr;
  TLabel* KKKishuLbl0 = nullptr;
  TLabel* KKIchiLbl0 = nullptr;
  TLabel* KKNinkiLbl0 = nullptr;
  TLabel* KKTaijuLbl0 = nullptr;
  // The text fields of the three result lines, made at start from the nine templates above
  // in that order: PastTenYearsLineLabels[field][line 0..2].
  std::array<std::array<TLabel*, 3>, 9> PastTenYearsLineLabels{};
  TPanel* KKHeikinPnl = nullptr;
  TLabel* KKHeikinTanLbl = nullptr;
  TLabel* KKHeikinRenLbl = nullptr;
  TPanel* KKMigiPnl1 = nullptr;
  TPanel* KKMigiPnl2 = nullptr;
  TPanel* KKShitaPnl = nullptr;

  // --- 対戦成績 (TaisenSht) -------------------------------------------------------------------
  TStringGrid* TaisenGrid = nullptr;
  TPanel* TaisenGridShitaPnl = nullptr;
  TPanel* TaisenBameiPnl = nullptr;  // the light yellow bar over the details
  TLabel* TaisenBameiLbl1 = nullptr;
  TLabel* TaisenBameiLbl2 = nullptr;
  TStringGrid* TaisenGrid2 = nullptr;
  TPanel* TaisenGrid2ShitaPnl = nullptr;

  // --- １日予想 (AllYosouSht) -----------------------------------------------------------------
  TPanel* Panel49 = nullptr;
  TLabel* AYHidukeLbl = nullptr;
  TPanel* Panel50 = nullptr;
  TPanel* JouPnl1 = nullptr;
  TPanel* JouPnl2 = nullptr;
  TPanel* JouPnl3 = nullptr;
  TLabel* AYJouLbl1 = nullptr;
  TLabel* AYJouLbl2 = nullptr;
  TLabel* AYJouLbl3 = nullptr;
  TComboBox* AYBabaBox1 = nullptr;  // turf
  TComboBox* AYBabaBox2 = nullptr;
  TComboBox* AYBabaBox3 = nullptr;
  TComboBox* AYBabaBox1D = nullptr;  // dirt
  TComboBox* AYBabaBox2D = nullptr;
  TComboBox* AYBabaBox3D = nullptr;
  TStringGrid* AYosouGrid1 = nullptr;
  TStringGrid* AYosouGrid2 = nullptr;
  TStringGrid* AYosouGrid3 = nullptr;
  TPanel* AYosouGridMigiPnl2 = nullptr;
  TPanel* AYosouGridMigiPnl = nullptr;
  TButton* AYHirakuBtn = nullptr;    // 開く
  TButton* AYKenkyuBtn = nullptr;    // 研究
  TButton* AYOutputBtn = nullptr;    // 出力
  TButton* IPatYosouBtn = nullptr;   // オッズ＋予想
  TButton* AllYosouBtn = nullptr;    // 1日全Ｒ予想
  TStringList AYBufferLst;  // line buffers of the back-test
  TStringList AYBufferLst2;
};

// The main window's card pages, set when the main window is created (null before and after).
extern CardPages* CardForm;

// Creates the components of the race-card pages on the main window's sheets.
void BuildCardPages(CardPages& form);
// Their starting values, set by the main window's creation before the ready flag.
void InitCardPages(CardPages& form);

}  // namespace zk
