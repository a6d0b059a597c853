#pragma once
// The jockey and trainer detail windows' halves: the texts prepared from one jockey record
// (KS) or trainer record (CH) of the yearly master file, for every statistics mode, so that a
// change of mode or line mode only puts other prepared texts into the labels.

#include <array>
#include <string>
#include <string_view>

namespace zk {

enum class PersonKind { kJockey, kTrainer };

// Statistics modes (1 "総" flat and jump, 2 "平" flat, 3 "障" jump) are indexed 0..2 here.
struct PersonSide {
  std::string name;         // trailing full-width blanks removed
  std::string kana;         // the half-width kana halves joined
  std::string age;          // full-width digits, "？" for an unknown birth date
  std::string birth;        // a date text
  std::string affiliation;  // "美浦 …", "栗東", "地方 …" …
  std::string retiredYear;  // empty while active
  std::string firstRide, firstWin;  // jockeys
  std::string licence;              // trainers: "1998年（２９年目）"
  std::array<std::string, 3> gradedDates, gradedTexts;
  std::array<std::string, 3> careerLines;
  std::array<std::array<std::string, 3>, 3> careerRates;  // [mode][win, top two, top three]
  std::string thisYearSpan, lastYear;
  std::array<std::array<std::string, 3>, 2> totals;                       // [this, last year][mode]
  std::array<std::array<std::array<std::string, 10>, 3>, 2> courseLines;  // [year][mode][racecourse]
  std::array<std::array<std::string, 6>, 2> distanceLines;                // [year][band], jockeys
};

// The ten racecourses of the lines, in their order (東京 中山 京都 阪神 中京 札幌 小倉 新潟 福島 函館).
extern const std::array<const char*, 10> kPersonCourseNames;

// year + "年" + month + "月" + day + "日", a month or day below 10 one full-width digit.
std::string DateText(std::string_view yyyymmdd);
// A two-digit number without its leading "0", a single digit full-width ("07" → "７").
std::string ShortNumberText(std::string_view twoDigits);
// w.s.t.r （n戦，w勝） and the three rates as right-aligned texts without "%".
std::string CareerLine(int w, int s, int t, int r);
std::array<std::string, 3> CareerRates(int w, int s, int t, int r);

// Decodes a whole record of the kind (its exact length). Throws std::invalid_argument when a
// count field is damaged (not digits).
PersonSide DecodePersonRecord(PersonKind kind, std::string_view record);

// Finds the subject's record for the date (the date's year's file, else this year's, else last
// year's) and decodes it. False when the code names no record, or the record found is short or
// damaged; the side is left empty then.
bool LoadPersonRecord(PersonKind kind, std::string_view date, std::string_view code, PersonSide& side);

}  // namespace zk
