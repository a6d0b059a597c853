#include "records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "market.h"
#include "platform/jvlink/jvlink.h"
#include "platform/text/cp932.h"

namespace zk::gen {

namespace {

// Text regions of a kind: 'W' full-width text (full-width blanks), 'X' half-width text
// (blanks). Every other byte is a digit field and starts as "0".
struct Region {
  int off, width;
  char type;
};

// The lengths come from the service's table of published lengths.
struct Layout {
  const char* kind;
  std::vector<Region> text;
  int Length() const { return PublishedRecordLength(kind); }
};

std::vector<Region> Repeat(int start, int count, int stride, std::vector<Region> inner) {
  std::vector<Region> r;
  for (int i = 0; i < count; ++i) {
    for (const auto& x : inner) r.push_back({start + i * stride + x.off, x.width, x.type});
  }
  return r;
}

std::vector<Region> Join(std::initializer_list<std::vector<Region>> parts) {
  std::vector<Region> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Recent graded wins (163 bytes each) of jockeys and trainers.
std::vector<Region> GradedBlocks(int start) {
  return Repeat(start, 3, 163, {{16, 60, 'W'}, {76, 20, 'W'}, {96, 12, 'W'}, {108, 6, 'W'}, {114, 1, 'X'}, {127, 36, 'W'}});
}

const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> t = {
      {"RA",
       Join({{{32, 60, 'W'}, {92, 60, 'W'}, {152, 60, 'W'}, {212, 120, 'X'}, {332, 120, 'X'}, {452, 120, 'X'},
              {572, 20, 'W'}, {592, 12, 'W'}, {604, 6, 'W'}, {614, 2, 'X'}, {637, 60, 'W'}, {709, 4, 'X'}},
             Repeat(981, 4, 72, {{2, 70, 'X'}})})},
      {"SE",
       Join({{{40, 36, 'W'}, {90, 8, 'W'}, {104, 64, 'W'}, {168, 60, 'W'}, {228, 60, 'W'}, {295, 1, 'X'},
              {306, 8, 'W'}, {314, 8, 'W'}, {327, 1, 'X'}, {342, 9, 'X'}},
             Repeat(393, 3, 46, {{10, 36, 'W'}})})},
      {"HR", {}},
      {"H1", {}},
      {"O1", {}},
      {"O2", {}},
      {"O3", {}},
      {"O4", {}},
      {"O5", {}},
      {"O6", {}},
      {"UM",
       Join({{{46, 36, 'W'}, {82, 36, 'X'}, {118, 60, 'X'}, {179, 19, 'X'}, {854, 8, 'W'}, {862, 20, 'W'},
              {890, 72, 'W'}, {962, 20, 'W'}, {988, 64, 'W'}},
             Repeat(204, 14, 46, {{10, 36, 'W'}})})},
      {"KS",
       Join({{{41, 34, 'W'}, {75, 34, 'W'}, {109, 30, 'X'}, {139, 8, 'W'}, {147, 80, 'X'}, {231, 20, 'W'},
              {256, 8, 'W'}},
             Repeat(264, 2, 67, {{28, 36, 'W'}}), Repeat(398, 2, 64, {{28, 36, 'W'}}), GradedBlocks(526)})},
      {"CH",
       Join({{{41, 34, 'W'}, {75, 30, 'X'}, {105, 8, 'W'}, {113, 80, 'X'}, {195, 20, 'W'}}, GradedBlocks(215)})},
      {"BR", {{19, 72, 'W'}, {91, 72, 'W'}, {163, 72, 'X'}, {235, 168, 'X'}, {403, 20, 'W'}}},
      {"BN", {{17, 64, 'W'}, {81, 64, 'W'}, {145, 50, 'X'}, {195, 100, 'X'}, {295, 60, 'W'}}},
      {"HN", {{40, 36, 'W'}, {76, 40, 'X'}, {116, 80, 'X'}, {209, 20, 'W'}}},
      {"SK", {{46, 20, 'W'}}},
      {"RC",
       Join({{{32, 60, 'W'}, {92, 1, 'X'}}, Repeat(109, 3, 130, {{10, 36, 'W'}, {54, 34, 'W'}, {96, 34, 'W'}})})},
      {"HC", {}},
      {"YS", Repeat(26, 3, 118, {{4, 60, 'W'}, {64, 20, 'W'}, {84, 12, 'W'}, {96, 6, 'W'}, {105, 1, 'X'}})},
      {"TK",
       Join({{{32, 60, 'W'}, {92, 60, 'W'}, {152, 60, 'W'}, {212, 120, 'X'}, {332, 120, 'X'}, {452, 120, 'X'},
              {572, 20, 'W'}, {592, 12, 'W'}, {604, 6, 'W'}, {614, 1, 'X'}, {642, 2, 'X'}},
             Repeat(655, 300, 70, {{13, 36, 'W'}, {58, 8, 'W'}, {69, 1, 'X'}})})},
      {"DM", {}},
      {"WE", {}},
      {"TC", {}},
      {"CC", {}},
      {"WH", Repeat(35, 18, 45, {{2, 36, 'W'}, {41, 1, 'X'}})},
      {"AV", {{37, 36, 'W'}}},
      {"JC", {{37, 36, 'W'}, {81, 34, 'W'}, {124, 34, 'W'}}},
  };
  return t;
}

const std::string& Template(const char* kind) {
  static const std::map<std::string, std::string> templates = [] {
    std::map<std::string, std::string> m;
    const std::string& fw = J("　");
    for (const auto& l : Layouts()) {
      std::string s(static_cast<std::size_t>(l.Length()), '0');
      for (const auto& r : l.text) {
        for (int i = 0; i < r.width; ++i) s[static_cast<std::size_t>(r.off + i)] = ' ';
        if (r.type == 'W') {
          for (int i = 0; i + 1 < r.width; i += 2) {
            s[static_cast<std::size_t>(r.off + i)] = fw[0];
            s[static_cast<std::size_t>(r.off + i + 1)] = fw[1];
          }
        }
      }
      s[0] = l.kind[0];
      s[1] = l.kind[1];
      s[s.size() - 2] = '\r';
      s[s.size() - 1] = '\n';
      m[l.kind] = std::move(s);
    }
    return m;
  }();
  return templates.at(kind);
}

std::string Num(int width, long long v) {
  std::string s(static_cast<std::size_t>(width), '0');
  if (v < 0) v = 0;
  long long limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (v >= limit) return std::string(static_cast<std::size_t>(width), '9');
  for (int i = width - 1; i >= 0 && v > 0; --i) {
    s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return s;
}

std::string Announce(Date d, int hhmm) { return d.Text().substr(4, 4) + Num(4, hhmm); }

// The 16-character key parts of a runner's past or first run.
void PutRunRef(Rec& rec, int off, const RunRef& r, bool withPlace) {
  if (r.raceKey.empty()) return;
  rec.Put(off, r.raceKey);
  rec.Num(off + 16, 2, r.starters);
  rec.Put(off + 18, r.horseId);
  rec.Text(off + 28, 36, r.horseName);
  if (withPlace) {
    rec.Num(off + 64, 2, r.place);
    rec.Put(off + 66, r.abnormal);
  }
}

void PutGraded(Rec& rec, int start, const std::vector<RunRef>& wins) {
  // Newest first.
  for (std::size_t i = 0; i < 3 && i < wins.size(); ++i) {
    const RunRef& r = wins[wins.size() - 1 - i];
    int w = start + static_cast<int>(i) * 163;
    rec.Put(w, r.raceKey);
    rec.Text(w + 16, 60, r.raceName);
    rec.Text(w + 76, 20, r.short10);
    rec.Text(w + 96, 12, r.short6);
    rec.Text(w + 108, 6, r.short3);
    rec.Put(w + 114, r.grade);
    rec.Num(w + 115, 2, r.starters);
    rec.Put(w + 117, r.horseId);
    rec.Text(w + 127, 36, r.horseName);
  }
}

void PutCounts(Rec& rec, int off, int digits, const Counts6& c) {
  for (int i = 0; i < 6; ++i) rec.Num(off + i * digits, digits, c.c[static_cast<std::size_t>(i)]);
}

void PutPersonBlock(Rec& rec, int off, const PersonStats* s, int year, bool distances) {
  rec.Num(off, 4, year);
  if (!s) return;
  rec.Num(off + 4, 10, s->prizeFlat);
  rec.Num(off + 14, 10, s->prizeJump);
  rec.Num(off + 24, 10, s->addedFlat);
  rec.Num(off + 34, 10, s->addedJump);
  PutCounts(rec, off + 44, 6, s->flat);
  PutCounts(rec, off + 80, 6, s->jump);
  for (int l = 0; l < 10; ++l) {
    PutCounts(rec, off + 116 + 72 * l, 6, s->turfByCourse[static_cast<std::size_t>(l)]);
    PutCounts(rec, off + 152 + 72 * l, 6, s->dirtByCourse[static_cast<std::size_t>(l)]);
  }
  if (distances) {
    for (int l = 0; l < 6; ++l) PutCounts(rec, off + 836 + 36 * l, 6, s->byDistance[static_cast<std::size_t>(l)]);
  }
}

void PutSmallBlock(Rec& rec, int off, const SmallStats* s, int year) {
  rec.Num(off, 4, year);
  if (!s) return;
  rec.Num(off + 4, 10, s->prize);
  rec.Num(off + 14, 10, s->added);
  PutCounts(rec, off + 24, 6, s->counts);
}

// A person's name in Latin letters: given name first.
std::string EnglishName(const Person& p) {
  if (p.foreign) return Romanised(p.name.family);
  return Romanised(p.name.givenKana) + " " + Romanised(p.name.familyKana);
}

// Odds text of a width: tenths, all nines above the field, "-" when the horse is out.
std::string OddsText(int width, int odds10, bool scratched) {
  if (scratched) return std::string(static_cast<std::size_t>(width), '-');
  return Num(width, odds10);
}

}  // namespace

const std::vector<RecordKind>& RecordKinds() {
  static const std::vector<RecordKind> kinds = [] {
    std::vector<RecordKind> k;
    for (const auto& l : Layouts()) k.push_back({l.kind, l.Length()});
    return k;
  }();
  return kinds;
}

int RecordLength(std::string_view kind) {
  for (const auto& k : RecordKinds()) {
    if (kind == k.kind) return k.length;
  }
  return 0;
}

Rec::Rec(const char* kind, char dataKind, Date made) : buf_(Template(kind)) {
  buf_[2] = dataKind;
  Put(3, made.Text());
}

void Rec::Put(int off, std::string_view s) {
  std::size_t o = static_cast<std::size_t>(off);
  std::size_t n = std::min(s.size(), buf_.size() - 2 - o);
  std::memcpy(&buf_[o], s.data(), n);
}

void Rec::Text(int off, int width, std::string_view cp932) {
  std::string_view t = LeftBytes(cp932, static_cast<std::size_t>(width));
  std::size_t o = static_cast<std::size_t>(off);
  std::memcpy(&buf_[o], t.data(), t.size());
  std::size_t i = t.size();
  const std::string& fw = J("　");
  for (; i + 2 <= static_cast<std::size_t>(width); i += 2) {
    buf_[o + i] = fw[0];
    buf_[o + i + 1] = fw[1];
  }
  if (i < static_cast<std::size_t>(width)) buf_[o + i] = ' ';
}

void Rec::Half(int off, int width, std::string_view text) {
  std::string_view t = LeftBytes(text, static_cast<std::size_t>(width));
  std::size_t o = static_cast<std::size_t>(off);
  std::memcpy(&buf_[o], t.data(), t.size());
  for (std::size_t i = t.size(); i < static_cast<std::size_t>(width); ++i) buf_[o + i] = ' ';
}

void Rec::Num(int off, int width, long long v) { Put(off, zk::gen::Num(width, v)); }

void Rec::Blank(int off, int width) {
  for (int i = 0; i < width; ++i) buf_[static_cast<std::size_t>(off + i)] = ' ';
}

std::string TimeText(int tenths) {
  if (tenths <= 0) return "0000";
  int m = tenths / 600, rest = tenths % 600;
  if (m > 9) return "9999";
  return std::to_string(m) + Num(3, rest);
}

std::string Key14(const MeetingDay& m) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%02d%02d%02d", m.date.Text().c_str(), m.course, m.kaiji, m.nichiji);
  return key;
}

std::string RaRecord(const Race& r, char dataKind, Date made) {
  Rec rec("RA", dataKind, made);
  rec.Put(11, r.key);
  rec.Put(27, r.day->WeekdayCode());
  rec.Num(28, 4, r.specialNo);
  rec.Text(32, 60, r.name);
  rec.Text(92, 60, r.sub);
  rec.Half(212, 120, r.latinName);
  rec.Text(572, 20, r.short10);
  rec.Text(592, 12, r.short6);
  rec.Text(604, 6, r.short3);
  rec.Num(611, 3, IsGraded(r.grade) ? r.edition : 0);
  rec.Put(614, r.grade);
  rec.Put(616, r.kind);
  rec.Put(618, r.symbol);
  rec.Put(621, r.weightRule);
  for (int i = 0; i < 5; ++i) rec.Put(622 + 3 * i, r.cond[static_cast<std::size_t>(i)]);
  rec.Text(637, 60, r.conditionName);
  const bool changedCourse = r.distanceBefore > 0 && r.run && dataKind != '1' && dataKind != '2';
  const bool changedTime = r.startBefore > 0 && r.run && dataKind != '1' && dataKind != '2';
  // A card shows the course and time as planned; the changes arrive as their own records.
  rec.Num(697, 4, r.distanceBefore > 0 && !changedCourse ? r.distanceBefore : r.distance);
  rec.Put(705, r.distanceBefore > 0 && !changedCourse ? r.trackBefore : r.track);
  if (changedCourse) {
    rec.Num(701, 4, r.distanceBefore);
    rec.Put(707, r.trackBefore);
  }
  for (int j = 0; j < 7; ++j) rec.Num(713 + 8 * j, 8, r.prizes[static_cast<std::size_t>(j)]);
  for (int j = 0; j < 5; ++j) rec.Num(809 + 8 * j, 8, r.added[static_cast<std::size_t>(j)]);
  rec.Num(873, 4, r.startBefore > 0 && !changedTime ? r.startBefore : r.startTime);
  if (changedTime) rec.Num(877, 4, r.startBefore);
  rec.Num(881, 2, r.registered);
  const bool card = !r.run || dataKind == '1' || dataKind == '2';
  rec.Num(883, 2, card ? 0 : r.starters);
  rec.Num(885, 2, card ? 0 : r.finishers);
  if (!card) {
    rec.Num(887, 1, r.weather);
    rec.Num(888, 1, r.goingTurf);
    rec.Num(889, 1, r.goingDirt);
    for (int i = 0; i < r.lapCount && i < 25; ++i) rec.Num(890 + 3 * i, 3, r.laps[static_cast<std::size_t>(i)]);
    if (r.surface == kJump) rec.Put(965, TimeText(r.jumpMile10));
    rec.Num(969, 3, r.first3f10);
    rec.Num(972, 3, r.first4f10);
    rec.Num(975, 3, r.last3f10);
    rec.Num(978, 3, r.last4f10);
    for (int i = 0; i < 4; ++i) {
      if (r.cornerNo[static_cast<std::size_t>(i)] == 0) continue;
      int off = 981 + 72 * i;
      rec.Put(off, static_cast<char>('0' + r.cornerNo[static_cast<std::size_t>(i)]));
      rec.Put(off + 1, '1');
      rec.Half(off + 2, 70, r.passing[static_cast<std::size_t>(i)]);
    }
  }
  return rec.Take();
}

// A runner's horse id and name; a horse trained abroad has no id.
std::string HorseIdOf(const Runner& x, const World& w) {
  return x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)].id : "0000000000";
}
const std::string& HorseNameOf(const Runner& x, const World& w) {
  return x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)].name : x.visitorName;
}

