/*
 * Reads and writes the index cache, one text file per day and racecourse. Its first two lines hold
 * the cache and index versions, followed by one six-line block per race: a status line, four going
 * lines and a runner line. SaveIndexCache writes a race's block. LoadIndexCache restores the
 * prediction and user marks for the card's going, zeroes the predictions of a file with stale
 * versions, and moves numbers from virtual to final horse numbers when a block saved before the
 * draw is read after it. ReadRaceMarks reads marks for display without writing. While an
 * IndexCacheBatch lives on a thread, ReadCacheLines and WriteCacheLines go through its in-memory
 * map, and the files are written on Flush or destruction.
 */
#include "predict/index_cache.h"

#include <algorithm>
#include <map>
#include <optional>

#include "card/user_marks.h"
#include "core/text_helpers.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/version.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"

namespace zk {

namespace {

// The files held by this thread's batch, nullptr without one.
thread_local std::map<std::string, std::vector<std::string>>* held = nullptr;

// The index cache files as this thread sees them: through the batch when there is one.
std::optional<std::vector<std::string>> ReadCacheLines(const std::string& path) {
  // A file the batch does not hold is read from disk and not added; only writes put files into the
  // batch.
  if (held) {
    const auto it = held->find(path);
    if (it != held->end()) return it->second;
  }
  return ReadLineFile(path);
}

void WriteCacheLines(const std::string& path, const std::vector<std::string>& lines) {
  // A write replaces the whole held copy; nothing reaches the disk until the batch flushes or
  // ends.
  if (held) {
    (*held)[path] = lines;
    return;
  }
  WriteLineFile(path, lines);
}

}  // namespace

IndexCacheBatch::IndexCacheBatch() {
  // Only the outermost batch on a thread takes over. A nested one stays inactive, and the writes
  // made during its life go into the outer batch's map.
  if (held) return;
  held = &files_;
  active_ = true;
}

IndexCacheBatch::~IndexCacheBatch() {
  if (!active_) return;
  // held is cleared first, so anything written from here on goes straight to disk. A failing file
  // is skipped and the rest are still written.
  held = nullptr;
  for (const auto& [path, lines] : files_) {
    try {
      WriteLineFile(path, lines);
    } catch (const FileError&) {
      // The error under way is the one reported; the next run computes these races again.
    }
  }
}

void IndexCacheBatch::Flush() {
  // A file is erased only after its write returns, so if WriteLineFile throws, that file and every
  // later one stay held for the destructor to try again.
  while (!files_.empty()) {
    const auto first = files_.begin();
    WriteLineFile(first->first, first->second);
    files_.erase(first);
  }
}

namespace {

// The last n characters of "0…" (fill) followed by the value.
std::string Last(int value, std::size_t n, std::string fill) {
  // With fill "00", Last(7, 3) gives "007" and Last(1234, 3) gives "234": the value is padded on
  // the left, then cut to its last n characters.
  const std::string s = fill + std::to_string(value);
  return s.size() <= n ? s : s.substr(s.size() - n);
}

std::string FullBlanks(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += J("　");
  return s;
}

// 21 zeros followed by one full-width blank per runner place.
std::string FillerRunnerLine() { return std::string(21, '0') + FullBlanks(kEngineRunners); }

// 1 良 .. 4 不良; any other going counts as 1.
int GoingIndex(std::string_view going) {
  // Only the first two bytes are compared.
  const std::string_view g = going.substr(0, 2);
  if (g == J("稍")) return 2;
  if (g == J("重")) return 3;
  if (g == J("不")) return 4;
  return 1;
}

std::size_t BlockStart(int raceNumber) { return static_cast<std::size_t>(6 * raceNumber - 4); }

// A whole number of the line, or nullopt when it is not one.
std::optional<int> Number(std::string_view text) {
  // An empty field or one ParseIntAt reports an error on gives nullopt.
  if (text.empty()) return std::nullopt;
  std::int32_t error = 0;
  const int v = ParseIntAt(text, &error);
  if (error != 0) return std::nullopt;
  return v;
}

bool IsMark(std::string_view m) { return !m.empty() && m != J("　"); }

const auto& GoingFields = layout::IndexCacheGoingLine;
const auto& RunnerFields = layout::IndexCacheRunnerLine;

// The prediction of a going line; nullopt when a field is not well formed.
std::optional<Prediction> ParseGoingLine(std::string_view line) {
  if (line.size() < GoingFields.kLength) return std::nullopt;
  Prediction p;
  const auto confidence = Number(Read(line, GoingFields.confidence));
  const auto count = Number(Read(line, GoingFields.markedCount));
  const auto boundary = Number(Read(line, GoingFields.boundary));
  // A marked count outside 0 to kEngineRunners rejects the whole line.
  if (!confidence || !count || !boundary || *count < 0 || *count > kEngineRunners) return std::nullopt;
  p.markedCount = *count;
  p.boundary = *boundary;
  // Each ranked entry must be a horse number from 1 to kEngineRunners.
  for (int m = 0; m < p.markedCount; ++m) {
    const auto h = Number(Read(line, GoingFields.ranked.At(static_cast<std::size_t>(m))));
    if (!h || *h < 1 || *h > kEngineRunners) return std::nullopt;
    p.ranked[m] = *h;
  }
  for (int i = 0; i < kEngineRunners; ++i) {
    const std::string_view mark = Read(line, GoingFields.programMarks.At(static_cast<std::size_t>(i)));
    p.marks[i] = IsMark(mark) ? std::string(mark) : std::string();
  }
  // With no marked runner, the confidence, flags and standouts are not read.
  if (p.markedCount > 0) {
    p.confidence = *confidence;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto f = Number(Read(line, GoingFields.flags.At(k)));
      if (!f) return std::nullopt;
      p.flags[k] = *f;
    }
    for (std::size_t k = 0; k < 6; ++k) {
      const auto v = Number(Read(line, GoingFields.standouts.At(k)));
      if (!v) return std::nullopt;
      p.standout[k] = *v;
    }
  }
  return p;
}

// The runner line can be read whole: a best-run digit and a user mark (or blank) in every place.
bool RunnerLineIntact(std::string_view line) {
  if (line.size() < RunnerFields.kLength) return false;
  for (std::size_t i = 0; i < kEngineRunners; ++i) {
    const std::string_view digit = Read(line, RunnerFields.bestRuns.At(i));
    const std::string_view mark = Read(line, RunnerFields.userMarks.At(i));
    if (digit[0] < '0' || digit[0] > '9') return false;
    // A mark that is neither the full-width blank nor in the user mark list makes the line
    // unreadable.
    if (mark != J("　") && UserMarkListIndex(mark) == kNoMarkListIndex) return false;
  }
  return true;
}

// A file whose user marks cannot be read is kept as it is under another name (the next save
// starts a new file) and the user is told.
void SetDamagedFileAside(const std::string& path) {
  // The held copy is dropped first, so the batch cannot write the damaged content back under the
  // original name.
  if (held) held->erase(path);
  const std::string aside = SetLineFileAside(path);
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string asideName = aside.empty() ? std::string() : aside.substr(aside.rfind('/') + 1);
  // An empty name from SetLineFileAside selects the message saying that the file could not be
  // kept.
  if (asideName.empty()) {
    ShowLines({J("予想キャッシュ「") + name + J("」の一部が読めません。"),
               J("別名で残すことができなかったため、次の保存で"), J("ユーザーの予想印が失われることがあります。")});
  } else {
    ShowLines({J("予想キャッシュ「") + name + J("」の一部が読めません。"), J("ユーザーの予想印が失われないよう、"),
               J("「") + asideName + J("」として残しました。")});
  }
}

std::string RunnerLine(const RunnerValues& bestRuns, const std::array<std::string, kEngineRunners>& userMarks,
                       int runnerCount) {
  std::string line(RunnerFields.kLength, ' ');
  for (std::size_t i = 0; i < kEngineRunners; ++i) {
    // Best-run numbers are clamped to a single digit from 0 to 9; marks of places past runnerCount
    // are written blank.
    Write(line, RunnerFields.bestRuns.At(i), std::to_string(std::clamp(bestRuns[i], 0, 9)));
    const bool marked = static_cast<int>(i) < runnerCount && IsMark(userMarks[i]);
    Write(line, RunnerFields.userMarks.At(i), marked ? userMarks[i] : J("　"));
  }
  Write(line, RunnerFields.zeros, "000");
  return line;
}

// The name as the virtual numbers sort it: ウ inserted before every ヴ.
std::string NameSortKey(std::string_view name) { return VuSortKey(name); }

// The sort keys of the race's runner records in the day file, sorted: position j is virtual
// horse number j + 1 of a card whose draw was not fixed.
std::vector<std::string> VirtualNumberList(const EngineCard& card) {
  std::vector<std::string> names;
  RecordReader reader;
  // Only a 16-character key is looked up, and only records with exactly that key are taken;
  // otherwise the list is empty.
  if (card.raceKey.size() == 16 && reader.Open(RunnerRecordFile(card.raceKey), kRunnerRecordLength)) {
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      if (Read(r, layout::SE.raceKey) == card.raceKey) names.push_back(NameSortKey(Read(r, layout::SE.horseName)));
    }
  }
  // A stable sort, so equal names keep their file order.
  std::stable_sort(names.begin(), names.end());
  return names;
}

