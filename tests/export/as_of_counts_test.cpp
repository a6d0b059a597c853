// The counts of a horse as of an earlier race, as the card, the horse window, the export and the
// newspaper give them: the horse record's totals less its runs on or after the race. Each case
// builds two stores: the store as it is now (the later runs stored, the horse record counting
// them) and the store as it stood on the race day (no later runs, the record without them). Every
// reader must give the same as of the race on both: whatever the later runs are (corrected,
// deleted, cancelled, their race record stored after their runner record, a horse number the
// index no longer agrees with), they come out of the record exactly.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "export/legacy_records.h"
#include "horse/horse_pane.h"
#include "platform/text/cp932.h"
#include "predict/newspaper/newspaper.h"
#include "settings/settings.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {
namespace {

using layout::RA;
using layout::SE;
using layout::UM;
using testing::AddHorseRun;
using testing::AddRecord;
using testing::ServiceRecord;
using testing::SetField;

constexpr std::string_view kHorse = "2021100001";
constexpr std::string_view kRaceDay = "20240601";
const std::string& HorseName() { return J("アズオブ"); }

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string Key(std::string_view date, int race) { return std::string(date) + "05010" + "1" + Two(race); }
std::string OtherHorse(std::string_view date, int n) { return "2021" + std::string(date.substr(4, 4)) + Two(n); }

// One run of the horse: its race (racecourse 05, turf 1600 m unless changed) and its record.
struct HorseDay {
  std::string date;
  static HorseDay On(std::string_view day) {
    HorseDay r;
    r.date = std::string(day);
    return r;
  }
  std::string place = "01";
  std::string abnormality = "0";
  int prize = 1000, added = 0;
  std::string going = "1";
  std::string track = "11";
  std::string raceKind = "13";
  char raceDataKind = '7', runnerDataKind = '7';
  std::string number = "02";  // in its runner record
  std::string indexed;         // in the horse's race index, when it differs
  bool raceAfterRunners = false;  // the race stored after another race of the day, its runners before
};

// The horse record's counts of the runs it counts (final results that were run).
struct HorseTotals {
  std::array<int, 6> overall{}, jra{};
  std::array<std::array<int, 6>, 4> turfGoing{};
  std::array<int, 6> turfLeft{}, turfRight{};
  std::array<std::array<int, 6>, 3> turfDistance{};
  long long prize = 0, added = 0, earnings = 0;
};

std::string Counts(const std::array<int, 6>& c) {
  std::string t;
  for (int n : c) t += std::string(n < 100 ? (n < 10 ? "00" : "0") : "") + std::to_string(n);
  return t;
}
std::string Digits(long long v, std::size_t width) {
  std::string t = std::to_string(v);
  return std::string(width - t.size(), '0') + t;
}

std::string RaceOf(const HorseDay& r, int race, int registered) {
  return ServiceRecord("RA", r.raceDataKind,
                       {{RA.raceKey, Key(r.date, race)},
                        {RA.weekday, "1"},
                        {RA.raceKind, r.raceKind},
                        {RA.youngestCondition, "005"},
                        {RA.distance, "1600"},
                        {RA.track, r.track},
                        {RA.turfGoing, r.going},
                        {RA.registered, Two(registered)},
                        {RA.starters, Two(registered)}});
}

std::string RunnerOf(std::string_view date, int race, std::string_view id, std::string_view number, char kind,
                     std::string_view place, std::string_view abnormality, int prize, int added) {
  return ServiceRecord("SE", kind,
                       {{SE.raceKey, Key(date, race)},
                        {SE.horseNumber, number},
                        {SE.horseId, id},
                        {SE.horseName, id == kHorse ? HorseName() : J("ホカノウマ")},
                        {SE.arrival, place},
                        {SE.place, place},
                        {SE.abnormality, abnormality},
                        {SE.time, "1345"},
                        {SE.last3f, "345"},
                        {SE.corners, "02020202"},
                        {SE.popularity, "01"},
                        {SE.prize, Digits(prize, 8)},
                        {SE.addedPrize, Digits(added, 8)}});
}

// Stores the run's day (three runners, the horse one of them) and indexes it; adds what the
// horse record counts of it to totals.
void StoreRun(const HorseDay& r, HorseTotals& totals) {
  const int race = r.raceAfterRunners ? 2 : 1;
  const std::string ra = RaceOf(r, race, 3);
  std::vector<std::string> runners;
  for (int n = 1; n <= 3; ++n) {
    if (Two(n) == r.number) {
      runners.push_back(RunnerOf(r.date, race, kHorse, r.number, r.runnerDataKind, r.place, r.abnormality, r.prize,
                                 r.added));
    } else {
      runners.push_back(RunnerOf(r.date, race, OtherHorse(r.date, n), Two(n), '7', Two(n), "0", 0, 0));
    }
  }
  if (r.raceAfterRunners) {
    // The day's race 1 came first in the race file, yet its runners after race 2's.
    for (const std::string& se : runners) AddRecord(se);
    HorseDay first = r;
    first.raceDataKind = '7';
    AddRecord(RaceOf(first, 1, 2));
    for (int n = 1; n <= 2; ++n) AddRecord(RunnerOf(r.date, 1, OtherHorse(r.date, 10 + n), Two(n), '7', Two(n), "0", 0, 0));
    AddRecord(ra);
  } else {
    AddRecord(ra);
    for (const std::string& se : runners) AddRecord(se);
  }
  AddRecord(ServiceRecord("HR", '2', {{layout::HR.raceKey, Key(r.date, race)}}));  // the day's payouts
  AddHorseRun(kHorse, Key(r.date, race), r.indexed.empty() ? r.number : r.indexed);

  const bool final = (r.raceDataKind == '7') && (r.runnerDataKind == '7');
  const int place = std::atoi(r.place.c_str());
  // A horse stopped or fallen ran: it counts among the others.
  const bool ran = place > 0 || r.abnormality == "4" || r.abnormality == "5";
  if (!final || !ran) return;
  const std::string finish = place > 0 ? r.place : J(r.abnormality == "4" ? "止" : "失");
  const std::size_t group = static_cast<std::size_t>(place > 0 ? std::min(place, 6) - 1 : 5);
  ++totals.overall[group];
  ++totals.jra[group];
  ++totals.turfGoing[static_cast<std::size_t>(std::atoi(r.going.c_str()) - 1)][group];
  const int track = std::atoi(r.track.c_str());
  if (track >= 11 && track <= 16) ++totals.turfLeft[group];
  if (track >= 17 && track <= 22) ++totals.turfRight[group];
  ++totals.turfDistance[0][group];
  totals.prize += r.prize;
  totals.added += r.added;
  totals.earnings += std::atoll(EarningsClassAmount(Key(r.date, race), J("芝"), r.raceKind, Read(ra, RA.grade),
                                                    Read(ra, RA.youngestCondition), finish, "0",
                                                    Digits(r.prize, 8)).c_str());
}

void StoreHorse(const HorseTotals& t) {
  std::string um = ServiceRecord("UM", '1', {{UM.horseId, kHorse},
                                             {UM.birthDate, "20210405"},
                                             {UM.name, HorseName()},
                                             {UM.sex, "1"},
                                             {UM.trainerRegion, "1"},
                                             {UM.trainerCode, "01001"}});
  for (std::size_t k = 0; k < 6; ++k) SetField(um, UM.overallCounts.At(k), Digits(t.overall[k], 3));
  SetField(um, UM.jraCounts, Counts(t.jra));
  for (std::size_t g = 0; g < 4; ++g) SetField(um, UM.turfGoingCounts.At(g), Counts(t.turfGoing[g]));
  SetField(um, UM.turfLeftCounts, Counts(t.turfLeft));
  SetField(um, UM.turfRightCounts, Counts(t.turfRight));
  for (std::size_t b = 0; b < 3; ++b) SetField(um, UM.turfDistanceCounts.At(b), Counts(t.turfDistance[b]));
  SetField(um, UM.flatPrize, Digits(t.prize, 9));
  SetField(um, UM.flatAdded, Digits(t.added, 9));
  SetField(um, UM.flatEarnings, Digits(t.earnings, 9));
  AddRecord(um);
}

// What the four readers give for the horse as of the race on kRaceDay, and what they read of
// the days after it beyond each later run's race file and its runner record.
struct AsOf {
  std::vector<std::string> card, pane, paper;
  std::string exported;
  int exportMissing = 0;
  std::vector<std::string> laterReads;
};

// The kind (two characters) of a day file dated after the race day, else empty.
std::string LaterDayFileKind(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.size() < 10 || !IsDigitField(std::string_view(name).substr(2, 8), 8)) return {};
  return name.substr(2, 8) > kRaceDay ? name.substr(0, 2) : std::string();
}

