#pragma once
// Program-wide state of the race result window: the race on show (its header values, laps,
// corners, base and record times), its runners and the order of the grid's rows, the texts
// the window shows, and the memos and after-race comments of the race. One instance,
// `Result`; Reset() gives the state of a program whose result window was never opened.
//
// Runner slots are numbered by horse number from 1 and sized by the race's runner count, so
// that a race registered with more than 18 runners (the first list) never writes past them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// One runner of the race on show, as the grid shows it.
struct ResultRunner {
  bool present = false;          // a runner record was found for the slot
  std::string name;              // 36 bytes as delivered
  std::string horseId;           // THorseId
  std::string markCode;          // horse mark code (2)
  std::string sexAge;            // "牡４", "ｾﾝ10", "　？"
  std::string trainerCode;       // TTrainerCode
  std::string trainerShortName;  // 8 bytes
  std::string weightCarried;     // "５７", "57.5", " "
  std::string jockeyCode;        // TJockeyCode
  std::string jockeyShortName;   // up to 8 bytes
  std::string bodyWeight;        // "480(+12)"
  int abnormality = 0;           // 0 none, 1 取消, 2-3 除外, 4 中止, 5 失格, 6 落馬, 7 降着
  int arrival = 0;
  int finish = 0;
  int horseNumber = 0;           // the record's number (0 while numbers are not drawn)
  std::string timeDigits;        // "1345" (m ss d), "0000" none
  std::string time;              // "1.34.5", "0.00.0" none
  std::string marginCode;        // 3
  std::string lastFurlongs;      // "34.5", "00.0" none
  int lastFurlongsTenths = 0;
  std::string cornerDigits;      // the eight digits of the four corner positions
  std::string corners;           // " 1- 1- 2- 1"
  std::string odds;              // "12.3", " 124", "999-", four blanks
  std::string popularity;        // "１", "12", "--", ""
  std::string prize;             // six characters, " " for none
  std::string pace;              // " Ｍ", "遅Ｍ", "----"
  std::string speedIndex;        // "52", " 9", two blanks
};

// The header values of the race on show.
struct ResultRaceHeader {
  std::string date;            // YYYYMMDD
  std::string weekday;         // one kanji
  std::string courseCode;      // 2
  std::string trackCode;       // 2
  std::string courseFullName;  // "東京"
  std::string raceNumber;      // 2 digits
  int distance = 0;
  std::string surface;         // "芝", "ダ", "障"
  std::string starters;        // the race record's starter count (2)
};

// The texts of the window's header labels.
struct ResultHeaderTexts {
  std::string kaisai;          // KaisaiLbl "２回東京３日"
  std::string hiduke;          // HidukeLbl "24/05/12" (+ start time)
  std::string race;            // RaceLbl
  std::string jouken;          // JoukenLbl
  std::string course;          // CourseLbl
  std::string recordHeading;   // RecordMidashiLbl
  std::string record;          // RecordLbl
  std::string furlongHeading;  // grid heading of column 6
};

inline constexpr int kResultColumns = 18;
inline constexpr int kResultMinRows = 20;  // the grid's rows at least (heading, runners, empty)

struct ResultWindowData {
  // The race on show.
  std::string RaceKey;
  bool RaceFound = false;          // its race record was found
  ResultRaceHeader Race;
  ResultHeaderTexts Header;
  std::string DataKind;            // "1".."7", "9" cancelled
  int RunnerCount = 0;
  std::string RaceGoing;           // "良" … "不良" or empty
  std::array<std::string, 4> CornerOrders;  // 72 bytes each
  int FirstHalfTime = 0, SecondHalfTime = 0;
  std::string RecordTime;          // m ss t of the course record, empty for none
  int BaseTime = 0;
  std::vector<std::string> PayoutLines;  // HaitouMemo
  std::vector<std::string> CornerLines;  // the corner view (KaimeMemo)

  // The runners by slot 1..RunnerCount (slot 0 unused), the slot shown in each row, the grid's
  // texts (row 0 the headings).
  std::vector<ResultRunner> Runners;
  std::vector<int> RowOrder;
  bool NumbersUnassigned = false;
  std::vector<std::vector<std::string>> Grid;
  std::uint8_t MarkNumber1 = 0, MarkNumber2 = 0;  // horse numbers of the history entry's names

  // The comments of the shown race's runners and the memo boxes' race.
  std::string MemoRaceKey;         // date + course + "0000" + race number, empty none
  std::string CommentText;         // comment records, 2050 bytes each
  int CommentCount = 0;
  bool CommentsLoaded = false;
  int SelectedCommentHorse = 0;    // 0 none, 99 below the last row

  bool WindowShown = false;        // shown, and not yet closed by its 閉じる button

  void Reset() { *this = ResultWindowData{}; }
};

extern ResultWindowData Result;

}  // namespace zk