// finalOf[j]: the final runner (0-based) of virtual number j + 1, -1 without one.
std::vector<int> FinalNumbers(const EngineCard& card, const std::vector<std::string>& list) {
  // A runner whose name is absent leaves its place at -1. With list [A, B, C] and card runners C,
  // A, finalOf is [1, -1, 0].
  std::vector<int> finalOf(list.size(), -1);
  for (int i = 0; i < card.runnerCount; ++i) {
    const std::string key = NameSortKey(card.runners[i].name);
    for (std::size_t j = 0; j < list.size(); ++j) {
      if (list[j] == key) {
        finalOf[j] = i;
        break;
      }
    }
  }
  return finalOf;
}

std::array<std::string, kEngineRunners> UserMarksOf(std::string_view runnerLine) {
  std::array<std::string, kEngineRunners> marks;
  for (std::size_t i = 0; i < kEngineRunners; ++i) {
    const std::string_view m = Read(runnerLine, RunnerFields.userMarks.At(i));
    marks[i] = IsMark(m) ? std::string(m) : std::string();
  }
  return marks;
}

template <class T>
std::array<T, kEngineRunners> ByFinalNumber(const std::array<T, kEngineRunners>& byVirtual,
                                            const std::vector<int>& finalOf) {
  // Virtual places with no final runner are dropped, and final places no virtual number maps to
  // stay value-initialised.
  std::array<T, kEngineRunners> out{};
  for (std::size_t j = 0; j < finalOf.size() && j < kEngineRunners; ++j) {
    if (finalOf[j] >= 0) out[finalOf[j]] = byVirtual[j];
  }
  return out;
}

