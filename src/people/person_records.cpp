/*
 * Turns one jockey (KS) or trainer (CH) master record into the texts of a PersonSide, and finds
 * and reads that record from the store. DecodePersonRecord fixes a reference date first, because
 * age, the trainer's season, and the this-year and last-year captions all depend on it. It then
 * reads the three statistics blocks: block 0 is this year, block 1 last year, and block 2 the
 * career. Count throws std::invalid_argument for a non-digit count, and so does a short block.
 * LoadPersonRecord catches that exception and reports it as a failed load with an emptied side.
 */
#include "people/person_records.h"

#include <stdexcept>

#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

// Entry k names the racecourse whose code is kLineCourseCodes[k], so the two arrays must stay in
// the same order.
const std::array<const char*, 10> kPersonCourseNames = {"東京", "中山", "京都", "阪神", "中京",
                                                        "札幌", "小倉", "新潟", "福島", "函館"};

namespace {

using layout::CH;
using layout::GradedWinEntry;
using layout::KS;
using layout::StatsBlockEntry;

// The racecourse codes of the lines' order.
constexpr std::array<int, 10> kLineCourseCodes = {5, 6, 8, 9, 7, 1, 10, 4, 3, 2};

// There are six distance bands, three on turf and three on dirt. Index n is the n-th distance
// group of a statistics block.
const char* const kBandNames[6] = {"芝短", "芝中", "芝長", "ダ短", "ダ中", "ダ長"};

// Works like ShortNumberText: "05" becomes the full-width "５", "12" stays "12", and "00" becomes a
// full-width zero.
std::string DayPart(std::string_view two) {
  if (two.size() == 2 && two[0] == '0') return ToFullWidth(two.substr(1));
  return std::string(two);
}

// Throwing here, rather than returning zero, makes a damaged count fail the whole decode.
int Count(std::string_view digits) {
  const auto v = ParseInt(digits);
  if (!v) throw std::invalid_argument("count");
  return *v;
}

// A name field cut before its first full-width blank.
std::string CutAtBlank(std::string_view field) {
  const std::size_t at = FindChars(field, J("　"));
  return TrimName(field.substr(0, at));
}

// Only a single-character code from A to H (there is no E) has a grade text. Any other code gives
// an empty text inside the brackets.
std::string GradeText(std::string_view code) {
  static const std::array<std::pair<char, const char*>, 7> kGrades = {
      {{'A', "ＧⅠ"}, {'B', "ＧⅡ"}, {'C', "ＧⅢ"}, {'D', "重賞"}, {'F', "JGⅠ"}, {'G', "JGⅡ"}, {'H', "JGⅢ"}}};
  for (const auto& [c, text] : kGrades) {
    if (code.size() == 1 && code[0] == c) return J(text);
  }
  return {};
}

// The first ride or first win: date, racecourse, race number and "Ｒ ", horse, finishing place.
std::string RideText(std::string_view key, std::string_view horse, std::string_view place) {
  // A key whose year is "0000" means there was no such ride, so the text stays empty.
  if (key.substr(0, 4) == "0000") return {};
  // Key layout: characters 0–7 hold the date, 8–9 the racecourse code, and 14–15 the race number.
  // A race number of "00" is left out.
  std::string text = DateText(key.substr(0, 8)) + " " + CourseCodeName(key.substr(8, 2));
  if (key.substr(14, 2) != "00") text += ShortNumberText(key.substr(14, 2)) + J("Ｒ ");
  text += CutAtBlank(horse);
  // The first win passes no place, and a place of "00" is also left out.
  if (!place.empty() && place != "00") text += J("（") + ShortNumberText(place) + J("着）");
  return text;
}

// The six counts of a group, or their sum over two groups.
std::array<int, 6> Counts(std::string_view a, std::string_view b = {}) {
  // Each group holds six six-digit counts (36 bytes). Count i starts at byte i·6, and group b is
  // added position by position when it is given.
  std::array<int, 6> c{};
  for (std::size_t i = 0; i < 6; ++i) {
    c[i] = Count(a.substr(i * 6, 6)) + (b.empty() ? 0 : Count(b.substr(i * 6, 6)));
  }
  return c;
}

}  // namespace

std::string DateText(std::string_view d) {
  // A text shorter than eight characters gives an empty date text.
  if (d.size() < 8) return {};
  return std::string(d.substr(0, 4)) + J("年") + DayPart(d.substr(4, 2)) + J("月") + DayPart(d.substr(6, 2)) +
         J("日");
}

std::string ShortNumberText(std::string_view two) {
  if (two.size() == 2 && two[0] == '0') return ToFullWidth(two.substr(1));
  return std::string(two);
}

std::string CareerLine(int w, int s, int t, int r) {
  const int n = w + s + t + r;
  return std::to_string(w) + "." + std::to_string(s) + "." + std::to_string(t) + "." + std::to_string(r) + J(" （") +
         std::to_string(n) + J("戦，") + std::to_string(w) + J("勝）");
}

