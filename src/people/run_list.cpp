/*
 * Describes and paints the rows of the three deep-statistics lists. Row templates give, for each
 * window kind, each text role's place, font and clipping inside the number cell or the run cell.
 * DeepRowTextsOf turns one DeepRun into those texts plus per-role x shifts, and PaintDeepRow draws
 * the cells in DeepRowColours' colours and then the texts by the templates. Row r shows slot
 * pageOffset + r + 1, and row 0 is painted at the bottom. DeepRowAt and DeepPageStep map mouse
 * positions and paging keys onto that same numbering.
 */
#include "people/run_list.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "core/text_helpers.h"
#include "people/deep_stats.h"
#include "people/person_records.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr const char* kP = "ＭＳ Ｐゴシック";
constexpr const char* kUi = "MS UI Gothic";
constexpr const char* kGo = "ＭＳ ゴシック";
constexpr TColor kBrown = RGB(128, 64, 0);
constexpr TColor kGrey = RGB(128, 128, 128);

using R = RowText;

// The number cell's labels and the run cell's labels common to the three windows.
std::vector<RowTemplate> Common(int classWidth, bool fixedCounts) {
  // Template fields are role, label name, left, top, width, height, font face, pixel height, bold,
  // colour and fixed. The number and suffix are placed relative to the number cell, and the others
  // relative to the run cell. fixed clips a text to the template width.
  return {
      {R::kNumber, "SenmeLbl", 2, 8, 40, 13, kP, 13, true, clBlack, false},
      {R::kSuffix, "SenmeLbl2", 4, 23, 24, 12, kP, 12, false, clBlack, false},
      {R::kMeeting, "MKeibajouLbl", 4, 1, 133, 13, kP, 13, false, clBlack, true},
      {R::kClass, "MClassLbl", 137, 1, classWidth, 13, kP, 13, false, clBlack, true},
      {R::kCourse, "MCourseLbl", 3, 16, 64, 13, kP, 13, false, clBlack, fixedCounts},
      {R::kField, "MNinkiLbl", 73, 16, 81, 13, kP, 13, false, clBlack, fixedCounts},
      {R::kHorse, "MBameiLbl", 158, 16, 121, 13, kP, 13, true, clBlack, true},
      {R::kWeight, "MKinryouLbl", 279, 16, 24, 13, kP, 13, false, clBlack, fixedCounts},
      {R::kPlace, "MChakuLbl", 5, 30, 30, 13, kP, 13, true, clBlack, true},
      {R::kOpen, "MKakkoLbl", 36, 31, 6, 12, kP, 12, false, clBlack, false},
      {R::kMargin, "MChakusaLbl", 43, 30, 17, 13, kP, 13, false, clBlack, false},
      {R::kRival, "M2ChakuLbl", 61, 32, 77, 11, kUi, 11, false, clBlack, true},
      {R::kClose, "MKakko2Lbl", 138, 31, 6, 12, kP, 12, false, clBlack, false},
      {R::kMyPace, "MMyPaceLbl", 246, 30, 32, 13, kUi, 13, false, clBlack, false},
      {R::kPace, "MPaceLbl", 276, 30, 27, 13, kUi, 13, true, clBlack, false},
  };
}

std::vector<RowTemplate> Jockey() {
  // In the jockey list the person label shows the trainer's name, with the corners at 151 and the
  // running style at 213.
  std::vector<RowTemplate> t = Common(126, false);
  t.push_back({R::kPerson, "MChouLbl", 263, 1, 39, 13, kP, 13, false, clBlack, false});
  t.push_back({R::kCorners, "MIchiLbl", 151, 30, 56, 13, kGo, 13, false, clBlack, false});
  t.push_back({R::kStyle, "MKyakuLbl", 213, 30, 28, 13, kP, 13, true, kBrown, false});
  return t;
}

std::vector<RowTemplate> Trainer() {
  // In the trainer list the person label shows the jockey's name. The interval takes 153 and
  // pushes the corners to 185, and there is no running-style label.
  std::vector<RowTemplate> t = Common(126, false);
  t.push_back({R::kPerson, "MKishuLbl", 263, 1, 39, 13, kP, 13, false, clBlack, false});
  t.push_back({R::kInterval, "MRotationLbl", 153, 30, 28, 13, kP, 13, true, kBrown, false});
  t.push_back({R::kCorners, "MIchiLbl", 185, 30, 56, 13, kGo, 13, false, clBlack, false});
  return t;
}

