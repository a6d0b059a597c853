#pragma once
// The race-card state: the one program-wide record of what the card has open. The race-day
// dialog chooses a day, the day loader fills the day buffers, the race loader the current race
// and its runners; the card pages, the prediction, the bet window, the detail windows and the
// card dialogs read it. One instance, `Card`; its start values are those of a program with no
// card open, and Reset() brings them back (start-up and tests).
//
// Indexing: every array is 1-based as the card counts (element 0 is unused). Runner arrays
// cover card rows 1..18 (a row is the horse number on a drawn card, the place in name order on
// an undrawn one, the place in the expected-runner list on a projected one); past-run arrays
// are [row][past run 1..5], past run 1 the newest; day arrays are [course slot 1..4][race slot
// 1..15]; entry arrays cover entries 1..300 (user input belongs to entries). A text[n] is a
// CP932 text of at most n bytes: writers cut what they assign.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zk {

inline constexpr int kMaxRunners = 18;
inline constexpr int kPastRunSlots = 5;
inline constexpr int kMaxCourses = 4;
inline constexpr int kMaxRaceSlots = 15;
inline constexpr int kMaxEntries = 300;

// A 1-based array of n elements: [1..n] are used, [0] is not.
template <class T, std::size_t N>
using Slots = std::array<T, N + 1>;
template <class T>
using PerRunner = Slots<T, kMaxRunners>;
template <class T>
using PerPastRun = PerRunner<Slots<T, kPastRunSlots>>;
template <class T>
using PerRaceSlot = Slots<Slots<T, kMaxRaceSlots>, kMaxCourses>;
template <class T>
using PerEntry = Slots<T, kMaxEntries>;

// Cell colours of the past-run arrays ($BBGGRR).
inline constexpr std::uint32_t kPastRunWinnerColour = 0xD0D0FF;
inline constexpr std::uint32_t kPastRunSecondColour = 0xFFD0D0;
inline constexpr std::uint32_t kPastRunPlainColour = 0xFFFFFF;

struct CardState {
  // ---- Day selection (race-day dialog and the openers of other windows) ----
  std::string ChosenRaceDay;              // text[8] YYYYMMDD
  std::uint8_t CardKind = 0;              // 0 no card, 1 final card, 3 projected card
  std::uint8_t ChosenDayPrevMark = 0;     // 1: the day line carries "前" (comments also of the day before)
  std::uint8_t CardKindAtLoad = 0;        // CardKind when the day was loaded
  int SelectedCourse = 0;                 // course slot
  int SelectedRace = 0;                   // race slot (on entry to the day loader: 0 key race, else a number)

  // ---- Day buffers (day loader) ----
  std::string DayRaceRecords;             // whole RA (final) or TK (projected) records, deleted ones left out
  std::string DayRunnerRecords;           // whole SE records of racecourses 01..10 (final card)
  std::string ProjectedRunnerText;        // per TK record 18 names of 36 bytes
  PerRaceSlot<int> DayRaceOffsets{};      // byte position of each race slot's record in DayRaceRecords
  PerRaceSlot<int> DayRaceFileRecords{};  // its record number in the day's file (TK: its expected-runner block)
  PerRaceSlot<PerRunner<int>> DayRunnerOffsets{};  // position in DayRunnerRecords; -1 none
  int DayCourseCount = 0;                 // at most 4
  Slots<std::string, kMaxCourses> CourseCodes;  // TCourseCode, display order
  Slots<std::uint8_t, kMaxCourses> CourseRaceCounts{};        // at most 15
  Slots<std::uint8_t, kMaxCourses> CourseFirstRaceNumbers{};  // key race slot
  Slots<std::uint8_t, kMaxCourses> CourseGoing{};             // 1 良, 2 稍重, 3 重, 4 不良
  PerRaceSlot<std::string> DayRaceLabels;  // text[9]
  std::string RunnerHorseRecords;          // whole UM records of the day's opened races
  int RunnerHorseRecordsLength = 0;        // a multiple of the UM length
  PerRunner<int> RunnerHorseRecordOffsets{};  // -1: the horse has no record
  PerRaceSlot<bool> RaceHorseRecordsLoaded{};