std::string SeRecord(const Race& r, const Runner& x, const World& w, char dataKind, Date made) {
  static const Horse visitor;
  const Horse& h = x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)] : visitor;
  Rec rec("SE", dataKind, made);
  rec.Put(11, r.key);
  rec.Num(27, 1, x.bracket);
  rec.Num(28, 2, x.number);
  rec.Put(30, HorseIdOf(x, w));
  rec.Text(40, 36, HorseNameOf(x, w));
  rec.Put(76, h.mark);
  rec.Put(78, h.sex);
  rec.Put(79, '1');
  rec.Num(80, 2, h.coat);
  rec.Num(82, 2, x.age);
  if (x.horse >= 0) {
    const Person& t = w.trainers[static_cast<std::size_t>(x.trainer)];
    rec.Put(84, t.east ? '1' : '2');
    rec.Put(85, t.code);
    rec.Text(90, 8, t.shortName);
    const Entity& owner = w.owners[static_cast<std::size_t>(x.owner)];
    rec.Put(98, owner.code);
    rec.Text(104, 64, owner.name);
    rec.Text(168, 60, Silks(owner.code));
  } else {
    rec.Put(84, '4');  // trained abroad
    rec.Text(168, 60, Silks(x.visitorName));
  }
  const bool card = !r.run || dataKind == '1' || dataKind == '2';
  // A card shows the rider as booked; a jockey change arrives later as its own record.
  const bool changed = x.jockeyBefore >= 0 && !card;
  const int rider = x.jockeyBefore >= 0 && card ? x.jockeyBefore : x.jockey;
  rec.Num(288, 3, x.jockeyBefore >= 0 && card ? x.weightBefore10 : x.weight10);
  rec.Num(291, 3, changed ? x.weightBefore10 : 0);
  rec.Put(294, x.blinker ? '1' : '0');
  if (rider >= 0) {
    const Person& j = w.jockeys[static_cast<std::size_t>(rider)];
    rec.Put(296, j.code);
    rec.Text(306, 8, j.shortName);
  }
  if (changed) {
    const Person& j = w.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
    rec.Put(301, j.code);
    rec.Text(314, 8, j.shortName);
    rec.Num(323, 1, x.apprenticeBefore);
  }
  rec.Num(322, 1, x.jockeyBefore >= 0 && card ? x.apprenticeBefore : x.apprentice);
  if (card || !x.Starts() || !r.abroadCourse.empty()) {
    rec.Blank(324, 7);
  } else {
    rec.Num(324, 3, x.bodyWeight);
    if (x.firstRun) {
      rec.Blank(327, 4);
    } else {
      rec.Put(327, x.bodyDiff > 0 ? '+' : x.bodyDiff < 0 ? '-' : ' ');
      rec.Num(328, 3, std::abs(x.bodyDiff));
    }
  }
  if (card) return rec.Take();
  rec.Put(331, x.abnormal);
  // A disqualified runner keeps its arrival, time and margin, without a final place.
  const bool finished = x.Finished(), arrived = x.Arrived();
  rec.Num(332, 2, arrived ? x.arrival : 0);
  rec.Num(334, 2, finished ? x.place : 0);
  rec.Put(336, x.deadHeat > 0 ? '1' : '0');
  rec.Num(337, 1, x.deadHeat);
  rec.Put(338, arrived ? TimeText(x.time10) : "0000");
  rec.Put(342, arrived ? x.margin : "   ");
  if (x.Starts()) {
    // Positions at corners 1 to 4 as the passing orders give them: the slots a runner was
    // found in, right-aligned, "00" in front for each slot it was not found in (a runner
    // that did not finish has the corners it passed).
    std::string groups;
    for (int s = 0; s < 4; ++s) {
      int p = x.cornerPos[static_cast<std::size_t>(s)];
      if (p == 0) groups = "00" + groups;
      else groups += Num(2, p);
    }
    rec.Put(351, groups);
  }
  if (!x.Starts()) {
    rec.Put(359, "----");
    rec.Put(363, "00");
  } else {
    rec.Num(359, 4, x.odds10);
    rec.Num(363, 2, x.popularity);
  }
  rec.Num(365, 8, x.prize);
  rec.Num(373, 8, x.added);
  if (arrived) {
    rec.Num(387, 3, r.surface == kJump ? 999 : x.last4f10);
    rec.Num(390, 3, x.last3f10);
  } else {
    rec.Put(387, "999999");
  }
  // The first-place block: the winners, or for a winner the runners-up.
  const int target = finished && x.place == 1 ? 0 : 1;
  int k = 0;
  int ref = 0;
  if (target == 0) {
    // The best place after the winners.
    for (const auto& o : r.runners) {
      if (o.Finished() && o.place > 1 && (ref == 0 || o.place < ref)) ref = o.place;
    }
  } else {
    ref = 1;
  }
  const Runner* first = nullptr;
  for (const auto& o : r.runners) {
    if (&o == &x || !o.Finished() || o.place != ref || k >= 3) continue;
    rec.Put(393 + 46 * k, HorseIdOf(o, w));
    rec.Text(403 + 46 * k, 36, HorseNameOf(o, w));
    if (!first) first = &o;
    ++k;
  }
  if (arrived && first) {
    int diff = x.time10 - first->time10;
    rec.Put(531, std::string(1, diff < 0 || (x.place == 1 && diff == 0) ? '-' : '+') + Num(3, std::abs(diff)));
  } else {
    rec.Put(531, "9999");
  }
  rec.Num(552, 1, arrived && x.horse >= 0 ? std::clamp(h.style + 1, 1, 4) : 0);
  return rec.Take();
}