std::array<std::string, 3> CareerRates(int w, int s, int t, int r) {
  const int n = w + s + t + r;
  // Each rate is k·100/n rounded half up, and 0 when n is 0. A value below 100 gets one leading
  // space.
  auto rate = [n](int k) {
    const int v = n > 0 ? static_cast<int>(k * 100.0 / n + 0.5) : 0;
    return v < 100 ? " " + std::to_string(v) : std::to_string(v);
  };
  // The three rates are for wins, top two (w+s) and top three (w+s+t). For 3,2,1,4 over 10 runs
  // they are " 30", " 50" and " 60".
  return {rate(w), rate(w + s), rate(w + s + t)};
}

PersonSide DecodePersonRecord(PersonKind kind, std::string_view r) {
  const bool jockey = kind == PersonKind::kJockey;
  const Field gradedWins = jockey ? KS.gradedWins : CH.gradedWins;
  const Field stats = jockey ? KS.stats : CH.stats;
  // Block n is the n-th repeat of the stats field: 0 this year, 1 last year, 2 career.
  auto block = [&](std::size_t n) { return Read(r, stats.At(n)); };
  PersonSide p;

  // Reference date: the date the record was made, or 31 December of its this-year block.
  std::string reference(Read(r, KS.madeDate));
  const std::string_view blockYear = Read(block(0), StatsBlockEntry.year);
  // A record made after its this-year block's year is dated to 31 December of that year. For
  // example, made 20240110 with block year 2023 gives 20231231. A non-numeric year gives refYear
  // 0.
  if (reference.substr(0, 4) > blockYear) reference = std::string(blockYear) + "1231";
  const int refYear = ParseInt(reference.substr(0, 4)).value_or(0);

  const std::string_view birth = Read(r, KS.birthDate);
  if (birth != "00000000") {
    int age = refYear - ParseInt(birth.substr(0, 4)).value_or(0);
    // Age drops by one while the birthday is still ahead in the reference year. Born 19800615 with
    // reference 20231231 gives 43; with reference 20240110 it gives 44 − 1 = 43.
    if (birth.substr(4, 4) > std::string_view(reference).substr(4, 4)) --age;
    p.age = ToFullWidth(std::to_string(age));
  } else {
    p.age = J("？");
  }
  p.birth = DateText(birth);
  // Only a retired flag of "1" sets retiredYear, taken from the cancel date's year; otherwise it
  // stays empty.
  if (Read(r, KS.retired) == "1") p.retiredYear = std::string(Read(r, KS.cancelDate).substr(0, 4));
  p.name = TrimFullWidthRight(Read(r, KS.name));
  p.kana = JoinNameHalves(Read(r, jockey ? KS.kanaName : CH.kanaName));

  const std::string_view area = Read(r, jockey ? KS.area : CH.area);
  const std::string_view region = Read(r, jockey ? KS.invitedRegion : CH.invitedRegion);
  static const char* const kAreas[] = {"美浦", "栗東", "地方", "外国"};
  // Area '1' to '4' maps to index 0 to 3. Any other value gives −1 and two full-width blanks.
  const int a = area.size() == 1 && area[0] >= '1' && area[0] <= '4' ? area[0] - '1' : -1;
  p.affiliation = a < 0 ? J("　　") : J(kAreas[a]);
  if (a >= 2) p.affiliation += " " + std::string(region);
  // Jockeys attached to the two home centres (index 0 or 1) show their trainer's short name. An
  // all-blank short name shows "フリー".
  if (jockey && a >= 0 && a < 2) {
    const std::string_view trainer = Read(r, KS.trainerShortName);
    p.affiliation += " " + (trainer == J("　　　　") ? J("フリー") : TrimFullWidthRight(trainer));
  }

  if (jockey) {
    p.firstRide = RideText(Read(r, KS.firstRideKey), Read(r, KS.firstRideHorseName), Read(r, KS.firstRidePlace));
    p.firstWin = RideText(Read(r, KS.firstWinKey), Read(r, KS.firstWinHorseName), {});
  } else {
    const int licence = ParseInt(Read(r, CH.licenceDate).substr(0, 4)).value_or(0);
    // The season counts the licence year as year 1. Licence 1998 with refYear 2024 gives 27. Only
    // a season from 0 to 9 is written with a full-width digit.
    const int season = refYear - licence + 1;
    p.licence = std::string(Read(r, CH.licenceDate).substr(0, 4)) + J("年（") +
                (season <= 9 && season >= 0 ? ToFullWidth(std::to_string(season)) : std::to_string(season)) +
                J("年目）");
  }

  for (std::size_t k = 0; k < 3; ++k) {
    const std::string_view win = Read(r, gradedWins.At(k));
    const std::string_view date = Read(win, GradedWinEntry.date);
    // An entry with a short date or year "0000" is skipped, so its date and text stay empty.
    if (date.size() < 8 || date.substr(0, 4) == "0000") continue;
    p.gradedDates[k] = std::string(date.substr(0, 4)) + "." + std::string(date.substr(4, 2)) + "." +
                       std::string(date.substr(6, 2));
    p.gradedTexts[k] = CutAtBlank(Read(win, GradedWinEntry.horseName)) + J(jockey ? "騎乗 " : "出走 ") +
                       CutAtBlank(Read(win, GradedWinEntry.shortRaceName)) + J("（") +
                       GradeText(Read(win, GradedWinEntry.grade)) + J("）勝利");
  }

  // Career from block 2: flat and jump together, flat, jump.
  const std::string_view career = block(2);
  // A block shorter than its layout throws, and LoadPersonRecord turns that into a failed load.
  if (career.size() < StatsBlockEntry.kLength) throw std::invalid_argument("block");
  // 36 bytes is one group of six six-digit counts.
  const std::string_view flatGroup = career.substr(StatsBlockEntry.flatCounts.offset, 36);
  const std::string_view jumpGroup = career.substr(StatsBlockEntry.jumpCounts.offset, 36);
  // The modes are ordered 総, 平, 障: flat plus jump, flat only, jump only.
  const std::array<std::array<int, 6>, 3> careers = {Counts(flatGroup, jumpGroup), Counts(flatGroup),
                                                     Counts(jumpGroup)};
  for (std::size_t m = 0; m < 3; ++m) {
    const auto& c = careers[m];
    // The last three counts of the group are summed into the fourth figure of the career line.
    const int rest = c[3] + c[4] + c[5];
    p.careerLines[m] = CareerLine(c[0], c[1], c[2], rest);
    p.careerRates[m] = CareerRates(c[0], c[1], c[2], rest);
  }

  // Date text of the reference date's month and day.
  p.thisYearSpan = std::to_string(refYear) + J("年 ～") + DayPart(std::string_view(reference).substr(4, 2)) + J("月") +
                   DayPart(std::string_view(reference).substr(6, 2)) + J("日");
  // lastYear is always the year before the reference year, not before the record's made date.
  p.lastYear = std::to_string(refYear - 1) + J("年");

  // Group n of a repeated field starts at its offset plus n strides, and each group is 36 bytes
  // long.
  auto group = [](std::string_view b, const Field& f, std::size_t n) {
    return b.substr(f.offset + n * f.stride, 36);
  };
  for (std::size_t y = 0; y < 2; ++y) {
    const std::string_view b = block(y);
    if (b.size() < StatsBlockEntry.kLength) throw std::invalid_argument("block");
    const std::string_view f = b.substr(StatsBlockEntry.flatCounts.offset, 36);
    const std::string_view j = b.substr(StatsBlockEntry.jumpCounts.offset, 36);
    p.totals[y] = {J("全　") + RecordRatesText(f, j), J("全　") + RecordRatesText(f, {}),
                   J("全　") + RecordRatesText(j, {})};
    for (std::size_t line = 0; line < 10; ++line) {
      const std::size_t w = static_cast<std::size_t>(kLineCourseCodes[line] - 1);
      const std::string_view cf = group(b, StatsBlockEntry.courseCountsA, w);
      const std::string_view cj = group(b, StatsBlockEntry.courseCountsB, w);
      const std::string name = J(kPersonCourseNames[line]);
      // Mode 0 combines the A and B groups, mode 1 uses A only, and mode 2 uses B only.
      p.courseLines[y][0][line] = name + RecordRatesText(cf, cj);
      p.courseLines[y][1][line] = name + RecordRatesText(cf, {});
      p.courseLines[y][2][line] = name + RecordRatesText(cj, {});
    }
    // Distance lines are filled only for jockeys and only once per year, with no per-mode split.
    if (jockey) {
      for (std::size_t band = 0; band < 6; ++band) {
        p.distanceLines[y][band] = J(kBandNames[band]) + RecordRatesText(group(b, StatsBlockEntry.distanceCounts, band), {});
      }
    }
  }
  return p;
}

bool LoadPersonRecord(PersonKind kind, std::string_view date, std::string_view code, PersonSide& side) {
  // The side is emptied before anything else, so every false return leaves it empty.
  side = PersonSide{};
  const bool jockey = kind == PersonKind::kJockey;
  std::string path;
  // A negative offset means no record was found for the code in any of the files searched. path
  // receives the file where the record was found.
  const std::int64_t at = jockey ? FindJockeyRecord(date, code, path) : FindTrainerRecord(date, code, path);
  if (at < 0) return false;
  const std::size_t length = jockey ? KS.kLength : CH.kLength;
  const std::string record = ReadFileBytes(path, at, length);
  // A short read (for example, a truncated file) fails instead of being decoded.
  if (record.size() != length) return false;
  try {
    side = DecodePersonRecord(kind, record);
  } catch (const std::invalid_argument&) {
    // Only std::invalid_argument is caught here; any other exception reaches the caller.
    side = PersonSide{};
    return false;
  }
  return true;
}

}  // namespace zk