  // ---- Current race (race loader) ----
  int CurrentCourseIndex = 0;
  int CurrentRaceIndex = 0;
  std::string RaceDataKind;               // text[1]
  int RunnerCount = 0;                    // rows on the card, 0..18
  std::string RaceDate = "00000000";      // text[8]
  std::string RaceYear = "0000";          // text[4]
  std::string RaceWeekday;                // text[2]
  int RaceNumber = 0;
  std::string RaceNumberText;             // text[2]
  std::string RaceCourseCode;             // text[2]
  std::string RaceCourseName;             // text[4]
  std::string RaceKey;                    // TRaceKey, 16
  std::string RaceName;                   // text[60]
  std::string RaceShortName;              // text[60]
  std::string RaceName3;                  // text[6]
  std::string RaceGradeText;              // text[6]
  std::string RaceClassText;              // text[4]
  std::string RaceKindCode;               // text[2]
  std::string RaceSymbolCode;             // text[3]
  std::string CurrentRaceCondition;       // text[80]
  std::string RaceRunningCount;           // text[3], "0" none
  int RaceDistance = 0;                   // metres
  std::string RaceTrackCode;              // text[2]
  std::string RaceSurface;                // text[2] "芝" "ダ" "障"
  std::string RaceTurn;                   // text[6]
  std::string RaceStartTime = "00000000";  // text[8]
  std::uint8_t RaceStartHour = 0;
  std::uint8_t RaceStartMinute = 0;
  std::string RaceGoing;                  // text[4] "良" "稍重" "重" "不良"
  std::string AnnouncedGoing;             // text[4]
  Slots<int, 5> RacePrizes{};             // places 1..5, 100 yen
  Slots<int, 5> RacePrizesWithAdded{};
  Slots<std::string, 3> CourseRecordTexts;  // header, latest record line, record time
  int CourseRecordFound = 0;              // matching course records, 0..1000
  std::string RacePaceText;               // text[2]
  std::uint8_t StyleCountLead = 0;        // running runners of style 逃, 先, 好
  std::uint8_t StyleCountFront = 0;
  std::uint8_t StyleCountMid = 0;
  // Distance band of the race for comparable past runs, and its window (band ± 200).
  int RaceDistanceLow = 0;
  int RaceDistanceHigh = 0;
  int DistanceWindowLow = 0;
  int DistanceWindowHigh = 0;
  std::string PaceVerdictText;            // text[12]

  // ---- Flags ----
  std::uint8_t CardLoaded = 0;            // most card handlers do nothing while 0
  std::array<std::uint8_t, 2> CardNotFinal{};  // [0] draw not fixed, [1] virtual horse numbers
  std::uint8_t FinishKnown = 0;
  std::uint8_t WeightsKnown = 0;
  bool UserPredictionLoaded = false;
  // (The race-day dialog's open flag is WindowFlags.RaceDayDialogOpen, core/window_flags.h.)