std::string DmRecord(const Race& r, char dataKind, Date made, int hhmm) {
  Rec rec("DM", dataKind, made);
  rec.Put(11, r.key);
  rec.Num(27, 4, hhmm);
  // Predicted time (m ss hh) and the errors either way (ss hh) of each starter.
  int k = 0;
  for (const Runner& x : r.runners) {
    if (!x.Starts() || k >= 18) continue;
    const int off = 31 + 15 * k++;
    const int t = x.predicted100;
    rec.Num(off, 2, x.number);
    rec.Num(off + 2, 1, t / 6000);
    rec.Num(off + 3, 4, t % 6000);
    rec.Num(off + 7, 4, x.predictedError100);
    rec.Num(off + 11, 4, x.predictedError100);
  }
  return rec.Take();
}

std::string HrRecord(const Race& r, char dataKind, Date made) {
  const Market& m = r.market;
  Rec rec("HR", dataKind, made);
  rec.Put(11, r.key);
  rec.Num(27, 2, r.registered);
  rec.Num(29, 2, r.starters);
  bool anyRefund = false;
  for (int n = 1; n <= 18; ++n) {
    if (m.refunded[n]) {
      rec.Put(58 + n - 1, '1');
      anyRefund = true;
    }
  }
  bool bracketRefund = false;
  for (int wv = 1; wv <= 8; ++wv) {
    if (m.bracketRefund[wv]) rec.Put(86 + wv - 1, '1');
    if (m.sameBracketRefund[wv]) rec.Put(94 + wv - 1, '1');
    bracketRefund = bracketRefund || m.bracketRefund[wv] || m.sameBracketRefund[wv];
  }
  for (int t = 0; t < 9; ++t) {
    if (t == 5) continue;
    if (anyRefund && t != 2) rec.Put(49 + t, '1');
    if (t == 2 && bracketRefund && m.sold[2]) rec.Put(49 + t, '1');
  }
  // Entries without a payout are blank.
  auto put = [&](int start, int stride, int slots, const std::vector<Payout>& pays, int digitsPer, int popDigits) {
    for (int i = static_cast<int>(pays.size()); i < slots; ++i) rec.Blank(start + i * stride, stride);
    for (int i = 0; i < slots && i < static_cast<int>(pays.size()); ++i) {
      const Payout& p = pays[static_cast<std::size_t>(i)];
      int off = start + i * stride;
      std::string nums;
      for (int v : p.numbers) nums += Num(digitsPer, v);
      rec.Put(off, nums);
      rec.Num(off + static_cast<int>(nums.size()), 9, p.yen);
      rec.Num(off + static_cast<int>(nums.size()) + 9, popDigits, p.popularity);
    }
  };
  put(102, 13, 3, m.pays[0], 2, 2);
  put(141, 13, 5, m.pays[1], 2, 2);
  put(206, 13, 3, m.pays[2], 1, 2);
  put(245, 16, 3, m.pays[3], 2, 3);
  put(293, 16, 7, m.pays[4], 2, 3);
  put(453, 16, 6, m.pays[6], 2, 3);
  put(549, 18, 3, m.pays[7], 2, 3);
  put(603, 19, 6, m.pays[8], 2, 4);
  return rec.Take();
}

