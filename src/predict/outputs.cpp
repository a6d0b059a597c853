/*
 * Builds the lines of three saved outputs (the whole-day list, one race's prediction and the
 * yearly balance), each as fixed-width text or as CSV records, then proposes a file name and
 * writes the lines to disk. The day list and the balance read only their source structs; the race
 * prediction also reads the global Card and Predict state. Text columns are measured in bytes, so
 * Fit and Chars cut on lead-byte boundaries to keep double-byte characters whole. Every builder
 * returns a vector of lines, and WriteOutputFile ends each line with CRLF and writes the file
 * atomically.
 */
#include "predict/outputs.h"

#include <algorithm>
#include <stdexcept>

#include "card/card_state.h"
#include "core/text_helpers.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/predict_state.h"
#include "predict/prediction.h"

namespace zk {

namespace {

// The first n bytes of t, cut on a character boundary, padded with blanks to n bytes.
std::string Fit(std::string_view t, std::size_t n) {
  std::string s(LeftBytes(t, n));
  s.resize(n, ' ');
  return s;
}

// Bytes a..b (1-based, inclusive) of t, as far as t reaches; a double-byte character cut at
// either end becomes a blank, so that the piece keeps its width and stays valid text.
std::string Chars(std::string_view t, std::size_t a, std::size_t b) {
  std::string out;
  std::size_t i = 0;
  // Walks whole characters while the character's first byte is at or before b. A lead byte in the
  // last position counts as one byte. Example: t = "a" + one two-byte character, with a = b = 2:
  // that character spans bytes 2-3, overruns b and becomes one blank.
  while (i < t.size() && i + 1 <= b) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size();
    const std::size_t len = lead ? 2 : 1;
    const std::size_t first = i + 1, last = i + len;
    if (last >= a) {
      if (first >= a && last <= b) out.append(t.substr(i, len));
      else out.push_back(' ');
    }
    i += len;
  }
  return out;
}

// Widens a one-digit number to full width so it fills the same two-byte column as a two-digit
// number.
std::string Fw(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// An empty cell becomes a full-width blank, so its column keeps its width.
std::string OrFullBlank(const std::string& t) { return t.empty() ? J("　") : t; }

// ab.c of the last three characters of the decimal value, padded on the left with blanks.
std::string Tenths(int v) {
  // Example: 567 gives "56.7", and 5 is padded to "  5" and gives "  .5".
  std::string d = std::to_string(v);
  if (d.size() < 3) d.insert(0, 3 - d.size(), ' ');
  d = d.substr(d.size() - 3);
  return d.substr(0, 2) + "." + d.substr(2);
}

// Leaves the lines unchanged; each of the three builders calls it as its last step.
void AppendCommonEnding(std::vector<std::string>&) {}

// ---- Whole-day list ------------------------------------------------------------------------

std::string VenueLine(const DayListVenue& v) {
  return v.name + J("競馬場　") + J("芝・") + v.turfGoing + J("　") + J("ダ・") + v.dirtGoing;
}

// A cell holding one blank is an empty cell in the day list's and the balance's grids.
bool Blank(const std::string& cell) { return cell == " "; }

}  // namespace

// Any caption not matched here gives Other, which ProposedOutputName names with the default file
// name.
OutputKind OutputKindForCaption(std::string_view caption) {
  if (caption == J("１日全レース予想の出力")) return OutputKind::DayList;
  if (caption == J("予想結果の出力")) return OutputKind::RacePrediction;
  if (caption == J("年間収支集計結果の出力")) return OutputKind::YearlyBalance;
  return OutputKind::Other;
}

// A field is quoted when it holds a comma, quote, CR or LF. A leading =, +, - or @ gets an
// apostrophe and forces quoting, so a spreadsheet takes it as text: "-5" becomes "'-5" in quotes.
// Inner quotes are doubled, so a"b becomes "a""b".
std::string CsvField(std::string_view field) {
  std::string f(field);
  bool quote = f.find_first_of(",\"\r\n") != std::string::npos;
  if (!f.empty() && (f[0] == '=' || f[0] == '+' || f[0] == '-' || f[0] == '@')) {
    f.insert(0, "'");
    quote = true;
  }
  if (!quote) return f;
  std::string out = "\"";
  for (char c : f) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Joins the escaped fields with commas; an empty vector gives an empty record.
std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += CsvField(fields[i]);
  }
  return out;
}

