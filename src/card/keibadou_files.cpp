#include "card/keibadou_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "card/card_state.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/archive/lha.h"
#include "platform/system/file_system.h"
#include "platform/system/platform_facts.h"
#include "platform/system/shell_files.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

// The most bytes a day's entry of records of recordLength can be: one record per runner (or
// per race) of up to 12 races at each of the service's 10 racecourses, on two days, as a day's
// races are also read from the file of the day before.
constexpr std::uint64_t MostDayBytes(std::size_t recordLength, int recordsPerRace) {
  return std::uint64_t{recordLength} * static_cast<std::uint64_t>(recordsPerRace) * 12 * 10 * 2;
}

struct ArchiveKind {
  std::string_view prefix;        // of the day file
  std::string_view identifying;   // the entry copied into the day file
  std::size_t searchedEntries;    // how many leading entries may be the identifying one
  std::string_view secondLine;    // of the message naming an archive that is not one of these
  std::uint64_t mostBytes;        // the largest identifying entry that can be sound
};

constexpr std::uint64_t kMostCommentBytes = MostDayBytes(layout::KeibadouComment.kLength, kMaxRunners);

constexpr ArchiveKind kOdds{"J", "kol_ods.kd2", 1, "競馬道「予想オッズ」ファイルではないか、",
                            MostDayBytes(layout::KeibadouOdds.kLength, 1)};
constexpr ArchiveKind kCard{"B2", "kol_den2.kd2", 3, "競馬道「出馬表」ファイルではないか、",
                            MostDayBytes(layout::KeibadouCard.kLength, kMaxRunners)};
constexpr ArchiveKind kResult{"A2", "kol_sei2.kd2", 3, "競馬道「成績」ファイルではないか、",
                              MostDayBytes(layout::KeibadouResult.kLength, kMaxRunners)};
constexpr ArchiveKind kComment{"MB", "kol_com1.kd2", 3, "競馬道「コメント（出馬用）」ファイルではないか、",
                               kMostCommentBytes};
// The comments after the race: the comment file must be the archive's first entry.
constexpr ArchiveKind kResultComment{"LB", "kol_com1.kd2", 1, "競馬道「コメント（成績用）」ファイルではないか、",
                                     kMostCommentBytes};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReportUnusable(const std::string& archive, const ArchiveKind& kind) {
  ShowLines({J("ファイル「") + BaseName(archive) + J("」は、"), J(kind.secondLine), J("もしくは、壊れているようです。"),
             J("もう一度、ファイルをダウンロード"), J("し直してみてください。")});
}

// Copies an extracted entry over the day file: written beside it, then renamed, so a failed
// copy leaves no half file. False when it could not be written.
bool PlaceDayFile(const std::filesystem::path& from, const std::string& dayFile) {
  std::error_code ec;
  const std::filesystem::path to = ToFsPath(dayFile).path();
  std::filesystem::create_directories(to.parent_path(), ec);
  std::filesystem::path part = to;
  part += ".part";
  if (!std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, ec)) return false;
  std::filesystem::rename(part, to, ec);
  if (ec) std::filesystem::remove(part, ec);
  return !ec;
}

// The archive of the first of names found in folder (or a direct subfolder of it); empty when
// none is there.
std::string FindArchive(const std::string& folder, std::initializer_list<std::string> names) {
  if (folder.empty()) return {};
  for (const std::string& name : names) {
    std::string found = FindFileInSubfolders(folder + "/" + name);
    if (!found.empty()) return found;
  }
  return {};
}

