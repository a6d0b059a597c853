/*
 * Loads each runner's training for the card from two sources and formats it for display. The hill
 * source walks the daily HC files backward with FindHillTrainingFile, and RunnerHillTraining keeps
 * one horse's line with the most timed furlongs, fastest first, plus a count of its workouts;
 * LoadHillTraining builds one such line for the week before the previous run and one for the week
 * before this race. The card source reads the second service's card or results archive, keeps one
 * record per horse number of this race, and derives a rank letter, the strongest phrase and a mark
 * from it. LoadTraining runs the hill load once per card and the card load on every call.
 */
#include "card/training.h"

#include <algorithm>
#include <array>

#include "card/card_state.h"
#include "card/keibadou_files.h"
#include "card/odds.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

// A phrase's index in this list is its code in TrainingPhraseCode; entries are compared after
// conversion through J, three full-width characters each.
constexpr std::array<std::string_view, 16> kPhrases = {
    "　　　", "向正面", "バカ付", "楽走　", "馬なり", "バテる", "余力　", "稍強め",
    "末強め", "直強め", "強め　", "稍一杯", "末一杯", "直一杯", "一杯　", "叩一杯"};

// Strips half-width blanks only; an all-blank or empty input gives an empty string.
std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// A furlong total "0525" as " 52.5"'s digits "52.5"; "00.0" blanks; not starting with "0":
// "99.9".
std::string TotalTime(std::string_view t) {
  // Input shorter than four bytes gives four blanks, so the columns of TimesLine keep their
  // widths.
  if (t.size() < 4) return "    ";
  if (t[0] != '0') return "99.9";
  const std::string s = std::string(t.substr(1, 2)) + "." + t[3];
  return s == "00.0" ? "    " : s;
}

// Three digits with an implied decimal: "123" gives "12.3"; "000" and input shorter than three
// bytes give four blanks.
std::string LastFurlong(std::string_view t) {
  if (t.size() < 3) return "    ";
  const std::string s = std::string(t.substr(0, 2)) + "." + t[2];
  return s == "00.0" ? "    " : s;
}

// Four six-byte columns, each two blanks and a four-byte value: the last 4F, 3F and 2F totals,
// then the last furlong, as "  52.5  38.1  25.0  12.3". Blank furlongs keep their width, so two
// lines compare column by column.
std::string TimesLine(std::string_view rec) {
  const auto& h = layout::HC;
  return "  " + TotalTime(Read(rec, h.last4f)) + "  " + TotalTime(Read(rec, h.last3f)) + "  " +
         TotalTime(Read(rec, h.last2f)) + "  " + LastFurlong(Read(rec, h.lastFurlong));
}

