/*
 * Rebuilds one race's card state from store records the way the race loader does, then snapshots
 * the card values that race-day changes may touch so a test can compare them before and after.
 * LoadCardFromStore reads the race record, scans the whole day's runner file for records of that
 * race, sorts them by horse number and writes everything into course 1, race 1 of the global Card.
 * PictureOfCard flattens selected Card fields into a map from name to UTF-8 text, and
 * ChangedValues diffs two such maps. Both pictures must come from PictureOfCard so that they hold
 * the same names.
 */
#pragma once
// The card state of one race filled from the store as the race loader fills it (the race's
// record and its runners' records as the day's images, the header and runner values the
// race-day changes compare), and a field-by-field picture of what those changes may touch.

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/runner_texts.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk::test {

// Reads the file as raw bytes; a file that cannot be opened yields an empty string, so the runner
// scan below then finds no runners.
inline std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads race `key` into course slot 1, race slot 1 of the card; false when the store has no
// race record for it.
inline bool LoadCardFromStore(const std::string& key) {
  std::string path;
  const std::int64_t at = FindRaceRecord(key, path);
  if (at < 0) return false;
  const std::string ra = ReadFileBytes(path, at, layout::RA.kLength);
  std::vector<std::string> runners;
  const std::string day = WholeFile(RunnerRecordFile(key));
  // Steps through the day's file one whole runner record at a time; a trailing partial record is
  // never read because p plus the record length must fit.
  for (std::size_t p = 0; p + layout::SE.kLength <= day.size(); p += layout::SE.kLength) {
    const std::string se = day.substr(p, layout::SE.kLength);
    // The day's file holds runners of other races too, so only records whose race key equals key
    // are kept.
    if (Read(se, layout::SE.raceKey) == key) runners.push_back(se);
  }
  // Compares horse numbers as text, so row 1 gets the lowest; with zero-padded numbers "02" sorts
  // before "10".
  std::sort(runners.begin(), runners.end(), [](const std::string& a, const std::string& b) {
    return Read(a, layout::SE.horseNumber) < Read(b, layout::SE.horseNumber);
  });
  // Copied out before Reset and written back after it, so CourseGoing comes out of the reload as
  // it went in, whatever Reset does to the card.
  const auto going = Card.CourseGoing;  // the day's, kept across the day's races
  Card.Reset();
  CardState& c = Card;
  c.CourseGoing = going;
  c.CardLoaded = 1;
  c.CardKind = 1;
  c.SelectedCourse = c.CurrentCourseIndex = 1;
  c.SelectedRace = c.CurrentRaceIndex = 1;
  c.DayRaceRecords = ra;
  // The day's race records hold only this one record, so its offset for course 1, race 1 is 0.
  c.DayRaceOffsets[1][1] = 0;
  c.RaceKey = key;
  c.RaceDataKind = std::string(Read(ra, layout::RA.dataKind));
  c.RaceStartTime = ToFullWidth(Read(ra, layout::RA.startTime));
  // The start time is read as HHMM text: "1535" gives hour 15 and minute 35; std::stoi throws when
  // the text has no leading digits.
  c.RaceStartHour = static_cast<std::uint8_t>(std::stoi(std::string(Read(ra, layout::RA.startTime).substr(0, 2))));
  c.RaceStartMinute = static_cast<std::uint8_t>(std::stoi(std::string(Read(ra, layout::RA.startTime).substr(2, 2))));
  c.RaceDistance = std::stoi(std::string(Read(ra, layout::RA.distance)));
  c.RaceTrackCode = std::string(Read(ra, layout::RA.track));
  // Codes 23 and 24 take the dirt label, any other code above 50 the second label, and the rest
  // the turf label.
  const int track = std::stoi(c.RaceTrackCode);
  const bool dirt = track == 23 || track == 24;
  c.RaceSurface = dirt ? J("ダ") : track > 50 ? J("障") : J("芝");
  // Code 52 reads the dirt going byte although its label is not dirt; other codes above 50 read
  // the turf going byte.
  const char code = (dirt || track == 52) ? ra[layout::RA.dirtGoing.offset] : ra[layout::RA.turfGoing.offset];
  // Only bytes '2', '3' and '4' pick their own labels; any other byte, blank included, falls back
  // to the first label.
  c.RaceGoing = code == '2' ? J("稍重") : code == '3' ? J("重") : code == '4' ? J("不良") : J("良");
  // Runners past kMaxRunners are dropped, which keeps the lowest horse numbers because of the
  // sort.
  c.RunnerCount = static_cast<int>(std::min<std::size_t>(runners.size(), kMaxRunners));
  // Rows are 1-based, so index 0 of each runner array is not written here.
  for (int i = 1; i <= c.RunnerCount; ++i) {
    const std::string& se = runners[static_cast<std::size_t>(i - 1)];
    const auto row = static_cast<std::size_t>(i);
    // Each offset is the length of DayRunnerRecords before the append, so the records sit back to
    // back in row order: row 1 at 0, row 2 at one record length.
    c.DayRunnerOffsets[1][1][row] = static_cast<int>(c.DayRunnerRecords.size());
    c.DayRunnerRecords += se;
    c.RunnerEntryIndex[row] = i;
    c.RunnerHorseIds[row] = std::string(Read(se, layout::SE.horseId));
    c.RunnerNames[row] = std::string(Read(se, layout::SE.horseName));
    c.RunnerJockeyCodes[row] = std::string(Read(se, layout::SE.jockeyCode));
    const std::string_view abnormal = Read(se, layout::SE.abnormality);
    // Only abnormality text that compares between "1" and "3" becomes a scratch code; "0" or
    // blanks give 0.
    c.ScratchCode[row] = abnormal >= "1" && abnormal <= "3" ? static_cast<std::uint8_t>(abnormal[0] - '0') : 0;
    const std::string_view weight = Read(se, layout::SE.bodyWeight);
    // A weight of "000", "999" or blanks counts as unweighed, but the display text is still filled
    // for that runner.
    const bool weighed = weight != "000" && weight != "999" && weight != "   ";
    c.BodyWeightText[row] = BodyWeightDisplay(Read(se, layout::SE.bodyWeightAndChange));
    if (weighed) c.WeightsKnown = 1;
    c.FinishPositionText[row] = FinishPositionDisplay(Read(se, layout::SE.place));
    if (!c.FinishPositionText[row].empty()) c.FinishKnown = 1;
  }
  // When no runner was weighed, every weight text is cleared, including rows past RunnerCount.
  if (!c.WeightsKnown) {
    for (auto& text : c.BodyWeightText) text.clear();
  }
  c.EntryCount = c.RunnerCount;
  return true;
}

// The card values the race-day changes may touch, by name ("BodyWeightText[3]"), in UTF-8.
using CardPicture = std::map<std::string, std::string>;
// Text held in CP932 is converted to UTF-8, while codes and numbers are copied or printed as they
// are. Every course and runner slot is listed, loaded or not, so any two pictures hold the same
// names.
inline CardPicture PictureOfCard() {
  const CardState& c = Card;
  CardPicture p;
  p["RaceDataKind"] = c.RaceDataKind;
  p["RaceStartTime"] = Cp932ToUtf8(c.RaceStartTime);
  p["RaceStartHour"] = std::to_string(c.RaceStartHour);
  p["RaceStartMinute"] = std::to_string(c.RaceStartMinute);
  p["RaceDistance"] = std::to_string(c.RaceDistance);
  p["RaceTrackCode"] = c.RaceTrackCode;
  p["RaceSurface"] = Cp932ToUtf8(c.RaceSurface);
  p["RaceGoing"] = Cp932ToUtf8(c.RaceGoing);
  for (int k = 1; k <= kMaxCourses; ++k) p["CourseGoing[" + std::to_string(k) + "]"] = std::to_string(c.CourseGoing[static_cast<std::size_t>(k)]);
  p["WeightsKnown"] = std::to_string(c.WeightsKnown);
  p["FinishKnown"] = std::to_string(c.FinishKnown);
  for (int i = 1; i <= kMaxRunners; ++i) {
    const auto row = static_cast<std::size_t>(i);
    const std::string at = "[" + std::to_string(i) + "]";
    p["BodyWeightText" + at] = Cp932ToUtf8(c.BodyWeightText[row]);
    p["FinishPositionText" + at] = Cp932ToUtf8(c.FinishPositionText[row]);
    p["RunnerJockeyCodes" + at] = c.RunnerJockeyCodes[row];
    p["ScratchCode" + at] = std::to_string(c.ScratchCode[row]);
  }
  return p;
}

// The values that differ between two pictures, as they are in `after`.
inline CardPicture ChangedValues(const CardPicture& before, const CardPicture& after) {
  CardPicture changed;
  for (const auto& [name, value] : after) {
    // before.at throws std::out_of_range for a name missing from before; names found only in
    // before are not reported.
    if (before.at(name) != value) changed[name] = value;
  }
  return changed;
}

}  // namespace zk::test
