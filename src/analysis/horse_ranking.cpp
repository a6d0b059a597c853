#include "analysis/horse_ranking.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/version.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using layout::RankingHeader;
using layout::RankingLine;

constexpr std::string_view kCrLf = "\r\n";

// The last `width` digits of value, zero-padded.
std::string Digits(long long value, std::size_t width) {
  std::string d = std::to_string(value < 0 ? 0 : value);
  if (d.size() > width) return d.substr(d.size() - width);
  return std::string(width - d.size(), '0') + d;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field that must be digits; -1 when it is not.
long long Number(std::string_view line, const Field& f) {
  const std::string_view s = Read(line, f);
  if (s.size() != f.width || s.empty()) return -1;
  long long value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

void Remove(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(ToFsPath(path), ec);
  if (ec) throw FileError(ec.value(), "cannot delete " + Cp932ToUtf8(path));
}

bool IsDate(std::string_view s) { return s.size() == 8 && AllDigits(s); }

// A header of this version: the two versions and the count, each followed by CR LF.
bool HeaderCurrent(std::string_view bytes) {
  return bytes.size() >= RankingHeader.kLength && Number(bytes, RankingHeader.version) == RankingVersion % 1000 &&
         Number(bytes, RankingHeader.indexVersion) == IndexVersion % 1000 && Number(bytes, RankingHeader.lines) >= 0 &&
         bytes.substr(3, 2) == kCrLf && bytes.substr(8, 2) == kCrLf && bytes.substr(15, 2) == kCrLf;
}

// The lines of a small text file; nothing when it is missing.
std::optional<std::vector<std::string>> TextLines(const std::string& path) {
  TextFile f;
  if (path.empty() || !f.OpenRead(path)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; f.ReadLine(line);) lines.push_back(line);
  return lines;
}

}  // namespace

bool WriteRankingBytes(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no ranking folder";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(ToFsPath(path).path().parent_path(), ec);
  // Made again from the store when lost: replaced whole, not flushed (a short file is outdated).
  return WriteDerivedFile(path, bytes, error);
}

std::string AgeText(int age) {
  const std::string digits = std::to_string(age);
  return age >= 0 && age < 10 ? ToFullWidth(digits) : digits;
}

std::string SurfaceOfTrackCode(std::string_view trackCode) {
  const int t = AllDigits(trackCode) ? std::stoi(std::string(trackCode)) : 0;
  if (t == 23 || t == 24) return J("ダ");
  if (t > 50) return J("障");
  return J("芝");
}

// --- Codec ------------------------------------------------------------------------------------

std::string RankingHeaderText(int lines) {
  return Digits(RankingVersion, 3) + std::string(kCrLf) + Digits(IndexVersion, 3) + std::string(kCrLf) +
         Digits(lines, 5) + std::string(kCrLf);
}

void PutRankingLineNumber(char* line, const Field& f, long long value) {
  if (value < 0) value = 0;
  for (std::size_t k = f.width; k-- > 0; value /= 10) line[f.offset + k] = static_cast<char>('0' + value % 10);
}

std::string FormatRankingLine(const RankingEntry& e) {
  std::string line;
  FormatRankingLineInto(e, line);
  return line;
}

void FormatRankingLineInto(const RankingEntry& e, std::string& line) {
  line.assign(RankingLine.kLength, ' ');
  const auto put = [&](const Field& f, std::string_view text, std::string_view pad = " ") {
    // A text that fills its field is copied as Write would copy it, without its room.
    if (text.size() == f.width) {
      std::memcpy(line.data() + f.offset, text.data(), f.width);
    } else {
      Write(std::span<char>(line), f, text, pad);
    }
  };
  // Numbers written in place, as Digits writes them.
  const auto number = [&](const Field& f, long long value) { PutRankingLineNumber(line.data(), f, value); };
  put(RankingLine.name, e.name, J("　"));
  put(RankingLine.horseId, e.horseId);
  put(RankingLine.affiliation, e.affiliation);
  put(RankingLine.sex, e.SexText());
  number(RankingLine.prize, e.prize);
  number(RankingLine.earnings, e.earnings);
  put(RankingLine.trainerCode, e.trainerCode);
  put(RankingLine.retired, e.retired.empty() ? "0" : e.retired);
  for (std::size_t n = 0; n < kRankingRuns; ++n) {
    const RankingRun& r = e.runs[n];
    put(RankingLine.runDate.At(n), IsDate(r.date) ? r.date : kNoDate);
    put(RankingLine.runSurface.At(n), r.surface.empty() ? std::string_view(J("　")) : r.surface.view());
    number(RankingLine.runDistance.At(n), r.distance);
    number(RankingLine.runIndex.At(n), r.index);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    number(RankingLine.runs.At(k), e.runCounts[k]);
    number(RankingLine.wins.At(k), e.winCounts[k]);
  }
  put(RankingLine.lineEnd, kCrLf);
}

namespace {

// The two bytes of a surface text as one number.
std::uint16_t TwoBytes(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1]));
}