AsOf ReadAsOf() {
  AsOf out;
  Card.Reset();
  CardHooks.Reset();
  Card.ChosenRaceDay = kRaceDay;
  Card.CardKind = 1;
  Card.SelectedCourse = 1;
  Card.SelectedRace = 11;
  {
    // The card reads a later day's race file whole, of its runner file the horse's record alone.
    RecordFileCache files;
    EXPECT_TRUE(OpenRaceDay(0));
    for (const std::string& path : files.FilePaths()) {
      const std::string kind = LaterDayFileKind(path);
      if (!kind.empty() && kind != "RA") out.laterReads.push_back("card, whole: " + path);
    }
  }
  const CardState& c = Card;
  EXPECT_EQ(c.RunnerHorseIds[1], kHorse);
  out.card = {c.RunnerRecordAll[1],       c.RunnerRecordTurfGood[1], c.RunnerRecordTurfHeavy[1],
              c.RunnerRecordDirtGood[1],  c.RunnerRecordDirtHeavy[1], c.RunnerRecordRightTurn[1],
              c.RunnerRecordLeftTurn[1],  c.RunnerRecordJump[1],      c.RunnerClassEarnings[1],
              c.RunnerTotalPrize[1],      c.TopTwoRateText[1],        std::to_string(c.PastRunCount[1])};
  for (int slot = 1; slot <= 5; ++slot) out.card.push_back(c.PastRunKeys[1][slot] + c.PastRunFinishes[1][slot]);

  std::optional<FileReadLog> log;
  log.emplace();
  const CareerRecord career = CountCareer(1);
  for (const std::string& path : log->Paths()) {
    if (!LaterDayFileKind(path).empty()) out.laterReads.push_back("newspaper: " + path);
  }
  for (int n : career.distance) out.paper.push_back(std::to_string(n));
  for (int n : career.course) out.paper.push_back(std::to_string(n));

  HorsePane horse;
  horse.horseId = kHorse;
  horse.name = HorseName();
  PaneLoadContext context;
  context.raceDate = kRaceDay;
  context.surface = J("芝");
  context.showLatest = 0;
  log.emplace();
  const HorsePaneData pane = LoadHorsePane(horse, context);
  for (const std::string& path : log->Paths()) {
    const std::string kind = LaterDayFileKind(path);
    if (!kind.empty() && kind != "RA" && kind != "SE") out.laterReads.push_back("horse window: " + path);
  }
  const HorseProfileTexts t = ProfileTextsOf(horse, pane, 0);
  out.pane = {t.ageSex, t.prize,  t.turfGood, t.turfHeavy, t.dirtGood, t.dirtHeavy, t.right,
              t.left,   t.all,    t.rate,     t.jump,      t.career,   t.best,
              std::to_string(pane.profile.classEarnings), std::to_string(pane.RunCount())};

  LegacyBuild build;
  out.exportMissing = BuildLegacyHorseRecord(
      build, {std::string(kRaceDay), "13", "20240531", HorseName().substr(0, 2), std::string(kHorse), "01001"},
      out.exported);
  return out;
}

