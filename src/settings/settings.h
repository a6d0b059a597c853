#pragma once
// The program's settings: every value kept in the settings file "Zerka3-ini.dat" beside the
// program (84 positional lines, CP932, CR LF), the pure reader and writer of that file, and the
// program-wide instance with the two writers every subsystem calls.
//
// The file's line numbers start at 0. The voting account's identifiers (lines 32-34) are never
// written: the lines stay, empty, and values found there in an older file move to the secret
// store (secret_store.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class SecretStore;

// The windows whose place the file keeps, in the order of `WindowPositions`.
enum WindowSlot : std::size_t {
  kMainWindow,
  kHorseWindow,
  kResultWindow,
  kJockeyWindow,
  kTrainerWindow,
  kSireWindow,
  kBetWindow,
  kWindowSlotCount
};

// The stored data specs, in the order of `LastReadStamps` and `PreviousReadStamps` in memory.
enum StampSpec : std::size_t { kYsch, kDifn, kRace, kToku, kBldn, kSlop, kStampSpecCount };

struct WindowPosition {
  std::int32_t Left = -1;  // -1: not placed yet (a detail window centres on the main window)
  std::int32_t Top = -1;
  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

using WindowPositionArray = std::array<WindowPosition, kWindowSlotCount>;
using StampArray = std::array<std::string, kStampSpecCount>;

// What the defaults and the writer take from the running program.
struct SettingsEnvironment {
  std::string DesktopFolder;         // default of the folder lines
  WindowPosition CentredMainWindow{0, 0};  // default main window place (CentreOnScreen)
  std::string ProgramVersion;        // written on line 56
};

// Every value of the settings file, each line's default given by the file's line table (a new
// object holds those defaults). Texts are CP932; a fixed-width text is cut to its width when read.
// A line over 4096 bytes, or a folder line with a control character, is a bad line: it takes
// its default, and the lines after it are read as usual.
struct Settings {
  Settings() { Reset(); }
  WindowPositionArray WindowPositions;          // lines 0-5, 16-23
  StampArray LastReadStamps;                    // lines 6-11 (file order YSCH DIFN RACE BLDN TOKU SLOP)
  std::uint8_t TimeSeriesOdds{};                // line 12
  // Line 13: the address of the maker's version file for the start-up check; "0" (the
  // default) or anything but an http(s) address: no check, nothing leaves the machine.
  std::string VersionCheckAddress;
  std::string KeibadouCardArchiveFolder;        // line 24
  std::string KeibadouCommentArchiveFolder;     // line 25
  std::string KeibadouOddsArchiveFolder;        // line 26
  std::uint8_t DataSourceMode{};                // line 27
  std::uint8_t TrainingSource{};                // line 28
  std::uint8_t BetType{};                       // line 29
  std::uint8_t BetFormation{};                  // line 30
  std::uint8_t BetBox{};                        // line 31
  std::uint8_t BetMulti{};                      // line 35
  std::string BetAmountDefault;                 // line 36, text 5
  std::uint8_t HideProgramMarksInBetEntry{};    // line 37
  std::int32_t BalanceGrouping{};               // line 38
  std::uint8_t BalanceMarkOption{};             // line 39
  std::uint8_t ColourTrainersByRegion{};        // line 40
  std::uint8_t ColourJockeysByRegion{};         // line 41
  std::uint8_t PredictionColumnMode{};          // line 42
  std::string ExportFolder;                     // line 43
  std::string ExportLastDate;                   // line 44, text 8
  std::string ExportMode;                       // line 45, text 1
  std::uint8_t ExportCardAndHorses{};           // line 46
  std::uint8_t ExportResults{};                 // line 47
  std::uint8_t ExportLocalResults{};            // line 48
  std::uint8_t ExportJockeys{};                 // line 49
  std::uint8_t ExportTrainers{};                // line 50
  std::uint8_t ExportUnusedOption51{};          // line 51, kept and written back
  std::uint8_t ExportUnusedOption52{};          // line 52, kept and written back
  std::string ExportFolder2;                    // line 53
  std::int32_t DefaultTrackColumn{};            // line 54
  std::int32_t DeclinedVersion{};               // line 55; -1 = no version check at start
  std::uint8_t ExportSpecialCard{};             // line 57
  std::uint8_t ExportUnusedOption58{};          // line 58, kept and written back
  std::uint8_t ExportRetired{};                 // line 59
  StampArray PreviousReadStamps;                // lines 60-65 (file order YSCH TOKU BLDN DIFN RACE SLOP)
  std::string SharedDataFolder;                 // line 66