// The surface texts as two-byte numbers, compared in place: a group compares every run of every
// line it orders.
struct SurfaceCodes {
  std::uint16_t turf, dirt;
  static const SurfaceCodes& Get() {
    static const SurfaceCodes codes{TwoBytes(J("芝").data()), TwoBytes(J("ダ").data())};
    return codes;
  }
  int Number(const char* surface) const {
    const std::uint16_t s = TwoBytes(surface);
    return static_cast<int>(s == turf) | static_cast<int>(s == dirt) << 1;
  }
};

int SurfaceNumber(std::string_view surface) {
  return surface.size() == 2 ? SurfaceCodes::Get().Number(surface.data()) : 0;
}

// The bytes of a line that must be digits, as a mask over its eight-byte words (0xF0 in each such
// byte): the fields ParseRankingLine requires to be digits, the id, prize and earnings, each run's
// date, distance and index (with the byte after them, which starts the next run's date or the
// counts, digits as well) and the counts.
struct DigitMask {
  static constexpr std::size_t kWords = (RankingLine.kLength + 7) / 8;
  std::array<std::uint64_t, kWords> words{};

  constexpr DigitMask() {
    Mark(RankingLine.horseId.offset, RankingLine.horseId.width);
    Mark(RankingLine.prize.offset, RankingLine.prize.width + RankingLine.earnings.width);
    Mark(RankingLine.runs.offset, RankingLine.wins.End() - RankingLine.runs.offset);
    for (std::size_t n = 0; n < kRankingRuns; ++n) {
      Mark(RankingLine.runDate.At(n).offset, RankingLine.runDate.width);
      const Field distance = RankingLine.runDistance.At(n), index = RankingLine.runIndex.At(n);
      Mark(distance.offset, index.End() - distance.offset + 1);
    }
  }
  constexpr void Mark(std::size_t from, std::size_t length) {
    for (std::size_t at = from; at < from + length; ++at) words[at / 8] |= std::uint64_t{0xF0} << (at % 8 * 8);
  }
};
constexpr DigitMask kDigitMask;

// Whether the masked bytes of the line (of RankingLine.kLength bytes at p) are all digits, eight
// at a time: a byte is a digit when its high half is 3 and adding 6 to its low half carries
// nothing into it (the low halves are added alone, so nothing carries from byte to byte).
bool MaskedDigits(const char* p) {
  constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0Full, kThree = 0x3030303030303030ull, kSix = 0x0606060606060606ull;
  std::uint64_t bad = 0;
  for (std::size_t k = 0; k < DigitMask::kWords; ++k) {
    std::uint64_t w;
    std::memcpy(&w, p + k * 8, 8);
    bad |= ((w ^ kThree) | ((w & kLow) + kSix)) & kDigitMask.words[k];
  }
  return bad == 0;
}

}  // namespace

bool ParseRankingLineInto(std::string_view line, std::string_view ageText, RankingEntry& e) {
  // Every field that must be digits checked at once (the id among them: it names the horse's files
  // when the line is opened), then read without checks.
  if (line.size() < RankingLine.kLength || Read(line, RankingLine.lineEnd) != kCrLf || !MaskedDigits(line.data())) {
    return false;
  }
  const char* p = line.data();
  const auto text = [p](const Field& f) { return std::string_view(p + f.offset, f.width); };
  e.name.assign(text(RankingLine.name));
  e.horseId.assign(text(RankingLine.horseId));
  e.affiliation.assign(text(RankingLine.affiliation));
  e.sexAge.assign(text(RankingLine.sex)).append(ageText);
  e.prize = RankingLineDigits<RankingLine.prize.width>(p, RankingLine.prize);
  e.earnings = RankingLineDigits<RankingLine.earnings.width>(p, RankingLine.earnings);
  e.trainerCode.assign(text(RankingLine.trainerCode));
  e.retired.assign(text(RankingLine.retired));
  static const std::string& blank = J("　");
  for (std::size_t n = 0; n < kRankingRuns; ++n) {
    RankingRun& r = e.runs[n];
    r.date.assign(text(RankingLine.runDate.At(n)));
    const std::string_view surface = text(RankingLine.runSurface.At(n));
    if (surface == blank) {
      r.surface.clear();
    } else {
      r.surface.assign(surface);
    }
    r.distance = RankingLineDigits<RankingLine.runDistance.width>(p, RankingLine.runDistance.At(n));
    r.index = RankingLineDigits<RankingLine.runIndex.width>(p, RankingLine.runIndex.At(n));
  }
  for (std::size_t k = 0; k < 3; ++k) {
    e.runCounts[k] = static_cast<std::uint8_t>(RankingLineDigits<RankingLine.runs.width>(p, RankingLine.runs.At(k)));
    e.winCounts[k] = static_cast<std::uint8_t>(RankingLineDigits<RankingLine.wins.width>(p, RankingLine.wins.At(k)));
  }
  return true;
}

