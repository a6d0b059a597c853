#pragma once
// The runs of the deep-statistics windows: one subject (a jockey, a trainer, a sire or a
// broodmare), the periods its window offers, the run list of a period read from the subject's
// race index file from its end (the newest first, at most 3000 runs), and one run loaded from
// the race, runner and payout records of the store.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class DeepKind : std::uint8_t { kJockey, kTrainer, kSire, kMare };

inline constexpr int kMaxDeepRuns = 3000;

// The subject of a deep window: a copy taken when the window opens, so that a detail window
// showing other subjects meanwhile never changes what the list belongs to.
struct DeepSubject {
  DeepKind kind = DeepKind::kJockey;
  std::string code;         // jockey or trainer code (5), breeding number (10)
  std::string retiredYear;  // empty while active
  std::string affiliation;  // "美浦 …" / "栗東 …" for a JRA jockey or trainer
  std::string oldestYear;   // the oldest year the period box offers; empty: no year items

  // A retired JRA jockey or trainer (the sire window has no retired case).
  bool Retired() const;
};

// One run of the list. Texts are CP932; empty result texts for races still to come.
struct DeepRun {
  std::string dataKind;      // RA data kind
  std::string courseName;    // racecourse name, never empty for a held run
  std::string date, raceKey, raceNumber, courseCode;
  std::string raceName;      // the short name (6 bytes)
  std::string grade;         // grade code (1)
  std::string classText;     // GradeClassText
  int distance = 0;
  std::string track, surface;  // "芝" "ダ" "障"
  std::string fieldSize, going, racePace, passingOrder;
  std::string trainerName;   // jockey window
  std::string jockeyName;    // trainer window
  std::string horseName, sex, weight, blinker, horseNumber;
  std::string arrival, finish, time, corners, style, popularity;
  int winPayout = 0, placePayout = 0, quinellaPayout = 0;
  std::string last3f, rival, margin, myPace;
  int interval = -1;         // trainer window: rest interval class (0..7, 900, 901, -1)
  int weightChange = 999;    // trainer window: body-weight change in kg, 999 unknown
};

// Items of the period box: "最近４週", then "最近１年" … "昨年度" (not for a retired subject),
// then one "YYYY年度" per year down to the subject's oldest year.
std::vector<std::string> DeepPeriodItems(const DeepSubject& subject, int todayYear);

// The dates of item index (YYYYMMDD; a run is taken when from < date ≤ to).
struct DeepPeriod {
  std::string from, to;
};
DeepPeriod DeepPeriodOf(int index, const DeepSubject& subject, const std::string& todayDate, int todayYear);

// True when the rows of item index count back from the newest ("鞍前"), false when they count
// from the oldest ("戦目").
bool DeepListCountsBack(int index, const DeepSubject& subject);

struct DeepList {
  std::vector<DeepRun> runs;        // slot 1 (the newest) first
  std::string oldestDate, newestDate;  // of the entries taken (loaded or not); empty: none
  // KikanLbl and KikanLbl2.
  std::string PeriodText() const;
  std::string PeriodText2() const;
};

// Reads the subject's index file from its end for the period and loads each run taken; pump
// is called for every entry (it keeps the program answering). Holds one record-file cache for
// the whole build. A missing index file gives an empty list. Throws FileError when a store
// file cannot be read.
DeepList BuildDeepList(const DeepSubject& subject, const DeepPeriod& period, const std::function<void()>& pump);

// Loads one run of the race for the subject: horseNumber is the index entry's ("00" unknown),
// occurrence the n-th of the subject's runners of that race for an entry without number.
// False when the race, the runner file or the runner is missing, or the race was cancelled
// or deleted.
bool LoadDeepRun(const DeepSubject& subject, std::string_view raceKey, std::string_view horseNumber,
                 int occurrence, DeepRun& run);

// The rest interval class of the horse's run in the race: 0 consecutive weeks, 1..7 free
// weeks between, 900 a rest, 901 the horse's first run in its index, -1 unknown.
int RestIntervalClass(std::string_view horseId, std::string_view raceKey);

}  // namespace zk
