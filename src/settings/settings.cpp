#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "settings/secret_store.h"

namespace zk {

Settings gSettings;
ZK_REGISTER_STATE(gSettings, [] { gSettings.Reset(); });
SettingsFileState gSettingsFile;
ZK_REGISTER_STATE(gSettingsFile, [] { gSettingsFile.Reset(); });

namespace {

// ---- The line table: what each line holds, how it reads and writes, its default ----

// Where a line's value lives: exactly one pointer is set, matching the line's kind.
struct FieldRef {
  FieldRef() = default;
  FieldRef(std::int32_t* p) : number(p) {}
  FieldRef(std::uint8_t* p) : byte(p) {}
  FieldRef(std::string* p) : text(p) {}
  std::int32_t* number = nullptr;
  std::uint8_t* byte = nullptr;
  std::string* text = nullptr;
};
using FieldOf = FieldRef (*)(Settings&);

enum class Kind {
  Int32,        // decimal
  Byte,         // decimal; the low 8 bits are kept
  ByteOrEmpty,  // as Byte; an empty line reads as 0
  Text,         // any text, cut to its width (0: no limit)
  Folder,       // a folder: any text without control characters
  Stamp,        // 14 digits YYYYMMDDhhmmss
  SavedStamp,   // as Stamp; "0" reads as fourteen zeros
  Secret,       // written empty; a value read is handed to the secret store
  Fixed,        // written with its default, never read
};

enum class From { Literal, DesktopFolder, MainLeft, MainTop, ProgramVersion };

struct Line {
  Kind kind = Kind::Fixed;
  FieldOf field = nullptr;
  std::size_t width = 0;
  From from = From::Literal;
  std::string_view text;  // the literal default
};

constexpr std::string_view kNever = "00000000000000";
constexpr std::size_t kStampWidth = 14;
constexpr std::size_t kSecretWidth = 20;

Line Int(FieldOf f, std::string_view def) { return {Kind::Int32, f, 0, From::Literal, def}; }
Line Int(FieldOf f, From from) { return {Kind::Int32, f, 0, from, {}}; }
Line Byte(FieldOf f, std::string_view def) { return {Kind::Byte, f, 0, From::Literal, def}; }
Line Text(FieldOf f, std::size_t width, std::string_view def) {
  return {Kind::Text, f, width, From::Literal, def};
}
Line Folder(FieldOf f) { return {Kind::Folder, f, 0, From::DesktopFolder, {}}; }
Line Stamp(FieldOf f) { return {Kind::Stamp, f, kStampWidth, From::Literal, kNever}; }
Line SavedStamp(FieldOf f) { return {Kind::SavedStamp, f, kStampWidth, From::Literal, kNever}; }
Line Secret() { return {Kind::Secret, nullptr, kSecretWidth, From::Literal, {}}; }
Line Fixed(std::string_view text) { return {Kind::Fixed, nullptr, 0, From::Literal, text}; }

#define ZK_FIELD(member) [](Settings& s) -> FieldRef { return &s.member; }

const std::array<Line, kSettingsLineCount>& Lines() {
  static const std::array<Line, kSettingsLineCount> lines = [] {
    std::array<Line, kSettingsLineCount> t{};
    t[0] = Int(ZK_FIELD(WindowPositions[kMainWindow].Left), From::MainLeft);
    t[1] = Int(ZK_FIELD(WindowPositions[kMainWindow].Top), From::MainTop);
    t[2] = Int(ZK_FIELD(WindowPositions[kHorseWindow].Left), "-1");
    t[3] = Int(ZK_FIELD(WindowPositions[kHorseWindow].Top), "-1");
    t[4] = Int(ZK_FIELD(WindowPositions[kResultWindow].Left), "-1");
    t[5] = Int(ZK_FIELD(WindowPositions[kResultWindow].Top), "-1");
    t[6] = Stamp(ZK_FIELD(LastReadStamps[kYsch]));
    t[7] = Stamp(ZK_FIELD(LastReadStamps[kDifn]));
    t[8] = Stamp(ZK_FIELD(LastReadStamps[kRace]));
    t[9] = Stamp(ZK_FIELD(LastReadStamps[kBldn]));
    t[10] = Stamp(ZK_FIELD(LastReadStamps[kToku]));
    t[11] = Stamp(ZK_FIELD(LastReadStamps[kSlop]));
    t[12] = Byte(ZK_FIELD(TimeSeriesOdds), "0");
    t[13] = Text(ZK_FIELD(VersionCheckAddress), 0, "0");
    t[14] = Fixed("0");
    t[15] = Fixed("0");
    t[16] = Int(ZK_FIELD(WindowPositions[kJockeyWindow].Left), "-1");
    t[17] = Int(ZK_FIELD(WindowPositions[kJockeyWindow].Top), "-1");
    t[18] = Int(ZK_FIELD(WindowPositions[kTrainerWindow].Left), "-1");
    t[19] = Int(ZK_FIELD(WindowPositions[kTrainerWindow].Top), "-1");
    t[20] = Int(ZK_FIELD(WindowPositions[kSireWindow].Left), "-1");
    t[21] = Int(ZK_FIELD(WindowPositions[kSireWindow].Top), "-1");
    t[22] = Int(ZK_FIELD(WindowPositions[kBetWindow].Left), "-1");
    t[23] = Int(ZK_FIELD(WindowPositions[kBetWindow].Top), "-1");
    t[24] = Folder(ZK_FIELD(KeibadouCardArchiveFolder));
    t[25] = Folder(ZK_FIELD(KeibadouCommentArchiveFolder));
    t[26] = Folder(ZK_FIELD(KeibadouOddsArchiveFolder));
    t[27] = Byte(ZK_FIELD(DataSourceMode), "0");
    t[28] = Byte(ZK_FIELD(TrainingSource), "1");
    t[29] = Byte(ZK_FIELD(BetType), "1");
    t[30] = Byte(ZK_FIELD(BetFormation), "0");
    t[31] = Byte(ZK_FIELD(BetBox), "0");
    t[32] = Secret();  // BettingAccountMemberId
    t[33] = Secret();  // BettingAccountSubscriberNo
    t[34] = Secret();  // BettingAccountParsNo
    t[35] = {Kind::ByteOrEmpty, ZK_FIELD(BetMulti), 0, From::Literal, "0"};
    t[36] = Text(ZK_FIELD(BetAmountDefault), 5, "1");
    t[37] = Byte(ZK_FIELD(HideProgramMarksInBetEntry), "0");
    t[38] = Int(ZK_FIELD(BalanceGrouping), "0");
    t[39] = Byte(ZK_FIELD(BalanceMarkOption), "0");
    t[40] = Byte(ZK_FIELD(ColourTrainersByRegion), "0");
    t[41] = Byte(ZK_FIELD(ColourJockeysByRegion), "0");
    t[42] = Byte(ZK_FIELD(PredictionColumnMode), "1");
    t[43] = Folder(ZK_FIELD(ExportFolder));
    t[44] = Text(ZK_FIELD(ExportLastDate), 8, "00000000");
    t[45] = Text(ZK_FIELD(ExportMode), 1, "S");
    t[46] = Byte(ZK_FIELD(ExportCardAndHorses), "1");
    t[47] = Byte(ZK_FIELD(ExportResults), "1");
    t[48] = Byte(ZK_FIELD(ExportLocalResults), "1");
    t[49] = Byte(ZK_FIELD(ExportJockeys), "1");
    t[50] = Byte(ZK_FIELD(ExportTrainers), "1");
    t[51] = Byte(ZK_FIELD(ExportUnusedOption51), "0");
    t[52] = Byte(ZK_FIELD(ExportUnusedOption52), "0");
    t[53] = Folder(ZK_FIELD(ExportFolder2));
    t[54] = Int(ZK_FIELD(DefaultTrackColumn), "0");
    t[55] = Int(ZK_FIELD(DeclinedVersion), "0");
    t[56] = {Kind::Fixed, nullptr, 4, From::ProgramVersion, {}};  // version of the writer
    t[57] = Byte(ZK_FIELD(ExportSpecialCard), "1");
    t[58] = Byte(ZK_FIELD(ExportUnusedOption58), "0");
    t[59] = Byte(ZK_FIELD(ExportRetired), "0");
    t[60] = SavedStamp(ZK_FIELD(PreviousReadStamps[kYsch]));
    t[61] = SavedStamp(ZK_FIELD(PreviousReadStamps[kToku]));
    t[62] = SavedStamp(ZK_FIELD(PreviousReadStamps[kBldn]));
    t[63] = SavedStamp(ZK_FIELD(PreviousReadStamps[kDifn]));
    t[64] = SavedStamp(ZK_FIELD(PreviousReadStamps[kRace]));
    t[65] = SavedStamp(ZK_FIELD(PreviousReadStamps[kSlop]));
    t[66] = {Kind::Folder, ZK_FIELD(SharedDataFolder), 0, From::Literal, "0"};
    for (std::size_t i = 67; i < kSettingsLineCount; ++i) t[i] = Fixed("0");
    return t;
  }();
  return lines;
}

#undef ZK_FIELD

std::string DefaultText(const Line& line, const SettingsEnvironment& env) {
  switch (line.from) {
    case From::DesktopFolder: return env.DesktopFolder;
    case From::MainLeft: return std::to_string(env.CentredMainWindow.Left);
    case From::MainTop: return std::to_string(env.CentredMainWindow.Top);
    case From::ProgramVersion: return env.ProgramVersion;
    case From::Literal: break;
  }
  return std::string(line.text);
}

bool ParseInt32(std::string_view text, std::int32_t* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool IsStamp(std::string_view text) {
  return text.size() == kStampWidth &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A text as one line: cut at a line break (which would shift every later line) and to width.
std::string_view OneLine(std::string_view text, std::size_t width) {
  text = text.substr(0, text.find_first_of("\r\n"));
  return width == 0 ? text : LeftBytes(text, width);
}

// Stores the text of a line into its field; false (and nothing stored) when it is not valid.
bool Apply(const Line& line, Settings& s, std::string_view text) {
  FieldRef field = line.field ? line.field(s) : FieldRef{};
  std::int32_t number = 0;
  switch (line.kind) {
    case Kind::Int32:
      if (!ParseInt32(text, &number)) return false;
      *field.number = number;
      return true;
    case Kind::ByteOrEmpty:
    case Kind::Byte:
      if (line.kind == Kind::ByteOrEmpty && text.empty()) {
        number = 0;
      } else if (!ParseInt32(text, &number)) {
        return false;
      }
      *field.byte = static_cast<std::uint8_t>(number & 0xFF);
      return true;
    case Kind::SavedStamp:
      if (text == "0") text = kNever;
      [[fallthrough]];
    case Kind::Stamp:
      text = LeftBytes(text, kStampWidth);
      if (!IsStamp(text)) return false;
      *field.text = std::string(text);
      return true;
    case Kind::Text:
      *field.text = std::string(line.width ? LeftBytes(text, line.width) : text);
      return true;
    case Kind::Folder:
      if (HasControlCharacter(text)) return false;
      *field.text = std::string(text);
      return true;
    case Kind::Secret:
    case Kind::Fixed:
      return true;
  }
  return true;
}

std::string WrittenText(const Line& line, Settings& s, std::string_view programVersion) {
  FieldRef field = line.field ? line.field(s) : FieldRef{};
  switch (line.kind) {
    case Kind::Int32: return std::to_string(*field.number);
    case Kind::Byte:
    case Kind::ByteOrEmpty: return std::to_string(unsigned{*field.byte});
    case Kind::Text:
    case Kind::Folder:
    case Kind::Stamp:
    case Kind::SavedStamp: return std::string(OneLine(*field.text, line.width));
    case Kind::Secret: return {};
    case Kind::Fixed:
      return std::string(line.from == From::ProgramVersion ? OneLine(programVersion, line.width)
                                                           : line.text);
  }
  return {};
}

// ---- File access ----

// The longest line the reader takes. The program writes short values and folder paths (the
// system takes no path longer than 4096 bytes): a longer line is a bad line, and the lines after
// it are read as usual.
constexpr std::size_t kMaxLineBytes = 4096;

struct FileLines {
  bool missing = false;
  std::string error;  // the file is there but could not be read
  // Each line cut to kMaxLineBytes + 1 bytes, so that an over-long one still shows as such.
  std::vector<std::string> lines;
};

// Lines ended by CR LF, LF or CR; a last line without an end counts, an end at the very end
// adds no empty line. Reading stops one line after the file's 84, and a line keeps no more
// than it needs to show it is over-long, so a huge file costs neither memory nor later lines.
FileLines ReadLines(const std::string& path) {
  FileLines f;
  const std::filesystem::path fsPath = ToFsPath(path);
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(fsPath, error).type();
  if (type == std::filesystem::file_type::not_found) {
    f.missing = true;
    return f;
  }
  if (type == std::filesystem::file_type::directory) {
    f.error = fsPath.string() + " is a folder";
    return f;
  }
  std::ifstream in(fsPath, std::ios::binary);
  if (!in) {
    f.error = "cannot open " + fsPath.string() + ": " + std::strerror(errno);
    return f;
  }
  std::string line;
  bool inLine = false;  // bytes of a line not yet ended
  bool afterCr = false;
  char chunk[65536];
  while (f.lines.size() <= kSettingsLineCount && in.read(chunk, sizeof chunk).gcount() > 0) {
    for (std::streamsize k = 0; k < in.gcount() && f.lines.size() <= kSettingsLineCount; ++k) {
      const char c = chunk[k];
      if (afterCr && c == '\n') {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (c == '\r' || c == '\n') {
        f.lines.push_back(std::move(line));
        line.clear();
        inLine = false;
      } else {
        inLine = true;
        if (line.size() <= kMaxLineBytes) line.push_back(c);
      }
    }
  }
  if (in.bad()) {
    f.error = "cannot read " + fsPath.string() + ": " + std::strerror(errno);
    f.lines.clear();
    return f;
  }
  if (inLine && f.lines.size() <= kSettingsLineCount) f.lines.push_back(std::move(line));
  return f;
}

void MigrateSecrets(const std::array<std::string, 3>& found, SecretStore& store,
                    SettingsLoadReport& report) {
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k].empty()) continue;
    std::string name(kBettingAccountSecretNames[k]);
    // The store is written by the settings page; a value there is newer than the file's.
    if (store.Get(name).Status == SecretStatus::Ok) {
      report.SecretsMoved.push_back(name);
      continue;
    }
    SecretResult set = store.Set(name, found[k]);
    if (set.Status == SecretStatus::Ok) {
      report.SecretsMoved.push_back(name);
    } else {
      (set.Status == SecretStatus::KeptForRun ? report.SecretsKeptForRun : report.SecretsLost)
          .push_back(name);
      if (report.SecretStoreError.empty()) report.SecretStoreError = set.Error;
    }
  }
}

// "3, 31-43" from 0-based line numbers, shown 1-based as an editor counts them.
std::string LineRanges(const std::vector<int>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(lines[i] + 1);
    if (j > i) out += "-" + std::to_string(lines[j] + 1);
    i = j + 1;
  }
  return out;
}

const std::string& FileLabel() {
  static const std::string label = J("設定ファイル「") + std::string(kSettingsFileName) + J("」");
  return label;
}

}  // namespace