RankingFigures RankingFigures::Of(const RankingEntry& e) {
  RankingFigures f;
  for (std::size_t n = 0; n < kRankingRuns; ++n) {
    f.runs[n] = {SurfaceNumber(e.runs[n].surface), e.runs[n].distance, e.runs[n].index};
  }
  f.prize = e.prize;
  f.earnings = e.earnings;
  f.wins = e.TotalWins();
  f.starts = e.TotalRuns();
  return f;
}

bool ReadRankingRuns(std::string_view line, std::array<RankingFigures::Run, kRankingRuns>& runs) {
  if (line.size() < RankingLine.kLength || Read(line, RankingLine.lineEnd) != kCrLf) return false;
  const char* p = line.data();
  if (!MaskedDigits(p)) return false;
  const SurfaceCodes& surfaces = SurfaceCodes::Get();
  static_assert(std::endian::native == std::endian::little &&
                RankingLine.runIndex.offset == RankingLine.runDistance.offset + RankingLine.runDistance.width &&
                RankingLine.runDistance.width + RankingLine.runIndex.width == 7);
  for (std::size_t n = 0; n < kRankingRuns; ++n) {
    // The distance's four digits, the index's three and the digit after them in one word (all
    // checked digits, so nothing borrows or carries between bytes): adjacent digits paired in
    // each 16-bit lane as 10 × the first + the second, then the pairs put together.
    std::uint64_t w;
    std::memcpy(&w, p + RankingLine.runDistance.At(n).offset, 8);
    w -= 0x3030303030303030ull;
    const std::uint64_t pairs = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;
    runs[n] = {surfaces.Number(p + RankingLine.runSurface.At(n).offset),
               static_cast<std::int32_t>((pairs & 0xFF) * 100 + (pairs >> 16 & 0xFF)),
               static_cast<std::int32_t>((pairs >> 32 & 0xFF) * 10 + (w >> 48 & 0xFF))};
  }
  return true;
}

void ReadRankingTotals(std::string_view line, RankingFigures& f) {
  const char* p = line.data();
  f.prize = RankingLineDigits<RankingLine.prize.width>(p, RankingLine.prize);
  f.earnings = RankingLineDigits<RankingLine.earnings.width>(p, RankingLine.earnings);
  f.starts = f.wins = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    f.starts += static_cast<std::uint8_t>(RankingLineDigits<RankingLine.runs.width>(p, RankingLine.runs.At(k)));
    f.wins += static_cast<std::uint8_t>(RankingLineDigits<RankingLine.wins.width>(p, RankingLine.wins.At(k)));
  }
}

bool ReadRankingFigures(std::string_view line, RankingFigures& f) {
  if (!ReadRankingRuns(line, f.runs)) return false;
  ReadRankingTotals(line, f);
  return true;
}

std::optional<RankingFigures> ReadRankingFigures(std::string_view line) {
  RankingFigures f;
  if (!ReadRankingFigures(line, f)) return std::nullopt;
  return f;
}

std::optional<RankingEntry> ParseRankingLine(std::string_view line, std::string_view ageText) {
  RankingEntry e;
  if (!ParseRankingLineInto(line, ageText, e)) return std::nullopt;
  return e;
}

// --- Files ------------------------------------------------------------------------------------

std::string RankingPeriodFile(std::string_view year) {
  if (Core.RankingFolder.empty() || !IsDigitField(year, 4)) return {};
  const std::string y(year);
  return Core.RankingFolder + "/" + y + "/RankUHiduke" + y + ".dat";
}

RankingFileState CheckRankingFile(std::string_view year) {
  const std::string path = RankingFile(year);
  if (path.empty() || !FileExists(path)) return RankingFileState::kMissing;
  // Read past any record cache: the file may have been rewritten since.
  DataFile file;
  if (!file.Open(path, FileAccess::Read)) return RankingFileState::kMissing;
  return CheckRankingBytes(year, file.Read(0, RankingHeader.kLength), nullptr);
}

RankingFileState CheckRankingBytes(std::string_view year, std::string_view bytes,
                                   std::optional<RankingPeriod>* period) {
  if (!HeaderCurrent(bytes)) return RankingFileState::kOutdated;
  // A period file beside it that is there but garbled makes the pair outdated too.
  std::optional<RankingPeriod> read = ReadRankingPeriod(year);
  if (!read && FileExists(RankingPeriodFile(year))) return RankingFileState::kOutdated;
  if (period) *period = std::move(read);
  return RankingFileState::kCurrent;
}