std::string H1Record(const Race& r, char dataKind, Date made) {
  const Market& m = r.market;
  const Combos& C = AllCombos();
  Rec rec("H1", dataKind, made);
  rec.Put(11, r.key);
  rec.Num(27, 2, r.registered);
  rec.Num(29, 2, r.starters);
  const int sold[7] = {0, 1, 2, 3, 4, 6, 7};
  for (int i = 0; i < 7; ++i) rec.Put(31 + i, m.sold[sold[i]] ? '7' : '0');
  rec.Num(38, 1, m.sold[1] ? m.placeCount : 0);
  for (int n = 1; n <= 18; ++n) {
    if (m.refunded[n]) rec.Put(39 + n - 1, '1');
  }
  for (int wv = 1; wv <= 8; ++wv) {
    if (m.bracketRefund[wv]) rec.Put(67 + wv - 1, '1');
    if (m.sameBracketRefund[wv]) rec.Put(75 + wv - 1, '1');
  }
  const int n = r.registered;
  auto entries = [&](int start, int stride, const Pool& p, auto numbersOf, auto valid, int numDigits, int popDigits) {
    for (std::size_t i = 0; i < p.votes.size(); ++i) {
      if (!valid(i)) continue;
      int off = start + static_cast<int>(i) * stride;
      std::string nums = numbersOf(i);
      rec.Put(off, nums);
      rec.Num(off + numDigits, 11, p.votes[i]);
      rec.Num(off + numDigits + 11, popDigits, p.popularity[i]);
    }
  };
  auto upTo = [&](std::initializer_list<int> nums) {
    for (int v : nums) {
      if (v > n) return false;
    }
    return true;
  };
  entries(83, 15, m.win, [&](std::size_t i) { return Num(2, static_cast<long long>(i) + 1); },
          [&](std::size_t i) { return static_cast<int>(i) < n; }, 2, 2);
  entries(503, 15, m.place, [&](std::size_t i) { return Num(2, static_cast<long long>(i) + 1); },
          [&](std::size_t i) { return static_cast<int>(i) < n; }, 2, 2);
  const int maxBracket = n >= 8 ? 8 : n;
  entries(923, 15, m.bracket,
          [&](std::size_t i) { return Num(1, C.bracketPairs[i][0]) + Num(1, C.bracketPairs[i][1]); },
          [&](std::size_t i) { return C.bracketPairs[i][1] <= maxBracket; }, 2, 2);
  entries(1463, 18, m.quinella, [&](std::size_t i) { return Num(2, C.pairs[i][0]) + Num(2, C.pairs[i][1]); },
          [&](std::size_t i) { return upTo({C.pairs[i][0], C.pairs[i][1]}); }, 4, 3);
  entries(4217, 18, m.wide, [&](std::size_t i) { return Num(2, C.pairs[i][0]) + Num(2, C.pairs[i][1]); },
          [&](std::size_t i) { return upTo({C.pairs[i][0], C.pairs[i][1]}); }, 4, 3);
  entries(6971, 18, m.exacta, [&](std::size_t i) { return Num(2, C.ordered[i][0]) + Num(2, C.ordered[i][1]); },
          [&](std::size_t i) { return upTo({C.ordered[i][0], C.ordered[i][1]}); }, 4, 3);
  entries(12479, 20, m.trio,
          [&](std::size_t i) { return Num(2, C.triples[i][0]) + Num(2, C.triples[i][1]) + Num(2, C.triples[i][2]); },
          [&](std::size_t i) { return upTo({C.triples[i][0], C.triples[i][1], C.triples[i][2]}); }, 6, 3);
  const Pool* pools[7] = {&m.win, &m.place, &m.bracket, &m.quinella, &m.wide, &m.exacta, &m.trio};
  for (int i = 0; i < 7; ++i) rec.Num(28799 + 11 * i, 11, pools[i]->total);
  return rec.Take();
}