std::vector<RowTemplate> Sire() {
  // The sire list has no person label, so its class label widens to 169. Its course, field and
  // weight labels are clipped to their widths.
  std::vector<RowTemplate> t = Common(169, true);
  for (RowTemplate& l : t) {
    if (l.role == R::kMargin) l.name = "MchakusaLbl";
  }
  t.push_back({R::kCorners, "MIchiLbl", 151, 30, 56, 13, kGo, 13, false, clBlack, false});
  t.push_back({R::kStyle, "MKyakuLbl", 213, 30, 28, 13, kP, 13, true, kBrown, false});
  return t;
}

// Only 1 to 9 become full-width. 0 and values of 10 or more stay half-width, for example 7 gives
// "７" and 12 gives "12".
std::string Digit(int n) { return n >= 1 && n <= 9 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// A two-digit count without its leading "0", a single digit full-width; empty for "00".
std::string CountPart(const std::string& two) {
  const std::string t = ShortNumberText(two);
  // "00" becomes the full-width zero in ShortNumberText and is dropped here, and so is an empty
  // field.
  return t == J("０") || t.empty() ? std::string() : t;
}

std::string RemoveFullWidthBlanks(std::string_view text) {
  std::string out;
  const std::string& blank = J("　");
  for (std::size_t at = 0; at < text.size();) {
    // A CP932 lead byte starts a two-byte character. Only whole full-width blanks are removed;
    // half-width spaces are kept.
    const std::size_t w = IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    if (text.substr(at, w) != blank) out.append(text.substr(at, w));
    at += w;
  }
  return out;
}

// Empty text, or text made only of full-width blanks and half-width spaces, counts as blank.
bool IsBlank(const std::string& text) {
  return RemoveFullWidthBlanks(text).find_first_not_of(' ') == std::string::npos;
}

}  // namespace

const std::vector<RowTemplate>& DeepRowTemplates(DeepKind kind) {
  // The three template lists are built once, on first use.
  static const std::vector<RowTemplate> kJockey = Jockey(), kTrainer = Trainer(), kSire = Sire();
  switch (kind) {
    case DeepKind::kJockey: return kJockey;
    case DeepKind::kTrainer: return kTrainer;
    // Both kSire and kMare use the sire templates.
    default: return kSire;
  }
}

