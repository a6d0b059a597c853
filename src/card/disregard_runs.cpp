#include "card/disregard_runs.h"

#include <algorithm>
#include <array>

#include "card/prediction_services.h"
#include "card/runner_texts.h"
#include "core/course_codes.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

bool ValidRow(int row) { return row >= 1 && row <= Card.RunnerCount && row <= kMaxRunners; }

std::string RemoveFullWidthBlanks(std::string_view text) {
  static const std::string blank = J("　");
  std::string out;
  std::size_t from = 0;
  for (std::size_t p = FindChars(text, blank); p != std::string_view::npos; p = FindChars(text, blank, from)) {
    out.append(text.substr(from, p - from));
    from = p + blank.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string Part(std::string_view text, std::size_t pos, std::size_t n) {
  return pos < text.size() ? std::string(text.substr(pos, n)) : std::string();
}

// "1".."9" as one full-width digit, other numbers unchanged.
std::string SmallFullWidth(int n, std::string_view asIs) {
  return n >= 1 && n <= 9 ? ToFullWidth(std::to_string(n)) : std::string(asIs);
}

// A two-character number whose leading "0" turns the other digit full-width ("03" → "３").
std::string TwoDigits(std::string_view text) {
  return text.size() == 2 && text[0] == '0' ? ToFullWidth(text.substr(1)) : std::string(text);
}

const std::string& NineFullWidthBlanks() {
  static const std::string nine = [] {
    std::string s;
    for (int i = 0; i < 9; ++i) s += J("　");
    return s;
  }();
  return nine;
}

int NumberOr0(std::string_view text) { return ParseInt(text).value_or(0); }

}  // namespace

bool OpenDisregardRuns(DisregardDialogState& s) {
  if (!Card.CardLoaded || Card.RunnerCount < 1 || !ValidRow(Card.SelectedCardRow)) return false;
  s = DisregardDialogState{};
  s.row = Card.SelectedCardRow;
  s.entry = Card.RunnerEntryIndex[At(s.row)];
  if (s.entry >= 1 && s.entry <= kMaxEntries) s.edit = Card.DisregardFlags[At(s.entry)];
  return true;
}

bool DisregardRunPresent(const DisregardDialogState& s, int n) {
  return ValidRow(s.row) && n >= 1 && n <= kPastRunSlots && !Card.PastRunCourseNames[At(s.row)][At(n)].empty();
}

int DisregardRunAt(int x, int y) {
  const bool inColumn = (x >= kDisregardRunCellLeft && x < kDisregardRunCellLeft + kDisregardRunCellWidth) ||
                        (x >= kDisregardIndexCellLeft && x < kDisregardIndexCellLeft + kDisregardIndexCellWidth);
  if (!inColumn || y < kDisregardRowsTop || y >= kDisregardRowsTop + kPastRunSlots * kDisregardRowHeight) return 0;
  return kPastRunSlots - (y - kDisregardRowsTop) / kDisregardRowHeight;
}

bool DisregardPointerMoved(DisregardDialogState& s, int x, int y) {
  s.pointerX = x;
  s.pointerY = y;
  const int run = DisregardRunAt(x, y);
  if (run != 0) s.hoverRun = run;
  return run != 0;
}

int DisregardButtonDown(DisregardDialogState& s) {
  if (DisregardRunAt(s.pointerX, s.pointerY) == 0) return 0;
  const int n = s.hoverRun;
  if (!DisregardRunPresent(s, n)) return 0;
  s.edit[At(n)] = !s.edit[At(n)];
  return n;
}

void ClearDisregardEdits(DisregardDialogState& s) { s.edit.fill(false); }

namespace {

bool RebuildIndices() {
  ForgetComputedIndices();
  return ComputeIndices();
}

}  // namespace

bool StoreDisregardedRuns(const DisregardDialogState& s) {
  if (s.entry >= 1 && s.entry <= kMaxEntries) Card.DisregardFlags[At(s.entry)] = s.edit;
  return RebuildIndices();
}

bool ClearEveryRunnersDisregard(DisregardDialogState& s) {
  for (int e = 1; e <= std::min(Card.EntryCount, kMaxEntries); ++e) Card.DisregardFlags[At(e)].fill(false);
  ClearDisregardEdits(s);
  return RebuildIndices();
}

std::string DisregardRunnerCaption(int row) {
  if (!ValidRow(row)) return {};
  std::string prefix;
  if (Card.CardNotFinal[0] == 0) {
    const std::string horse = row < 10 ? ToFullWidth(std::to_string(row)) : std::to_string(row);
    prefix = ToFullWidth(std::to_string(Card.RunnerBrackets[At(row)])) + J("枠") + horse + J("番");
  }
  return prefix + RemoveFullWidthBlanks(Card.RunnerNames[At(row)]);
}

DisregardRunTexts DisregardRunTextsOf(int row, int n) {
  DisregardRunTexts t;
  if (!ValidRow(row) || n < 1 || n > kPastRunSlots || Card.PastRunCourseNames[At(row)][At(n)].empty()) return t;
  auto field = [&](const PerPastRun<std::string>& a) -> const std::string& { return a[At(row)][At(n)]; };
  const std::string& key = field(Card.PastRunKeys);
  const std::string& date = field(Card.PastRunDates);
  const bool twoDigitMeeting = Part(key, 10, 1) != "0";
  t.meeting = (twoDigitMeeting ? Part(key, 10, 2) : Part(key, 11, 1)) + J("回") +
              CourseCodeName(field(Card.PastRunCourseCodes)) + Part(key, 13, 1) + J("日 ") + Part(date, 2, 2) + "/" +
              Part(date, 4, 2) + "/" + Part(date, 6, 2);
  t.meetingShift = twoDigitMeeting ? -2 : 0;

  const std::string name = RemoveFullWidthBlanks(field(Card.PastRunShortNames));
  std::string cls = field(Card.PastRunClassTexts);
  if (cls == J("未勝")) cls = J("未勝利");
  else if (cls == J("未出")) cls = J("未出走");
  else if (cls.find("00") != std::string::npos) cls = Part(cls, 1, 3) + J("万");
  const std::string raceName = !name.empty() && !cls.empty() ? name + J("（") + cls + J("）") : name.empty() ? cls : name;
  const std::string& number = field(Card.PastRunRaceNumbers);
  t.race = SmallFullWidth(NumberOr0(number), number) + "R " + raceName;
  t.raceShift = twoDigitMeeting ? 4 : 0;

  const int distance = Card.PastRunDistances[At(row)][At(n)];
  const std::string& finish = field(Card.PastRunFinishes);
  if (distance != 0) {
    t.course = field(Card.PastRunSurfaces) + (distance < 1000 ? " " : "") + std::to_string(distance) + "m" +
               field(Card.PastRunGoings);
    const std::string& arrivals = field(Card.PastRunArrivals);
    const int arrival = NumberOr0(arrivals);
    if (arrival != 0) {
      t.placing = SmallFullWidth(arrival, arrivals) + J(finish != arrivals ? "入" : "着");
      t.placingShift = arrival >= 10 ? -2 : 0;
    } else {
      t.placing = finish == J("消") ? J("取消") : finish == J("除") ? J("除外") : finish == J("止") ? J("中止")
                : finish == J("失") ? J("失格") : arrivals;
    }
  }

  const std::string& corners = field(Card.PastRunCorners);
  const std::string c2 = Part(corners, 2, 2), c3 = Part(corners, 4, 2), c4 = Part(corners, 6, 2);
  if (c2 == "  " && c3 == "  " && c4 == "  ") t.corners.clear();
  else if (c2 == "  ") t.corners = "   " + c3 + "-" + c4;
  else t.corners = c2 + "-" + c3 + "-" + c4;

  const std::string& time = field(Card.PastRunTimes);
  if (time.size() == 4 && time != "0000" && time != "    ")
    t.time = time.substr(0, 1) + J("分") + time.substr(1, 2) + J("秒") + time.substr(3, 1);
  const std::string& last = field(Card.PastRunLast3F);
  if (last.size() == 3 && NumberOr0(last) != 0) t.last600 = last.substr(0, 2) + J("秒") + last.substr(2, 1);

  const std::string& racePace = field(Card.PastRunRacePaces);
  const std::string& ownPace = field(Card.PastRunOwnPaces);
  if (!racePace.empty()) t.pace = ownPace.empty() ? racePace : ownPace + "/" + racePace;

  const std::string& weight = field(Card.PastRunBodyWeights);
  if (!weight.empty() && weight != "000" && weight != "   ") t.bodyWeight = weight + J("㌔");
  t.weightJockey = field(Card.PastRunWeightJockeys);
  if (field(Card.PastRunBlinkers) == "1") t.blinker = "B";
  t.brackets = !finish.empty();

  const std::string& opponents = field(Card.PastRunOpponents);
  const bool noOpponent = opponents == std::string(18, ' ') || opponents == NineFullWidthBlanks();
  if (NumberOr0(finish) >= 1 && field(Card.PastRunFieldSizes) != "00" && !noOpponent) t.margin = field(Card.PastRunMargins);
  const bool won = finish == "01";
  t.marginShift = won ? 0 : 78;
  t.opponent = opponents;
  t.opponentShift = won && !t.margin.empty() ? 0 : -19;

  const std::string size = TwoDigits(field(Card.PastRunFieldSizes));
  const std::string horse = TwoDigits(field(Card.PastRunHorseNumbers));
  const std::string popularity = TwoDigits(field(Card.PastRunPopularities));
  const std::string zero = J("０");
  if (size != zero) t.field = size + J("頭");
  if (horse != zero) t.field += horse + J("番");
  if (popularity != zero) t.field += popularity + J("人");
  return t;
}

DisregardIndexTexts DisregardIndexTextsOf(int closing, int early, int speed, const std::string& grade) {
  DisregardIndexTexts t;
  t.grade = grade;
  t.gradeRed = grade == J("Ａ") || grade == J("Ｓ");
  const std::array<std::string, 3> split = SplitIndexText(closing);
  t.closingWhole = split[0];
  t.closingTenth = split[2];
  t.speeds = PastRunIndexLine(early, speed);
  return t;
}

}  // namespace zk