std::string OddsRecord(int kind, const Race& r, char dataKind, Date made, const std::string& announce) {
  static const char* names[7] = {"", "O1", "O2", "O3", "O4", "O5", "O6"};
  const Market& m = r.market;
  const Combos& C = AllCombos();
  Rec rec(names[kind], dataKind, made);
  rec.Put(11, r.key);
  rec.Put(27, announce);
  rec.Num(35, 2, r.registered);
  rec.Num(37, 2, r.run ? r.starters : r.StartersCount());
  const int n = r.registered;
  auto scratched = [&](std::initializer_list<int> nums) {
    for (int v : nums) {
      if (m.refunded[v]) return true;
    }
    return false;
  };
  auto inField = [&](std::initializer_list<int> nums) {
    for (int v : nums) {
      if (v > n) return false;
    }
    return true;
  };
  switch (kind) {
    case 1: {
      rec.Put(39, m.sold[0] ? '7' : '0');
      rec.Put(40, m.sold[1] ? '7' : '0');
      rec.Put(41, m.sold[2] ? '7' : '0');
      rec.Num(42, 1, m.sold[1] ? m.placeCount : 0);
      for (int h = 1; h <= 28; ++h) {
        int off = 43 + 8 * (h - 1), poff = 267 + 12 * (h - 1);
        if (h > n) {
          rec.Blank(off, 8);
          rec.Blank(poff, 12);
          continue;
        }
        bool out = m.refunded[h];
        std::size_t i = static_cast<std::size_t>(h - 1);
        rec.Num(off, 2, h);
        rec.Put(off + 2, OddsText(4, m.win.odds10[i], out));
        if (out) rec.Put(off + 6, "--");
        else rec.Num(off + 6, 2, m.win.popularity[i]);
        rec.Num(poff, 2, h);
        if (m.sold[1]) {
          rec.Put(poff + 2, OddsText(4, m.place.lower10[i], out));
          rec.Put(poff + 6, OddsText(4, m.place.upper10[i], out));
          if (out) rec.Put(poff + 10, "--");
          else rec.Num(poff + 10, 2, m.place.popularity[i]);
        }
      }
      const int maxBracket = n >= 8 ? 8 : n;
      for (std::size_t i = 0; i < C.bracketPairs.size(); ++i) {
        int off = 603 + 9 * static_cast<int>(i);
        int w1 = C.bracketPairs[i][0], w2 = C.bracketPairs[i][1];
        if (!m.sold[2] || w2 > maxBracket) {
          rec.Blank(off, 9);
          continue;
        }
        rec.Num(off, 1, w1);
        rec.Num(off + 1, 1, w2);
        bool out = m.bracket.votes[i] <= 0;
        rec.Put(off + 2, OddsText(5, m.bracket.odds10[i], out));
        if (out) rec.Put(off + 7, "--");
        else rec.Num(off + 7, 2, m.bracket.popularity[i]);
      }
      rec.Num(927, 11, m.win.total);
      rec.Num(938, 11, m.place.total);
      rec.Num(949, 11, m.bracket.total);
      break;
    }
    case 2:
    case 4: {
      const Pool& p = kind == 2 ? m.quinella : m.exacta;
      const auto& combos = kind == 2 ? C.pairs : C.ordered;
      rec.Put(39, m.sold[kind == 2 ? 3 : 6] ? '7' : '0');
      for (std::size_t i = 0; i < combos.size(); ++i) {
        int off = 40 + 13 * static_cast<int>(i);
        int a = combos[i][0], b = combos[i][1];
        if (!inField({a, b})) {
          rec.Blank(off, 13);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b));
        bool out = scratched({a, b});
        rec.Put(off + 4, OddsText(6, p.odds10[i], out));
        if (out) rec.Put(off + 10, "---");
        else rec.Num(off + 10, 3, p.popularity[i]);
      }
      rec.Num(kind == 2 ? 2029 : 4018, 11, p.total);
      break;
    }
    case 3: {
      rec.Put(39, m.sold[4] ? '7' : '0');
      for (std::size_t i = 0; i < C.pairs.size(); ++i) {
        int off = 40 + 17 * static_cast<int>(i);
        int a = C.pairs[i][0], b = C.pairs[i][1];
        if (!inField({a, b})) {
          rec.Blank(off, 17);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b));
        bool out = scratched({a, b});
        rec.Put(off + 4, OddsText(5, m.wide.lower10[i], out));
        rec.Put(off + 9, OddsText(5, m.wide.upper10[i], out));
        if (out) rec.Put(off + 14, "---");
        else rec.Num(off + 14, 3, m.wide.popularity[i]);
      }
      rec.Num(2641, 11, m.wide.total);
      break;
    }
    case 5: {
      rec.Put(39, m.sold[7] ? '7' : '0');
      for (std::size_t i = 0; i < C.triples.size(); ++i) {
        int off = 40 + 15 * static_cast<int>(i);
        int a = C.triples[i][0], b = C.triples[i][1], c = C.triples[i][2];
        if (!inField({a, b, c})) {
          rec.Blank(off, 15);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b) + Num(2, c));
        bool out = scratched({a, b, c});
        rec.Put(off + 6, OddsText(6, m.trio.odds10[i], out));
        if (out) rec.Put(off + 12, "---");
        else rec.Num(off + 12, 3, m.trio.popularity[i]);
      }
      rec.Num(12280, 11, m.trio.total);
      break;
    }
    default: {
      rec.Put(39, m.sold[8] ? '7' : '0');
      for (std::size_t i = 0; i < C.orderedTriples.size(); ++i) {
        int off = 40 + 17 * static_cast<int>(i);
        int a = C.orderedTriples[i][0], b = C.orderedTriples[i][1], c = C.orderedTriples[i][2];
        if (!inField({a, b, c})) {
          rec.Blank(off, 17);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b) + Num(2, c));
        bool out = scratched({a, b, c});
        rec.Put(off + 6, OddsText(7, m.trifecta.odds10[i], out));
        if (out) rec.Put(off + 13, "----");
        else rec.Num(off + 13, 4, m.trifecta.popularity[i]);
      }
      rec.Num(83272, 11, m.trifecta.total);
      break;
    }
  }
  return rec.Take();
}