// A store: the horse's runs before the race, the race, and the later runs when asked for.
AsOf StoreAndRead(const std::vector<HorseDay>& later, bool withLater) {
  testing::TempFolder folder;
  Core.Reset();
  Core.DataFolder = folder.str();
  Core.SetToday("20241201");
  gSettings.DataSourceMode = 14;
  // Three runs before the store began, which the horse record counts and no index lists.
  HorseTotals totals;
  totals.overall = {1, 0, 0, 1, 0, 1};
  totals.jra = totals.overall;
  totals.turfGoing[0] = totals.overall;
  totals.turfLeft = totals.overall;
  totals.turfDistance[0] = totals.overall;
  totals.prize = 700;
  totals.earnings = 400;
  HorseDay early1 = HorseDay::On("20240406");
  early1.place = "02";
  HorseDay early2 = HorseDay::On("20240504");
  early2.going = "3";
  StoreRun(early1, totals);
  StoreRun(early2, totals);
  // The race itself: the horse alone in race 11.
  const HorseDay today = HorseDay::On(kRaceDay);
  AddRecord(RaceOf(today, 11, 1));
  AddRecord(RunnerOf(kRaceDay, 11, kHorse, "01", '7', "03", "0", 300, 0));
  AddHorseRun(kHorse, Key(kRaceDay, 11), "01");
  ++totals.overall[2];
  ++totals.jra[2];
  ++totals.turfGoing[0][2];
  ++totals.turfLeft[2];
  ++totals.turfDistance[0][2];
  totals.prize += 300;
  if (withLater) {
    for (const HorseDay& r : later) StoreRun(r, totals);
  }
  StoreHorse(totals);
  AsOf read = ReadAsOf();
  Card.Reset();
  CardHooks.Reset();
  Core.Reset();
  gSettings.Reset();
  return read;
}

