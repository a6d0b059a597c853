/*
 * Draws a newspaper-style page of the current card onto a canvas at fixed pixel positions, reading
 * the globals Card and Predict. DrawNewspaperPage fills the page, draws the frame and column
 * lines, the header, the headings and the brackets, then counts each runner's career from the
 * store and draws its row cell by cell. The past runs are drawn from the fifth-last to the last.
 * Each text sets its own font; texts that might overflow are shrunk a point at a time or moved
 * inside their column. Index values get "*", "+" or parentheses by rank and by which index gave
 * them.
 */
#include "predict/newspaper/newspaper.h"

#include <algorithm>

#include "card/card_state.h"
#include "card/past_runs.h"
#include "card/prediction_services.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"
#include "predict/outputs.h"
#include "predict/predict_state.h"

namespace zk {

namespace {

// FaceName maps each face to its font name; P is what the comments call the proportional face.
enum Face { P, G, U };

const std::string& FaceName(Face f) {
  return f == P ? J("ＭＳ Ｐゴシック") : f == G ? J("ＭＳ ゴシック") : J("MS UI Gothic");
}

// Sets name, size, style and black every time, so a colour set earlier, such as the white in
// DrawBrackets, never carries over to the next text.
void Font(TCanvas& c, Face f, int size, TFontStyles style = 0) {
  c.Font().SetName(FaceName(f));
  c.Font().SetSize(size);
  c.Font().SetStyle(style);
  c.Font().SetColor(clBlack);
}

// An empty text draws nothing and leaves the font as it was.
void Put(TCanvas& c, Face f, int size, TFontStyles style, int x, int y, std::string_view t) {
  if (t.empty()) return;
  Font(c, f, size, style);
  c.TextOut(x, y, t);
}

// Right-aligned so that the text ends at x.
void PutRight(TCanvas& c, Face f, int size, int x, int y, std::string_view t) {
  if (t.empty()) return;
  Font(c, f, size);
  c.TextOut(x - c.TextWidth(t), y, t);
}

// Leaves the canvas font set to what was measured.
int Width(TCanvas& c, Face f, int size, TFontStyles style, std::string_view t) {
  Font(c, f, size, style);
  return c.TextWidth(t);
}

// t written at x in the proportional face, a point smaller at a time (down to 6) while it would
// run past right in the shipped face.
void PutWithin(TCanvas& c, int size, int x, int y, std::string_view t, int right) {
  while (size > 6 && Width(c, P, size, 0, t) > right - x) --size;
  Put(c, P, size, 0, x, y, t);
}

// Where a text may start that follows t (written at x in the proportional face): at its
// design place, or right after t when t runs longer in the shipped face.
int AfterText(TCanvas& c, int size, int x, std::string_view t, int designX) {
  return std::max(designX, x + Width(c, P, size, 0, t));
}

// The one-pixel outline of (l, t, r, b), right and bottom exclusive.
void Outline(TCanvas& c, int l, int t, int r, int b) {
  // FrameRect draws with the brush, so the brush is set solid black and then left clear, which
  // keeps later TextOut calls from painting a background. A rectangle one pixel high, such as (2,
  // 57, W − 2, 58), draws a horizontal line.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clBlack);
  c.FrameRect(TRect{l, t, r, b});
  c.Brush().SetStyle(bsClear);
}

// The value read so far of a decimal text (0 for none).
int Num(std::string_view t) {
  std::int32_t err = 0;
  return ParseIntAt(t, &err);
}

// Bytes a..b (1-based) of t, as far as it reaches.
std::string Bytes(std::string_view t, std::size_t a, std::size_t b) {
  // A start past the end gives an empty text, and an end past the size is clipped: bytes 5 to 6 of
  // an 8-byte text are its offsets 4 and 5.
  if (t.size() < a) return {};
  return std::string(t.substr(a - 1, b - a + 1));
}

// The text up to its first full-width blank.
std::string UpToFullBlank(const std::string& t) {
  const std::size_t at = FindChars(t, J("　"));
  return at == std::string::npos ? t : t.substr(0, at);
}


// 523 as 52.3 (power and closing index).
std::string ThreeDigit(int v) {
  // Values under three digits are returned as they are: 45 stays "45".
  const std::string d = std::to_string(v);
  return d.size() < 3 ? d : d.substr(0, 2) + "." + d.substr(2, 1);
}

// 523 as 52.3, 45 as " 4.5" (speed indices).
std::string Padded(int v) {
  std::string d = "  " + std::to_string(v);
  d = d.substr(d.size() - 3);
  return d.substr(0, 2) + "." + d.substr(2);
}

// i is the 1-based runner row, while the Best arrays are 0-based.
int Value(Best b, int i) { return Predict.Best.V(b)[static_cast<std::size_t>(i - 1)]; }
int RankOf(Best b, int i) { return Predict.Best.Rank(b)[static_cast<std::size_t>(i - 1)]; }
// The value at position 2 of that index's ranking, as the "+" rules compare against it.
int Second(Best b) { return Predict.Best.AtPosition(b, 2); }

// The two-character frame of a padded speed value and its text, as the early-speed and SP lines
// draw them: "**" for rank 1 or 2, "++" near the second place, "  " otherwise; "()" around the
// fallback; "---" without either.
struct FramedValue {
  std::string frame, value;
};
// Marks are given only to runners that are not scratched and whose value is above minForMarks.
// "**" for rank 1 or 2 overrides "++"; with a second of 540, a value of 532 gets "++". The
// fallback is shown only when the main value is below 1.
FramedValue SpeedFrame(Best value, Best fallback, int i, bool scratched, int minForMarks) {
  const int v = Value(value, i);
  if (v >= 1) {
    std::string frame = "  ";
    if (!scratched && v > minForMarks) {
      if (v >= Second(value) - 10) frame = "++";
      if (RankOf(value, i) <= 2) frame = "**";
    }
    return {frame, Padded(v)};
  }
  const int fb = Value(fallback, i);
  if (fb >= 1) return {"()", Padded(fb)};
  return {"  ", "---"};
}

// A 9-point text at x inside [left, right): moved left so that it ends before right, and
// written a point smaller at a time (down to 6) when it is wider than the space.
void PutInColumn(TCanvas& c, int x, int y, std::string_view t, int left, int right) {
  // With left 416, right 450 and x 418: a 30-pixel text starts at min(418, 420) = 418, while a
  // 36-pixel one moves to min(418, 414) = 414, which is then raised to 416. A text still too wide
  // at 6 points starts at left and runs past right.
  int size = 9;
  while (size > 6 && Width(c, P, size, 0, t) > right - left) --size;
  Put(c, P, size, 0, std::max(left, std::min(x, right - Width(c, P, size, 0, t))), y, t);
}

// At x (a blank frame a little further right), kept inside [left, right) (PutInColumn).
void PutFramed(TCanvas& c, int x, int y, const FramedValue& f, int left, int right) {
  if (f.frame == "()") {
    PutInColumn(c, x, y, J("（") + f.value + J("）"), left, right);
    return;
  }
  // A blank frame moves 2 pixels right and "---" moves 3, so the digits line up with framed
  // values.
  const int a = f.value == "---" ? 3 : f.frame == "  " ? 2 : 0;
  PutInColumn(c, x + a, y, f.frame.substr(0, 1) + f.value + f.frame.substr(1, 1), left, right);
}

// ---- Header ---------------------------------------------------------------------------------

std::string Amount(int prize) {
  // Pads to at least 7 characters and keeps the first 5 of the last 7, which drops the last two
  // digits: 15000 becomes "  150".
  const std::string s = std::string(6, ' ') + std::to_string(prize);
  return s.substr(s.size() - 7, 5);
}

// Every position is a fixed pixel place; the race date is drawn as its bytes 3–4, 5–6 and 7–8
// joined by slashes.
void DrawHeader(TCanvas& c) {
  CardState& k = Card;
  Put(c, P, 8, 0, 14, 4, J("発　走"));
  PutWithin(c, 8, 6, 15, Bytes(k.RaceDate, 3, 4) + "/" + Bytes(k.RaceDate, 5, 6) + "/" + Bytes(k.RaceDate, 7, 8), 55);
  // A start time that is all full-width zeros is not drawn.
  if (Bytes(k.RaceStartTime, 1, 8) != J("００００"))
    Put(c, P, 9, fsBold, 7, 25, Bytes(k.RaceStartTime, 1, 4) + J("：") + Bytes(k.RaceStartTime, 5, 8));
  Put(c, P, 8, 0, 61, 10, k.RaceWeekday);
  Put(c, P, 8, 0, 61, 20, k.RaceWeekday == J("祝") ? J("日") : J("曜"));
  Put(c, P, 9, 0, 74, 6, k.RaceCourseName);
  // Race numbers of 10 and up start 5 pixels left to fit the second digit.
  Put(c, G, 14, fsBold, k.RaceNumber >= 10 ? 71 : 76, 18, std::to_string(k.RaceNumber) + "R");
  // d is where the short name starts: at 108, or just after the running-count text when there is
  // one.
  int d = 108;
  if (k.RaceRunningCount != "0" && !k.RaceRunningCount.empty()) {
    const std::string running = J("第") + k.RaceRunningCount + J("回");
    Put(c, P, 8, 0, 108, 9, running);
    d = 109 + Width(c, P, 8, 0, running);
  }
  Font(c, P, 11, fsBold);
  c.Save();
  // The short name is clipped to 200 × 15 pixels; Save and Restore drop the clip again.
  c.SetClipRect(TRect{d, 6, d + 200, 21});
  c.TextOut(d, 6, k.RaceShortName);
  c.Restore();
  // g is an offset from d: the visible width of the name plus 3, so the grade starts right after
  // what was drawn.
  int g = std::min(Width(c, P, 11, fsBold, k.RaceShortName), 200) + 3;
  Put(c, U, 8, 0, 110, 24, J("（") + k.CurrentRaceCondition + J("）"));
  const std::string grade =
      NewspaperGradeText(k.RaceGradeText, k.RaceDate, k.CurrentRaceCondition, k.RaceRunningCount, k.RaceName3);
  Put(c, G, 9, 0, d + g, 8, grade);
  g += Width(c, G, 9, 0, grade) + 1;
  const std::string course = k.RaceSurface + std::to_string(k.RaceDistance) + "m";
  Put(c, P, 9, fsBold, d + g, 8, course);
  g += Width(c, P, 9, fsBold, course) + 1;
  // Turn texts of up to two bytes get 回り added inside the brackets.
  Put(c, P, 8, 0, d + g, 9,
      k.RaceTurn.size() <= 2 ? J("（") + k.RaceTurn + J("回り）") : J("（") + k.RaceTurn + J("）"));
  Put(c, P, 9, fsBold, 444, 7, J("レース名全称：") + k.RaceName);
  Put(c, U, 10, 0, 445, 21, k.CourseRecordTexts[1]);
  Put(c, P, 10, 0, 446 + Width(c, U, 10, 0, k.CourseRecordTexts[1]), 21, k.CourseRecordTexts[2]);
  // Index 1 holds the first place's prizes; the total line is drawn only when it differs from the
  // main prize.
  const int first = k.RacePrizes[1], added = k.RacePrizesWithAdded[1];
  Put(c, P, 9, 0, 905, 7, J("１着本賞金") + (first > 0 ? Amount(first) + J("万") : std::string()));
  if (first != added)
    Put(c, P, 9, 0, 905, 22, J("１着総賞金") + (added > 0 ? Amount(added) + J("万") : std::string()));
  Put(c, U, 8, 0, 1020, 8, J("予想ペース"));
  // The pace is forecast on demand when its text is empty, and is read back from Card afterwards.
  if (k.RacePaceText.empty()) ForecastPace();
  Put(c, P, 11, fsBold, 1039, 19, Card.RacePaceText);
}

// Bracket b takes sizes[b] rows of 55 pixels each, and horse numbers h run on across the brackets.
// A line is drawn under each of the first seven brackets. The bracket digit is white on a black
// background, its height set by the bracket's size; a single row's number sits at y, while rows of
// larger brackets sit at y + 3 + 55 × k. Numbers under 10 are full-width.
void DrawBrackets(TCanvas& c, int n) {
  const std::array<int, 9> sizes = BracketSizes(n);
  int y = 62, h = 1;
  for (int b = 1; b <= std::min(8, n); ++b) {
    const int u = sizes[static_cast<std::size_t>(b)];
    if (b <= 7) Outline(c, 2, y + 55 * u - 5, 22, y + 55 * u - 4);
    Font(c, G, 10, fsBold);
    c.Font().SetColor(clWhite);
    const std::string digit = ToFullWidth(std::to_string(b));
    const int by = y + (u == 1 ? 28 : u == 2 ? 30 : 32);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBlack);
    c.TextOut(4, by, digit);
    c.Brush().SetStyle(bsClear);
    for (int k = 0; k < u; ++k, ++h) {
      const int hy = u == 1 ? y : y + 3 + 55 * k;
      Put(c, G, 10, fsBold, h < 10 ? 6 : 5, hy, h < 10 ? ToFullWidth(std::to_string(h)) : std::to_string(h));
    }
    y += 55 * u;
  }
}

// ---- Runner row -----------------------------------------------------------------------------

void DrawNameCell(TCanvas& c, int i, int T, const CareerRecord& career) {
  // T is the top pixel of the row. Names under 21 bytes use the fixed face, longer ones the
  // proportional one, and both are clipped to x 45–196.
  const CardState& k = Card;
  const bool scratched = k.ScratchCode[i] != 0;
  PutWithin(c, 8, 24, T + 3, k.OriginMark1[i], 45);  // up to the name
  Put(c, P, 8, 0, 24, T + 15, k.OriginMark2[i]);
  Put(c, P, 8, 0, 45, T + 15, k.OriginMark3[i]);
  const std::string name = UpToFullBlank(k.RunnerNames[i]);
  const bool narrow = name.size() < 21;
  Font(c, narrow ? G : P, 10, fsBold | (scratched ? fsStrikeOut : 0));
  c.TextRect(TRect{45, T + 1, 196, T + 14}, narrow ? 45 : 46, T + 1, name);
  const std::string& sexAge = k.RunnerSexAge[i];
  if (sexAge.empty()) Put(c, P, 9, 0, 66, T + 14, J("不明"));
  else Put(c, P, 9, 0, sexAge.rfind(J("ｾﾝ"), 0) == 0 ? 66 : 68, T + 14, sexAge);
  std::string sire = ToHalfWidth(UpToFullBlank(k.SireNames[i]));
  while (!sire.empty() && sire.back() == ' ') sire.pop_back();
  while (!sire.empty() && sire.front() == ' ') sire.erase(0, 1);
  // The face is proportional when the trimmed sire name starts with a lead byte, and fixed
  // otherwise. A name wider than 103 pixels at 9 points switches to U. The coat-colour and
  // earnings lines reuse this face.
  Face sireFace = !sire.empty() && IsLeadByte(static_cast<unsigned char>(sire[0])) ? P : G;
  if (!sire.empty() && Width(c, sireFace, 9, 0, sire) > 103) sireFace = U;
  if (sire.empty()) {
    Font(c, P, 8);
    c.TextRect(TRect{93, T + 15, 196, T + 26}, 93, T + 15, J("(データ未登録)"));
    sireFace = P;
  } else {
    Font(c, sireFace, 8);
    c.TextRect(TRect{95, T + 15, 198, T + 26}, 95, T + 15, sire);
  }
  const int offset = k.RunnerHorseRecordOffsets[i];
  // The coat colour is the two bytes at offset 202 of the runner's horse record, read only when
  // the offset is valid and the record reaches 204 bytes.
  if (offset >= 0 && static_cast<std::size_t>(offset) + 204 <= k.RunnerHorseRecords.size())
    Put(c, sireFace, 8, 0, 71, T + 28, CoatColourName(k.RunnerHorseRecords.substr(static_cast<std::size_t>(offset) + 202, 2)));
  std::string earnings = k.RunnerClassEarnings[i];
  // Drops the last two characters and then leading blanks, so "  12300" is shown as "123"; an
  // empty result is shown as "0".
  earnings = earnings.size() > 2 ? earnings.substr(0, earnings.size() - 2) : std::string();
  while (earnings.size() > 1 && earnings.front() == ' ') earnings.erase(0, 1);
  Put(c, sireFace, 8, 0, 72, T + 40, (earnings.empty() ? "0" : earnings) + J("万"));

  // Career records: one line for the distance, one for the course.
  const int S = career.distance[0] > 9 ? -2 : 0;
  // The first count is drawn in 9 points, the other three dotted after it in 8; a two-digit first
  // count moves both parts.
  auto counts = [&](const std::array<int, 4>& r, int y) {
    Put(c, P, 9, 0, r[0] > 9 ? 154 : 156, y - 1, std::to_string(r[0]));
    Put(c, P, 8, 0, r[0] > 9 ? 168 : 165, y,
        "." + std::to_string(r[1]) + "." + std::to_string(r[2]) + "." + std::to_string(r[3]));
  };
  Put(c, P, 8, 0, S + 118, T + 29, k.RaceSurface);
  Put(c, G, 8, 0, S + 129, T + 29, std::to_string(k.RaceDistance));
  counts(career.distance, T + 29);
  Put(c, P, 8, 0, S + 118, T + 41, k.RaceSurface);
  std::string courseName = k.RaceCourseName;
  // For turf at these three courses, the name shown is its first two bytes followed by bytes 5–6
  // of the turn text.
  if (k.RaceSurface == J("芝") &&
      (courseName == J("京都") || courseName == J("新潟") || courseName == J("阪神")))
    courseName = courseName.substr(0, 2) + Bytes(k.RaceTurn, 5, 6);
  Put(c, P, 8, 0, S + 130, T + 41, courseName);
  counts(career.course, T + 41);
}

void DrawJockeyCell(TCanvas& c, int i, int T) {
  const CardState& k = Card;
  const std::string& jockey = k.RunnerJockeyNames[i];
  const bool undecided = jockey == J("(未定)");
  if (!undecided) Put(c, P, 9, fsBold, 203, T + 2, LeftBytes(jockey, 8));
  // The second line moves up to T + 8 when the jockey name is empty.
  const int y = jockey.empty() ? T + 8 : T + 14;
  if (k.ScratchCode[i] != 0) {
    Put(c, P, 9, fsBold, 220, y, k.ScratchCode[i] == 1 ? J("(取消)") : J("(除外)"));
  } else if (undecided) {
    Put(c, P, 9, fsBold, 220, T + 8, J("(未定)"));
  } else {
    // A weight text whose bytes 3–4 are ".5" starts 3 pixels left.
    Put(c, P, 9, fsBold, Bytes(k.RunnerWeights[i], 3, 4) == ".5" ? 230 : 233, y, k.RunnerWeights[i]);
    if (k.RunnerBlinkers[i] == "1") Put(c, P, 8, fsBold, 220, T + 15, "B");
  }
  Put(c, P, 9, 0, 233, T + 28, k.RunnerStyles[i]);
  Put(c, P, 8, 0, 245, T + 30, k.RunnerFrontExperience[i]);
  // Early speed is marked only above 10.
  if (Predict.IndicesComputed)
    PutFramed(c, 224, T + 40, SpeedFrame(Best::CardEarly, Best::EarlyFallback, i, k.ScratchCode[i] != 0, 10), 199, 257);
}

void DrawTrainerCell(TCanvas& c, int i, int T) {
  const CardState& k = Card;
  Put(c, P, 9, fsBold, 263, T + 2, LeftBytes(k.RunnerTrainerNames[i], 8));
  // The base text is centred on x 289. With no trainer name, a placeholder is drawn 6 pixels
  // higher and 2 pixels further left.
  const std::string base = k.RunnerTrainerNames[i].empty() ? J("(不明)") : "(" + k.RunnerTrainerBases[i] + ")";
  const int w = Width(c, P, 9, 0, base);
  Put(c, P, 9, 0, 289 - w / 2 - (k.RunnerTrainerNames[i].empty() ? 2 : 0), k.RunnerTrainerNames[i].empty() ? T + 8 : T + 14,
      base);
  std::string rest = k.RunnerRestTexts[i];
  // A rest text of exactly 10 bytes has its first 4 bytes turned half-width.
  if (rest.size() == 10) rest = ToHalfWidth(rest.substr(0, 4)) + rest.substr(4);
  PutRight(c, P, 9, 315, T + 28, rest);
  std::string phrase = k.TrainingPhrase[i];
  // A phrase whose bytes 5–6 are a full-width blank is cut to its first 4 bytes.
  if (Bytes(phrase, 5, 6) == J("　")) phrase = phrase.substr(0, 4);
  PutRight(c, P, 8, phrase == J("馬なり") ? 305 : 306, T + 41, phrase);
  const std::string& rank = k.TrainingRank[i];
  if (rank != J("　") && rank != J("－")) PutRight(c, P, 8, rank == J("Ｂ") ? 316 : 315, T + 41, rank);
}

void DrawMarkCell(TCanvas& c, int i, int T) {
  const CardState& k = Card;
  // A scratched runner shows only the scratch text in this cell.
  if (k.ScratchCode[i] != 0) {
    Put(c, P, 10, fsBold, 344, T + 2, k.ScratchCode[i] == 1 ? J("(取消)") : J("(除外)"));
    return;
  }
  const std::string& mark = k.ProgramMarks[i];
  if (mark == J("注")) Put(c, G, 8, 0, 323, T + 4, mark);
  else Put(c, G, 10, 0, 322, T + 2, mark);
  const std::string& odds = k.WinOddsText[i];
  if (!odds.empty()) {
    Put(c, G, 11, fsBold, odds == J(" － ") ? 340 : 338, T + 1, odds);
    Put(c, P, 8, 0, 375, T + 5, J("倍"));
    const std::string& pop = k.PopularityText[i];
    // A popularity text that reads as a number of at least 1 starts at 341, any other at 345.
    if (!pop.empty()) Put(c, P, 8, 0, Num(ToHalfWidth(pop)) >= 1 ? 341 : 345, T + 16, J("（") + pop + J("人気）"));
  }
  const int entry = k.RunnerEntryIndex[i];
  // The user mark is read by entry index; an index outside 1..kMaxEntries gives none.
  const std::string user = entry >= 1 && entry <= kMaxEntries ? k.UserMarks[entry] : std::string();
  if (!user.empty() && user != J("　")) {
    Put(c, P, 8, 0, 352, T + 40, "User");
    if (user == J("注") || user == J("消") || user == J("無")) Put(c, G, 8, fsBold, 376, T + 40, user);
    else Put(c, G, 9, fsBold, 375, T + 39, user);
  }
}

void DrawIndexCell(TCanvas& c, int i, int T) {
  if (!Predict.IndicesComputed) return;
  const bool scratched = Card.ScratchCode[i] != 0;
  Put(c, P, 8, 0, 395, T + 2, J("底力"));
  Put(c, P, 8, 0, 395, T + 15, J("末脚"));
  Put(c, P, 8, 0, 400, T + 28, J("ＳＰ"));
  Put(c, P, 8, 0, 400, T + 41, J("ＳＢ"));
  // Marks are given only to values above 500 on runners that are not scratched. Power gets "+"
  // with any such value, while closing needs to be within 10 of the second: with a second of 540,
  // a closing of 532 draws "+53.2+". Rank 1 or 2 gives "*". Unmarked values start at 418 rather
  // than 416.
  auto line = [&](Best b, int y, bool secondRule) {
    const int v = Value(b, i);
    std::string m = " ";
    if (v > 500 && !scratched) {
      if (!secondRule || v >= Second(b) - 10) m = "+";
      if (RankOf(b, i) <= 2) m = "*";
    }
    PutInColumn(c, m == " " ? 418 : 416, y, m + ThreeDigit(v) + m, 416, 450);
  };
  line(Best::Power, T + 1, false);
  line(Best::CardClosing, T + 14, true);
  // The values stand right of the labels (which end by x 415) and left of the column's line.
  PutFramed(c, 416, T + 27, SpeedFrame(Best::CardSpeed, Best::SpeedFallback, i, scratched, 0), 416, 450);
  // Unlike power and closing, any best speed of 1 or more can be marked; below 1 it shows " --- ".
  const int sb = Value(Best::BestSpeed, i);
  if (sb < 1) {
    Put(c, P, 9, 0, 419, T + 40, " --- ");
  } else {
    std::string m = " ";
    if (!scratched) {
      if (sb >= Second(Best::BestSpeed) - 10) m = "+";
      if (RankOf(Best::BestSpeed, i) <= 2) m = "*";
    }
    const std::string t = m + Padded(sb) + m;
    PutInColumn(c, m == " " ? 418 : 416, T + 40, t, 416, 450);
  }
}

void DrawPastRun(TCanvas& c, int i, int k, int T) {
  const CardState& s = Card;
  const auto I = static_cast<std::size_t>(i), K = static_cast<std::size_t>(k);
  if (s.PastRunCourseNames[I][K].empty()) return;
  // k = 1 is the last run, drawn in the rightmost cell (m = 901), and k = 5 the leftmost (m =
  // 453); each cell is 112 pixels wide. A run with no course name draws nothing.
  const int m = 453 + 112 * (5 - k);
  Put(c, P, 9, 0, m + 2, T + 1, CourseNameInitial(s.PastRunCourseNames[I][K]));
  const std::string& date = s.PastRunDates[I][K];
  std::string mm = Bytes(date, 5, 6), dd = Bytes(date, 7, 8);
  if (!mm.empty() && mm[0] == '0') mm[0] = ' ';
  if (!dd.empty() && dd[0] == '0') dd[0] = ' ';
  Put(c, P, 8, 0, m + 14, T + 3, mm + "." + dd);
  const int dist = s.PastRunDistances[I][K];
  // Pads to four digits and shows the first two: 1600 becomes "16", 900 becomes "09", and 0
  // becomes two blanks.
  const std::string distText = dist == 0 ? "  " : (dist < 1000 ? "0" : "") + std::to_string(dist);
  Put(c, P, 9, 0, m + 2, T + 14, s.PastRunSurfaces[I][K] + distText.substr(0, 2) + s.PastRunGoings[I][K]);
  std::string field = s.PastRunFieldSizes[I][K];
  if (field != "  " && !field.empty()) {
    if (field[0] == '0') field.erase(0, 1);
    Put(c, P, 9, 0, m + 2, T + 27, field + J("頭"));
  }
  // Place: an arrival ahead of the confirmed place shows 降 (and keeps margin and time).
  std::string place = s.PastRunFinishes[I][K];
  int q = Num(place);
  if (Num(s.PastRunArrivals[I][K]) < q) {
    place = J("降");
    q = 0;
  }
  if (q >= 1 && q <= 9 && !place.empty() && place[0] == '0') place.erase(0, 1);
  // Two-digit places start 5 pixels left; the text places below are not bold and start 2 pixels
  // left.
  int sx = q > 9 ? -5 : 0;
  TFontStyles style = fsBold;
  if (q == 0 && (place == J("消") || place == J("除") || place == J("止") || place == J("失") || place == J("降"))) {
    style = 0;
    sx = -2;
  }
  if (place != "00") Put(c, P, 9, style, m + 97 + sx, T + 1, place);
  // For 降, q goes back to the confirmed place, so the margin and time are still drawn.
  if (place == J("降")) q = Num(s.PastRunFinishes[I][K]);
  Put(c, P, 9, 0, m + 41, T + 1, s.PastRunClassTexts[I][K]);
  if (q != 0) Put(c, P, 9, 0, m + 74, T + 1, s.PastRunMargins[I][K]);
  // The body weight ends before the cell's line; the weight and jockey end before it.
  const std::string& bodyWeight = s.PastRunBodyWeights[I][K];
  // Starts at m + 89, or earlier when the body weight would pass the cell's right edge at m + 111.
  const int bodyX = std::min(m + 89, m + 111 - Width(c, P, 9, 0, bodyWeight));
  PutWithin(c, 9, m + 42, T + 14, LeftBytes(s.PastRunWeightJockeys[I][K], 8), bodyX - 1);
  Put(c, P, 9, 0, bodyX, T + 14, bodyWeight);
  // The time ends inside the cell (at most at its right line); the corners end before it.
  const std::string& time = s.PastRunTimes[I][K];
  const bool timed = q != 0 && time.size() >= 4;
  // Four digits such as "1345" are shown as "1.34.5".
  const std::string timeText = timed ? time.substr(0, 1) + "." + time.substr(1, 2) + "." + time.substr(3, 1) : "";
  const int timeX = timed ? std::min(m + 79, m + 111 - Width(c, P, 9, 0, timeText)) : m + 111;
  // The padding lets a short corners text be cut safely. Bytes 3–4, 5–6 and 7–8 are joined with
  // points, and when the first of these is blank it is drawn as three blanks. Nothing is drawn
  // when all three are blank.
  const std::string corners = s.PastRunCorners[I][K] + std::string(8, ' ');
  if (corners.substr(2, 6) != "      ") {
    PutWithin(c, 9, m + 32, T + 27,
              corners.substr(2, 2) == "  " ? "   " + corners.substr(4, 2) + "." + corners.substr(6, 2)
                                           : corners.substr(2, 2) + "." + corners.substr(4, 2) + "." + corners.substr(6, 2),
              timeX - 1);
  }
  if (timed) Put(c, P, 9, 0, timeX, T + 27, timeText);
  const std::string& last = s.PastRunLast3F[I][K];
  // "345" is shown as "34.5"; a value reading as zero is not drawn.
  if (last.size() >= 3 && Num(last) != 0) {
    const std::string t = last.substr(0, 2) + "." + last.substr(2, 1);
    Put(c, P, 9, 0, std::min(m + 87, m + 111 - Width(c, P, 9, 0, t)), T + 39, t);
  }
  int nameX = m + 28;  // the race's short name, after the speed index when that runs longer
  if (Predict.IndicesComputed) {
    // Runs is 0-based in both runner and run. The index is shown in tenths, rounded: 523 gives
    // 52.8, which truncates to 52. One digit is padded with a blank, and 0 shows as "--".
    const int v = Predict.Runs.speed[I - 1][K - 1];
    std::string x = std::to_string(static_cast<int>(v / 10.0 + 0.5));
    if (x.size() == 1) x = " " + x;
    if (x == " 0") x = "--";
    Put(c, P, 9, 0, m + 1, T + 39, J("《") + x + J("》"));
    nameX = AfterText(c, 9, m + 1, J("《") + x + J("》"), nameX);
  }
  Put(c, P, 8, 0, nameX, T + 40, s.PastRunShortNames[I][K]);
  PutRight(c, P, 9, m + 86, T + 39, s.PastRunRacePaces[I][K]);
}

void DrawBodyWeightCell(TCanvas& c, int i, int T) {
  const CardState& k = Card;
  Put(c, P, 8, 0, 1016, T + 2, "Best");
  Put(c, P, 8, 0, 1017, T + 28, J("今回"));
  // The best-run body weight needs a cached prediction or computed indices. A best run number of 0
  // shows なし; otherwise the number is how many runs back, written full-width.
  if (Predict.PredictionFromCache || Predict.IndicesComputed) {
    const int b = k.BestRunNumber[i];
    if (b == 0) {
      Put(c, P, 9, 0, 1040, T + 2, J("なし"));
    } else {
      const std::string best = std::to_string(k.BestRunBodyWeight[i]);
      Put(c, P, 9, 0, 1040, T + 2, best);
      Put(c, P, 8, 0, AfterText(c, 9, 1040, best, 1058), T + 5, J("㌔"));
      Put(c, P, 8, 0, 1032, T + 14, J("（") + ToFullWidth(std::to_string(b)) + J("走前）"));
    }
  }
  const std::string& w = k.BodyWeightText[i];
  if (w.empty()) return;
  Put(c, P, 9, 0, 1040, T + 27, Bytes(w, 1, 3));
  Put(c, P, 8, 0, AfterText(c, 9, 1040, Bytes(w, 1, 3), 1058), T + 30, J("㌔"));
  // Bytes 5–7 hold the change. An ASCII sign is kept with the next two bytes, and a full-width
  // sign (two bytes) with the next one. "---" shows 初出 when both the rest months and weeks are 0,
  // else "---". a shifts the bracketed text left for the texts that need it.
  const std::string ch = Bytes(w, 5, 7);
  std::string shown = ch;
  int a = -4;
  if ((!ch.empty() && ch[0] == '+') || (!ch.empty() && ch[0] == '-' && ch != "---")) {
    shown = ch.substr(0, 1) + Bytes(ch, 2, 3);
    a = 0;
  } else if (ch.rfind(J("＋"), 0) == 0 || ch.rfind(J("－"), 0) == 0 || ch.rfind(J("±"), 0) == 0) {
    shown = ch.substr(0, 2) + Bytes(ch, 3, 3);
    a = 0;
  } else if (ch == "---") {
    const bool first = k.RestMonths[i] == 0 && k.RestWeeks[i] == 0;
    shown = first ? J("初出") : "---";
    a = first ? -4 : -1;
  }
  Put(c, P, 9, 0, 1037 + a, T + 39, J("（") + shown + J("）"));
}

}  // namespace