// Produces the title, then for each venue with a name a blank line, the venue line, the column
// headings and one line per race 1..12. Cells 1..25 follow the headings after the race label.
std::vector<std::string> DayListLines(const DayListSource& src, bool csv) {
  std::vector<std::string> out;
  const std::string title = src.dayLabel + J("「翠駆予想」");
  out.push_back(csv ? CsvField(title) : title);
  for (const DayListVenue& v : src.venues) {
    if (v.name.empty()) continue;
    out.emplace_back();
    out.push_back(csv ? CsvField(VenueLine(v)) : VenueLine(v));
    out.push_back(csv ? J("レース,◎,○,▲,△,△,×,×,×,注,注,注,注,注,注,注,注,注,注,◎突出,○突出,▲突出,１人気,"
                          "◎単ｵｯｽﾞ,勝負度,User")
                      : J("レース　　 ◎  ○ ▲ △ △ × × × 注 注 注 注 注 注 注 注 注 注 ◎突 ○突 ▲突 "
                          "１人 ◎単勝  勝負 User"));
    for (int r = 1; r <= 12; ++r) {
      const auto& c = v.cells[static_cast<std::size_t>(r)];
      // A mark cell of two blanks marks a race that is not run, and its line is skipped.
      if (c[1] == "  ") continue;
      if (csv) {
        // CSV keeps only the bytes that hold the value: bytes 3-4 for the first mark and the three
        // standout columns, bytes 2-3 for the other marks, then converts them to half width.
        std::vector<std::string> f{c[0], ToHalfWidth(Chars(c[1], 3, 4))};
        for (int k = 2; k <= 18; ++k) f.push_back(ToHalfWidth(Chars(c[k], 2, 3)));
        for (int k = 19; k <= 21; ++k) f.push_back(ToHalfWidth(Chars(c[k], 3, 4)));
        f.push_back(Chars(c[22], 2, 3));
        // The whole odds: a fixed cut would drop the tens digit of odds of 10 and more.
        const std::string odds = Chars(c[23], 2, 5);
        // When the cut is all blanks, find_first_not_of gives npos, the min clamps it to the size,
        // and the field is empty.
        f.push_back(odds.substr(std::min(odds.find_first_not_of(' '), odds.size())));
        f.push_back(Chars(c[24], 2, 5));
        f.push_back(Chars(c[25], 2, 3));
        out.push_back(CsvRecord(f));
      } else {
        std::string line = c[0] + c[1];
        // A blank mark cell still takes three bytes, so later columns stay under their headings.
        for (int k = 2; k <= 18; ++k) line += Blank(c[k]) ? std::string(3, ' ') : Chars(c[k], 1, 3);
        line += c[19] + c[20] + c[21];
        line += "  " + c[22] + "  " + c[23] + " " + c[24] + " " + c[25] + " ";
        out.push_back(line);
      }
    }
  }
  // The footnotes are added to the text form only.
  if (!csv) {
    out.emplace_back();
    out.push_back(J("※馬番号の左側に「?」が付いている馬は、評価が出来なかった馬（初出走馬・外国馬など）です。"));
    out.push_back(J("※参考買い目は、◎から○▲△×への流しです。荒れそうなときは、注(ﾁ)？まで流し。あくまでも参考です。"));
  }
  AppendCommonEnding(out);
  return out;
}

// ---- Race prediction -----------------------------------------------------------------------

namespace {

// Reads the index tables in Predict.Best by 1-based runner number; the tables are 0-based, hence i
// - 1. When the indices are not computed, or a value is 0, the cell shows "----". It holds a
// reference, so it must not outlive the Best it was built from.
struct IndexColumns {
  const BestIndices& b;
  bool computed;

