#pragma once
// The components of the database pages of the main window: "成績", "競走馬", "騎手", "調教師" and
// "データ分析". The main window holds them as a base, so they are reached as
// MainForm->URankGrid. Numbered families are arrays indexed by their number (SChakuLbl[1] is
// the label "SChakuLbl1"; index 0 unused).

#include <array>

#include "platform/vcl/vcl.h"

namespace zk {

// The controls of one analysis condition set. The upper set's components carry the names below
// (BKeibajouBox); the lower set's the same name followed by 2 (BKeibajouBox2), except the clear
// buttons, BClearBtn1..BClearBtn7 above and BClearBtn21..BClearBtn27 below.
struct AnalysisSetControls {
  // Race conditions.
  TPanel* BRacePnl = nullptr;
  TCheckBox* BRaceChk = nullptr;  // "レースを絞る", always ticked
  TButton* BRAllClearBtn = nullptr;
  TComboBox* BKeibajouBox = nullptr;
  TComboBox* BCourseBox = nullptr;
  TComboBox* BKyoriBoxA = nullptr;
  TComboBox* BKyoriBoxB = nullptr;
  TComboBox* BMawariBox = nullptr;
  TComboBox* BBabaBox = nullptr;
  TComboBox* BBareiBox = nullptr;
  TComboBox* BClassBox = nullptr;
  TComboBox* BTousuuBoxA = nullptr;
  TComboBox* BTousuuBoxB = nullptr;
  TComboBox* BKisetsuBox = nullptr;
  TComboBox* BPaceBox = nullptr;
  TEdit* BRaceNameEdit = nullptr;
  TButton* BRaceNameClearBtn = nullptr;
  // Runner conditions.
  TPanel* BUmaPnl = nullptr;
  TCheckBox* BUmaChk = nullptr;  // "馬を絞る", always ticked
  TButton* BUAllClearBtn = nullptr;
  TComboBox* BUSeibetsuBox = nullptr;
  TComboBox* BUBareiBox = nullptr;
  TComboBox* BKinryouBoxA = nullptr;
  TComboBox* BKinryouBoxB = nullptr;
  TComboBox* BTaijuuBoxA = nullptr;
  TComboBox* BTaijuuBoxB = nullptr;
  TComboBox* BZerYosouBox = nullptr;
  TComboBox* BNinYosouBox = nullptr;
  TComboBox* BUmabanBoxA = nullptr;
  TComboBox* BUmabanBoxB = nullptr;
  TComboBox* BNinkiBoxA = nullptr;
  TComboBox* BNinkiBoxB = nullptr;
  TComboBox* BOddsBoxA = nullptr;
  TComboBox* BOddsBoxB = nullptr;
  TComboBox* BRotationBoxA = nullptr;
  TComboBox* BRotationBoxB = nullptr;
  TComboBox* BKyakuBox = nullptr;
  TEdit* BKishuEdit = nullptr;
  TButton* BKishuBtn = nullptr;
  TComboBox* BKishuBox = nullptr;
  TEdit* BChouEdit = nullptr;
  TButton* BChouBtn = nullptr;
  TComboBox* BKettouBox = nullptr;
  TEdit* BKettouEdit = nullptr;
  TButton* BKettouBtn = nullptr;
  // Previous-run conditions.
  TPanel* BZenPnl = nullptr;
  TComboBox* BZChakuBoxA = nullptr;
  TComboBox* BZChakuBoxB = nullptr;
  TComboBox* BZNinkiBoxA = nullptr;
  TComboBox* BZNinkiBoxB = nullptr;
  TComboBox* BZKyakuBox = nullptr;
  TEdit* BZKishuEdit = nullptr;
  TButton* BZKishuBtn = nullptr;
  TComboBox* BZCourseBox = nullptr;
  TComboBox* BZKyoriBoxA = nullptr;
  TComboBox* BZKyoriBoxB = nullptr;
  TComboBox* BZBabaBox = nullptr;
  TComboBox* BZBareiBox = nullptr;
  TComboBox* BZClassBox = nullptr;
  // "クリア" of the race groups A, B, runner groups A, B, C and previous-run groups A, B.
  std::array<TButton*, 8> BClearBtn{};  // [1]..[7]
  // Period, sub-analysis, the analyse button and the results.
  TPanel* BBunsekiPnl = nullptr;
  TComboBox* BYearBox = nullptr;
  TComboBox* BDaysBox = nullptr;
  TComboBox* BSubBox = nullptr;
  TComboBox* BSubChakuBox = nullptr;
  TButton* BunsekiBtn = nullptr;
  TMemo* BKekkaMemo = nullptr;
  TListBox* BRaceLst = nullptr;
};

struct DatabasePages {
  // ---- 成績 (SeisekiSht) ----
  TComboBox* SSeirekiBox = nullptr;
  TButton* STourokuBtn = nullptr;
  TStringGrid* SShutsuGrid = nullptr;
  TStringList SBufferLst;  // hidden: the year's race-day list while it is shown
  TLabel* SHidukeLbl = nullptr;
  TStringGrid* SRaceGrid = nullptr;
  TPanel* SKekkaPnl = nullptr;
  TLabel* SRNameLbl = nullptr;
  TLabel* SRCourseLbl = nullptr;
  std::array<TLabel*, 6> SChakuLbl{};  // [1]..[5]
  std::array<TLabel*, 6> SBanLbl{};    // [1]..[5]
  TLabel* STanLbl = nullptr;
  TLabel* STanLbl2 = nullptr;
  TLabel* STanLbl3 = nullptr;
  std::array<TLabel*, 6> SFukuLbl{};  // [1]..[5]
  TLabel* SUmarenLbl = nullptr;
  TLabel* SWakurenLbl = nullptr;
  TLabel* S3renLbl = nullptr;
  std::array<TLabel*, 4> SWideLbl{};  // [1]..[3]
  TLabel* SSpeedLbl = nullptr;