std::array<int, 9> BracketSizes(int n) {
  std::array<int, 9> sizes{};
  for (int b = 1; b <= std::min(8, n); ++b) {
    // A bracket holds 1 runner when n ≤ 16 − b, else 2. Bracket 8 with more than 16 runners, and
    // bracket 7 with 18, hold 3. For example, 12 runners give 1, 1, 1, 1, 2, 2, 2, 2, and 18 give
    // six 2s and then 3, 3. Slot 0 and brackets past n stay 0.
    int u = ((b == 8 && n > 16) || (b == 7 && n == 18)) ? 3 : 2;
    if (n <= 16 - b) u = 1;
    sizes[static_cast<std::size_t>(b)] = u;
  }
  return sizes;
}

std::string NewspaperGradeText(std::string_view grade, std::string_view raceDate, std::string_view condition,
                               std::string_view runningCount, std::string_view raceName3) {
  const std::string g(grade);
  // Only texts whose bytes 2–3 are a full-width Ｇ are changed. The year comes from the first four
  // bytes of the date. When jpn holds, the text becomes "[Jpn" followed by its bytes 4–6.
  if (g.size() < 3 || g.substr(1, 2) != J("Ｇ")) return g;
  const int year = Num(raceDate.substr(0, std::min<std::size_t>(4, raceDate.size())));
  std::string count(runningCount);
  while (!count.empty() && count.front() == ' ') count.erase(0, 1);
  const bool international = FindChars(condition, J("国際")) != std::string::npos;
  bool jpn = year >= 2007 && year <= 2009 && (!international || Num(count) < 4);
  if (!jpn && (year == 2007 || year == 2008)) {
    for (const char* n : {"ＡＪＣ", "目黒記", "アルゼ", "ステイ", "ダイヤ", "新潟大", "アイビ", "福島記"})
      if (raceName3 == J(n)) jpn = true;
  }
  if (year == 2011 && raceName3 == J("南部杯")) jpn = true;
  return jpn ? "[Jpn" + Bytes(g, 4, 6) : g;
}