void DeleteCohortRanking(std::string_view year) {
  for (const std::string& path : {RankingFile(year), RankingPeriodFile(year)}) {
    if (!path.empty() && FileExists(path)) Remove(path);
  }
}

std::optional<std::vector<RankingEntry>> ReadRankingFile(std::string_view year, std::string_view ageText) {
  if (CheckRankingFile(year) != RankingFileState::kCurrent) return std::nullopt;
  const WholeFile file = ReadWholeFile(RankingFile(year));
  if (!file.error.empty()) throw FileError(EIO, file.error);
  return ParseRankingFile(file.bytes, ageText);
}

long long RankingLineCount(std::string_view bytes) {
  const long long count = HeaderCurrent(bytes) ? Number(bytes, RankingHeader.lines) : -1;
  if (count < 0 || bytes.size() < RankingHeader.kLength + static_cast<std::size_t>(count) * RankingLine.kLength) {
    return -1;
  }
  return count;
}

std::string_view RankingLineAt(std::string_view bytes, std::size_t i) {
  return bytes.substr(RankingHeader.kLength + i * RankingLine.kLength, RankingLine.kLength);
}

std::optional<std::vector<RankingEntry>> ParseRankingFile(std::string_view bytes, std::string_view ageText) {
  const long long count = RankingLineCount(bytes);
  if (count < 0) return std::nullopt;
  std::vector<RankingEntry> entries;
  // Each line parsed in place: a table of thousands of lines is not copied line by line.
  entries.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!ParseRankingLineInto(RankingLineAt(bytes, i), ageText, entries[i])) return std::nullopt;
  }
  return entries;
}

bool WriteRankingFile(std::string_view year, const std::vector<RankingEntry>& entries, std::string* error) {
  std::string bytes = RankingHeaderText(static_cast<int>(entries.size()));
  bytes.reserve(bytes.size() + entries.size() * RankingLine.kLength);
  for (const RankingEntry& e : entries) bytes += FormatRankingLine(e);
  return WriteRankingBytes(RankingFile(year), bytes, error);
}

std::optional<RankingPeriod> ReadRankingPeriod(std::string_view year) {
  const auto lines = TextLines(RankingPeriodFile(year));
  if (!lines || lines->size() < 2 || !IsDate((*lines)[0].substr(0, 8)) || !IsDate((*lines)[1].substr(0, 8))) {
    return std::nullopt;
  }
  return RankingPeriod{(*lines)[0].substr(0, 8), (*lines)[1].substr(0, 8)};
}

namespace {

std::string RankingPeriodText(const RankingPeriod& period) { return period.to + "\r\n" + period.next + "\r\n"; }

std::string RankingStampText(const RankingPeriod& dates) {
  return std::to_string(RankingVersion) + "\r\n" + dates.to + "\r\n" + dates.next + "\r\n";
}

// bytes written over the file's in place when it has their length (a small file whose dates are
// all that changes: no temporary file, no rename), else the file replaced whole.
bool RewriteRankingBytes(const std::string& path, std::string_view bytes, std::string* error) {
  DataFile file;
  if (path.empty() || !file.Open(path, FileAccess::ReadWrite) || file.Size() != static_cast<std::int64_t>(bytes.size()))
    return WriteRankingBytes(path, bytes, error);
  try {
    file.Write(0, bytes);
  } catch (const FileError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace

bool WriteRankingPeriod(std::string_view year, const RankingPeriod& period, std::string* error) {
  return WriteRankingBytes(RankingPeriodFile(year), RankingPeriodText(period), error);
}

bool RewriteRankingPeriod(std::string_view year, const RankingPeriod& period, std::string* error) {
  return RewriteRankingBytes(RankingPeriodFile(year), RankingPeriodText(period), error);
}

std::optional<RankingPeriod> ReadRankingStamp() {
  const std::string path = RankingStampFile();
  const auto lines = TextLines(path);
  if (!lines) return std::nullopt;
  if (lines->size() < 3 || ParseInt((*lines)[0]).value_or(-1) != RankingVersion || !IsDate((*lines)[1].substr(0, 8)) ||
      !IsDate((*lines)[2].substr(0, 8))) {
    Remove(path);
    return std::nullopt;
  }
  return RankingPeriod{(*lines)[1].substr(0, 8), (*lines)[2].substr(0, 8)};
}

bool WriteRankingStamp(const RankingPeriod& dates, std::string* error) {
  return WriteRankingBytes(RankingStampFile(), RankingStampText(dates), error);
}

bool RewriteRankingStamp(const RankingPeriod& dates, std::string* error) {
  return RewriteRankingBytes(RankingStampFile(), RankingStampText(dates), error);
}

}  // namespace zk