std::string UmRecord(const Horse& h, const World& w, char dataKind, Date made) {
  Rec rec("UM", dataKind, made);
  rec.Put(11, h.id);
  const bool retired = h.retired.days != 0 && h.retired <= made;
  rec.Put(21, retired ? '1' : '0');
  rec.Put(22, h.registered.Text());
  if (retired) rec.Put(30, h.retired.Text());
  rec.Put(38, h.birth.Text());
  rec.Text(46, 36, h.name);
  rec.Half(82, 36, h.kana);
  rec.Half(118, 60, h.latin);
  rec.Put(178, retired ? '0' : '1');
  rec.Put(198, h.mark);
  rec.Put(200, h.sex);
  rec.Put(201, '1');
  rec.Num(202, 2, h.coat);
  // Three generations: sire, dam, their sires and dams, then the eight great-grandparents.
  auto b = [&](int i) -> const BreedingHorse* {
    return i >= 0 ? &w.breeding[static_cast<std::size_t>(i)] : nullptr;
  };
  auto sireOf = [&](const BreedingHorse* x) { return x ? b(x->sire) : nullptr; };
  auto damOf = [&](const BreedingHorse* x) { return x ? b(x->dam) : nullptr; };
  const BreedingHorse* s = b(h.sire);
  const BreedingHorse* d = b(h.dam);
  const BreedingHorse* line[14] = {s,
                                   d,
                                   sireOf(s),
                                   damOf(s),
                                   sireOf(d),
                                   damOf(d),
                                   sireOf(sireOf(s)),
                                   damOf(sireOf(s)),
                                   sireOf(damOf(s)),
                                   damOf(damOf(s)),
                                   sireOf(sireOf(d)),
                                   damOf(sireOf(d)),
                                   sireOf(damOf(d)),
                                   damOf(damOf(d))};
  // Ancestors of a horse bred abroad were abroad too: their names are in ASCII.
  bool abroad[14] = {};
  for (int k = 0; k < 14; ++k) {
    if (!line[k]) continue;
    const int child = (k - 2) / 2;
    abroad[k] = k >= 2 && line[child] && (line[child]->imported || abroad[child]);
    rec.Put(204 + 46 * k, line[k]->number);
    if (abroad[k]) rec.Half(214 + 46 * k, 36, line[k]->latin);
    else rec.Text(214 + 46 * k, 36, line[k]->name);
  }
  const Person& t = w.trainers[static_cast<std::size_t>(h.trainer)];
  rec.Put(848, t.east ? '1' : '2');
  rec.Put(849, t.code);
  rec.Text(854, 8, t.shortName);
  const Entity& br = w.breeders[static_cast<std::size_t>(h.breeder)];
  rec.Put(882, br.code);
  rec.Text(890, 72, br.name);
  rec.Text(962, 20, h.place);
  const Entity& ow = w.owners[static_cast<std::size_t>(h.owner)];
  rec.Put(982, ow.code);
  rec.Text(988, 64, ow.name);
  const HorseStats& st = h.stats;
  rec.Num(1052, 9, st.prizeFlat);
  rec.Num(1061, 9, st.prizeJump);
  rec.Num(1070, 9, st.addedFlat);
  rec.Num(1079, 9, st.addedJump);
  rec.Num(1088, 9, st.earningsFlat);
  rec.Num(1097, 9, st.earningsJump);
  PutCounts(rec, 1106, 3, st.total);
  PutCounts(rec, 1124, 3, st.central);
  for (int i = 0; i < 7; ++i) PutCounts(rec, 1142 + 18 * i, 3, st.byTrack[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 12; ++i) PutCounts(rec, 1268 + 18 * i, 3, st.byGoing[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 6; ++i) PutCounts(rec, 1484 + 18 * i, 3, st.byDistance[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 4; ++i) rec.Num(1592 + 3 * i, 3, st.styles[static_cast<std::size_t>(i)]);
  rec.Num(1604, 3, h.starts);
  return rec.Take();
}

std::string KsRecord(const Person& p, const World& w, int year, char dataKind, Date made) {
  Rec rec("KS", dataKind, made);
  rec.Put(11, p.code);
  const bool retired = p.retired.days != 0 && p.retired <= made;
  rec.Put(16, retired ? '1' : '0');
  rec.Put(17, p.licence.Text());
  if (retired) rec.Put(25, p.retired.Text());
  rec.Put(33, p.birth.Text());
  rec.Text(41, 34, p.foreign ? p.name.family : p.name.FullSpaced());
  rec.Half(109, 15, p.foreign ? HalfWidthKana(p.name.family) : p.name.familyKana);
  rec.Half(124, 15, p.name.givenKana);
  rec.Text(139, 8, p.shortName);
  rec.Half(147, 80, EnglishName(p));
  rec.Put(227, p.female ? '2' : '1');
  rec.Put(228, p.jumps ? '1' : '2');
  rec.Num(229, 1, p.Allowance(made));
  rec.Put(230, p.foreign ? '4' : p.east ? '1' : '2');
  if (p.foreign) rec.Text(231, 20, J("フランス"));
  if (p.attached >= 0) {
    const Person& t = w.trainers[static_cast<std::size_t>(p.attached)];
    rec.Put(251, t.code);
    rec.Text(256, 8, t.shortName);
  }
  for (int k = 0; k < 2; ++k) PutRunRef(rec, 264 + 67 * k, p.firstRide[k], true);
  for (int k = 0; k < 2; ++k) PutRunRef(rec, 398 + 64 * k, p.firstWin[k], false);
  PutGraded(rec, 526, p.gradedWins);
  PutPersonBlock(rec, 1015, p.FindYear(year), year, true);
  PutPersonBlock(rec, 1015 + 1052, p.FindYear(year - 1), year - 1, true);
  PutPersonBlock(rec, 1015 + 2 * 1052, &p.career, 0, true);
  return rec.Take();
}

std::string ChRecord(const Person& p, int year, char dataKind, Date made) {
  Rec rec("CH", dataKind, made);
  rec.Put(11, p.code);
  const bool retired = p.retired.days != 0 && p.retired <= made;
  rec.Put(16, retired ? '1' : '0');
  rec.Put(17, p.licence.Text());
  if (retired) rec.Put(25, p.retired.Text());
  rec.Put(33, p.birth.Text());
  rec.Text(41, 34, p.name.FullSpaced());
  rec.Half(75, 15, p.name.familyKana);
  rec.Half(90, 15, p.name.givenKana);
  rec.Text(105, 8, p.shortName);
  rec.Half(113, 80, EnglishName(p));
  rec.Put(193, p.female ? '2' : '1');
  rec.Put(194, p.east ? '1' : '2');
  PutGraded(rec, 215, p.gradedWins);
  PutPersonBlock(rec, 704, p.FindYear(year), year, true);
  PutPersonBlock(rec, 704 + 1052, p.FindYear(year - 1), year - 1, true);
  PutPersonBlock(rec, 704 + 2 * 1052, &p.career, 0, true);
  return rec.Take();
}

std::string BrRecord(const Entity& e, int year, char dataKind, Date made) {
  Rec rec("BR", dataKind, made);
  rec.Put(11, e.code);
  rec.Text(19, 72, e.name);
  rec.Text(91, 72, e.name);
  rec.Half(163, 72, e.kana);
  rec.Half(235, 168, e.latin);
  rec.Text(403, 20, e.address);
  PutSmallBlock(rec, 423, e.FindYear(year), year);
  PutSmallBlock(rec, 483, &e.career, 0);
  return rec.Take();
}

std::string BnRecord(const Entity& e, int year, char dataKind, Date made) {
  Rec rec("BN", dataKind, made);
  rec.Put(11, e.code);
  rec.Text(17, 64, e.name);
  rec.Text(81, 64, e.name);
  rec.Half(145, 50, e.kana);
  rec.Half(195, 100, e.latin);
  rec.Text(295, 60, Silks(e.code));
  PutSmallBlock(rec, 355, e.FindYear(year), year);
  PutSmallBlock(rec, 415, &e.career, 0);
  return rec.Take();
}

std::string HnRecord(const BreedingHorse& b, const World& w, char dataKind, Date made) {
  Rec rec("HN", dataKind, made);
  rec.Put(11, b.number);
  rec.Put(29, b.regNo);
  rec.Put(39, '0');
  rec.Text(40, 36, b.name);
  rec.Half(76, 40, b.kana);
  rec.Half(116, 80, b.latin);
  rec.Num(196, 4, b.birthYear);
  rec.Put(200, b.stallion ? '1' : '2');
  rec.Put(201, '1');
  rec.Num(202, 2, b.coat);
  rec.Put(204, b.imported ? '1' : '0');
  if (b.imported) rec.Num(205, 4, b.birthYear + (b.stallion ? 4 : 3));
  rec.Text(209, 20, b.place);
  if (b.sire >= 0) rec.Put(229, w.breeding[static_cast<std::size_t>(b.sire)].number);
  if (b.dam >= 0) rec.Put(239, w.breeding[static_cast<std::size_t>(b.dam)].number);
  return rec.Take();
}

std::string SkRecord(const Horse& h, const World& w, char dataKind, Date made) {
  Rec rec("SK", dataKind, made);
  rec.Put(11, h.id);
  rec.Put(21, h.birth.Text());
  rec.Put(29, h.sex);
  rec.Put(30, '1');
  rec.Num(31, 2, h.coat);
  rec.Put(33, '0');
  rec.Put(38, w.breeders[static_cast<std::size_t>(h.breeder)].code);
  rec.Text(46, 20, h.place);
  auto b = [&](int i) -> const BreedingHorse* { return i >= 0 ? &w.breeding[static_cast<std::size_t>(i)] : nullptr; };
  auto sireOf = [&](const BreedingHorse* x) { return x ? b(x->sire) : nullptr; };
  auto damOf = [&](const BreedingHorse* x) { return x ? b(x->dam) : nullptr; };
  const BreedingHorse* s = b(h.sire);
  const BreedingHorse* d = b(h.dam);
  const BreedingHorse* line[14] = {s, d, sireOf(s), damOf(s), sireOf(d), damOf(d),
                                   sireOf(sireOf(s)), damOf(sireOf(s)), sireOf(damOf(s)), damOf(damOf(s)),
                                   sireOf(sireOf(d)), damOf(sireOf(d)), sireOf(damOf(d)), damOf(damOf(d))};
  for (int k = 0; k < 14; ++k) {
    if (line[k]) rec.Put(66 + 10 * k, line[k]->number);
  }
  return rec.Take();
}

std::string RcRecord(const CourseRecord& c, char dataKind, Date made) {
  Rec rec("RC", dataKind, made);
  rec.Put(11, '1');
  rec.Put(12, c.raceKey);
  rec.Text(32, 60, c.raceName);
  rec.Put(92, c.grade);
  rec.Put(93, c.kind);
  rec.Num(95, 4, c.distance);
  rec.Put(99, c.track);
  rec.Put(101, '2');
  rec.Put(102, TimeText(c.time10));
  rec.Num(106, 1, c.weather);
  rec.Num(107, 1, c.goingTurf);
  rec.Num(108, 1, c.goingDirt);
  rec.Put(109, c.horseId);
  rec.Text(119, 36, c.horseName);
  rec.Put(155, "00");
  rec.Put(157, c.sex);
  rec.Put(158, c.trainerCode);
  rec.Text(163, 34, c.trainerName);
  rec.Num(197, 3, c.weight10);
  rec.Put(200, c.jockeyCode);
  rec.Text(205, 34, c.jockeyName);
  return rec.Take();
}

std::string HcRecord(bool ritto, Date day, int hhmm, const std::string& horseId, int f4, int f3, int f2, int f1,
                     Date made) {
  Rec rec("HC", '1', made);
  rec.Put(11, ritto ? '1' : '0');
  rec.Put(12, day.Text());
  rec.Num(20, 4, hhmm);
  rec.Put(24, horseId);
  rec.Num(34, 4, f4);
  rec.Num(38, 3, f4 - f3);
  rec.Num(41, 4, f3);
  rec.Num(45, 3, f3 - f2);
  rec.Num(48, 4, f2);
  rec.Num(52, 3, f2 - f1);
  rec.Num(55, 3, f1);
  return rec.Take();
}

std::string YsRecord(const MeetingDay& m, const std::vector<const Race*>& graded, char dataKind, Date made) {
  Rec rec("YS", dataKind, made);
  rec.Put(11, Key14(m));
  rec.Put(25, m.WeekdayCode());
  for (std::size_t i = 0; i < graded.size() && i < 3; ++i) {
    const Race& r = *graded[i];
    int off = 26 + 118 * static_cast<int>(i);
    rec.Num(off, 4, r.specialNo);
    rec.Text(off + 4, 60, r.name);
    rec.Text(off + 64, 20, r.short10);
    rec.Text(off + 84, 12, r.short6);
    rec.Text(off + 96, 6, r.short3);
    rec.Num(off + 102, 3, r.edition);
    rec.Put(off + 105, r.grade);
    rec.Put(off + 106, r.kind);
    rec.Put(off + 108, r.symbol);
    rec.Put(off + 111, r.weightRule);
    rec.Num(off + 112, 4, r.distance);
    rec.Put(off + 116, r.track);
  }
  return rec.Take();
}

std::string TkRecord(const Race& r, const std::vector<Nominee>& noms, const World& w, char dataKind, Date made) {
  Rec rec("TK", dataKind, made);
  rec.Put(11, r.key);
  rec.Put(27, r.day->WeekdayCode());
  rec.Num(28, 4, r.specialNo);
  rec.Text(32, 60, r.name);
  rec.Half(212, 120, r.latinName);
  rec.Text(572, 20, r.short10);
  rec.Text(592, 12, r.short6);
  rec.Text(604, 6, r.short3);
  rec.Num(611, 3, IsGraded(r.grade) ? r.edition : 0);
  rec.Put(614, r.grade);
  rec.Put(615, r.kind);
  rec.Put(617, r.symbol);
  rec.Put(620, r.weightRule);
  for (int i = 0; i < 5; ++i) rec.Put(621 + 3 * i, r.cond[static_cast<std::size_t>(i)]);
  rec.Num(636, 4, r.distance);
  rec.Put(640, r.track);
  if (r.weightRule == '1' && dataKind == '2') rec.Put(644, (r.day->date - 5).Text());
  const int count = std::min<int>(300, static_cast<int>(noms.size()));
  rec.Num(652, 3, count);
  for (int k = 0; k < count; ++k) {
    const Nominee& nm = noms[static_cast<std::size_t>(k)];
    const Horse& h = w.horses[static_cast<std::size_t>(nm.horse)];
    const Person& t = w.trainers[static_cast<std::size_t>(h.trainer)];
    int off = 655 + 70 * k;
    rec.Num(off, 3, k + 1);
    rec.Put(off + 3, h.id);
    rec.Text(off + 13, 36, h.name);
    rec.Put(off + 49, h.mark);
    rec.Put(off + 51, h.sex);
    rec.Put(off + 52, t.east ? '1' : '2');
    rec.Put(off + 53, t.code);
    rec.Text(off + 58, 8, t.shortName);
    rec.Num(off + 66, 3, nm.weight10);
    rec.Put(off + 69, '0');
  }
  for (int k = count; k < 300; ++k) rec.Blank(655 + 70 * k, 70);  // unused nominees
  return rec.Take();
}

std::string WeRecord(const MeetingDay& m, const WeatherChange& c, Date made) {
  Rec rec("WE", '1', made);
  rec.Put(11, Key14(m));
  rec.Put(25, Announce(m.date, c.time));
  rec.Put(33, c.id);
  if (c.id != '3') rec.Num(34, 1, c.weather);
  if (c.id != '2') {
    rec.Num(35, 1, c.goingTurf);
    rec.Num(36, 1, c.goingDirt);
  }
  if (c.id != '3') rec.Num(37, 1, c.prevWeather);
  if (c.id != '2') {
    rec.Num(38, 1, c.prevTurf);
    rec.Num(39, 1, c.prevDirt);
  }
  return rec.Take();
}

std::string TcRecord(const Race& r, int announce, int newTime, int oldTime, Date made) {
  Rec rec("TC", '1', made);
  rec.Put(11, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(35, 4, newTime);
  rec.Num(39, 4, oldTime);
  return rec.Take();
}

std::string CcRecord(const Race& r, int announce, int newDistance, const std::string& newTrack, int oldDistance,
                     const std::string& oldTrack, Date made) {
  Rec rec("CC", '1', made);
  rec.Put(11, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(35, 4, newDistance);
  rec.Put(39, newTrack);
  rec.Num(41, 4, oldDistance);
  rec.Put(45, oldTrack);
  rec.Put(47, '3');
  return rec.Take();
}

std::string WhRecord(const Race& r, const World& w, int announce, Date made) {
  Rec rec("WH", '1', made);
  rec.Put(11, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  for (const Runner& x : r.runners) {
    if (x.number < 1 || x.number > 18) continue;
    int off = 35 + 45 * (x.number - 1);
    rec.Num(off, 2, x.number);
    rec.Text(off + 2, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
    if (!x.Starts()) {
      rec.Blank(off + 38, 7);
      continue;
    }
    rec.Num(off + 38, 3, x.bodyWeight);
    if (x.firstRun) {
      rec.Blank(off + 41, 4);
    } else {
      rec.Put(off + 41, x.bodyDiff > 0 ? '+' : x.bodyDiff < 0 ? '-' : ' ');
      rec.Num(off + 42, 3, std::abs(x.bodyDiff));
    }
  }
  return rec.Take();
}

std::string AvRecord(const Race& r, const Runner& x, const World& w, int announce, Date made) {
  Rec rec("AV", x.abnormal == '3' ? '2' : '1', made);
  rec.Put(11, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(35, 2, x.number);
  rec.Text(37, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
  rec.Put(73, "000");
  return rec.Take();
}

std::string JcRecord(const Race& r, const Runner& x, const World& w, int announce, Date made) {
  Rec rec("JC", '1', made);
  rec.Put(11, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(35, 2, x.number);
  rec.Text(37, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
  const Person& now = w.jockeys[static_cast<std::size_t>(x.jockey)];
  const Person& before = w.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
  rec.Num(73, 3, x.weight10);
  rec.Put(76, now.code);
  rec.Text(81, 34, now.foreign ? now.name.family : now.name.FullSpaced());
  rec.Num(115, 1, x.apprentice);
  rec.Num(116, 3, x.weightBefore10);
  rec.Put(119, before.code);
  rec.Text(124, 34, before.foreign ? before.name.family : before.name.FullSpaced());
  rec.Num(158, 1, x.apprenticeBefore);
  return rec.Take();
}

}  // namespace zk::gen