void RemapPrediction(Prediction& p, const std::vector<int>& finalOf) {
  for (int m = 0; m < p.markedCount; ++m) {
    // Ranked numbers are 1-based; a number with no final runner is left as it was.
    const int j = p.ranked[m] - 1;
    if (j >= 0 && j < static_cast<int>(finalOf.size()) && finalOf[j] >= 0) p.ranked[m] = finalOf[j] + 1;
  }
  p.marks = ByFinalNumber(p.marks, finalOf);
}

bool UserMarksPresent(const std::array<std::string, kEngineRunners>& marks, int n) {
  for (int i = 0; i < n; ++i) {
    if (IsMark(marks[i])) return true;
  }
  return false;
}

}  // namespace

std::vector<int> VirtualToFinalNumbers(const EngineCard& card) { return FinalNumbers(card, VirtualNumberList(card)); }

std::string IndexCacheFile(std::string_view date, std::string_view course) {
  // An unset user folder, a date that is not 8 digits or a course that is not 2 digits gives an
  // empty path, which every caller treats as "no cache".
  if (Core.UserFolder.empty() || !IsDigitField(date, 8) || !IsDigitField(course, 2)) return {};
  return Core.UserFolder + "/" + std::string(date.substr(0, 4)) + "/SI/SI" + std::string(date) + std::string(course) +
         ".dat";
}