  // ---- 競走馬 (UmaSht) ----
  TLabel* URankHaniLbl = nullptr;
  TLabel* UHidukeLbl = nullptr;
  TComboBox* USeirekiBoxR = nullptr;
  TButton* UKoushinBtn = nullptr;
  TRadioButton* UShibaBtn = nullptr;
  TLabel* UShibaLbl = nullptr;
  TRadioButton* UDartBtn = nullptr;
  TLabel* UDartLbl = nullptr;
  TRadioButton* UChuChouBtn = nullptr;
  TLabel* UChuChouLbl = nullptr;
  TRadioButton* UTanBtn = nullptr;
  TLabel* UTanLbl = nullptr;
  TRadioButton* UZenbaBtn = nullptr;
  TLabel* UZenbaLbl = nullptr;
  TRadioButton* UBobaBtn = nullptr;
  TLabel* UBobaLbl = nullptr;
  TRadioButton* UHinbaBtn = nullptr;
  TLabel* HinbaLbl = nullptr;
  TCheckBox* UJraOnlyChk = nullptr;
  TLabel* UJraOnlyLbl = nullptr;
  TCheckBox* UGenekiOnlyChk = nullptr;
  TLabel* UGenekiOnlyLbl = nullptr;
  TStringGrid* URankGrid = nullptr;
  TEdit* UBameiEdit = nullptr;
  TButton* UKensakuBtn = nullptr;
  TButton* UClearBtn = nullptr;
  TComboBox* UBareiBox = nullptr;
  TListBox* UBameiLst = nullptr;
  TButton* UTourokuBtn = nullptr;

  // ---- 騎手 (KishuSht) ----
  TLabel* KRankHaniLbl = nullptr;
  TLabel* KHidukeLbl = nullptr;
  TComboBox* KSeirekiBoxR = nullptr;
  TRadioButton* KZenkokuBtn = nullptr;
  TLabel* KZenkokuLbl = nullptr;
  TRadioButton* KKansaiBtn = nullptr;
  TLabel* KKansaiLbl = nullptr;
  TRadioButton* KKantouBtn = nullptr;
  TLabel* KKantouLbl = nullptr;
  TCheckBox* KJraOnlyChk = nullptr;
  TLabel* KJraOnlyLbl = nullptr;
  TStringGrid* KRankGrid = nullptr;
  TEdit* KKishumeiEdit = nullptr;
  TButton* KKensakuBtn = nullptr;
  TButton* KClearBtn = nullptr;
  TComboBox* KSeirekiBox = nullptr;
  TListBox* KKishumeiLst = nullptr;
  TButton* KTourokuBtn = nullptr;

  // ---- 調教師 (ChouSht) ----
  TLabel* CRankHaniLbl = nullptr;
  TLabel* CHidukeLbl = nullptr;
  TComboBox* CSeirekiBoxR = nullptr;
  TRadioButton* CZenkokuBtn = nullptr;
  TLabel* CZenkokuLbl = nullptr;
  TRadioButton* CKansaiBtn = nullptr;
  TLabel* CKansaiLbl = nullptr;
  TRadioButton* CKantouBtn = nullptr;
  TLabel* CKantouLbl = nullptr;
  TCheckBox* CJraOnlyChk = nullptr;
  TLabel* CJraOnlyLbl = nullptr;
  TStringGrid* CRankGrid = nullptr;
  TEdit* CChoumeiEdit = nullptr;
  TButton* CKensakuBtn = nullptr;
  TButton* CClearBtn = nullptr;
  TComboBox* CSeirekiBox = nullptr;
  TListBox* CChoumeiLst = nullptr;
  TButton* CTourokuBtn = nullptr;

  // ---- データ分析 (BunsekiSht) ----
  // The page's own page control: "着度数" shows both condition sets; "タイム" and "馬券" are hidden.
  TPageControl* BunsekiPage = nullptr;
  TTabSheet* BChakudoSht = nullptr;
  TTabSheet* BTimeSht = nullptr;
  TTabSheet* BBakenSht = nullptr;
  std::array<AnalysisSetControls, 2> AnalysisSets;  // upper, lower
  TButton* DoujouBtn = nullptr;                     // "上段の分析条件をコピー", lower set only
  // The controls of condition set 1 (upper) or 2 (lower).
  AnalysisSetControls& AnalysisSet(int set) { return AnalysisSets.at(static_cast<std::size_t>(set - 1)); }
};

// The sheets the database pages are built on.
struct DatabaseSheets {
  TTabSheet* Results;   // 成績
  TTabSheet* Horse;     // 競走馬
  TTabSheet* Jockey;    // 騎手
  TTabSheet* Trainer;   // 調教師
  TTabSheet* Analysis;  // データ分析
};

// Creates the components of the database pages on their sheets.
void BuildDatabasePages(DatabasePages& pages, const DatabaseSheets& sheets);

// Their starting values, set by the main window's creation before the ready flag: headings,
// emptied labels, remembered selections, the cohort box and the analysis distance lists.
// Resets the state of the database pages and the analysis (Analysis).
void InitDatabasePages(DatabasePages& pages);

// Rebuilds the distance boxes of analysis condition set 1 or 2 for the chosen racecourse and
// course kind, keeping the old distances where the new lists hold them (old indexes -1: none);
// colours them and remembers the from-box's index.
void FillAnalysisChoices(DatabasePages& pages, int set, int oldFromIndex, int oldToIndex);

}  // namespace zk