void Settings::Reset(const SettingsEnvironment& env) {
  for (const Line& line : Lines()) {
    if (line.field) Apply(line, *this, DefaultText(line, env));
  }
}

SettingsReadResult ReadSettingsFile(const std::string& path, const SettingsEnvironment& env) {
  SettingsReadResult r;
  r.Values.Reset(env);
  FileLines file = ReadLines(path);
  if (file.missing) {
    r.FileMissing = true;
    r.NeedsRewrite = true;
    return r;
  }
  if (!file.error.empty()) {
    r.ReadError = file.error;
    return r;
  }
  const std::vector<std::string>& lines = file.lines;
  r.LineCount = lines.size();
  r.Upgraded = !lines.empty() && lines.size() <= kOldSettingsLineCount;
  bool secrets = false;
  // The account lines are taken only from a file whose lines before them all read well: in
  // a damaged or foreign file they are not account ids.
  bool trustSecrets = false;
  for (std::size_t i = 0; i < kSettingsLineCount; ++i) {
    const Line& line = Lines()[i];
    if (i == kFirstSecretLine) trustSecrets = r.DefaultedLines.empty();
    if (line.kind == Kind::Fixed) continue;
    if (i >= lines.size()) {
      // A missing secret line is an empty one; the older layout had no lines from 43 on.
      bool expected = line.kind == Kind::Secret || (r.Upgraded && i >= kOldSettingsLineCount);
      if (!expected) r.DefaultedLines.push_back(static_cast<int>(i));
      continue;
    }
    const std::string& text = lines[i];
    const bool bad = text.size() > kMaxLineBytes;
    if (line.kind == Kind::Secret) {
      if (text.empty()) continue;
      if (bad || !trustSecrets || HasControlCharacter(text)) {
        r.DefaultedLines.push_back(static_cast<int>(i));
        continue;
      }
      r.FoundSecrets[i - kFirstSecretLine] = std::string(LeftBytes(text, kSecretWidth));
      secrets = true;
    } else if (bad || !Apply(line, r.Values, text)) {
      r.DefaultedLines.push_back(static_cast<int>(i));
    }
  }
  r.NeedsRewrite = lines.size() != kSettingsLineCount || secrets || !r.DefaultedLines.empty();
  return r;
}

