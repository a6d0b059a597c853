#pragma once
// The program's start-up without its windows: the folders beside the program, the facts read
// at start, and the once-only start-up sequence of the main window's first activation. The
// windows it needs (title window, messages, the data-folder wipe with its wait window, the
// set-up and update runs) are reached through StartupHost and the message boxes of
// core/dialogs.h, so every branch runs in tests.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jvlink/jvlink.h"

namespace zk {

// The single-instance name and the message a second instance shows before it ends (CP932).
inline constexpr char kInstanceName[] = "Zerka3";
const std::string& SecondInstanceMessage();

// Environment variables that point the program at its folders.
inline constexpr char kProgramFolderVariable[] = "ZERKA3_HOME";
inline constexpr char kServiceFolderVariable[] = "ZERKA3_SERVICE";

// Addresses the start-up opens in the browser.
inline constexpr char kDataServiceDownloadPage[] = "https://jra-van.jp/dlb/";
inline constexpr char kMakerHomePage[] = "https://zerka3.example.jp/";

// The software identifier passed to the control: "SA640215/SD318604/Zerka3/Ver" + version.
std::string SoftwareIdentifier();

// The program folder: $ZERKA3_HOME when set and not empty, else the executable's folder
// (CP932, without a trailing "/").
std::string ResolveProgramFolder(std::string_view executableFolder);
// The data service's folder: $ZERKA3_SERVICE when set and not empty, else "JVService" in the
// program folder.
std::string ResolveServiceFolder(std::string_view programFolder);

// The drive number of a path: letter minus "A" plus 1, 0 when that is below 1.
int ProgramDriveOf(std::string_view programFolder);
// The VirtualStore folder of a program installed under "Program Files", else empty.
std::string VirtualStoreFolderFor(std::string_view programFolder, std::string_view desktopFolder,
                                  std::string_view localAppDataFolder, bool isVistaOrLater);

// The data folder of the run: in the shared-store mode (DataSourceMode 4) the shared folder
// when it is an absolute path, else the program's own. A shared folder that is refused (empty,
// relative, as the default "0" is) gives the message lines in *refused.
std::string ChooseDataFolder(int dataSourceMode, const std::string& sharedFolder,
                             const std::string& ownFolder, std::vector<std::string>* refused);

// The message of a start without the data service's folder: the folder looked in and how to
// point the program at another.
std::vector<std::string> MissingServiceLines(const std::string& serviceFolder);

// Sets Core's folders from ProgramFolder and DesktopFolder and creates the six folders beside
// the program when missing. Returns the CP932 paths that could not be created.
std::vector<std::string> PrepareProgramFolders();

// What the title window and the version check leave for the start-up sequence.
struct StartupFindings {
  bool NewerVersionFound = false;
  int LatestVersionNumber = 0;  // three digits: 169 means 1.69
  bool NewDataFound = false;
};

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual bool ControlInstalled() = 0;                // the data service's control is present
  virtual std::unique_ptr<JVLink> CreateControl() = 0;
  virtual StartupFindings ShowTitleWindow() = 0;      // modal; released when it returns
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void CloseMainWindow() = 0;
  virtual void ClearDataFolder() = 0;                 // the old store, under a wait window
  virtual void SetMainWindowNormal() = 0;
  virtual void RepaintMainWindow() = 0;
  virtual void RunInitialSetup() = 0;
  virtual void RunDataUpdate() = 0;                   // an update without a first probe
};

// The once-only start-up sequence of the main window's first activation. Without the data
// service's folder (SystemGlobals().serviceFolder) it shows MissingServiceLines and closes. Keeps the control it
// creates in *control (and Core.JVLinkControl). Returns false when the program must close
// (the host has then been asked to close the main window).
bool RunStartupSequence(StartupHost& host, std::unique_ptr<JVLink>& control);

}  // namespace zk