// Replaces every occurrence; the next search starts after the inserted text, so a replacement that
// contains the searched text is not searched again.
std::string Replace(std::string s, std::string_view from, std::string_view to) {
  for (auto at = FindChars(s, from); at != std::string::npos; at = FindChars(s, from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

// Maps the evaluation code to the letter shown after 調教 on the card; a blank or any other code
// gives "－".
std::string RankLetter(char code) {
  switch (code) {
    case '1': return J("Ｓ");
    case '2': return J("Ｂ");
    case '3': return J("Ｄ");
    case '4': return J("Ａ");
    case '5': return J("Ｃ");
    default: return J("－");
  }
}

// Maps the record's training-mark code to a prediction mark; any other code gives a full-width
// blank.
std::string MarkOf(char code) {
  switch (code) {
    case '0': return J("◎");
    case '1': return J("○");
    case '2': return J("▲");
    case '3': return J("△");
    case '4': return J("×");
    default: return J("　");
  }
}

char ByteAt(std::string_view rec, const Field& f) {
  const std::string_view v = Read(rec, f);
  return v.empty() ? '\0' : v[0];
}

// The evaluation of the latest workout of a card record: workout 3, else 2, else 1.
char LatestEvaluation(std::string_view rec) {
  // w runs 3, 2, 1 and the loop ends at 0; a record whose three evaluations are all blank gives '
  // ', which RankLetter shows as "－".
  for (std::size_t w = 3; w >= 1; --w) {
    const char e = ByteAt(rec, layout::KeibadouCard.workouts.At(w - 1, layout::KeibadouWorkoutEntry.evaluation));
    if (e != ' ') return e;
  }
  return ' ';
}

// A results record laid out as a card record: its mark and its one workout in the card's
// places, the card's other workouts and comment blank.
std::string AsCardRecord(std::string_view rec) {
  const auto& k = layout::KeibadouCard;
  // The card and results layouts share their fields up to the training mark, so that prefix is
  // copied as is. The rest is padded with blanks to the card length before the results record's
  // mark and single workout go into the card's places, the workout in slot 1.
  std::string card(rec.substr(0, k.trainingMark.offset));
  card.resize(k.kLength, ' ');
  Write(card, k.trainingMark, Read(rec, layout::KeibadouResult.trainingMark));
  Write(card, k.workouts.At(0), Read(rec, layout::KeibadouResult.workout));
  return card;
}

// The strongest phrase among the workouts before this race.
std::string StrongestPhrase(std::string_view rec) {
  std::string best = J("　　　");
  int bestCode = 0;
  const auto& w = layout::KeibadouWorkoutEntry;
  for (std::size_t i = 0; i < 3; ++i) {
    // A workout whose when field reads '0' takes no part, and neither does a phrase that is short
    // or all blank.
    if (ByteAt(rec, layout::KeibadouCard.workouts.At(i, w.when)) == '0') continue;
    const std::string_view phrase = Read(rec, layout::KeibadouCard.workouts.At(i, w.phrase));
    if (phrase.size() < 6 || phrase == "      ") continue;
    std::string p = NormalisedTrainingPhrase(phrase);
    const int code = TrainingPhraseCode(p);
    // Strictly greater, so on equal codes the earlier workout's phrase stays; with no usable
    // workout the result is three full-width blanks.
    if (code > bestCode) {
      best = p;
      bestCode = code;
    }
  }
  return best;
}

}  // namespace

int TrainingPhraseCode(std::string_view phrase) {
  // Linear search over the 16 entries; the match is exact, so callers pass a phrase that has
  // already been through NormalisedTrainingPhrase.
  for (std::size_t i = 0; i < kPhrases.size(); ++i) {
    if (phrase == J(kPhrases[i])) return static_cast<int>(i);
  }
  return 99;
}

std::string NormalisedTrainingPhrase(std::string_view phrase) {
  std::string p = Replace(std::string(phrase.substr(0, 6)), J("馬ナリ"), J("馬なり"));
  const std::string& full = J("　");
  if (p.size() >= 6 && (p.substr(4, 2) == full || p.substr(4, 2) == "  ")) p = p.substr(0, 4);
  // Runs only when the end was not closed up, so at most one blank character is removed.
  if (p.size() >= 6 && p.substr(2, 2) == full) p = p.substr(0, 2) + p.substr(4, 2);
  p = Replace(p, J("強目"), J("強め"));
  while (p.size() + 2 <= 6) p += full;
  return p;
}

bool FindHillTrainingFile(std::string_view date, std::string_view lowerBound, std::string& path,
                          std::string& fileDate) {
  path.clear();
  fileDate.clear();
  // A malformed or zero date finds nothing. The date itself is never checked, because the first
  // step already goes one day back.
  if (!IsDigitField(date, 8) || LeadingNumber(date) == 0) return false;
  std::string d(date);
  for (int step = 0; step < 7; ++step) {
    PumpWait();
    d = DateBackDays(d, 1);
    // YYYYMMDD strings sort in date order, so a plain string comparison stops the walk at
    // lowerBound; each call tries at most seven days.
    if (d < lowerBound) return false;
    const std::string file = HillTrainingFile(d);
    if (FileExists(file)) {
      path = file;
      fileDate = d;
      return true;
    }
  }
  return false;
}

std::string RunnerHillTraining(std::string_view fromDate, std::string_view lowerBound, std::string_view horseId) {
  std::string best, chosen, path, fileDate;
  int count = 0;
  std::string date(fromDate);
  RecordReader reader;
  // Each found file's date becomes the next starting point, so files are read newest first; the
  // walk ends when seven days pass with no file or when lowerBound is passed.
  while (FindHillTrainingFile(date, lowerBound, path, fileDate)) {
    if (reader.Open(path, kHillTrainingRecordLength)) {
      for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
        if (Read(rec, layout::HC.horseId) != horseId) continue;
        const std::string line = TimesLine(rec);
        const std::string trimmed = Trimmed(line), bestTrimmed = Trimmed(best);
        // The line with more timed furlongs wins, since blank leading columns make the trimmed
        // line shorter. Among lines of equal length the lexically smaller one, which has the lower
        // times column by column, wins, and a later equal line replaces the earlier one.
        if (best.empty() || trimmed.size() > bestTrimmed.size() ||
            (trimmed.size() == bestTrimmed.size() && line <= best)) {
          best = line;
          const std::string_view time = Read(rec, layout::HC.time);
          const bool miho = ByteAt(rec, layout::HC.centre) == '0';
          chosen = fileDate.substr(4, 2) + "/" + fileDate.substr(6, 2) + " " + std::string(time.substr(0, 2)) + ":" +
                   std::string(time.substr(std::min<std::size_t>(2, time.size()))) +
                   (miho ? J(" 美浦坂路") : J(" 栗東坂路")) + line;
        }
        // Every record of the horse is counted, not only the chosen one.
        ++count;
      }
      reader.Close();
    }
    date = fileDate;
  }
  if (chosen.empty()) return {};
  const std::string n = std::to_string(count);
  return chosen + J("　") + (count < 10 ? ToFullWidth(n) : n) + J("本");
}

void LoadHillTraining() {
  CardState& c = Card;
  HourglassScope hourglass;
  for (int i = 1; i <= c.RunnerCount; ++i) {
    // PastRunDates[i][1] is the runner's latest past run. Its window is the seven days up to and
    // including that date, because the search starts one day after it.
    const std::string& last = c.PastRunDates[i][1];
    c.TrainingLinesLast[i].clear();
    if (IsDigitField(last, 8) && LeadingNumber(last) > 0) {
      c.TrainingLinesLast[i] =
          RunnerHillTraining(DateForwardDays(last, 1), DateBackDays(last, 6), c.RunnerHorseIds[i]);
    }
    c.TrainingLinesThisWeek[i].clear();
    // This race's window likewise covers the seven days ending on RaceDate.
    if (IsDigitField(c.RaceDate, 8)) {
      c.TrainingLinesThisWeek[i] =
          RunnerHillTraining(DateForwardDays(c.RaceDate, 1), DateBackDays(c.RaceDate, 6), c.RunnerHorseIds[i]);
    }
  }
  c.HillTrainingLoaded = true;
}

void LoadCardTraining() {
  CardState& c = Card;
  c.CardTrainingRecords.clear();
  // Rank and phrase are reset for every slot up to kMaxRunners, so a load that stops early leaves
  // blanks; TrainingMark is set only in the per-runner loop below.
  for (int i = 1; i <= kMaxRunners; ++i) {
    c.TrainingRank[i] = J("　");
    c.TrainingPhrase[i] = J("　　　");
  }
  c.CardTrainingLoaded = false;
  // Nothing is loaded for CardKind 3, for a card that is not final, or for a malformed chosen day.
  if (c.CardKind == 3 || c.CardNotFinal[0] != 0 || !IsDigitField(c.ChosenRaceDay, 8)) return;

  bool results = false;
  std::string path = ImportCardArchive(c.ChosenRaceDay, false);
  // Fallbacks in order: the day's card archive, then the previous day's card archive, then the
  // day's results archive, whose records are converted with AsCardRecord.
  if (!FileExists(path)) path = ImportCardArchive(DateBackDays(c.ChosenRaceDay, 1), true);
  if (!FileExists(path)) {
    path = ImportResultArchive(c.ChosenRaceDay);
    results = true;
  }
  RecordReader reader;
  const std::size_t length = results ? layout::KeibadouResult.kLength : layout::KeibadouCard.kLength;
  if (path.empty() || !reader.Open(path, length)) return;

  // The race's records by horse number; a partial record at the end is no record.
  PerRunner<std::string> byNumber;
  const auto& k = layout::KeibadouCard;
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    // Both record kinds are read through the card layout's race-key fields, which lie in the
    // shared prefix; the course code goes through AltCourseCode so it matches the card's code.
    if (LeadingNumber(Read(rec, k.raceNumber)) != c.RaceNumber || Read(rec, k.date) != c.RaceDate ||
        AltCourseCode(Read(rec, k.course)) != c.RaceCourseCode) {
      continue;
    }
    const std::string_view number = Read(rec, k.horseNumber);
    const auto n = IsDigitField(number, 2) ? LeadingNumber(number) : 0;
    // The first record for a horse number wins; a number that is not two digits or falls outside
    // 1..kMaxRunners is skipped.
    if (n < 1 || n > kMaxRunners || !byNumber[static_cast<std::size_t>(n)].empty()) continue;
    byNumber[static_cast<std::size_t>(n)] = results ? AsCardRecord(rec) : std::string(rec);
    c.CardTrainingLoaded = true;
  }
  if (!c.CardTrainingLoaded) return;
  // Here row i is horse number i. A runner without a record gets a blank mark and a blank record
  // of full length, so CardTrainingRecords stays one fixed-length record per row, in row order.
  for (int i = 1; i <= c.RunnerCount; ++i) {
    const std::string& rec = byNumber[static_cast<std::size_t>(i)];
    if (rec.empty()) {
      c.TrainingMark[i] = J("　");
      c.CardTrainingRecords.append(k.kLength, ' ');
      continue;
    }
    c.TrainingRank[i] = RankLetter(LatestEvaluation(rec));
    c.TrainingPhrase[i] = StrongestPhrase(rec);
    c.TrainingMark[i] = MarkOf(ByteAt(rec, k.trainingMark));
    c.CardTrainingRecords.append(rec);
  }
}

void LoadTraining() {
  // Hill lines are loaded once per card, guarded by HillTrainingLoaded; the card source is
  // reloaded on every call.
  if (gSettings.TrainingSource == 1 && !Card.HillTrainingLoaded) LoadHillTraining();
  LoadCardTraining();
}

}  // namespace zk