  // Every value to the default of a missing file; env gives the defaults that depend on the
  // running program.
  void Reset(const SettingsEnvironment& env = {});
  friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::size_t kSettingsLineCount = 84;
// An older version wrote only lines 0-42.
inline constexpr std::size_t kOldSettingsLineCount = 43;
inline constexpr std::string_view kSettingsFileName = "Zerka3-ini.dat";

// The secrets that older files kept on lines 32-34, by their names in the secret store.
inline constexpr std::array<std::string_view, 3> kBettingAccountSecretNames = {
    "BettingAccountMemberId", "BettingAccountSubscriberNo", "BettingAccountParsNo"};
inline constexpr std::size_t kFirstSecretLine = 32;

// ---- Reading and writing (pure: a path and values, no program-wide state) ----

struct SettingsReadResult {
  Settings Values;
  bool FileMissing = false;
  std::string ReadError;        // the file is there but could not be read: defaults, file left alone
  std::size_t LineCount = 0;    // lines the file held (85: more than 84; the rest is not read)
  bool Upgraded = false;        // the older layout (43 lines or fewer): lines 43-66 took their defaults
  std::vector<int> DefaultedLines;  // lines (from 0) that were bad or missing and took their default
  // Texts of lines 32-34, cut to 20 bytes; taken only when lines 0-31 all read well, and
  // never with a control character (such lines are bad lines).
  std::array<std::string, 3> FoundSecrets;
  bool NeedsRewrite = false;    // the file is not this version's clean 84 lines
};

// Reads the file. Never fails: a missing file, bad or missing lines give defaults.
SettingsReadResult ReadSettingsFile(const std::string& path, const SettingsEnvironment& env);

// The 84 lines of the file, CR LF ended, as the writer writes them.
std::string FormatSettings(const Settings& values, std::string_view programVersion);

struct SettingsWriteResult {
  bool Ok = false;
  std::string Error;  // why the write failed; the old file is then as it was
};

// Replaces the file whole through a temporary file in the same folder and a rename.
SettingsWriteResult WriteSettingsFile(const std::string& path, const Settings& values,
                                      std::string_view programVersion);

// ---- Start-up ----

struct SettingsLoadReport {
  bool FileMissing = false;
  std::string ReadError;
  std::size_t LineCount = 0;
  bool Upgraded = false;
  std::vector<int> DefaultedLines;
  bool Rewritten = false;
  std::string WriteError;              // the rewrite failed: the old file is as it was
  std::vector<std::string> SecretsMoved;       // names handed safely to the secret store
  std::vector<std::string> SecretsKeptForRun;  // names the store could keep for this run only
  std::vector<std::string> SecretsLost;        // names the store could not keep at all
  std::string SecretStoreError;
};

// Reads the file into values, hands voting-account values found in it to the secret store
// (a value already in the store wins over the file's), and rewrites the file at once when it
// was missing, of an older layout, short, long, held bad lines or held secrets. An unreadable
// file is never rewritten.
SettingsLoadReport LoadSettingsFile(const std::string& path, const SettingsEnvironment& env,
                                    SecretStore& secrets, Settings& values);

// Message lines (CP932) that tell the user what went wrong at load; empty when nothing did.
std::vector<std::string> DescribeSettingsLoad(const SettingsLoadReport& report);
// Message lines (CP932) for a failed write.
std::vector<std::string> DescribeSettingsWriteFailure(const SettingsWriteResult& result);

// ---- Window places ----

// The main window centred on the screen, each edge raised to 0 when negative.
WindowPosition CentreOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The stored main window place fitted on the screen: first against a 960 x 728 frame, then
// against the window's real size; Left stays at 0 or more and Top at -4 or more.
WindowPosition FitMainWindow(WindowPosition stored, int screenWidth, int screenHeight,
                             int windowWidth, int windowHeight);

// ---- Program-wide state ----

extern Settings gSettings;

struct SettingsFileState {
  std::string Path;            // ProgramFolder + "/Zerka3-ini.dat"; empty: SaveSettings writes nothing
  std::string ProgramVersion;  // written on line 56
  // Fills in the live places of the windows (the main window sets it once they exist).
  std::function<void(WindowPositionArray&)> ReadLiveWindowPositions;
  // Told of every failed write (the main window shows the message).
  std::function<void(const SettingsWriteResult&)> OnWriteFailed;
  // Set when the file was there but could not be read at start: this run's values must not
  // replace it, so every write fails with this reason (the user was told at start).
  std::string WriteBlockedReason;
  void Reset();
};
extern SettingsFileState gSettingsFile;

// Start-up: sets gSettingsFile's path and version, loads the file into gSettings. Pass the
// store that keeps values for the run when the system keyring fails (RunFallbackSecretStore).
SettingsLoadReport LoadSettingsAtStart(const std::string& programFolder,
                                       const SettingsEnvironment& env, SecretStore& secrets);

// Writes gSettings with the windows' live places. Callers call it right after they change a
// kept value. A failure is also passed to gSettingsFile.OnWriteFailed; memory stays as it is.
SettingsWriteResult SaveSettings();
// Writes gSettings with the window places as read at start.
SettingsWriteResult SaveSettingsStored();

}  // namespace zk