DeepRowTexts DeepRowTextsOf(DeepKind kind, const DeepRun& run, int slot, int count, bool countsBack) {
  DeepRowTexts t;
  // Each role stores its text and an x shift that PaintDeepRow adds to the template's left.
  auto set = [&t](R role, std::string text, int dx = 0) {
    t.text[static_cast<std::size_t>(role)] = std::move(text);
    t.dx[static_cast<std::size_t>(role)] = dx;
  };
  const bool sire = kind == DeepKind::kSire || kind == DeepKind::kMare;
  set(R::kNumber, Digit(countsBack ? slot : count - slot + 1), 1);
  set(R::kSuffix, J(sire ? "頭目" : countsBack ? "鞍前" : "戦目"));
  const std::string& key = run.raceKey;
  // A 16-character key gives the meeting from character 11, the day from character 13, and
  // yy/mm/dd from characters 2–7, for example "3回東京5日 24/05/26".
  if (key.size() == 16) {
    set(R::kMeeting, key.substr(11, 1) + J("回") + run.courseName + key.substr(13, 1) + J("日 ") + key.substr(2, 2) +
                         "/" + key.substr(4, 2) + "/" + key.substr(6, 2));
  }
  std::string cls = RemoveFullWidthBlanks(run.classText);
  // The two short class words are expanded.
  if (cls == J("未勝")) cls = J("未勝利");
  if (cls == J("未出")) cls = J("未出走");
  // A class containing "00" is a money class. For example, " 1000" becomes "1000万" after its one
  // leading space is dropped.
  if (cls.find("00") != std::string::npos) {
    if (!cls.empty() && cls[0] == ' ') cls.erase(0, 1);
    cls += J("万");
  }
  while (!cls.empty() && cls[0] == ' ') cls.erase(0, 1);
  const std::string name = RemoveFullWidthBlanks(run.raceName);
  // With both parts the title is the name followed by the class in brackets; with one part missing
  // it is the other part alone.
  const std::string title = cls.empty() ? name : name.empty() ? cls : name + J("（") + cls + J("）");
  set(R::kClass, ShortNumberText(run.raceNumber) + J("R ") + title);
  // Course and field texts appear only for runs with a distance. A distance under 1000 gets a
  // padding space, as in surface + " 900m" + going.
  if (run.distance > 0) {
    set(R::kCourse, run.surface + (run.distance < 1000 ? " " : "") + std::to_string(run.distance) + "m" + run.going);
    set(R::kField, (CountPart(run.fieldSize).empty() ? "" : CountPart(run.fieldSize) + J("頭")) +
                       (CountPart(run.horseNumber).empty() ? "" : CountPart(run.horseNumber) + J("番")) +
                       (CountPart(run.popularity).empty() ? "" : CountPart(run.popularity) + J("人")));
  }
  // A place needs a distance and a going other than a full-width blank. A numeric arrival shows
  // "入" when the finish differs from the arrival, and an arrival of 10 or more is shifted 2 px
  // left.
  if (run.distance > 0 && run.going != J("　")) {
    const int a = NumberOrZero(run.arrival);
    if (a > 0) {
      set(R::kPlace, Digit(a) + J(run.finish != run.arrival ? "入" : "着"), a >= 10 ? -2 : 0);
    } else {
      static const std::array<std::pair<const char*, const char*>, 4> kMarks = {
          {{"消", "取消"}, {"除", "除外"}, {"止", "中止"}, {"失", "失格"}}};
      // A zero arrival falls back to the four one-character finish marks. Any other finish leaves
      // the place empty.
      for (const auto& [mark, text] : kMarks) {
        if (run.finish == J(mark)) set(R::kPlace, J(text));
      }
    }
  }
  // Corner positions are three two-character fields at characters 2–7. A blank first field gives "
  // 05-03", and "030504" gives "03-05-04".
  if (run.corners.size() >= 8) {
    const std::string c = run.corners.substr(2, 6);
    if (c != "      ") {
      set(R::kCorners, c.substr(0, 2) == "  " ? "   " + c.substr(2, 2) + "-" + c.substr(4, 2)
                                              : c.substr(0, 2) + "-" + c.substr(2, 2) + "-" + c.substr(4, 2));
    }
  }
  static const char* const kStyles[5] = {"逃", "先", "好", "差", "追"};
  static const char* const kWords[5] = {"逃げ", "先行", "好位", "差し", "追込"};
  // Only the five one-character style marks are turned into words.
  for (int k = 0; k < 5; ++k) {
    if (run.style == J(kStyles[k])) set(R::kStyle, J(kWords[k]));
  }
  set(R::kMyPace, run.myPace.empty() ? std::string() : run.myPace + "/");
  set(R::kPace, run.racePace);
  // The person role holds the trainer in the jockey list and the jockey in the trainer list. An
  // interval starting with "中" is shifted 2 px right.
  if (kind == DeepKind::kJockey) set(R::kPerson, run.trainerName);
  if (kind == DeepKind::kTrainer) {
    set(R::kPerson, run.jockeyName);
    const std::string interval = IntervalText(run.interval);
    set(R::kInterval, interval, interval.rfind(J("中"), 0) == 0 ? 2 : 0);
  }
  set(R::kHorse, std::string(LeftBytes(run.horseName, 18)));
  set(R::kWeight, run.weight, run.weight.find('.') == std::string::npos ? 2 : 0);
  // The brackets around the margin and rival appear only when there is a finish.
  if (!run.finish.empty()) {
    set(R::kOpen, J("（"));
    set(R::kClose, J("）"));
  }
  // The margin is hidden when the finish is not a positive number, when the field size is "00", or
  // when the rival is blank.
  const bool noMargin = NumberOrZero(run.finish) < 1 || run.fieldSize == "00" || IsBlank(run.rival);
  // Unless the run is a winner, the margin moves 78 px right (to 121) and the rival moves 19 px
  // left (to 42). A winner keeps 43 and 61, unless its margin is empty, in which case the rival
  // still moves to 42.
  const std::string margin = noMargin ? std::string() : run.margin;
  set(R::kMargin, margin, run.finish != "01" ? 78 : 0);
  set(R::kRival, run.rival, run.finish == "01" && !margin.empty() ? 0 : -19);
  return t;
}