// 58 zeros followed by one full-width blank per runner place.
std::string ZeroGoingLine() { return std::string(58, '0') + FullBlanks(kEngineRunners); }

std::string GoingLine(const Prediction& p, int runnerCount) {
  std::string line(GoingFields.kLength, ' ');
  Write(line, GoingFields.confidence, Last(p.confidence, 3, "00"));
  // Each flag keeps only its first character.
  for (std::size_t k = 0; k < 3; ++k) Write(line, GoingFields.flags.At(k), std::to_string(p.flags[k]).substr(0, 1));
  for (std::size_t k = 0; k < 6; ++k) Write(line, GoingFields.standouts.At(k), Last(p.standout[k], 2, "0"));
  Write(line, GoingFields.markedCount, Last(p.markedCount, 2, "0"));
  Write(line, GoingFields.boundary, Last(p.boundary, 2, "0"));
  for (std::size_t m = 0; m < kEngineRunners; ++m) {
    const bool ranked = static_cast<int>(m) < p.markedCount;
    // Ranked places past markedCount are written as "00".
    Write(line, GoingFields.ranked.At(m), ranked ? Last(p.ranked[m], 2, "0") : "00");
    const bool marked = static_cast<int>(m) < runnerCount && IsMark(p.marks[m]);
    Write(line, GoingFields.programMarks.At(m), marked ? p.marks[m] : J("　"));
  }
  return line;
}

void ExtendIndexCacheBlocks(std::vector<std::string>& lines, int raceNumber) {
  if (lines.size() < 2 || raceNumber < 1) return;
  const std::size_t end = BlockStart(raceNumber) + 6;
  while (lines.size() < end) {
    // A block cut short (a damaged file) is completed with filler lines.
    const std::size_t at = (lines.size() - 2) % 6;
    lines.push_back(at == 0 ? FullBlanks(2) : at == 5 ? FillerRunnerLine() : ZeroGoingLine());
  }
}

void SaveIndexCache(const EngineCard& card, const IndexCacheSave& save) {
  const std::string path = IndexCacheFile(card.date, card.courseCode);
  if (path.empty() || card.raceNumber < 1) return;
  std::vector<std::string> lines = ReadCacheLines(path).value_or(std::vector<std::string>{});
  // A missing or empty file starts with two version lines; both are always set to the current
  // versions.
  if (lines.size() < 2) lines.resize(2);
  lines[0] = std::to_string(IndexCacheVersion);
  lines[1] = std::to_string(IndexVersion);
  const std::size_t b = BlockStart(card.raceNumber);
  ExtendIndexCacheBlocks(lines, card.raceNumber);
  // The status line records whether the draw was fixed (確) or not (木), followed by the going's
  // first two bytes.
  lines[b] = (card.drawNotFixed ? J("木") : J("確")) + card.going.substr(0, 2);
  // Without perGoing the going lines stay as read, or as filler for a newly added block.
  if (save.perGoing) {
    for (int g = 0; g < 4; ++g) lines[b + 1 + g] = GoingLine((*save.perGoing)[g], card.runnerCount);
  }
  lines[b + 5] = RunnerLine(save.bestRunNumbers, save.userMarks, card.runnerCount);
  WriteCacheLines(path, lines);
}

void ResetIndexCacheBlock(std::vector<std::string>& lines, const std::string& path, std::size_t b) {
  if (lines.size() < b + 6) return;
  for (std::size_t k = 1; k <= 4; ++k) lines[b + k] = ZeroGoingLine();
  const std::string& old = lines[b + 5];
  // The first 18 characters become zeros and the rest of the line is kept; a line of 18 characters
  // or fewer gets "000" and blank mark places instead.
  lines[b + 5] =
      std::string(18, '0') + (old.size() > 18 ? old.substr(18) : std::string("000") + FullBlanks(kEngineRunners));
  WriteCacheLines(path, lines);
}

