/*
 * Builds one race's records for a second service's files (predicted odds, entry card with three
 * workout blocks, result card, comments before and after the race, horse list) and packs a day of
 * them into LHA archives. SecondServiceRecords makes one race's strings from two Rng streams
 * seeded by day and race number. SecondServiceDay::Add appends them to the day's buffers. Finish
 * writes one archive per file kind and clears the buffers, so every Add of a day must come before
 * that day's Finish.
 */
#include "second_service.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/course_codes.h"
#include "core/record_layouts.h"
#include "platform/archive/lha.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "rng.h"

namespace zk::gen {
namespace fs = std::filesystem;

namespace {

const auto& KO = layout::KeibadouOdds;
const auto& KC = layout::KeibadouCard;
const auto& KR = layout::KeibadouResult;
const auto& KM = layout::KeibadouComment;
const auto& KW = layout::KeibadouWorkoutEntry;

// Zero-padded to at least width digits; a longer value keeps all its digits, so callers that write
// narrow fields cap the value first, as the odds do with std::min.
std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

// A time in tenths as the training view's 6-character text (" 52.5").
std::string TimeText6(int tenths) {
  char buf[16];
  // For 525 tenths, %4d prints "  52", giving "  52.5"; the insert only pads when the text comes
  // out shorter than six characters.
  std::snprintf(buf, sizeof buf, "%4d.%d", tenths / 10, tenths % 10);
  return std::string(buf).insert(0, 6 - std::min<std::size_t>(6, std::string(buf).size()), ' ');
}

// The service's own racecourse number of a JRA racecourse code.
std::string ServiceCourse(std::string_view jraCode) {
  // Tries "00" to "09" and returns the first whose alternative code equals the JRA code; two
  // blanks when none matches, so the field stays blank.
  for (char c = '0'; c <= '9'; ++c) {
    const std::string alt{'0', c};
    if (AltCourseCode(alt) == jraCode) return alt;
  }
  return "  ";
}

// Every record kind here is written with the odds layout's offsets for these three fields, so all
// kinds share them; the racecourse is read from bytes 8 and 9 of the 16-character race key.
void Head(std::string& rec, const Race& r) {
  Write(rec, layout::KeibadouOdds.course, ServiceCourse(std::string_view(r.key).substr(8, 2)));
  Write(rec, layout::KeibadouOdds.raceNumber, Digits(r.raceNo, 2));
  Write(rec, layout::KeibadouOdds.date, r.day->date.Text());
}

// The horse name as the service writes it: half-width blanks for padding and two of them for
// a full-width blank.
std::string ServiceName(const std::string& name) {
  std::string out;
  const std::string& fw = J("　");
  for (std::size_t i = 0; i < name.size();) {
    // Compares two bytes at each position against the CP932 full-width blank; any other byte is
    // copied alone, so the output has the same byte length as the name.
    if (name.compare(i, 2, fw) == 0) {
      out += "  ";
      i += 2;
    } else {
      out += name[i++];
    }
  }
  return out;
}

int HhmmMinus(int hhmm, int minutes) {
  // Works in minutes from midnight and floors at zero: 1005 minus 120 is 605 - 120 = 485 minutes,
  // which becomes 0805.
  const int t = std::max(0, hhmm / 100 * 60 + hhmm % 100 - minutes);
  return t / 60 * 100 + t % 60;
}

std::string PredictedOdds(const Race& r) {
  std::string rec(KO.kLength, ' ');
  Head(rec, r);
  Write(rec, KO.hasTime, "1");
  // The announcement time is two hours before the start.
  Write(rec, KO.time, Digits(HhmmMinus(r.startTime, 120), 4));
  const int n = static_cast<int>(r.runners.size());
  Write(rec, KO.runners, Digits(n, 2));
  const Market& m = r.market;
  for (const Runner& x : r.runners) {
    // Odds are indexed by horse number minus one; a number past the market's table reads as 0 and
    // is written as "/0000".
    const auto i = static_cast<std::size_t>(x.number - 1);
    const int odds = i < m.win.odds10.size() ? m.win.odds10[i] : 0;
    // Odds are in tenths: non-starters and missing odds give "/0000", 500 (50.0) or more gives
    // "*0000", anything else five digits.
    std::string field = !x.Starts() || odds <= 0 ? "/0000" : odds >= 500 ? "*0000" : Digits(odds, 5);
    Write(rec, KO.winOdds.At(i), field);
  }
  int brackets = 0;
  // The highest bracket among the runners bounds the bracket pairs, which include same-bracket
  // pairs (w1 == w2).
  for (const Runner& x : r.runners) brackets = std::max(brackets, x.bracket);
  for (int w1 = 1; w1 <= brackets; ++w1) {
    for (int w2 = w1; w2 <= brackets; ++w2) {
      const auto k = static_cast<std::size_t>(BracketPairIndex(w1, w2));
      const int odds = k < m.bracket.odds10.size() ? m.bracket.odds10[k] : 0;
      Write(rec, KO.bracketQuinellaOdds.At(k), odds <= 0 ? "/0000" : Digits(std::min(odds, 99999), 5));
    }
  }
  for (int a = 1; a <= n; ++a) {
    for (int b = a + 1; b <= n; ++b) {
      const auto k = static_cast<std::size_t>(PairIndex(a, b));
      const int odds = k < m.quinella.odds10.size() ? m.quinella.odds10[k] : 0;
      // Quinella odds take seven characters: a leading "0" and six digits capped at 999999.
      Write(rec, KO.quinellaOdds.At(k), odds <= 0 ? "/000000" : "0" + Digits(std::min(odds, 999999), 6));
    }
  }
  return rec;
}

// The phrase tables hold UTF-8 literals; each pick goes through J before it is written.
constexpr std::array<const char*, 10> kPhrases = {"馬なり", "馬ナリ", "強め　", "強目　", "末強め",
                                                  "直強め", "稍一杯", "一杯　", "末一杯", "叩一杯"};
constexpr std::array<const char*, 6> kReviews = {"動き軽快", "好気配", "仕上がり良好", "もう一息",
                                                 "上積み十分", "平行線"};
constexpr std::array<const char*, 6> kJockeyWords = {
    "スタートは決まりましたが、直線で伸び切れませんでした。", "道中は折り合いがつき、最後までよく頑張っています。",
    "外を回らされた分だけ届きませんでした。", "休み明けで息が持ちませんでした。次は良くなります。",
    "距離は合っています。展開ひとつで上位争いができます。", "馬場に脚を取られていました。"};
constexpr std::array<const char*, 5> kPaperWords = {
    "前走は不利があり度外視できる。", "調教の動きは目立つ。", "叩き二走目で上積みが見込める。",
    "相手が強かった。", "距離短縮は歓迎材料。"};

// After the race: the rider's and the newspaper's word on the run, for a runner placed in the
// first three and for the others.
constexpr std::array<const char*, 4> kPlacedRiderWords = {
    "手応え十分で直線も楽に抜け出しました。", "早めに動いて押し切ってくれました。",
    "最後までしっかり伸びてくれました。", "勝ち馬には離されましたが、内容は悪くありません。"};
constexpr std::array<const char*, 5> kBeatenRiderWords = {
    "勝負どころで置かれてしまいました。", "外を回らされた分だけ届きませんでした。",
    "ペースが合いませんでした。", "直線で前が詰まりました。", "休み明けの分、息が持ちませんでした。"};
constexpr std::array<const char*, 4> kPlacedPaperWords = {
    "好位から危なげない内容。", "決め手は一枚上。", "展開も味方したが力は示した。", "上位争いは続けられそう。"};
constexpr std::array<const char*, 4> kBeatenPaperWords = {
    "見せ場なく終わった。", "不利が響いた。次走巻き返し可能。", "距離が長かった印象。", "叩いて良化を待ちたい。"};

// A workout block: hill (four furlong times and the number of runs) or flat course.
std::string Workout(char when, Date day, bool hill, bool ritto, int f4, Rng& rng) {
  std::string block(KW.kLength, ' ');
  Write(block, KW.when, std::string(1, when));
  Write(block, KW.rider, J(rng.Chance(0.7) ? "助手　" : "騎手　"));
  // Takes characters 4 to 7 of the date text as the month and day.
  Write(block, KW.date, day.Text().substr(4, 4));
  if (hill) {
    Write(block, KW.course, J(ritto ? "栗東" : "美浦"));
    Write(block, KW.courseKind, J("坂"));
    // Each shorter hill distance subtracts a random split: with f4 = 530, f3 falls in 390..405,
    // and so on down to f1.
    const int f3 = f4 - rng.Int(125, 140), f2 = f3 - rng.Int(118, 128), f1 = f2 - rng.Int(115, 125);
    Write(block, KW.times.At(0), TimeText6(f4));
    Write(block, KW.times.At(1), TimeText6(f3));
    // The hill block writes its times to entries 0, 1, 3 and 4, with the number of runs in
    // between.
    Write(block, KW.hillRuns, Digits(rng.Int(1, 3), 2));
    Write(block, KW.times.At(3), TimeText6(f2));
    Write(block, KW.times.At(4), TimeText6(f1));
  } else {
    Write(block, KW.course, J(ritto ? "栗ＣＷ" : "美南Ｗ"));
    Write(block, KW.courseKind, J("良"));
    // The flat block starts from a five-furlong time 15.0 to 19.0 seconds over f4 and writes five
    // times, each 12.0 to 13.5 seconds below the one before.
    int t = f4 + 150 + rng.Int(0, 40);  // five furlongs
    for (std::size_t i = 0; i < 5; ++i) {
      Write(block, KW.times.At(i), TimeText6(t));
      t -= rng.Int(120, 135);
    }
  }
  Write(block, KW.phrase, J(kPhrases[rng.Index(kPhrases.size())]));
  // The evaluation is one digit from '1' to '5'.
  Write(block, KW.evaluation, std::string(1, static_cast<char>('1' + rng.Int(0, 4))));
  return block;
}

}  // namespace

SecondServiceRace SecondServiceRecords(const Race& r, const World& w, std::uint64_t seed, bool withResult) {
  SecondServiceRace out;
  const Date day = r.day->date;
  // The race key is day * 64 + race number, so race numbers below 64 give distinct streams; the
  // tags keep the two streams apart.
  Rng rng(MixSeed(seed, static_cast<std::uint64_t>(day.days) * 64 + static_cast<std::uint64_t>(r.raceNo), 0x4B4F4C));
  // Only the comments after the race draw from afterRng, and the result record draws nothing, so
  // withResult leaves the card and earlier comments unchanged for a seed.
  Rng afterRng(MixSeed(seed, static_cast<std::uint64_t>(day.days) * 64 + static_cast<std::uint64_t>(r.raceNo), 0x4C42));
  out.odds = PredictedOdds(r);
  std::string header(64, ' ');
  Head(header, r);
  // The name goes into a 42-byte field at byte 20 of a 64-byte buffer; the header keeps 62 bytes
  // plus CR LF.
  Write(std::span<char>(header).subspan(20), Field{0, 42, "name"}, r.name);
  out.header = header.substr(0, 62) + "\r\n";
  for (const Runner& x : r.runners) {
    // Runners with a negative horse index get no records at all.
    if (x.horse < 0) continue;
    const Horse& h = w.horses[static_cast<std::size_t>(x.horse)];
    const bool ritto = !w.trainers[static_cast<std::size_t>(h.trainer)].east;
    // A higher rating means a faster four-furlong time: a rating of 4 gives 540 - 48 = 492 before
    // noise, clamped to 49.0..62.0 seconds.
    const int f4 = std::clamp(static_cast<int>(540 - 12 * h.Rating(day) + rng.Normal(0, 10)), 490, 620);

    std::string card(KC.kLength, ' ');
    Head(card, r);
    Write(card, KC.horseNumber, Digits(x.number, 2));
    // The same mark and the last workout block are reused in the result record.
    const char mark = rng.Chance(0.6) ? static_cast<char>('0' + rng.Int(0, 4)) : ' ';
    Write(card, KC.trainingMark, std::string(1, mark));
    const std::string w1 = Workout('0', day - 24, true, ritto, f4 + 10, rng);
    const std::string w2 = Workout('1', day - 10, false, ritto, f4, rng);
    const std::string w3 = Workout('1', day - 3, true, ritto, f4 - 5, rng);
    Write(card, KC.workouts.At(0), w1);
    Write(card, KC.workouts.At(1), w2);
    Write(card, KC.workouts.At(2), w3);
    Write(card, KC.commentWorkout, "3");
    Write(card, KC.comment, J(kReviews[rng.Index(kReviews.size())]));
    out.card += card;

    if (withResult) {
      std::string result(KR.kLength, ' ');
      Head(result, r);
      Write(result, KR.horseNumber, Digits(x.number, 2));
      Write(result, KR.trainingMark, std::string(1, mark));
      Write(result, KR.workout, w3);
      out.result += result;
    }

    std::string comment(KM.kLength, ' ');
    Head(comment, r);
    Write(comment, KM.horseName, ServiceName(h.name));
    Write(comment, KM.raceName, J("前走"));
    // The previous race's popularity is random, from 1 to the field size.
    Write(comment, KM.popularity, Digits(rng.Int(1, std::max(1, static_cast<int>(r.runners.size()))), 2));
    Write(comment, KM.jockeyComment, J(kJockeyWords[rng.Index(kJockeyWords.size())]));
    Write(comment, KM.paperComment, J(kPaperWords[rng.Index(kPaperWords.size())]));
    out.comments += comment;

    if (withResult && x.Starts()) {
      // The comments after the race, from a stream of their own.
      const bool placed = x.Finished() && x.place <= 3;
      std::string after(KM.kLength, ' ');
      Head(after, r);
      Write(after, KM.horseName, ServiceName(h.name));
      // Falls back to the condition name when the short name is empty.
      Write(after, KM.raceName, r.short10.empty() ? r.conditionName : r.short10);
      Write(after, KM.popularity, Digits(x.popularity, 2));
      Write(after, KM.jockeyComment, J(placed ? kPlacedRiderWords[afterRng.Index(kPlacedRiderWords.size())]
                                             : kBeatenRiderWords[afterRng.Index(kBeatenRiderWords.size())]));
      Write(after, KM.paperComment, J(placed ? kPlacedPaperWords[afterRng.Index(kPlacedPaperWords.size())]
                                            : kBeatenPaperWords[afterRng.Index(kBeatenPaperWords.size())]));
      out.resultComments += after;
    }

    // Pads to 18 bytes by the name's byte length, which ServiceName keeps unchanged, so each line
    // has a fixed width.
    out.horses += h.id + ServiceName(h.name) + std::string(18 - std::min<std::size_t>(18, h.name.size()), ' ') + "\r\n";
  }
  return out;
}

void SecondServiceDay::Add(const Race& r, const World& w, bool withResult) {
  // Races abroad and keys that are not 16 characters are skipped, since Head reads the racecourse
  // from the key.
  if (!r.abroadCourse.empty() || r.key.size() != 16) return;
  SecondServiceRace race = SecondServiceRecords(r, w, seed_, withResult);
  day_.odds += race.odds;
  day_.card += race.card;
  day_.result += race.result;
  day_.comments += race.comments;
  day_.resultComments += race.resultComments;
  day_.header += race.header;
  day_.horses += race.horses;
  // Stays true once any race of the day is added with results, so Finish writes the result
  // archives.
  results_ = results_ || withResult;
}

void SecondServiceDay::Finish(Date d, long long& files, long long& bytes) {
  // A day with no race added writes nothing.
  if (day_.odds.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Every entry is stamped with its day at 09:00 UTC, so that the same seed gives the same bytes.
  const auto stamp = static_cast<std::uint32_t>(static_cast<std::int64_t>(d.days) * 86400 + 9 * 3600);
  const std::string yymmdd = d.Text().substr(2, 6);
  // Packs the entries in memory, writes the archive to the folder and throws with its path on any
  // failure; only written archives are counted in files and bytes.
  auto pack = [&](const std::string& name, const std::vector<std::pair<const char*, const std::string*>>& entries) {
    std::vector<LhaMember> members;
    for (const auto& [entry, data] : entries) members.push_back({entry, *data, stamp});
    std::string archive;
    const fs::path path = folder_ / (name + yymmdd + ".lzh");
    std::string error;
    if (const LhaResult packed = LhaPackMembersInto(members, archive); !packed) error = packed.message;
    if (error.empty()) WriteDerivedFile(FromFsPath(DiskPath::FromNative(path)), archive, &error);
    if (!error.empty()) throw std::runtime_error("cannot write " + path.string() + ": " + error);
    ++files;
    bytes += static_cast<long long>(archive.size());
  };
  const std::pair<const char*, const std::string*> den1{"kol_den1.kd2", &day_.header},
      den2{"kol_den2.kd2", &day_.card}, uma{"kol_uma.kd2", &day_.horses};
  pack("J", {{"kol_ods.kd2", &day_.odds}});
  pack("bz", {den1, den2, uma});
  // The result archive reuses the header buffer as kol_sei1 and shares the horse list with the
  // card archive.
  if (results_) pack("ab", {{"kol_sei1.kd2", &day_.header}, {"kol_sei2.kd2", &day_.result}, uma});
  pack("mb", {den1, den2, {"kol_com1.kd2", &day_.comments}});
  // The comments after the race: their kol_com1 is the archive's first entry.
  if (results_) pack("lb", {{"kol_com1.kd2", &day_.resultComments}, den1, den2});
  // Clears the buffers and the results flag so the next day starts empty.
  day_ = SecondServiceRace{};
  results_ = false;
}

}  // namespace zk::gen