std::pair<TColor, TColor> DeepRowColours(const DeepListView& v, int r) {
  // Rows past the last run, and every row of an empty list, get white for both cells.
  const int count = v.runs ? static_cast<int>(v.runs->size()) : 0;
  const int slot = v.pageOffset + r + 1;
  if (count < 1 || slot > count) return {clWhite, clWhite};
  const DeepRun& run = (*v.runs)[static_cast<std::size_t>(slot - 1)];
  TColor cell = clWhite;
  // A first or second arrival gets its own cell colour. A run with no finish gets a third colour,
  // which overrides either.
  if (run.arrival == "01") cell = RGB(0xFF, 0xD0, 0xD0);
  if (run.arrival == "02") cell = RGB(0xD0, 0xD0, 0xFF);
  if (run.finish.empty()) cell = RGB(0xFF, 0xF0, 0xA0);
  // The hovered row turns each of these colours into its lighter hover colour. The number cell's
  // colour never changes.
  if (r == v.hoverRow) {
    if (cell == clWhite) cell = RGB(0xFF, 0xFF, 0xC0);
    else if (cell == RGB(0xFF, 0xD0, 0xD0)) cell = RGB(0xFF, 0xE0, 0xE0);
    else if (cell == RGB(0xD0, 0xD0, 0xFF)) cell = RGB(0xE0, 0xE0, 0xFF);
    else cell = RGB(0xFF, 0xFF, 0xB0);
  }
  return {cell, RGB(0xB0, 0xFF, 0xB0)};
}

// Row 0 is at kDeepListTop + 396, and each higher r is one row height further up.
int DeepRowTop(int r) { return kDeepListTop + 396 - kDeepRowHeight * r; }

void PaintDeepRow(TCanvas& c, const DeepListView& v, int r) {
  const auto [cell, number] = DeepRowColours(v, r);
  const int top = DeepRowTop(r);
  // Number cell: a white frame, grey right and bottom edges, the inside in its colour.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clWhite);
  // The number cell's inside is filled one pixel inside its frame.
  c.FrameRect({kDeepNumberLeft, top, kDeepNumberLeft + kDeepNumberWidth, top + 43});
  c.Pen().SetColor(kGrey);
  c.MoveTo(kDeepNumberLeft + 43, top);
  c.LineTo(kDeepNumberLeft + 43, top + 43);
  c.LineTo(kDeepNumberLeft, top + 43);
  c.Brush().SetColor(number);
  c.FillRect({kDeepNumberLeft + 1, top + 1, kDeepNumberLeft + 43, top + 43});
  // Run cell: a grey frame, the inside in the row's colour.
  c.Brush().SetColor(kGrey);
  // The run cell is framed 44 px high and filled one pixel narrower and 43 px high.
  c.FrameRect({kDeepRunLeft, top, kDeepRunLeft + kDeepRunWidth, top + 44});
  c.Brush().SetColor(cell);
  c.FillRect({kDeepRunLeft, top, kDeepRunLeft + kDeepRunWidth - 1, top + 43});

  const int count = v.runs ? static_cast<int>(v.runs->size()) : 0;
  const int slot = v.pageOffset + r + 1;
  // Rows without a run keep only their painted backgrounds.
  if (count == 0 || slot > count) return;
  const DeepRowTexts texts =
      DeepRowTextsOf(v.kind, (*v.runs)[static_cast<std::size_t>(slot - 1)], slot, count, v.countsBack);
  int myPaceRight = 0, myPaceLeft = 0;
  for (const RowTemplate& l : DeepRowTemplates(v.kind)) {
    const std::string& text = texts[l.role];
    if (text.empty()) continue;
    const bool numberCell = l.role == R::kNumber || l.role == R::kSuffix;
    c.Font().SetName(J(l.face));
    // A negative height asks Windows for that character height in pixels.
    c.Font().SetHeight(-l.px);
    c.Font().SetStyle(l.bold ? TFontStyles(fsBold) : TFontStyles());
    c.Font().SetColor(l.colour);
    // The text background matches its cell, so the text does not leave a box of another colour.
    c.Brush().SetColor(numberCell ? number : cell);
    int x = (numberCell ? kDeepNumberLeft : kDeepRunLeft) + l.left + texts.dx[static_cast<std::size_t>(l.role)];
    const int y = top + l.top;
    // The pair is centred in the 56 px that start at the own-pace template's left, own pace
    // regular and race pace bold. This depends on the own-pace template coming before the pace
    // template.
    if (l.role == R::kMyPace || l.role == R::kPace) {
      // Own pace and race pace side by side, centred as a pair in 56 px.
      const std::string& mine = texts[R::kMyPace];
      const std::string& race = texts[R::kPace];
      if (l.role == R::kMyPace) {
        c.Font().SetStyle(0);
        const int mineWidth = c.TextWidth(mine);
        c.Font().SetStyle(fsBold);
        const int total = mineWidth + c.TextWidth(race);
        c.Font().SetStyle(0);
        // For example, widths of 20 and 10 give a total of 30, so own pace starts 13 px into the
        // 56.
        myPaceLeft = kDeepRunLeft + l.left + (56 - total) / 2;
        myPaceRight = myPaceLeft + mineWidth;
        c.TextRect({myPaceLeft, y, myPaceRight, y + l.height}, myPaceLeft, y, text);
        continue;
      }
      // An empty own pace is skipped earlier, leaving myPaceRight at 0, so the race pace is then
      // centred alone from 246.
      if (myPaceRight == 0) {
        c.Font().SetStyle(fsBold);
        const int total = c.TextWidth(race);
        myPaceRight = kDeepRunLeft + 246 + (56 - total) / 2;
      }
      // "Ｈ" is nudged 1 px right and any four-byte pace 1 px left.
      x = myPaceRight + (race == J("Ｈ") ? 1 : race.size() == 4 ? -1 : 0);
      c.TextRect({x, y, x + c.TextWidth(text), y + l.height}, x, y, text);
      continue;
    }
    // Number-cell texts are drawn unclipped.
    if (numberCell) {
      c.TextOut(x, y, text);
      continue;
    }
    // Clipped to the template label's box moved by the shift.
    const int right = l.fixed ? x + l.width : x + std::max(l.width, c.TextWidth(text));
    c.TextRect({x, y, right, y + l.height}, x, y, text);
  }
}