RaceMarks ReadRaceMarks(std::string_view raceKey) {
  RaceMarks out;
  // 未 in every place means nothing was read for the race.
  out.program.fill(J("未"));
  out.user.fill(J("未"));
  if (raceKey.size() < 16) return out;
  const int raceNumber = Number(Read(raceKey, layout::RaceKey.raceNumber)).value_or(0);
  const std::string path = IndexCacheFile(Read(raceKey, layout::RaceKey.date), Read(raceKey, layout::RaceKey.course));
  if (path.empty() || raceNumber < 1) return out;
  const auto lines = ReadCacheLines(path);
  if (!lines || lines->size() < 2 || Number((*lines)[0]) != IndexCacheVersion || Number((*lines)[1]) != IndexVersion)
    return out;
  const std::size_t b = BlockStart(raceNumber);
  // Only blocks saved with a fixed draw (確) are shown; a 木 block's numbers are virtual.
  if (lines->size() < b + 6 || Read((*lines)[b], layout::IndexCacheBlock.status) != J("確")) return out;
  const int going = GoingIndex(Read((*lines)[b], layout::IndexCacheBlock.going)) - 1;
  // A line with no mark leaves 未 everywhere; with any mark, unmarked places show ….
  auto take = [](std::string_view line, const Field& marks, std::array<std::string, kEngineRunners>& into) {
    std::array<std::string, kEngineRunners> read;
    bool any = false;
    for (std::size_t i = 0; i < read.size(); ++i) {
      read[i] = std::string(Read(line, marks.At(i)));
      any = any || IsMark(read[i]);
    }
    if (!any) return;
    for (std::size_t i = 0; i < read.size(); ++i) into[i] = IsMark(read[i]) ? read[i] : J("…");
  };
  // The program marks come from the going line of the stored going; an unknown going reads line b
  // + 1.
  take((*lines)[b + 1 + static_cast<std::size_t>(going)], GoingFields.programMarks, out.program);
  take((*lines)[b + 5], RunnerFields.userMarks, out.user);
  return out;
}