std::string FormatSettings(const Settings& values, std::string_view programVersion) {
  // The field accessors only locate members; nothing is written through them here.
  Settings& s = const_cast<Settings&>(values);
  std::string out;
  for (const Line& line : Lines()) {
    out += WrittenText(line, s, programVersion);
    out += "\r\n";
  }
  return out;
}

SettingsWriteResult WriteSettingsFile(const std::string& path, const Settings& values,
                                      std::string_view programVersion) {
  SettingsWriteResult result;
  result.Ok = WriteFileAtomically(path, FormatSettings(values, programVersion), &result.Error);
  return result;
}

SettingsLoadReport LoadSettingsFile(const std::string& path, const SettingsEnvironment& env,
                                    SecretStore& secrets, Settings& values) {
  SettingsReadResult read = ReadSettingsFile(path, env);
  values = std::move(read.Values);
  SettingsLoadReport report;
  report.FileMissing = read.FileMissing;
  report.ReadError = read.ReadError;
  report.LineCount = read.LineCount;
  report.Upgraded = read.Upgraded;
  report.DefaultedLines = read.DefaultedLines;
  MigrateSecrets(read.FoundSecrets, secrets, report);
  if (read.NeedsRewrite) {
    SettingsWriteResult written = WriteSettingsFile(path, values, env.ProgramVersion);
    report.Rewritten = written.Ok;
    report.WriteError = written.Error;
  }
  return report;
}