CareerRecord CountCareer(int row) {
  CareerRecord out;
  const CardState& k = Card;
  const std::string& id = k.RunnerHorseIds[static_cast<std::size_t>(row)];
  const std::vector<TRaceIndexEntry> runs = HorseRuns(id);
  const int today = Num(k.RaceDate);
  int counted = 0;
  // The runs are walked from the back of the list, and the walk stops after 500 counted ones. Runs
  // on a place of 0 still count toward that limit but add nothing.
  for (auto it = runs.rbegin(); it != runs.rend() && counted < 500; ++it) {
    PumpWait();
    const std::string key(it->RaceKey());
    // Runs on or after the race day count for nothing here: nothing of them is read.
    if (Num(Read(key, layout::RaceKey.date)) >= today) continue;
    StoredRun run = FindRunRace(key);
    if (run.race.empty()) continue;
    const std::string& race = run.race;
    const std::string kind(Read(race, layout::RA.dataKind));
    // Data kinds 9 and 0 are skipped, and so is a horse number of 0 unless the kind is B.
    if (kind == "9" || kind == "0") continue;
    if (!FindRunRunner(run, id, it->HorseNumber())) continue;
    const std::string& runner = run.runner;
    if (Num(Read(runner, layout::SE.horseNumber)) == 0 && kind != "B") continue;
    ++counted;
    const std::string track(Read(race, layout::RA.track));
    // Track codes 23 and 24 are dirt, codes above 50 are jumps, and every other code is turf; this
    // is compared with the card's surface text.
    const std::string surface = (track == "23" || track == "24") ? J("ダ") : Num(track) > 50 ? J("障") : J("芝");
    const int p = Num(Read(runner, layout::SE.place));
    if (p == 0) continue;
    // Places 4 and beyond all go to the last slot.
    const std::size_t slot = static_cast<std::size_t>(std::min(p, 4) - 1);
    if (Num(Read(race, layout::RA.distance)) == k.RaceDistance && surface == k.RaceSurface) ++out.distance[slot];
    if (Read(key, layout::RaceKey.course) == k.RaceCourseCode && track == k.RaceTrackCode) ++out.course[slot];
  }
  return out;
}