  // ---- Runner arrays (rows 1..18) ----
  PerRunner<int> RunnerEntryIndex{};      // entry of the row; 0 beyond RunnerCount
  PerRunner<std::uint8_t> RunnerBrackets{};
  PerRunner<std::string> RunnerNames;     // text[36]
  PerRunner<std::string> RunnerHorseIds;  // THorseId
  PerRunner<std::string> RunnerSexAge;    // text[4]
  PerRunner<int> RunnerBirthYears{};
  PerRunner<std::string> RunnerJockeyNames;  // text[8]
  PerRunner<std::string> RunnerJockeyCodes;  // TJockeyCode
  PerRunner<std::string> RunnerJockeyBases;
  PerRunner<int> RunnerJockeyWinRates{};   // per mille, -1 too few rides
  PerRunner<int> RunnerJockeyTop3Rates{};
  PerRunner<std::string> RunnerWeights;    // text[4]
  PerRunner<std::string> RunnerBlinkers;   // text[1]
  PerRunner<std::string> RunnerTrainerNames;  // text[8]
  PerRunner<std::string> RunnerTrainerCodes;  // TTrainerCode
  PerRunner<std::string> RunnerTrainerBases;  // text[6]
  PerRunner<std::string> RunnerOwnerNames;    // text[12]
  PerRunner<std::string> RunnerSireIds;       // TBreedingNo
  PerRunner<std::string> SireNames;           // text[36]
  PerRunner<std::string> HorseSymbolCode;     // text[2]
  PerRunner<std::string> OriginMark1, OriginMark2, OriginMark3;  // text[6]
  PerRunner<std::string> RunnerClassEarnings;  // text[9], 100 yen
  PerRunner<std::string> RunnerTotalPrize;     // text[9], 100 yen
  // Finish-count lines (TFinishCounts, text[12]).
  PerRunner<std::string> RunnerRecordTurfGood, RunnerRecordTurfHeavy, RunnerRecordDirtGood,
      RunnerRecordDirtHeavy, RunnerRecordRightTurn, RunnerRecordLeftTurn, RunnerRecordJump, RunnerRecordAll;
  // Starts and first-or-second places of the runner whose lines are being built.
  double RecordStartCount = 0;
  double RecordTopTwoCount = 0;
  PerRunner<std::string> TopTwoRateText;       // text[4]
  PerRunner<std::uint8_t> PastRunCount{};
  PerRunner<std::string> RunnerRestTexts;      // text[10]
  PerRunner<int> RestMonths{}, RestWeeks{};
  PerRunner<std::string> RunnerBaseStyles, RunnerStyles, RunnerFrontExperience;  // text[2]
  PerRunner<std::uint8_t> RunnerStyleFit{};    // 2 favoured, 1 neutral
  PerRunner<int> TopTwoBodyWeightMin{}, TopTwoBodyWeightMax{};
  // The open race's best runs (1..5 runs back, 0 none) and the body weight of each: like
  // ProgramMarks below, their one home; the engine writes them, everyone else reads them here.
  PerRunner<int> BestRunNumber{}, BestRunBodyWeight{};
  PerRunner<std::uint8_t> ScratchCode{};       // 0 running, 1 取消, 2 発走除外, 3 競走除外
  PerRunner<std::uint8_t> JockeyChanged{};
  PerRunner<std::string> PreviousJockeyNames;  // text[8]
  PerRunner<std::string> PreviousJockeyCodes;  // text[5]
  PerRunner<std::string> PreviousWeights;      // text[4]
  PerRunner<std::string> FinishPositionText;   // text[2]
  PerRunner<std::string> BodyWeightText;       // text[9] ("480(+120)")
  PerRunner<std::string> WinOddsRaw, WinOddsText;  // text[4]
  PerRunner<std::string> PopularityText;       // text[2]
  // The open race's program marks (◎ ○ ▲ △ × 注 ？ or empty): their one home. The engine
  // writes them (predict's ShowPredictionOnCard, after a computation or a restored prediction);
  // the card's tabs and dialogs, the engine's outputs, the bets and the painted pages read them.
  PerRunner<std::string> ProgramMarks;  // text[2]
  PerRunner<std::string> TrainingMark;  // text[2]

  // ---- Past runs [row 1..18][past run 1..5] (the past-run reader) ----
  // A past run is present when its PastRunCourseNames text is not empty.
  PerPastRun<std::string> PastRunKeys;         // TRaceKey
  PerPastRun<std::string> PastRunDates;        // text[8]
  PerPastRun<std::string> PastRunCourseCodes;  // text[2]
  PerPastRun<std::string> PastRunCourseNames;  // text[4]
  PerPastRun<std::string> PastRunRaceNumbers;  // text[2]
  PerPastRun<std::string> PastRunShortNames;   // text[6]
  PerPastRun<std::string> PastRunGradeCodes;   // text[4]
  PerPastRun<std::string> PastRunRaceTypes;    // text[2]
  PerPastRun<std::string> PastRunSymbolCodes;  // text[3]
  PerPastRun<std::string> PastRunClassTexts;   // text[4]
  PerPastRun<int> PastRunDistances{};
  PerPastRun<std::string> PastRunTrackCodes;   // text[2]
  PerPastRun<std::string> PastRunRegisteredCounts;  // text[2]
  PerPastRun<std::string> PastRunFieldSizes;   // text[2]
  PerPastRun<std::string> PastRunSurfaces;     // text[2]
  PerPastRun<std::string> PastRunGoings;       // text[2]
  PerPastRun<std::string> PastRunRacePaces;    // text[4]
  PerPastRun<std::string> PastRunPassingOrders;  // text[70]
  PerPastRun<std::string> PastRunDataKinds;    // text[1]
  PerPastRun<std::string> PastRunHorseNumbers;  // text[2]
  PerPastRun<std::string> PastRunBlinkers;     // text[1]
  PerPastRun<std::string> PastRunJockeyCodes;  // text[5]
  PerPastRun<std::string> PastRunWeightJockeys;  // text[12]
  PerPastRun<std::string> PastRunBodyWeights;  // text[3]
  PerPastRun<std::string> PastRunArrivals;     // text[2]
  PerPastRun<std::string> PastRunFinishes;     // text[2]
  PerPastRun<std::uint32_t> PastRunColours{};
  PerPastRun<std::string> PastRunTimes;        // text[4]
  PerPastRun<std::string> PastRunCorners;      // text[8]
  PerPastRun<std::string> PastRunStyles;       // text[2]
  PerPastRun<std::string> PastRunPopularities;  // text[2]
  PerPastRun<std::string> PastRunLast3F;       // text[3]
  PerPastRun<std::string> PastRunEarlyPace;    // text[4]
  PerPastRun<std::string> PastRunOpponents;    // text[36]
  PerPastRun<std::string> PastRunMargins;      // text[3]
  PerPastRun<bool> PastRunFastestFinish{};
  PerPastRun<std::string> PastRunOwnPaces;     // text[4]
  // The run read last: its class-earnings amount and prize money (8 digits, 100 yen).
  std::string PastRunClassEarnings = "00000000";
  std::string PastRunPrizeTotal = "00000000";