TEST(AsOfCounts, LaterRunsComeOutOfTheHorseRecordForEveryReader) {
  auto run = [](const char* date) { return HorseDay::On(date); };
  auto with = [](HorseDay r, auto change) {
    change(r);
    return r;
  };
  struct Case {
    const char* what;
    std::vector<HorseDay> later;
    // The horse's record is not where its race places it (deleted, or the races stored in
    // another order): the day's runners are searched, read whole.
    bool searched = false;
  };
  const Case cases[] = {
      {"no later run", {}},
      {"a later win and a later fourth", {run("20240706"), with(run("20240803"), [](HorseDay& r) { r.place = "04"; })}},
      {"a later place corrected to third", {with(run("20240706"), [](HorseDay& r) { r.place = "03"; })}},
      {"a later run corrected to scratched",
       {with(run("20240706"), [](HorseDay& r) {
          r.place = "00";
          r.abnormality = "1";
          r.prize = 0;
        })}},
      {"a later run stopped", {with(run("20240706"), [](HorseDay& r) {
         r.place = "00";
         r.abnormality = "4";
         r.prize = 0;
       })}},
      {"a later prize corrected", {with(run("20240706"), [](HorseDay& r) {
         r.prize = 5400;
         r.added = 120;
       })}},
      {"a later going corrected to heavy", {with(run("20240706"), [](HorseDay& r) { r.going = "3"; })}},
      {"a later track corrected to right-handed", {with(run("20240706"), [](HorseDay& r) { r.track = "17"; })}},
      {"a later race kind corrected", {with(run("20240706"), [](HorseDay& r) { r.raceKind = "14"; })}},
      {"a later runner record deleted",
       {with(run("20240706"), [](HorseDay& r) { r.runnerDataKind = '0'; }), run("20240803")},
       true},
      {"a later race cancelled", {with(run("20240706"), [](HorseDay& r) {
         r.raceDataKind = '9';
         r.runnerDataKind = '9';
       })}},
      {"a later race stored after its runners",
       {with(run("20240706"), [](HorseDay& r) { r.raceAfterRunners = true; })},
       true},
      {"a later horse number the index does not agree with",
       {with(run("20240706"), [](HorseDay& r) { r.indexed = "03"; })}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AsOf now = StoreAndRead(c.later, true);
    const AsOf then = StoreAndRead(c.later, false);
    EXPECT_EQ(now.card, then.card) << "card";
    EXPECT_EQ(now.pane, then.pane) << "horse window";
    EXPECT_EQ(now.paper, then.paper) << "newspaper";
    EXPECT_EQ(now.exported, then.exported) << "export";
    std::vector<std::string> needless = now.laterReads;
    if (c.searched) std::erase_if(needless, [](const std::string& r) { return r.starts_with("card, whole:"); });
    EXPECT_EQ(needless, std::vector<std::string>());
    // The runs the export finds missing are its count less every entry of the index, the later
    // ones included.
    EXPECT_EQ(now.exportMissing, std::max(0, then.exportMissing - static_cast<int>(c.later.size()))) << "export";
  }
}

}  // namespace
}  // namespace zk::test