  int V(Best k, int i) const { return b.V(k)[static_cast<std::size_t>(i - 1)]; }
  int Rank(Best k, int i) const { return b.Rank(k)[static_cast<std::size_t>(i - 1)]; }
  // The value at position 2 in k's ranking; the marks below give '+' to any value within 10 of it,
  // which is 1.0 in Tenths' display.
  int Second(Best k) const { return b.AtPosition(k, 2); }
  std::string Text(int v) const { return computed && v != 0 ? Tenths(v) : "----"; }
  bool Shown(int v) const { return computed && v != 0; }
};

// Example: Framed('*', "56.7") gives "*56.7*", six bytes.
std::string Framed(char m, const std::string& v) { return std::string(1, m) + v + std::string(1, m); }

// CSV gives the style plus ﾆ or ｾ from the front experience. Text frames the style with * for 逃, +
// for 先 or - for 追, and the experience letter replaces the closing marker. Example: style 先 with
// experience 逃 gives "+先ﾆ ".
std::string StyleText(int i, bool csv) {
  const std::string& st = Card.RunnerStyles[i];
  const std::string& fe = Card.RunnerFrontExperience[i];
  const std::string t = fe == J("逃") ? J("ﾆ") : fe == J("先") ? J("ｾ") : std::string();
  if (csv) return Fit(st, 2) + (t.empty() ? " " : t);
  const char s = st == J("逃") ? '*' : st == J("先") ? '+' : st == J("追") ? '-' : ' ';
  return std::string(1, s) + Fit(st, 2) + (t.empty() ? std::string(1, s) : t) + " ";
}

std::string SpeedFallbackText(const IndexColumns& ix, int i) {
  const int fb = ix.V(Best::SpeedFallback, i);
  if (!ix.computed) return "----";
  return fb != 0 ? "(" + Tenths(fb) + ")" : "----";
}

// A scratched runner shows 消. Only ◎ gets a marker: * at a warned confidence of 90, + at 80 or 85.
// The result is five bytes, and the CSV column keeps the first four.
std::string ProgramMarkText(int i, int warnedConfidence) {
  if (Card.ScratchCode[i] != 0) return " " + J("消") + "  ";
  const std::string mark = OrFullBlank(Card.ProgramMarks[i]);
  char m = ' ';
  if (mark == J("◎")) m = warnedConfidence == 90 ? '*' : (warnedConfidence == 80 || warnedConfidence == 85) ? '+' : ' ';
  return Framed(m, Fit(mark, 2)) + " ";
}

// User marks are kept by entry index, not by card row. An entry outside 1..kMaxEntries shows a
// full-width blank.
std::string UserMarkText(int i) {
  const int entry = Card.RunnerEntryIndex[i];
  std::string mark;
  if (Card.ScratchCode[i] != 0) mark = J("消");
  else if (entry >= 1 && entry <= kMaxEntries) mark = Card.UserMarks[entry];
  return " " + Fit(OrFullBlank(mark), 2) + " ";
}

std::string UserComment(int i) {
  const int entry = Card.RunnerEntryIndex[i];
  return entry >= 1 && entry <= kMaxEntries ? Card.UserComments[entry] : std::string();
}

// A negative second standout value means there is nothing to summarize, and the result is empty.
// The confidence mark is computed only when a race is given; a blank mark becomes 普通 when the
// prediction came from the cache.
std::string Summary(const EngineRace* race, bool csv) {
  const auto& x = Predict.Current.standout;
  if (x[1] < 0) return {};
  std::string g;
  if (race) g = RaceConfidenceMark(race->card, Predict.Best, Predict.Current);
  if (g == J(" 　 ") && Predict.PredictionFromCache) g = J("普通");
  // Separators use a full-width comma in CSV and an ASCII one in text; the one after 複軸 is
  // full-width in both.
  const std::string sep = csv ? J("p]，") : "p],";
  std::string s = J(" 翠駆勝負度「") + g + J("」") + J("◎突出度…単勝[") + Fw(x[0]) + sep + J("連軸[") + Fw(x[1]) + sep +
                  J("複軸[") + Fw(x[2]) + J("p]，") + J("○突出度…２着[") + Fw(x[3]) + sep + J("３着[") + Fw(x[4]) + "p]";
  return s;
}

}  // namespace

