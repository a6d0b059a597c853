#pragma once
// The components of the main window's settings page "設定". The main window holds them as a
// base, so they are reached as MainForm->VerUpChk.

#include "platform/vcl/vcl.h"

namespace zk {

class SecretStore;
class TMainForm;
class TFolderDlg;

struct SettingsPage {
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
  TLabel* IPatNoteLbl3 = nullptr;  // where the account is kept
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

// Creates the page's components on its sheet.
void BuildSettingsPage(SettingsPage& page, TTabSheet* sheet);
// Its starting values from gSettings; the voting account's store is kept for
// ShowVotingAccount, and not asked here.
void InitSettingsPage(SettingsPage& page, SecretStore* accountStore);
// Fills the voting-account edits from the store given to InitSettingsPage, once (the keyring
// is asked only when the page is first shown); nothing without a store. The page says when the
// keyring cannot be used and the account lives for this run only.
void ShowVotingAccount(SettingsPage& page);
// "入力": the voting account window over the account; what it takes is checked, kept in the
// secret store (never the settings file) and shown, the P-ARS number masked.
void EnterBettingAccount(SettingsPage& page);
// The same for the main window's page (the button and the menu entry).
void EditBettingAccount();

// The rows of the second data service's archive folders.
enum class ArchiveFolderRow { kCard, kOdds, kComment };
// "変更" of a row: the folder dialog picks the row's folder (opening on it unless it is the
// desktop; a folder that no longer exists counts as the desktop, and stays the setting until
// the user picks another); for the card row the user is offered the same folder for the other
// two rows. Saves the settings when a folder was picked.
void ChangeArchiveFolder(SettingsPage& page, TFolderDlg& dialog, ArchiveFolderRow row);

// The page's check boxes. A press flips the box's setting and saves the settings while ready
// (no long work runs); the box always shows the setting, never a state of its own.
enum class SettingsCheck { kVersionCheck, kColourTrainers, kColourJockeys };
void PressSettingsCheck(SettingsPage& page, SettingsCheck check, bool ready);

// A press on the archiver labels: whether the second data service's archives can be read.
void ShowArchiverState();
// The data service's own settings ("JVLink設定"); the local service has none to show, so the
// user is told which service folder the program reads and how to choose another.
void ShowLinkSettings();

// Run when the page becomes active: the focus to MainPage, the set-up label brought up to date.
void RefreshSettingsPage();
// After the welcome of a first start (a store not set up, or a set-up interrupted): shows this
// page and offers the set-up (or its resume); once a set-up is complete, the race-day list.
void OfferSetupAtFirstStart();

}  // namespace zk