std::vector<std::string> DescribeSettingsLoad(const SettingsLoadReport& report) {
  std::vector<std::string> lines;
  if (!report.ReadError.empty()) {
    lines.push_back(FileLabel() + J("を"));
    lines.push_back(J("読み込めませんでした。"));
    lines.push_back(Utf8ToCp932(report.ReadError));
    lines.push_back(J("今回は初期設定で起動し、設定の変更は"));
    lines.push_back(J("このファイルに保存しません。"));
  }
  if (!report.DefaultedLines.empty()) {
    lines.push_back(FileLabel() + J("の"));
    lines.push_back(J("読めない行を初期値に戻しました。"));
    lines.push_back(J("（") + LineRanges(report.DefaultedLines) + J("行目）"));
  }
  if (!report.WriteError.empty()) {
    SettingsWriteResult failed{false, report.WriteError};
    for (std::string& line : DescribeSettingsWriteFailure(failed)) lines.push_back(std::move(line));
  }
  if (!report.SecretsKeptForRun.empty() || !report.SecretsLost.empty()) {
    // The keyring's own reason (SecretStoreError) is for the report, not for the user.
    lines.push_back(J("投票用の会員情報をシステムのキーリングに保存できませんでした。"));
    lines.push_back(report.SecretsLost.empty()
                        ? J("今回の起動中だけ記憶し、設定ファイルには書きません。")
                        : J("会員情報は設定ファイルには書きません。"));
    lines.push_back(J("次回の起動後に会員情報を入力し直してください。"));
  }
  return lines;
}