// Produces the race header, a blank line, the column headings, one line per runner and then the
// summary with the bet lines.
std::vector<std::string> RacePredictionLines(const RaceOutputSource& src, bool csv) {
  std::vector<std::string> out;
  std::string head;
  if (Card.CardKind == 3) head += J("[仮想馬番］");
  head += src.dateLabel + " " + src.courseLabel + ToFullWidth(std::to_string(Card.RaceNumber)) + J("Ｒ ");
  if (!Card.RaceName.empty()) head += Card.RaceShortName + " ";
  head += src.trackLabel + src.going + J("   発走") + src.timeLabel + J("　予想ペース…") + Card.RacePaceText;
  out.push_back(csv ? CsvField(head) : head);
  out.emplace_back();

  const IndexColumns ix{Predict.Best, Predict.IndicesComputed};
  int warned = Predict.Current.confidence;
  EngineRace race;
  const bool open = EngineRaceFromCard(race);
  // The confidence starts as the current prediction's and is passed through the warnings only when
  // the race could be built from the card; it decides the marker on ◎.
  if (open) warned = ApplyPredictionWarnings(race.card, Predict.Current, 1, warned);
  const bool comments = src.columnMode == 1;
  if (csv) {
    out.push_back(comments ? J("番,馬名,重量,騎手,脚質,底力指数,末脚指数,SP指数,SPﾍﾞｽﾄ,翠駆,ﾕｰｻﾞｰ,単ｵｯｽﾞ,調教,人気,コメント")
                           : J("番,馬名,重量,騎手,脚質,底力指数,末脚指数,SP指数,SPﾍﾞｽﾄ,翠駆,ﾕｰｻﾞｰ,単ｵｯｽﾞ,調教,人気,先行指数,"
                               "Best体重"));
  } else {
    out.push_back(J("番 馬名　　　　　　　重量 騎手　脚質 底力指 末脚指 SP指数 SPﾍﾞｽﾄ 翠駆 ﾕｰｻﾞ ｵｯｽﾞ 調教 人気 コメント"));
  }
  // Runners beyond kMaxRunners are not listed.
  const int n = std::min(Card.RunnerCount, kMaxRunners);
  for (int i = 1; i <= n; ++i) {
    const bool running = Card.ScratchCode[i] == 0;
    const std::string odds = Card.WinOddsText[i].empty() ? std::string(4, ' ') : Fit(Card.WinOddsText[i], 4);
    const std::string training = OrFullBlank(Card.TrainingRank[i]);
    const std::string popularity = OrFullBlank(Card.PopularityText[i]);
    const int power = ix.V(Best::Power, i), closing = ix.V(Best::CardClosing, i);
    const int speed = ix.V(Best::CardSpeed, i), bestSpeed = ix.V(Best::BestSpeed, i);
    if (csv) {
      std::vector<std::string> f{Fw(i), Card.RunnerNames[i], Card.RunnerWeights[i], Fit(Card.RunnerJockeyNames[i], 8),
                                 StyleText(i, true), ix.Text(power), ix.Text(closing),
                                 ix.Shown(speed) ? ix.Text(speed) : SpeedFallbackText(ix, i), ix.Text(bestSpeed),
                                 ProgramMarkText(i, warned).substr(0, 4),
                                 UserMarkText(i), odds, training, popularity};
      if (comments) {
        f.push_back(UserComment(i));
      } else {
        f.push_back(ix.Text(ix.V(Best::CardEarly, i)));
        f.push_back(std::to_string(std::max(0, Card.BestRunBodyWeight[i])));
      }
      out.push_back(CsvRecord(f));
      continue;
    }
    std::string line = Fw(i) + " " + Fit(Card.RunnerNames[i], 18) + Fit(Card.RunnerWeights[i], 4) +
                       Fit(Card.RunnerJockeyNames[i], 6) + " " + StyleText(i, false);
    char m = ' ';
    // Power above 500 for a running horse is marked: * when ranked first or second, otherwise +.
    // Example: 612 ranked third gives "+61.2+".
    if (ix.Shown(power) && power > 500 && running) m = ix.Rank(Best::Power, i) <= 2 ? '*' : '+';
    line += Framed(m, ix.Text(power)) + " ";
    m = ' ';
    if (ix.Shown(closing) && closing > 500 && running) {
      // '+' is set first so that a top-two rank overrides it with '*'. Example: second-placed 580
      // and this horse's 572 give '+'.
      if (closing >= ix.Second(Best::CardClosing) - 10) m = '+';
      if (ix.Rank(Best::CardClosing, i) <= 2) m = '*';
    }
    line += Framed(m, ix.Text(closing)) + " ";
    if (ix.Shown(speed)) {
      m = ' ';
      if (running) {
        if (speed >= ix.Second(Best::CardSpeed) - 10) m = '+';
        if (ix.Rank(Best::CardSpeed, i) <= 2) m = '*';
      }
      line += Framed(m, ix.Text(speed)) + " ";
    } else {
      const std::string fb = SpeedFallbackText(ix, i);
      // A missing fallback is padded to six bytes, as wide as a framed index or "(ab.c)", so the
      // later columns keep their places.
      line += (fb == "----" ? " ---- " : fb) + " ";
    }
    m = ' ';
    // The best speed needs only to be positive, where power and closing need more than 500.
    if (ix.Shown(bestSpeed) && bestSpeed > 0 && running) {
      if (bestSpeed >= ix.Second(Best::BestSpeed) - 10) m = '+';
      if (ix.Rank(Best::BestSpeed, i) <= 2) m = '*';
    }
    line += Framed(m, ix.Text(bestSpeed)) + " ";
    line += ProgramMarkText(i, warned) + UserMarkText(i) + " " + odds + " ";
    const char t = training == J("Ｓ") ? '*' : training == J("Ａ") ? '+'
                   : (training == J("Ｄ") || training == J("Ｅ")) ? '-' : ' ';
    line += Framed(t, Fit(training, 2)) + "  " + Fit(popularity, 2) + "  ";
    if (comments) {
      const std::string c = UserComment(i);
      // The comment is cut to 16 bytes; an empty one adds nothing.
      if (!c.empty()) line += std::string(LeftBytes(c, 16)) + " ";
    } else {
      line += Card.BestRunBodyWeight[i] > 0 ? "Best" + std::to_string(Card.BestRunBodyWeight[i]) + J("㌔")
                                            : "Best" + J("なし");
    }
    out.push_back(line);
  }

  const std::string s = Summary(open ? &race : nullptr, csv);
  // In CSV the summary line follows only when a summary exists. In text, user bets take precedence
  // over the prediction's bet lines, which need a first line; the second and third are added only
  // when not empty.
  if (csv) {
    if (Predict.Current.standout[1] >= 0) {
      out.emplace_back();
      out.push_back(CsvField(s));
    }
  } else if (src.userBets) {
    out.emplace_back();
    out.push_back(J("～ユーザー任意買い目～") + s);
    for (const std::string& l : src.userBetLines) out.push_back(l);
  } else if (!src.betLines[0].empty()) {
    out.emplace_back();
    out.push_back((src.programMarks ? J("～翠駆予想～") : J("～ユーザー予想～")) + s);
    out.push_back(src.betLines[0]);
    for (int k = 1; k < 3; ++k)
      if (!src.betLines[static_cast<std::size_t>(k)].empty()) out.push_back(src.betLines[static_cast<std::size_t>(k)]);
  }
  AppendCommonEnding(out);
  return out;
}