void DrawNewspaperRow(TCanvas& c, int i, const CareerRecord& career) {
  // Row i's top is 55 × i + 4, so row 1 starts at 59, just under the line at 57.
  const int T = 55 * i + 4;
  c.Brush().SetStyle(bsClear);
  DrawNameCell(c, i, T, career);
  DrawJockeyCell(c, i, T);
  DrawTrainerCell(c, i, T);
  DrawMarkCell(c, i, T);
  DrawIndexCell(c, i, T);
  for (int k = 5; k >= 1; --k) DrawPastRun(c, i, k, T);
  DrawBodyWeightCell(c, i, T);
}

void DrawNewspaperPage(TCanvas& c) {
  // The whole page height is filled white, but the frame only reaches the height given for n
  // runners. The n − 1 lines at 112 + 55 × k separate the rows.
  const int n = std::clamp(Card.RunnerCount, 0, kMaxRunners);
  const int W = kNewspaperWidth, H = NewspaperPageHeight(n);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, W, kNewspaperHeight});
  Outline(c, 0, 0, W, H);
  Outline(c, 1, 1, W - 1, H - 1);
  Outline(c, 2, 38, W - 2, 40);
  for (int x : {56, 436, 899, 1011}) Outline(c, x, 2, x + 1, 38);
  for (int x : {22, 198, 258, 318, 390, 451, 563, 675, 787, 899, 1011}) Outline(c, x, 40, x + 1, H);
  Outline(c, 2, 57, W - 2, 58);
  for (int k = 0; k <= n - 2; ++k) Outline(c, 22, 112 + 55 * k, W - 2, 113 + 55 * k);
  DrawHeader(c);
  const std::array<std::pair<int, const char*>, 12> headings{{{6, "枠"}, {26, "馬名"}, {202, "騎手・脚質"},
      {262, "厩舎・調教"}, {322, "予想・オッズ"}, {394, "指数"}, {455, "５走前"}, {567, "４走前"}, {679, "３走前"},
      {791, "２走前"}, {902, "１走前"}, {1014, "馬体重"}}};
  for (const auto& [x, text] : headings) Put(c, P, 9, 0, x, 43, J(text));
  // The brackets are drawn only when CardNotFinal[0] is 0.
  if (Card.CardNotFinal[0] == 0) DrawBrackets(c, n);
  // Kept alive across every row's CountCareer, so that the record files read for the rows are held
  // by one cache.
  RecordFileCache files;
  for (int i = 1; i <= n; ++i) {
    PumpWait();
    DrawNewspaperRow(c, i, CountCareer(i));
  }
}

std::string NewspaperImageName(std::string_view raceDate, std::string_view raceShortName) {
  // The first four bytes of the date and the short name are passed through SafeFileName, and
  // ".bmp" is added.
  return SafeFileName(std::string(raceDate.substr(0, std::min<std::size_t>(4, raceDate.size()))) +
                      std::string(raceShortName)) +
         ".bmp";
}

}  // namespace zk