void PaintDeepRows(TCanvas& c, const DeepListView& v) {
  for (int r = 0; r < kDeepRows; ++r) PaintDeepRow(c, v, r);
}

// Points outside the run-cell column, or outside the list's height, hit no row.
int DeepRowAt(int x, int y) {
  if (x < kDeepRunLeft || x >= kDeepRunLeft + kDeepRunWidth || y < kDeepListTop ||
      y >= kDeepListTop + kDeepRows * kDeepRowHeight) {
    return -1;
  }
  // The count runs from the top, so the top of the list gives 9. The result is clamped to 0–9,
  // matching row 0 at the bottom.
  return std::clamp(9 - (y - (kDeepListTop - 1)) / kDeepRowHeight, 0, 9);
}

int DeepPageStep(DeepPaging step, int o, int n) {
  switch (step) {
    // One step up stops at kDeepMaxOffset, at the last full page (n − kDeepRows), or when
    // everything fits on one page.
    case DeepPaging::kUp: return (o == kDeepMaxOffset || n <= kDeepRows || o == n - kDeepRows) ? o : o + 1;
    case DeepPaging::kDown: return o == 0 ? o : o - 1;
    case DeepPaging::kPageUp:
      if (o == kDeepMaxOffset || n <= kDeepRows || o == n - kDeepRows) return o;
      // A page up adds kDeepRows but is capped at the last full page and at kDeepMaxOffset, and is
      // never below 0.
      return std::min(std::max(std::min(o + kDeepRows, n - kDeepRows), 0), kDeepMaxOffset);
    // A page down subtracts kDeepRows but never goes below 0.
    case DeepPaging::kPageDown: return (o == 0 || n <= kDeepRows) ? o : std::max(o - kDeepRows, 0);
    case DeepPaging::kTop:
      if (o == kDeepMaxOffset || o == n - kDeepRows) return o;
      // kTop jumps to the last full page, capped at kDeepMaxOffset. kEnd always returns to offset
      // 0.
      return std::min(std::max(n - kDeepRows, 0), kDeepMaxOffset);
    case DeepPaging::kEnd: return 0;
  }
  return o;
}

}  // namespace zk