std::vector<std::string> DescribeSettingsWriteFailure(const SettingsWriteResult& result) {
  return {FileLabel() + J("を"), J("保存できませんでした。"), Utf8ToCp932(result.Error),
          J("以前のファイルはそのまま残っています。")};
}

WindowPosition CentreOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  return {std::max(0, screenWidth / 2 - windowWidth / 2), std::max(0, screenHeight / 2 - windowHeight / 2)};
}

WindowPosition FitMainWindow(WindowPosition stored, int screenWidth, int screenHeight,
                             int windowWidth, int windowHeight) {
  auto fit = [&](WindowPosition p, int width, int height) {
    if (screenWidth < p.Left + width) p.Left = screenWidth - width;
    if (screenHeight < p.Top + height) p.Top = screenHeight - height;
    p.Left = std::max(p.Left, 0);
    p.Top = std::max(p.Top, -4);
    return p;
  };
  return fit(fit(stored, 960, 728), windowWidth, windowHeight);
}

// ---- Program-wide state ----

void SettingsFileState::Reset() { *this = SettingsFileState{}; }

SettingsLoadReport LoadSettingsAtStart(const std::string& programFolder,
                                       const SettingsEnvironment& env, SecretStore& secrets) {
  gSettingsFile.Path = programFolder + "/" + std::string(kSettingsFileName);
  gSettingsFile.ProgramVersion = env.ProgramVersion;
  SettingsLoadReport report = LoadSettingsFile(gSettingsFile.Path, env, secrets, gSettings);
  // A file that could not be read is not replaced by this run's defaults.
  gSettingsFile.WriteBlockedReason = report.ReadError;
  return report;
}

namespace {

SettingsWriteResult Save(const Settings& values) {
  if (!gSettingsFile.WriteBlockedReason.empty()) {
    return {false, gSettingsFile.WriteBlockedReason};
  }
  SettingsWriteResult result;
  if (gSettingsFile.Path.empty()) {
    result.Error = "the settings file's place is not set";
  } else {
    result = WriteSettingsFile(gSettingsFile.Path, values, gSettingsFile.ProgramVersion);
  }
  if (!result.Ok && gSettingsFile.OnWriteFailed) gSettingsFile.OnWriteFailed(result);
  return result;
}

}  // namespace

SettingsWriteResult SaveSettings() {
  if (!gSettingsFile.ReadLiveWindowPositions) return Save(gSettings);
  Settings live = gSettings;
  gSettingsFile.ReadLiveWindowPositions(live.WindowPositions);
  return Save(live);
}

SettingsWriteResult SaveSettingsStored() { return Save(gSettings); }

}  // namespace zk