// ---- Yearly balance ------------------------------------------------------------------------

namespace {

// The integer at the start of a cell: leading blanks skipped, digits up to the first other
// character.
std::string LeadingInteger(std::string_view cell) {
  // Example: "  0120円" gives "120"; the digits stop at the first non-digit, and a cell with no
  // leading digits gives "0".
  std::size_t i = 0;
  while (i < cell.size() && cell[i] == ' ') ++i;
  std::size_t j = i;
  while (j < cell.size() && cell[j] >= '0' && cell[j] <= '9') ++j;
  const std::string d(cell.substr(i, j - i));
  return d.empty() ? "0" : std::to_string(std::stoll(d));
}

std::string DropFirstChar(std::string_view t) {
  if (t.empty()) return {};
  // Drops one whole character, two bytes when it starts with a lead byte.
  const std::size_t n = IsLeadByte(static_cast<unsigned char>(t[0])) && t.size() > 1 ? 2 : 1;
  return std::string(t.substr(n));
}

}  // namespace

// Produces the year and grouping title, a blank line, the headings and one line per grid row. An
// empty grid gives the title line alone, without the update label in CSV.
std::vector<std::string> BalanceLines(const BalanceSource& src, bool csv) {
  std::vector<std::string> out;
  // The year comes from bytes 2-7 of the year item.
  const std::string year = Chars(src.yearItem, 2, 7);
  if (src.grid.empty()) {
    out.push_back(year + " " + src.groupingItem + (csv ? "" : src.updateLabel));
    return out;
  }
  const std::string heading = DropFirstChar(src.grid[0][0]);
  if (csv) {
    out.push_back(CsvField(year + " " + src.groupingItem));
    out.emplace_back();
    out.push_back(CsvField(heading) + J(",購入金額,払戻金額,回収率,購入Ｒ,的中Ｒ,的中率"));
  } else {
    out.push_back(year + " " + src.groupingItem + src.updateLabel);
    out.emplace_back();
  }
  // The name column's width follows the heading: 11 bytes for month, racecourse or ticket kind, 12
  // for jockey or trainer names, 24 otherwise.
  const std::size_t w = (heading == J("月") || heading == J("競馬場") || heading == J("馬券の種類")) ? 11
                        : (heading == J("騎手名") || heading == J("調教師名"))                        ? 12
                                                                                                 : 24;
  if (!csv) out.push_back(Fit(heading, w) + J(" 購入金額  払戻金額  回収率  購入Ｒ 的中Ｒ 的中率"));
  // Rows are read from 1 until the grid ends or a row's first cell is a single blank.
  for (std::size_t r = 1; r < src.grid.size() && src.grid[r][0] != " "; ++r) {
    const auto& row = src.grid[r];
    const std::string name = DropFirstChar(row[0]);
    if (csv) {
      std::string line = CsvField(name) + ",";
      for (int c = 1; c <= 5; ++c) {
        const std::string& cell = row[static_cast<std::size_t>(c)];
        if (cell == " ") line += " ,";
        else if ((c == 1 || c == 2) && !src.showAmounts) line += "???,";
        else line += LeadingInteger(cell) + ",";
      }
      // A blank last column becomes a quoted blank; other blank cells stay unquoted as " ".
      line += row[6] == " " ? "\" \"" : LeadingInteger(row[6]);
      out.push_back(line);
      continue;
    }
    // For each column, the width and the byte range taken from the cell; entry 0 is unused.
    // Example: column 3 takes bytes 4-10, padded to 7.
    static constexpr std::array<std::array<std::size_t, 3>, 7> kCols{{
        {0, 0, 0}, {10, 3, 12}, {10, 3, 12}, {7, 4, 10}, {8, 1, 8}, {7, 2, 8}, {7, 4, 10}}};
    std::string line = Fit(name, w);
    for (std::size_t c = 1; c <= 6; ++c) {
      const std::string& cell = row[c];
      const auto [width, from, to] = kCols[c];
      if (cell == " ") line += std::string(width, ' ');
      else if ((c == 1 || c == 2) && !src.showAmounts) line += J("     ???円");
      else if (c == 1 || c == 2) {
        // Amounts right-aligned in their width and never cut: a wide amount widens its line.
        std::string amount = cell.substr(std::min(cell.find_first_not_of(' '), cell.size()));
        if (amount.size() < width) amount.insert(0, width - amount.size(), ' ');
        line += amount;
      } else line += Fit(Chars(cell, from, to), width);
    }
    out.push_back(line);
  }
  AppendCommonEnding(out);
  return out;
}