IndexCacheLoad LoadIndexCache(EngineCard& card, bool keepGoing) {
  IndexCacheLoad out;
  const std::string path = IndexCacheFile(card.date, card.courseCode);
  if (path.empty() || card.raceNumber < 1) return out;
  auto read = ReadCacheLines(path);
  if (!read) return out;
  std::vector<std::string> lines = std::move(*read);
  const std::size_t b = BlockStart(card.raceNumber);
  const bool blockPresent = lines.size() >= b + 6;

  // Sets card.going from the stored two-byte prefix and records it as announcedGoing; with
  // keepGoing the card's own going is put back. A prefix with no match leaves the going unchanged.
  auto takeGoing = [&]() {
    const std::string remembered = card.going;
    const std::string_view stored = blockPresent ? Read(lines[b], layout::IndexCacheBlock.going) : std::string_view();
    for (int g = 1; g <= 4; ++g) {
      if (stored == GoingName(g).substr(0, 2)) card.going = GoingName(g);
    }
    out.announcedGoing = card.going;
    if (keepGoing) card.going = remembered;
  };
  // A block saved before the draw (木) and read for a card whose draw is fixed holds virtual
  // numbers that must be mapped to final ones.
  const bool remap = blockPresent && Read(lines[b], layout::IndexCacheBlock.status) == J("木") && !card.drawNotFixed;

  // Checked before the version test, so a stale file is never rewritten while its block's marks
  // cannot be read.
  if (blockPresent && !RunnerLineIntact(lines[b + 5])) {
    // The user marks of a final card live only here: none is written over unread.
    SetDamagedFileAside(path);
    return out;
  }
  const bool current = lines.size() >= 2 && Number(lines[0]) == IndexCacheVersion && Number(lines[1]) == IndexVersion;
  // A stale file has every going line zeroed and the first 18 characters of every runner line set
  // to 0, then it is written back. Only the going and the user marks are returned, never a
  // prediction.
  if (!current) {
    for (std::size_t s = 2; s + 6 <= lines.size(); s += 6) {
      for (std::size_t k = 1; k <= 4; ++k) lines[s + k] = ZeroGoingLine();
      const std::string& old = lines[s + 5];
      lines[s + 5] = std::string(18, '0') + (old.size() > 18 ? old.substr(18) : std::string());
    }
    WriteCacheLines(path, lines);
    if (blockPresent) {
      takeGoing();
      out.userMarks = UserMarksOf(lines[b + 5]);
      if (remap) out.userMarks = ByFinalNumber(out.userMarks, FinalNumbers(card, VirtualNumberList(card)));
      out.userMarksPresent = UserMarksPresent(out.userMarks, card.runnerCount);
    }
    return out;
  }
  if (!blockPresent) return out;
  takeGoing();

  // A going line that is not well formed restores no prediction (the race is computed and
  // saved anew); the runner line is read all the same.
  if (std::optional<Prediction> parsed = ParseGoingLine(lines[b + GoingIndex(card.going)])) {
    out.prediction = *parsed;
    // A parsed line with no marked runner counts as not restored.
    out.restored = out.prediction.markedCount > 0;
  }
  const std::string& runnerLine = lines[b + 5];
  for (std::size_t i = 0; i < kEngineRunners; ++i)
    out.bestRunNumbers[i] = ReadNumber(Read(runnerLine, RunnerFields.bestRuns.At(i)));
  out.userMarks = UserMarksOf(runnerLine);

  if (remap) {
    const std::vector<std::string> list = VirtualNumberList(card);
    const std::vector<int> finalOf = FinalNumbers(card, list);
    // The status becomes 確 with the current going, so a later load does not remap again.
    lines[b] = J("確") + card.going.substr(0, 2);
    // When the day file lists a different number of runners than the card, the virtual numbers
    // cannot be matched: the block is reset and only the user marks are carried over.
    if (static_cast<int>(list.size()) != card.runnerCount) {
      ResetIndexCacheBlock(lines, path, b);
      out.restored = false;
      out.prediction = Prediction{};
      out.bestRunNumbers = {};
      out.userMarks = ByFinalNumber(out.userMarks, finalOf);
    } else {
      for (std::size_t k = 1; k <= 4; ++k) {
        std::optional<Prediction> line = ParseGoingLine(lines[b + k]);
        if (!line) continue;
        RemapPrediction(*line, finalOf);
        // Everything before the ranked field stays as stored; the numbers and marks after it are
        // rebuilt from the remapped line.
        const std::size_t kept = GoingFields.ranked.offset;  // the numbers and marks are rebuilt
        lines[b + k] = lines[b + k].substr(0, kept) + GoingLine(*line, card.runnerCount).substr(kept);
      }
      WriteCacheLines(path, lines);
      RemapPrediction(out.prediction, finalOf);
      out.bestRunNumbers = ByFinalNumber(out.bestRunNumbers, finalOf);
      out.userMarks = ByFinalNumber(out.userMarks, finalOf);
    }
  }
  out.userMarksPresent = UserMarksPresent(out.userMarks, card.runnerCount);

  // A ranked runner with scratch > 0 discards the prediction and best runs and resets the stored
  // block; the user marks are kept.
  for (int m = 0; m < out.prediction.markedCount; ++m) {
    const int h = out.prediction.ranked[m];
    if (h >= 1 && h <= card.runnerCount && card.runners[h - 1].scratch > 0) {
      ResetIndexCacheBlock(lines, path, b);
      out.restored = false;
      out.prediction = Prediction{};
      out.bestRunNumbers = {};
      break;
    }
  }
  for (int i = 0; i < card.runnerCount; ++i) {
    const int run = out.bestRunNumbers[i];
    // The best-run number is a 1-based past-run slot; 0 or a number beyond kPastRuns gives weight
    // 0.
    out.bestRunBodyWeights[i] = run >= 1 && run <= kPastRuns ? ReadNumber(card.runners[i].runs[run - 1].bodyWeight) : 0;
  }
  return out;
}

}  // namespace zk