// Takes the kind's entry out of the archive into dayFile (and, for comments, the race card
// entry into cardFile when the archive holds one).
// Only the entries taken out are decoded: the others are passed over by their packed size, and
// an archive with an entry taken out that is larger than its bound is refused whole before that
// entry is decoded.
void ImportFromArchive(const std::string& archive, const ArchiveKind& kind, const std::string& dayFile,
                       const std::string& cardFile = {}) {
  std::vector<LhaEntry> entries;
  if (!LhaList(archive, entries)) return ReportUnusable(archive, kind);
  const std::size_t searched = std::min(kind.searchedEntries, entries.size());
  const bool identified = std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(searched),
                                      [&](const LhaEntry& e) { return SameNameIgnoringCase(e.name, kind.identifying); });
  if (!identified) return ReportUnusable(archive, kind);
  const bool withCard = !cardFile.empty() && std::any_of(entries.begin(), entries.end(), [](const LhaEntry& e) {
    return SameNameIgnoringCase(e.name, kCard.identifying);
  });
  PrivateFolder temp(Core.TempFolder, "kol");
  if (!temp.ok()) return;
  LhaExtractOptions options;
  options.keepFolders = false;
  options.only = {std::string(kind.identifying)};
  options.mostBytes = {kind.mostBytes};
  if (withCard) {
    options.only.emplace_back(kCard.identifying);
    options.mostBytes.push_back(kCard.mostBytes);
  }
  if (!LhaExtract(archive, temp.program(), options)) return ReportUnusable(archive, kind);
  PlaceDayFile(temp.entry(kind.identifying), dayFile);
  if (withCard) PlaceDayFile(temp.entry(kCard.identifying), cardFile);
}

// The day file's path, and whether it must still be made (it is missing and archives can be
// read).
std::string DayFileToMake(const ArchiveKind& kind, std::string_view date, bool& make) {
  std::string path = KeibadouDayFile(kind.prefix, date);
  make = !path.empty() && !FileExists(path) && CurrentPlatformFacts().archiverPresent;
  return path;
}

std::string ShortDate(std::string_view date) { return std::string(date.substr(2, 6)); }

}  // namespace

std::string KeibadouDayFile(std::string_view prefix, std::string_view date) {
  if (!IsDigitField(date, 8) || Core.KeibadouFolder.empty()) return {};
  const std::string p(prefix);
  return Core.KeibadouFolder + "/" + std::string(date.substr(0, 4)) + "/" + p + "/" + p + std::string(date) + ".dat";
}

std::string ImportOddsArchive(std::string_view date) {
  bool make = false;
  std::string path = DayFileToMake(kOdds, date, make);
  if (!make) return path;
  const std::string archive = FindArchive(gSettings.KeibadouOddsArchiveFolder, {"J" + ShortDate(date) + ".lzh"});
  if (!archive.empty()) ImportFromArchive(archive, kOdds, path);
  return path;
}

std::string ImportCardArchive(std::string_view date, bool previousDay) {
  bool make = false;
  std::string path = DayFileToMake(kCard, date, make);
  if (!make) return path;
  const std::string d = ShortDate(date);
  const std::string& folder = gSettings.KeibadouCardArchiveFolder;
  const std::string archive = previousDay ? FindArchive(folder, {"bz" + d + ".lzh", "hz" + d + ".lzh"})
                                          : FindArchive(folder, {"bz" + d + ".lzh", "hz" + d + ".lzh",
                                                                 "bb" + d + ".lzh", "hb" + d + ".lzh"});
  if (!archive.empty()) ImportFromArchive(archive, kCard, path);
  return path;
}

std::string ImportResultArchive(std::string_view date) {
  bool make = false;
  std::string path = DayFileToMake(kResult, date, make);
  if (!make) return path;
  const std::string archive = FindArchive(gSettings.KeibadouCardArchiveFolder, {"ab" + ShortDate(date) + ".lzh"});
  if (!archive.empty()) ImportFromArchive(archive, kResult, path);
  return path;
}

std::string ImportCommentArchive(std::string_view date) {
  bool make = false;
  std::string path = DayFileToMake(kComment, date, make);
  if (!make) return path;
  const std::string archive =
      FindArchive(gSettings.KeibadouCommentArchiveFolder, {"mb" + ShortDate(date) + ".lzh"});
  if (!archive.empty()) ImportFromArchive(archive, kComment, path, KeibadouDayFile(kCard.prefix, date));
  return path;
}

std::string ImportResultCommentArchive(std::string_view date) {
  bool make = false;
  std::string path = DayFileToMake(kResultComment, date, make);
  if (!make) return path;
  const std::string archive =
      FindArchive(gSettings.KeibadouCommentArchiveFolder, {"lb" + ShortDate(date) + ".lzh"});
  if (archive.empty()) return path;
  ImportFromArchive(archive, kResultComment, path);
  return FileExists(path) ? path : std::string();
}

}  // namespace zk