// ---- Files ---------------------------------------------------------------------------------

std::string SafeFileName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A two-byte character is kept whole, so a trail byte that equals a forbidden character such
    // as a backslash is not dropped.
    if (IsLeadByte(c) && i + 1 < name.size()) {
      out.append(name.substr(i, 2));
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      continue;
    if (IsLeadByte(c)) continue;  // a lead byte without its trail byte
    out.push_back(static_cast<char>(c));
  }
  // Leading dots and blanks are removed; a name left empty becomes the default name.
  const std::size_t start = out.find_first_not_of(". ");
  out = start == std::string::npos ? std::string() : out.substr(start);
  return out.empty() ? J("新しいファイル") : out;
}

std::string ProposedOutputName(OutputKind kind, bool csv, std::string_view raceDate, std::string_view raceName,
                               std::string_view raceShortName, std::string_view today, int grouping) {
  const std::string ext = csv ? ".csv" : ".txt";
  std::string base;
  switch (kind) {
    case OutputKind::DayList: base = J("予想") + std::string(raceDate); break;
    case OutputKind::RacePrediction:
      // The four-byte year prefix is added only when the race has a name.
      base = (raceName.empty() ? std::string() : std::string(raceDate.substr(0, 4))) + std::string(raceShortName);
      break;
    // The stored grouping is 0-based, and the name shows it 1-based.
    case OutputKind::YearlyBalance: base = J("収支") + std::string(today) + "-" + std::to_string(grouping + 1); break;
    case OutputKind::Other: base = J("新しいファイル"); break;
  }
  return SafeFileName(base) + ext;
}

void WriteOutputFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line, the last included, ends with CRLF. A failed write throws with the writer's error
  // text.
  for (const std::string& l : lines) bytes += l + "\r\n";
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) throw std::runtime_error(error);
}

}  // namespace zk