  // ---- Entries 1..300 (user input; per nominee on a projected card) ----
  int EntryCount = 0;                     // nominees of a projected card, else RunnerCount
  PerEntry<std::string> NomineeNames;     // text[36]
  PerEntry<std::string> NomineeHorseIds;  // THorseId
  PerEntry<std::string> UserMarks;        // text[2]
  PerEntry<std::string> UserComments;     // text[200]
  PerEntry<Slots<bool, kPastRunSlots>> DisregardFlags{};

  // ---- Odds of the loaded race (odds loader) ----
  PerRunner<std::string> PlaceOddsMinRaw, PlaceOddsMaxRaw;  // text[4]
  PerRunner<std::string> PlaceOddsText;                     // text[8]
  Slots<std::string, 36> BracketOdds;                       // text[5]
  Slots<std::string, 153> QuinellaOdds;                     // text[6]
  Slots<std::string, 153> WideOddsMin, WideOddsMax;         // text[5]
  Slots<std::string, 306> ExactaOdds;                       // text[6]
  Slots<std::string, 816> TrioOdds;                         // text[6]
  Slots<std::string, 4896> TrifectaOdds;                    // text[7]
  PerRunner<std::string> ExactaSyntheticOdds, QuinellaSyntheticOdds;  // text[4]
  PerRunner<std::string> WideSyntheticOdds;                           // text[8]
  std::array<std::int64_t, 9> OddsSalesTotals{};  // 0 all, 1 win … 8 trifecta, 100 yen
  std::string OddsStampText;              // text[6]
  std::string OddsDataKind = "0";         // text[1]
  std::uint8_t OddsSource = 0;            // 1 data service, 2 second service
  bool OddsLoaded = false;

  // ---- Training and comments of the loaded race ----
  PerRunner<std::string> TrainingRank;    // text[2]
  PerRunner<std::string> TrainingPhrase;  // text[6]
  PerRunner<std::string> TrainingLinesLast, TrainingLinesThisWeek;
  std::string CardTrainingRecords;        // 743 bytes per runner
  std::string DayCommentText;             // 2050 bytes per comment record
  int DayCommentCount = 0;
  PerRunner<int> RunnerCommentOffsets{};  // 1-based position in DayCommentText; -1 none
  bool CardTrainingLoaded = false;
  bool HillTrainingLoaded = false;
  bool CommentsLoaded = false;

  // ---- The card pages' own state ----
  int SelectedCardRow = 0;     // highlighted runner row (0 none)
  int SelectedCardColumn = 0;  // hovered: 1..5 a past run, -1 and -2 runner columns, 0 nothing
  // The odds tab's selected runner and the partner of its triple grid (rows, 1 on opening).
  int OddsGridSelection = 1;
  int OddsGridPartner = 1;
  int MouseX = 0;              // last pointer position over a card page's image
  int MouseY = 0;
  std::uint8_t SameRaceHighlighted = 0;
  std::uint8_t PastRunDisplayMode = 1;
  // The career panel is drawn again with the next past-run panel; the detail strip shows the
  // race's prize money.
  std::uint8_t CareerPanelRedraw = 1;
  std::uint8_t PrizePanelShown = 0;
  // The race-day list's remembered selection, kept between its showings: the year box's item
  // (-1 none yet) and the chosen line of the year's race days.
  int RaceDayYearIndex = -1;
  int RaceDayGridRow = 0;
  // The design left edge of the header's turning label.
  int RaceTurnLabelLeft = 0;

  CardState();
  void Reset();
  // Empties past run `slot` of `row`: every past-run array of the slot (colour plain, flags off).
  void ClearPastRun(int row, int slot);
};

extern CardState Card;

// The state part of closing the card (the card page also clears its images, its racecourse and
// race boxes and sets its going box to 良): no card loaded, no race header, past runs shown in
// the first mode. The day buffers stay.
void ResetRaceCardState();

}  // namespace zk
