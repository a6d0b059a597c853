#pragma once
// The components of the database and settings pages of the main window: "収支", "成績", "競走馬",
// "騎手", "調教師", "ゲーム", "データ分析" and "設定". TMainForm holds them as a base, so they are
// reached as MainForm->URankGrid. Numbered families are arrays indexed by their number
// (SChakuLbl[1] is the label "SChakuLbl1"; index 0 unused).

#include <array>

#include "platform/vcl/vcl.h"

namespace zk {

class TMainForm;
class SecretStore;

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
  // ---- 収支 (ShuushiSht) ----
  TComboBox* ISeirekiBox = nullptr;
  TStringGrid* IShutsuGrid = nullptr;
  TButton* ISeisekiTourokuBtn = nullptr;
  TLabel* Label31 = nullptr;
  TLabel* IHidukeLbl = nullptr;
  TPanel* ShuushiPnl = nullptr;
  TLabel* IKounyuuLbl = nullptr;
  TLabel* IHaraimodoshiLbl = nullptr;
  TLabel* IKaishuuLbl = nullptr;
  TLabel* IRaceNLbl = nullptr;
  TLabel* ITekichuuNLbl = nullptr;
  TLabel* ITekichuuLbl = nullptr;
  TCheckBox* ShuukeiMarkChk = nullptr;
  TLabel* ShuukeiMarkChkLbl = nullptr;
  TComboBox* IKoumokuBox = nullptr;
  TButton* ShuushiKoushinBtn = nullptr;
  TButton* IOutputBtn = nullptr;
  TStringGrid* ShuushiGrid = nullptr;
  TLabel* IKoushinHidukeLbl = nullptr;
  TLabel* Label146 = nullptr;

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

  // ---- ゲーム (GameSht) ----
  TButton* NewGameBtn = nullptr;
  TListBox* GFileLst = nullptr;
  TButton* GFileUpBtn = nullptr;
  TButton* GFileDownBtn = nullptr;
  TButton* GFileDelBtn = nullptr;
  TListBox* GTeamLst = nullptr;
  TButton* GTeamAddBtn = nullptr;
  TButton* GTeamUpBtn = nullptr;
  TButton* GTeamDownBtn = nullptr;
  TButton* GTeamDelBtn = nullptr;
  TButton* GTeamOutputBtn = nullptr;
  TButton* GTeamInputBtn = nullptr;
  TLabel* GFileNameLbl = nullptr;
  TRadioButton* GShoukinChk = nullptr;
  TRadioButton* GKachikuraChk = nullptr;
  TRadioButton* GOkiniChk = nullptr;
  TCheckBox* GUmaChk = nullptr;
  TCheckBox* GKishuChk = nullptr;
  TCheckBox* GChouChk = nullptr;
  TLabel* GKikanLbl = nullptr;
  TButton* GKikanBtn = nullptr;
  TButton* GRankingBtn = nullptr;
  TStringGrid* GUmaGrid = nullptr;
  TButton* GUmaAddBtn = nullptr;
  TButton* GUmaUpBtn = nullptr;
  TButton* GUmaDownBtn = nullptr;
  TButton* GUmaDelBtn = nullptr;
  TStringGrid* GShubobaGrid = nullptr;
  TButton* GShubobaAddBtn = nullptr;
  TButton* GShubobaUpBtn = nullptr;
  TButton* GShubobaDownBtn = nullptr;
  TButton* GShubobaDelBtn = nullptr;
  TStringGrid* GKishuGrid = nullptr;
  TButton* GKishuAddBtn = nullptr;
  TButton* GKishuUpBtn = nullptr;
  TButton* GKishuDownBtn = nullptr;
  TButton* GKishuDelBtn = nullptr;
  TStringGrid* GChouGrid = nullptr;
  TButton* GChouAddBtn = nullptr;
  TButton* GChouUpBtn = nullptr;
  TButton* GChouDownBtn = nullptr;
  TButton* GChouDelBtn = nullptr;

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

  // ---- 設定 (SetteiSht) ----
  TButton* HomepageBtn = nullptr;
  TButton* HelpBtn = nullptr;
  TGroupBox* WindowGrp = nullptr;
  TButton* WinIniBtn = nullptr;
  TGroupBox* FolderGrp = nullptr;
  TPageControl* FolderPage = nullptr;
  TTabSheet* JraVanSheet = nullptr;
  TLabel* JVTorikomiLbl = nullptr;
  TButton* JVSetteiBtn = nullptr;
  TButton* JVTorikomiBtn = nullptr;
  TTabSheet* KolSheet = nullptr;
  TEdit* ReadEditK = nullptr;
  TButton* ReadHenkouBtnK = nullptr;
  TEdit* OReadEditK = nullptr;
  TButton* OReadHenkouBtnK = nullptr;
  TEdit* SReadEditK = nullptr;
  TButton* SReadHenkouBtnK = nullptr;
  TLabel* KOLUnlhaLbl = nullptr;
  TLabel* KOLUnlhaLbl2 = nullptr;
  TGroupBox* IPatGrp = nullptr;
  TEdit* INetEdit = nullptr;
  TEdit* KanyushaEdit = nullptr;
  TEdit* PArsEdit = nullptr;
  TButton* IPatNyuryokuBtn = nullptr;
  TGroupBox* IrowakeGrp = nullptr;
  TCheckBox* IroUmaChk = nullptr;
  TCheckBox* IroKishuChk = nullptr;
  TGroupBox* VerUpGrp = nullptr;
  TCheckBox* VerUpChk = nullptr;
  TGroupBox* Zerka2Grp = nullptr;
  TButton* Zerka2Btn = nullptr;
  TGroupBox* VantorGrp = nullptr;
  TButton* VantorBtn = nullptr;
  // Where the voting account's identifiers are read from, and whether they have been.
  SecretStore* AccountStore = nullptr;
  bool AccountShown = false;
};

// Creates the components of the database and settings pages on the main window's sheets.
void BuildDatabasePages(TMainForm& form);

// Their starting values, set by the main window's creation before the ready flag: headings,
// emptied labels, remembered selections, the cohort box, the analysis distance lists and the
// settings page's values (from gSettings and Core; the voting account's store is kept for
// ShowVotingAccount, and not asked here). Resets the state of the balance page, the database pages and the
// analysis (Balance, Analysis) and of the game (Game).
void InitDatabasePages(TMainForm& form, SecretStore* accountStore = nullptr);

// Fills the settings page's voting-account edits from the store given to InitDatabasePages,
// once (the keyring is asked only when the page is first shown); nothing without a store.
void ShowVotingAccount(TMainForm& form);

// Rebuilds the distance boxes of analysis condition set 1 or 2 for the chosen racecourse and
// course kind, keeping the old distances where the new lists hold them (old indexes -1: none);
// colours them and remembers the from-box's index.
void FillAnalysisChoices(TMainForm& form, int set, int oldFromIndex, int oldToIndex);

}  // namespace zk
