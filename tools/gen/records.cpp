/*
 * Turns races, runners, horses, people and entities into fixed-width records, one string per
 * record. Each record kind has a layout: its published length and the byte regions that hold text.
 * Template builds each blank record once: digits "0", half-width text as blanks, full-width text
 * as full-width blanks, the kind code in front and CR LF at the end. Rec copies that blank, stamps
 * the data kind and creation date, and each writer fills fields by offset or by layout Field
 * before Take returns the string. Data kinds '1' and '2' give the card view, other kinds add
 * results; later changes are separate records.
 */
#include "records.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "market.h"
#include "platform/jvlink/jvlink.h"
#include "platform/text/cp932.h"

namespace zk::gen {

namespace L = zk::layout;

namespace {

// Byte i of a field (a flag of a flag list).
Field Char(const Field& f, std::size_t i) { return {f.offset + i, 1, f.name}; }

// Text regions of a kind: 'W' full-width text (full-width blanks), 'X' half-width text
// (blanks). Every other byte is a digit field and starts as "0".
struct Region {
  // off is the byte offset from the start of the record, width the byte count, and type 'W' or 'X'
  // picks the padding that Template writes there.
  int off, width;
  char type;
};

// The lengths come from the service's table of published lengths.
struct Layout {
  // The two-letter record kind; it is also the key of the template map and the first two bytes of
  // every record built from it.
  const char* kind;
  std::vector<Region> text;
  // Looked up on each call. The length must leave room for the kind code, the data kind and date
  // that Rec writes from byte 2, and the closing CR LF.
  int Length() const { return PublishedRecordLength(kind); }
};

// Lays the inner regions count times, stride bytes apart, each shifted by start. Example:
// Repeat(981, 4, 72, {{2, 70, 'X'}}) gives 70-byte blank regions at 983, 1055, 1127 and 1199.
std::vector<Region> Repeat(int start, int count, int stride, std::vector<Region> inner) {
  std::vector<Region> r;
  for (int i = 0; i < count; ++i) {
    for (const auto& x : inner) r.push_back({start + i * stride + x.off, x.width, x.type});
  }
  return r;
}

// Concatenates region lists in the order given. Overlaps are not checked; when the template is
// built, a later region overwrites the bytes of an earlier one.
std::vector<Region> Join(std::initializer_list<std::vector<Region>> parts) {
  std::vector<Region> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Recent graded wins (163 bytes each) of jockeys and trainers.
std::vector<Region> GradedBlocks(int start) {
  // Three entries of 163 bytes, with regions at the same offsets PutGraded writes its texts to (16
  // for the name, 76, 96, 108, 114 and 127 for the horse name). Example: GradedBlocks(526) puts
  // the first race name at byte 542 and the second at 705.
  return Repeat(start, 3, 163, {{16, 60, 'W'}, {76, 20, 'W'}, {96, 12, 'W'}, {108, 6, 'W'}, {114, 1, 'X'}, {127, 36, 'W'}});
}

// Every record kind the generator can write. A kind with an empty list is all digit fields, so its
// blank record is "0" apart from the kind code and CR LF. Table order fixes the order RecordKinds
// reports. The static is built on first use, and C++ initialises it once even under concurrent
// calls.
const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> t = {
      {"RA",
       Join({{{32, 60, 'W'}, {92, 60, 'W'}, {152, 60, 'W'}, {212, 120, 'X'}, {332, 120, 'X'}, {452, 120, 'X'},
              {572, 20, 'W'}, {592, 12, 'W'}, {604, 6, 'W'}, {614, 2, 'X'}, {637, 60, 'W'}, {709, 4, 'X'}},
             Repeat(981, 4, 72, {{2, 70, 'X'}})})},
      {"SE",
       Join({{{40, 36, 'W'}, {90, 8, 'W'}, {104, 64, 'W'}, {168, 60, 'W'}, {228, 60, 'W'},
              {306, 8, 'W'}, {314, 8, 'W'}, {327, 1, 'X'}, {342, 9, 'X'}},
             Repeat(393, 3, 46, {{10, 36, 'W'}})})},
      {"HR", {{405, 48, 'X'}}},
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
  // The same vector object is returned on every call, so Template and RecordKinds can keep
  // iterating over it.
  return t;
}

// The map is built once, on the first call, from every layout. at() throws std::out_of_range for a
// kind that has no layout, so Rec cannot be built for one.
const std::string& Template(const char* kind) {
  static const std::map<std::string, std::string> templates = [] {
    std::map<std::string, std::string> m;
    // The two CP932 bytes of the full-width blank; Text pads with the same bytes.
    const std::string& fw = J("　");
    for (const auto& l : Layouts()) {
      // Every byte starts as "0", so any byte outside a text region is an all-zero digit field.
      std::string s(static_cast<std::size_t>(l.Length()), '0');
      for (const auto& r : l.text) {
        // The whole region is blanked first, so an odd-width 'W' region keeps a half-width blank
        // in its last byte. Example: width 5 gets full-width blanks in bytes 0–3 and ' ' in byte
        // 4.
        for (int i = 0; i < r.width; ++i) s[static_cast<std::size_t>(r.off + i)] = ' ';
        if (r.type == 'W') {
          // i + 1 < width stops before a last odd byte, so a full-width blank is never split
          // across the end of the region.
          for (int i = 0; i + 1 < r.width; i += 2) {
            s[static_cast<std::size_t>(r.off + i)] = fw[0];
            s[static_cast<std::size_t>(r.off + i + 1)] = fw[1];
          }
        }
      }
      // Written after the regions, so the kind code wins even if a region covered the first two
      // bytes.
      s[0] = l.kind[0];
      s[1] = l.kind[1];
      // Rec::Put stops two bytes short of the end, so field writes cannot reach these line ends.
      s[s.size() - 2] = '\r';
      s[s.size() - 1] = '\n';
      m[l.kind] = std::move(s);
    }
    return m;
  }();
  // Returned by reference into the static map; Rec copies it, so the cached blank record is never
  // changed.
  return templates.at(kind);
}

// Right-aligned, zero-padded decimal of exactly width digits. A negative value becomes zero, and a
// value of 10^width or more becomes all nines. Examples: Num(3, 57) = "057", Num(2, 123) = "99",
// Num(4, 0) = "0000".
std::string Num(int width, long long v) {
  std::string s(static_cast<std::size_t>(width), '0');
  if (v < 0) v = 0;
  long long limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (v >= limit) return std::string(static_cast<std::size_t>(width), '9');
  // Stops once v reaches 0, so the leading positions keep their initial '0'.
  for (int i = width - 1; i >= 0 && v > 0; --i) {
    s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return s;
}

// Characters 4 to 7 of the date's text followed by the time as four digits, an eight-character
// announcement stamp. The date text must be at least eight characters, or substr(4, 4) throws or
// comes up short.
std::string Announce(Date d, int hhmm) { return d.Text().substr(4, 4) + Num(4, hhmm); }

// The 16-character key parts of a runner's past or first run.
void PutRunRef(Rec& rec, int off, const RunRef& r, bool withPlace) {
  // A run reference with an empty key leaves the whole slot as the template left it.
  if (r.raceKey.empty()) return;
  // Slot layout: key 16 bytes, starters 2, horse id from +18, name 36 bytes from +28, and with
  // withPlace a 2-digit place and an abnormality byte, 67 bytes in all. KsRecord strides by 67 for
  // first rides and by 64 for first wins, which have no place.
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
    // The vector is read from its end, so the last element fills entry 0. Example: with five wins,
    // entries 0–2 get wins[4], wins[3] and wins[2]. With fewer than three wins the remaining
    // entries stay blank.
    const RunRef& r = wins[wins.size() - 1 - i];
    // Entry stride comes from the layout's entry length; GradedBlocks assumes the same stride of
    // 163.
    const int w = start + static_cast<int>(i * L::GradedWinEntry.kLength);
    // Moves a field defined relative to one entry to its absolute place in entry i.
    auto at = [&](const Field& f) { return Field{static_cast<std::size_t>(w) + f.offset, f.width, f.name}; };
    rec.Put(at(L::GradedWinEntry.raceKey), r.raceKey);
    rec.Text(w + 16, 60, r.raceName);
    rec.Text(w + 76, 20, r.short10);
    rec.Text(at(L::GradedWinEntry.shortRaceName), r.short6);
    rec.Text(w + 108, 6, r.short3);
    rec.Put(at(L::GradedWinEntry.grade), r.grade);
    rec.Num(at(L::GradedWinEntry.starters), r.starters);
    rec.Put(w + 117, r.horseId);
    rec.Text(at(L::GradedWinEntry.horseName), r.horseName);
  }
}

void PutCounts(Rec& rec, int off, int digits, const Counts6& c) {
  // Six counts side by side, each digits wide, in the order of Counts6::c.
  for (int i = 0; i < 6; ++i) rec.Num(off + i * digits, digits, c.c[static_cast<std::size_t>(i)]);
}
// Six counts: a field of six entries, or one group field holding all six.
void PutCounts(Rec& rec, const Field& group, const Counts6& c) {
  // A field with six repeats gives its width per count. Otherwise the field is one group, and each
  // count gets a sixth of it. Example: a single 18-byte group gives 3 digits per count.
  const std::size_t digits = group.count == 6 ? group.width : group.width / 6;
  PutCounts(rec, static_cast<int>(group.offset), static_cast<int>(digits), c);
}

// Statistics block n (0 this year, 1 last year, 2 career) of the blocks at stats.
void PutPersonBlock(Rec& rec, const Field& stats, std::size_t n, const PersonStats* s, int year, bool distances) {
  // The year is written before the null check, so a year with no statistics still shows its year
  // and all-zero counts. The career block passes year 0.
  const L::StatsBlock& b = L::StatsBlockEntry;
  rec.Num(stats.At(n, b.year), year);
  if (!s) return;
  const std::int64_t money[4] = {s->prizeFlat, s->prizeJump, s->addedFlat, s->addedJump};
  // Four money amounts in this order: flat prize, jump prize, flat added, jump added.
  for (std::size_t i = 0; i < 4; ++i) rec.Num(stats.At(n, b.money).At(i), money[i]);
  PutCounts(rec, stats.At(n, b.flatCounts), s->flat);
  PutCounts(rec, stats.At(n, b.jumpCounts), s->jump);
  // Ten racecourse slots each for turf and dirt, filled from the two per-course arrays at the same
  // index.
  for (std::size_t l = 0; l < 10; ++l) {
    PutCounts(rec, stats.At(n, b.courseCountsA).At(l), s->turfByCourse[l]);
    PutCounts(rec, stats.At(n, b.courseCountsB).At(l), s->dirtByCourse[l]);
  }
  // Only the distance breakdown depends on the flag; both callers here pass true.
  if (distances) {
    for (std::size_t l = 0; l < 6; ++l) PutCounts(rec, stats.At(n, b.distanceCounts).At(l), s->byDistance[l]);
  }
}

// Layout from off: year 4 digits, prize 10, added 10, then six counts of 6 digits, 60 bytes in
// all. A null entry leaves everything but the year at zero.
void PutSmallBlock(Rec& rec, int off, const SmallStats* s, int year) {
  rec.Num(off, 4, year);
  if (!s) return;
  rec.Num(off + 4, 10, s->prize);
  rec.Num(off + 14, 10, s->added);
  PutCounts(rec, off + 24, 6, s->counts);
}

// A person's name in Latin letters: given name first.
std::string EnglishName(const Person& p) {
  // A foreign person has only a family name, so the Latin name is that alone and has no separating
  // space.
  if (p.foreign) return Romanised(p.name.family);
  return Romanised(p.name.givenKana) + " " + Romanised(p.name.familyKana);
}

// Odds text of a width: tenths, all nines above the field, "-" when the horse is out.
std::string OddsText(int width, int odds10, bool scratched) {
  // A horse that is out gets dashes across the whole width instead of a number, so "----" for
  // width 4.
  if (scratched) return std::string(static_cast<std::size_t>(width), '-');
  return Num(width, odds10);
}

}  // namespace

// Lists every layout kind with its length, in table order, built once on the first call.
const std::vector<RecordKind>& RecordKinds() {
  static const std::vector<RecordKind> kinds = [] {
    std::vector<RecordKind> k;
    for (const auto& l : Layouts()) k.push_back({l.kind, l.Length()});
    return k;
  }();
  return kinds;
}

// Linear search over the kinds; an unknown kind gives 0 rather than an error.
int RecordLength(std::string_view kind) {
  for (const auto& k : RecordKinds()) {
    if (kind == k.kind) return k.length;
  }
  return 0;
}

// Starts from a copy of the cached blank record. Byte 2 holds the data kind, and the creation
// date's text follows from byte 3.
Rec::Rec(const char* kind, char dataKind, Date made) : buf_(Template(kind)) {
  buf_[2] = dataKind;
  Put(3, made.Text());
}

// Copies at most up to two bytes before the end, so a value that is too long is cut off and never
// reaches CR LF. A shorter value leaves the rest of the field as the template had it. off must lie
// inside the record before the line end.
void Rec::Put(int off, std::string_view s) {
  std::size_t o = static_cast<std::size_t>(off);
  std::size_t n = std::min(s.size(), buf_.size() - 2 - o);
  std::memcpy(&buf_[o], s.data(), n);
}

// Copies at most width bytes of the CP932 text, then fills the rest with full-width blanks and, if
// one odd byte is left, a half-width blank. Example: width 6 with 3 bytes of text gives a
// full-width blank in bytes 3–4 and ' ' in byte 5.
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

// Half-width text: the copied bytes, then ' ' up to width.
void Rec::Half(int off, int width, std::string_view text) {
  std::string_view t = LeftBytes(text, static_cast<std::size_t>(width));
  std::size_t o = static_cast<std::size_t>(off);
  std::memcpy(&buf_[o], t.data(), t.size());
  for (std::size_t i = t.size(); i < static_cast<std::size_t>(width); ++i) buf_[o + i] = ' ';
}

// Goes through Put, so a number is also clipped at the line end.
void Rec::Num(int off, int width, long long v) { Put(off, zk::gen::Num(width, v)); }

// Turns a span into blanks; used where a digit field must read empty rather than zero.
void Rec::Blank(int off, int width) {
  for (int i = 0; i < width; ++i) buf_[static_cast<std::size_t>(off + i)] = ' ';
}

// Four characters: minutes as one digit, then the tenths within the minute as three digits.
// Example: 945 tenths gives m = 1 and rest = 345, so "1345". Zero or less gives "0000", and ten
// minutes or more gives "9999".
std::string TimeText(int tenths) {
  if (tenths <= 0) return "0000";
  int m = tenths / 600, rest = tenths % 600;
  if (m > 9) return "9999";
  return std::to_string(m) + Num(3, rest);
}

// The rail position of a turf course ("A " to "D "), moved on every four days of a meeting and
// from one meeting to the next; blank for the dirt and over jumps.
std::string CourseLetter(const Race& r, const std::string& track) {
  // Only track codes 10 to 22 get a rail letter, and never a race abroad. Other codes and abroad
  // races return two blanks.
  const int code = std::atoi(track.c_str());
  if (code < 10 || code > 22 || !r.abroadCourse.empty()) return "  ";
  // Each meeting moves two letters and each block of four days one more. Example: meeting 2, day 6
  // gives 2·1 + 5/4 = 3, so "D ". Meeting 3, day 1 gives 4, which wraps to "A ".
  const int step = 2 * (r.day->kaiji - 1) + (r.day->nichiji - 1) / 4;
  return std::string(1, "ABCD"[step % 4]) + " ";
}

// The date's text followed by racecourse, meeting and day as two digits each. The 64-byte buffer
// holds the result as long as the date text stays short.
std::string Key14(const MeetingDay& m) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%02d%02d%02d", m.date.Text().c_str(), m.course, m.kaiji, m.nichiji);
  return key;
}

std::string RaRecord(const Race& r, char dataKind, Date made) {
  Rec rec("RA", dataKind, made);
  // The key comes straight from the race; Put trims it to the space before the line end.
  rec.Put(L::RA.raceKey, r.key);
  rec.Put(L::RA.weekday, r.day->WeekdayCode());
  rec.Num(28, 4, r.specialNo);
  rec.Text(L::RA.raceName, r.name);
  rec.Text(92, 60, r.sub);
  rec.Half(212, 120, r.latinName);
  rec.Text(572, 20, r.short10);
  rec.Text(592, 12, r.short6);
  rec.Text(L::RA.shortName3, r.short3);
  // An edition number appears only for graded grades; listed and named races write 0.
  rec.Num(L::RA.edition, IsGraded(r.grade) ? r.edition : 0);
  rec.Put(L::RA.grade, r.grade);
  rec.Put(L::RA.raceKind, r.kind);
  rec.Put(L::RA.raceSymbol, r.symbol);
  rec.Put(L::RA.weightRule, r.weightRule);
  for (std::size_t i = 0; i < 5; ++i) rec.Put(L::RA.conditions.At(i), r.cond[i]);
  // A card leaves the condition name blank; the results name it.
  if (dataKind != '1' && dataKind != '2') rec.Text(637, 60, r.conditionName);
  // A change counts only in results of a race that was run. Before that, the card keeps the
  // original course and time, and CcRecord and TcRecord send the change separately.
  const bool changedCourse = r.distanceBefore > 0 && r.run && dataKind != '1' && dataKind != '2';
  const bool changedTime = r.startBefore > 0 && r.run && dataKind != '1' && dataKind != '2';
  // A card shows the course and time as planned; the changes arrive as their own records.
  rec.Num(L::RA.distance, r.distanceBefore > 0 && !changedCourse ? r.distanceBefore : r.distance);
  rec.Put(L::RA.track, r.distanceBefore > 0 && !changedCourse ? r.trackBefore : r.track);
  // The rail letter follows whichever track is shown, so a switch from turf to dirt blanks it.
  rec.Put(709, CourseLetter(r, r.distanceBefore > 0 && !changedCourse ? r.trackBefore : r.track));
  if (changedCourse) {
    rec.Num(L::RA.distanceBefore, r.distanceBefore);
    rec.Put(L::RA.trackBefore, r.trackBefore);
  }
  for (std::size_t j = 0; j < 7; ++j) rec.Num(L::RA.prizes.At(j), r.prizes[j]);
  for (std::size_t j = 0; j < 5; ++j) rec.Num(L::RA.addedMoney.At(j), r.added[j]);
  // The same rule as the course: a card shows the planned start time, and results show the new
  // time with the old one beside it.
  rec.Num(L::RA.startTime, r.startBefore > 0 && !changedTime ? r.startBefore : r.startTime);
  if (changedTime) rec.Num(L::RA.startTimeBefore, r.startBefore);
  rec.Num(L::RA.registered, r.registered);
  // Unrun races count as cards too, so a results kind written before the race still shows zero
  // starters, zero finishers and no going or times.
  const bool card = !r.run || dataKind == '1' || dataKind == '2';
  rec.Num(L::RA.starters, card ? 0 : r.starters);
  rec.Num(L::RA.finishers, card ? 0 : r.finishers);
  if (!card) {
    rec.Num(L::RA.weather, r.weather);
    rec.Num(L::RA.turfGoing, r.goingTurf);
    rec.Num(L::RA.dirtGoing, r.goingDirt);
    // Only lapCount laps are written, and at most the 25 slots the array holds. The rest stay
    // zero.
    for (std::size_t i = 0; i < static_cast<std::size_t>(r.lapCount) && i < 25; ++i) rec.Num(L::RA.laps.At(i), r.laps[i]);
    // The per-mile time is only written over jumps; other surfaces keep the template's zeros.
    if (r.surface == kJump) rec.Put(965, TimeText(r.jumpMile10));
    rec.Num(969, 3, r.first3f10);
    rec.Num(972, 3, r.first4f10);
    rec.Num(975, 3, r.last3f10);
    rec.Num(978, 3, r.last4f10);
    for (std::size_t i = 0; i < 4; ++i) {
      // A slot with corner number 0 was not used, so its number, lap byte and passing order stay
      // blank.
      if (r.cornerNo[i] == 0) continue;
      rec.Num(L::RA.cornerNumber.At(i), r.cornerNo[i]);
      rec.Put(L::RA.cornerLaps.At(i), '1');
      rec.Half(L::RA.passingOrder.At(i), r.passing[i]);
    }
  }
  return rec.Take();
}

// A runner's horse id and name; a horse trained abroad has no id.
std::string HorseIdOf(const Runner& x, const World& w) {
  return x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)].id : "0000000000";
}
const std::string& HorseNameOf(const Runner& x, const World& w) {
  // Returns a reference into the world or the runner, so the result is only valid while those
  // live.
  return x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)].name : x.visitorName;
}

std::string SeRecord(const Race& r, const Runner& x, const World& w, char dataKind, Date made) {
  // A default Horse stands in for a runner trained abroad, so mark, sex, coat and style come from
  // the Horse defaults.
  static const Horse visitor;
  const Horse& h = x.horse >= 0 ? w.horses[static_cast<std::size_t>(x.horse)] : visitor;
  Rec rec("SE", dataKind, made);
  rec.Put(L::SE.raceKey, r.key);
  rec.Num(L::SE.bracket, x.bracket);
  rec.Num(L::SE.horseNumber, x.number);
  rec.Put(L::SE.horseId, HorseIdOf(x, w));
  rec.Text(L::SE.horseName, HorseNameOf(x, w));
  rec.Put(L::SE.horseMark, h.mark);
  rec.Put(L::SE.sex, h.sex);
  rec.Put(79, '1');
  rec.Num(80, 2, h.coat);
  rec.Num(82, 2, x.age);
  // Trainer and owner exist only for home horses. An abroad runner gets affiliation '4' and silks
  // built from its name instead of an owner code.
  if (x.horse >= 0) {
    const Person& t = w.trainers[static_cast<std::size_t>(x.trainer)];
    rec.Put(L::SE.trainerAffiliation, t.east ? '1' : '2');
    rec.Put(L::SE.trainerCode, t.code);
    rec.Text(L::SE.trainerShortName, t.shortName);
    const Entity& owner = w.owners[static_cast<std::size_t>(x.owner)];
    rec.Put(L::SE.ownerCode, owner.code);
    rec.Text(104, 64, owner.name);
    rec.Text(L::SE.silks, Silks(owner.code));
  } else {
    rec.Put(L::SE.trainerAffiliation, '4');  // trained abroad
    rec.Text(L::SE.silks, Silks(x.visitorName));
  }
  const bool card = !r.run || dataKind == '1' || dataKind == '2';
  // A card shows the rider as booked; a jockey change arrives later as its own record.
  const bool changed = x.jockeyBefore >= 0 && !card;
  const int rider = x.jockeyBefore >= 0 && card ? x.jockeyBefore : x.jockey;
  rec.Num(L::SE.weightCarried, x.jockeyBefore >= 0 && card ? x.weightBefore10 : x.weight10);
  rec.Num(L::SE.weightCarriedBefore, changed ? x.weightBefore10 : 0);
  rec.Put(L::SE.blinker, x.blinker ? '1' : '0');
  // A runner with no booked rider (-1) leaves the jockey fields blank.
  if (rider >= 0) {
    const Person& j = w.jockeys[static_cast<std::size_t>(rider)];
    rec.Put(L::SE.jockeyCode, j.code);
    rec.Text(L::SE.jockeyShortName, j.shortName);
  }
  if (changed) {
    const Person& j = w.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
    rec.Put(L::SE.jockeyCodeBefore, j.code);
    rec.Text(L::SE.jockeyShortNameBefore, j.shortName);
    rec.Num(L::SE.apprenticeBefore, x.apprenticeBefore);
  }
  rec.Num(L::SE.apprentice, x.jockeyBefore >= 0 && card ? x.apprenticeBefore : x.apprentice);
  // Body weight is blanked on a card, for a horse that did not start, and for a race abroad.
  if (card || !x.Starts() || !r.abroadCourse.empty()) {
    rec.Blank(L::SE.bodyWeightAndChange);
  } else {
    rec.Num(L::SE.bodyWeight, x.bodyWeight);
    // A first run has no previous weight, so the change is blank instead of "+000".
    if (x.firstRun) {
      rec.Blank(L::SE.weightChange);
    } else {
      rec.Put(L::SE.weightChangeSign, x.bodyDiff > 0 ? '+' : x.bodyDiff < 0 ? '-' : ' ');
      rec.Num(L::SE.weightChangeAmount, std::abs(x.bodyDiff));
    }
  }
  // A card ends here; everything below is result data.
  if (card) return rec.Take();
  rec.Put(L::SE.abnormality, x.abnormal);
  // A disqualified runner keeps its arrival, time and margin, without a final place.
  const bool finished = x.Finished(), arrived = x.Arrived();
  // Arrival counts a disqualified runner, but the place does not. Both are zero for a runner that
  // did not cross the line.
  rec.Num(L::SE.arrival, arrived ? x.arrival : 0);
  rec.Num(L::SE.place, finished ? x.place : 0);
  rec.Put(336, x.deadHeat > 0 ? '1' : '0');
  rec.Num(L::SE.deadHeat, x.deadHeat);
  rec.Put(L::SE.time, arrived ? TimeText(x.time10) : "0000");
  rec.Put(L::SE.margin, arrived ? x.margin : "   ");
  if (x.Starts()) {
    // Positions at corners 1 to 4 as the passing orders give them: the slots a runner was
    // found in, right-aligned, "00" in front for each slot it was not found in (a runner
    // that did not finish has the corners it passed).
    std::string groups;
    // Trace: cornerPos {2, 0, 4, 0} goes "02", "0002", "000204", "00000204". Each missing slot
    // adds "00" in front, so the found positions end up right-aligned.
    for (int s = 0; s < 4; ++s) {
      int p = x.cornerPos[static_cast<std::size_t>(s)];
      if (p == 0) groups = "00" + groups;
      else groups += Num(2, p);
    }
    rec.Put(L::SE.corners, groups);
  }
  // A runner that did not start shows dashed odds and popularity "00".
  if (!x.Starts()) {
    rec.Put(L::SE.winOdds, "----");
    rec.Put(L::SE.popularity, "00");
  } else {
    rec.Num(L::SE.winOdds, x.odds10);
    rec.Num(L::SE.popularity, x.popularity);
  }
  rec.Num(L::SE.prize, x.prize);
  rec.Num(L::SE.addedPrize, x.added);
  // A runner that did not arrive shows 999 for both sectional times, and over jumps the last four
  // furlongs are 999 for every runner.
  if (arrived) {
    rec.Num(L::SE.last4f, r.surface == kJump ? 999 : x.last4f10);
    rec.Num(L::SE.last3f, x.last3f10);
  } else {
    rec.Put(L::SE.last4f, "999");
    rec.Put(L::SE.last3f, "999");
  }
  // The first-place block: the winners, or for a winner the runners-up.
  const int target = finished && x.place == 1 ? 0 : 1;
  int k = 0;
  int ref = 0;
  if (target == 0) {
    // The best place after the winners.
    for (const auto& o : r.runners) {
      // Only finished runners count, so a disqualified runner can never be the reference place.
      if (o.Finished() && o.place > 1 && (ref == 0 || o.place < ref)) ref = o.place;
    }
  } else {
    ref = 1;
  }
  const Runner* first = nullptr;
  for (const auto& o : r.runners) {
    // The runner itself is skipped and at most three opponents are written, in horse-number order.
    if (&o == &x || !o.Finished() || o.place != ref || k >= 3) continue;
    rec.Put(L::SE.opponentId.offset + 46 * k, HorseIdOf(o, w));
    rec.Text(L::SE.opponentName.offset + 46 * k, 36, HorseNameOf(o, w));
    if (!first) first = &o;
    ++k;
  }
  if (arrived && first) {
    // The difference to the first listed opponent, in tenths. Example: loser 950 against winner
    // 945 gives "+005". Winner 945 against runner-up 948 gives "-003". A winner level on time
    // takes '-'. With no opponent, or no arrival, the field is "9999".
    int diff = x.time10 - first->time10;
    rec.Put(L::SE.timeDifference, std::string(1, diff < 0 || (x.place == 1 && diff == 0) ? '-' : '+') + Num(3, std::abs(diff)));
  } else {
    rec.Put(L::SE.timeDifference, "9999");
  }
  // The horse's style plus one, clamped to 1–4; 0 for a runner that did not arrive or has no horse
  // index.
  rec.Num(552, 1, arrived && x.horse >= 0 ? std::clamp(h.style + 1, 1, 4) : 0);
  return rec.Take();
}

// Holds one 15-byte slot per starter from byte 31, packed in runner order with non-starters
// skipped, and at most 18 slots.
std::string DmRecord(const Race& r, char dataKind, Date made, int hhmm) {
  Rec rec("DM", dataKind, made);
  rec.Put(L::DM.raceKey, r.key);
  rec.Num(27, 4, hhmm);
  // Predicted time (m ss hh) and the errors either way (ss hh) of each starter.
  int k = 0;
  for (const Runner& x : r.runners) {
    if (!x.Starts() || k >= 18) continue;
    const int off = 31 + 15 * k++;
    // Hundredths of a second. Example: 9452 gives minute digit 1 and "3452", so 1:34.52. The same
    // error value fills both the plus and minus fields.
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
  rec.Put(L::HR.raceKey, r.key);
  rec.Num(L::HR.registered, r.registered);
  rec.Num(29, 2, r.starters);
  bool anyRefund = false;
  // Horse flags are one byte each, in horse-number order.
  for (int n = 1; n <= 18; ++n) {
    if (m.refunded[n]) {
      rec.Put(Char(L::HR.refundedHorses, static_cast<std::size_t>(n - 1)), '1');
      anyRefund = true;
    }
  }
  bool bracketRefund = false;
  for (int wv = 1; wv <= 8; ++wv) {
    if (m.bracketRefund[wv]) rec.Put(Char(L::HR.refundedBrackets, static_cast<std::size_t>(wv - 1)), '1');
    if (m.sameBracketRefund[wv]) rec.Put(Char(L::HR.refundedSameBrackets, static_cast<std::size_t>(wv - 1)), '1');
    bracketRefund = bracketRefund || m.bracketRefund[wv] || m.sameBracketRefund[wv];
  }
  // Bet-type flags sit at byte 49 plus the type index, skipping the reserve type 5. Any refunded
  // horse flags every type except the bracket bet. The bracket bet is flagged only for a bracket
  // or same-bracket refund, and only when it was sold.
  for (int t = 0; t < 9; ++t) {
    if (t == 5) continue;
    if (anyRefund && t != 2) rec.Put(49 + t, '1');
    if (t == 2 && bracketRefund && m.sold[2]) rec.Put(49 + t, '1');
  }
  // Entries without a payout are blank.
  auto put = [&](const Field& list, const auto& entry, const std::vector<Payout>& pays, int digitsPer) {
    for (std::size_t i = 0; i < list.count; ++i) {
      if (i >= pays.size()) {
        rec.Blank(list.At(i));
        continue;
      }
      const Payout& p = pays[i];
      std::string nums;
      for (int v : p.numbers) nums += Num(digitsPer, v);
      rec.Put(list.At(i, entry.combination), nums);
      rec.Num(list.At(i, entry.payout), p.yen);
      rec.Num(list.At(i, entry.popularity), p.popularity);
    }
  };
  // pays is indexed by bet type as in Market::sold, so the reserve index 5 is not written.
  put(L::HR.win, L::HRSingleEntry, m.pays[0], 2);
  put(L::HR.place, L::HRSingleEntry, m.pays[1], 2);
  put(L::HR.bracketQuinella, L::HRSingleEntry, m.pays[2], 1);
  put(L::HR.quinella, L::HRPairEntry, m.pays[3], 2);
  put(L::HR.wide, L::HRPairEntry, m.pays[4], 2);
  put(L::HR.exacta, L::HRPairEntry, m.pays[6], 2);
  put(L::HR.trio, L::HRTrioEntry, m.pays[7], 2);
  put(L::HR.trifecta, L::HRTrifectaEntry, m.pays[8], 2);
  return rec.Take();
}

std::string H1Record(const Race& r, char dataKind, Date made) {
  const Market& m = r.market;
  const Combos& C = AllCombos();
  Rec rec("H1", dataKind, made);
  rec.Put(11, r.key);
  rec.Num(27, 2, r.registered);
  rec.Num(29, 2, r.starters);
  // Seven pools get sold flags here, from these Market indices; the reserve and the trifecta are
  // left out.
  const int sold[7] = {0, 1, 2, 3, 4, 6, 7};
  for (int i = 0; i < 7; ++i) rec.Put(31 + i, m.sold[sold[i]] ? '7' : '0');
  // The place count is written only when place bets were sold; otherwise 0.
  rec.Num(38, 1, m.sold[1] ? m.placeCount : 0);
  for (int n = 1; n <= 18; ++n) {
    if (m.refunded[n]) rec.Put(39 + n - 1, '1');
  }
  for (int wv = 1; wv <= 8; ++wv) {
    if (m.bracketRefund[wv]) rec.Put(67 + wv - 1, '1');
    if (m.sameBracketRefund[wv]) rec.Put(75 + wv - 1, '1');
  }
  const int n = r.registered;
  // One entry per combination at start + i·stride: the numbers, 11 digits of votes, then
  // popularity. An entry for which valid fails keeps the template's zeros. Each pool's popularity
  // vector must be at least as long as its votes.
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
  // True when every number fits the registered field n, so combinations that need horse 15 are
  // skipped in a field of 14.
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
  // A field smaller than eight uses brackets 1 to n only. Example: with n = 6, pairs up to 6-6 are
  // written.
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
  // Seven 11-digit totals from byte 28799 in the order of pools; the trifecta total is not part of
  // this record.
  for (int i = 0; i < 7; ++i) rec.Num(28799 + 11 * i, 11, pools[i]->total);
  return rec.Take();
}

// kind selects the record O1 to O6. The switch's default branch writes the trifecta odds for kind
// 6.
std::string OddsRecord(int kind, const Race& r, char dataKind, Date made, const std::string& announce) {
  static const char* names[7] = {"", "O1", "O2", "O3", "O4", "O5", "O6"};
  const Market& m = r.market;
  const Combos& C = AllCombos();
  Rec rec(names[kind], dataKind, made);
  rec.Put(L::O1.raceKey, r.key);
  rec.Put(L::O1.announced, announce);
  rec.Num(35, 2, r.registered);
  // Before the race, the expected number of starters comes from StartersCount instead of the
  // result.
  rec.Num(37, 2, r.run ? r.starters : r.StartersCount());
  const int n = r.registered;
  // A combination is out as soon as any of its horses was refunded.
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
      // 28 horse slots: win entries of 8 bytes from 43 and place entries of 12 bytes from 267.
      // Slots above the registered count are blanked.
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
        rec.Put(L::O1.winOdds.At(i), OddsText(4, m.win.odds10[i], out));
        if (out) rec.Put(L::O1.winPopularity.At(i), "--");
        else rec.Num(L::O1.winPopularity.At(i), m.win.popularity[i]);
        rec.Num(poff, 2, h);
        // Place odds and popularity are filled only when place bets were sold; otherwise the slot
        // keeps only its horse number.
        if (m.sold[1]) {
          rec.Put(L::O1.placeOddsLow.At(i), OddsText(4, m.place.lower10[i], out));
          rec.Put(L::O1.placeOddsHigh.At(i), OddsText(4, m.place.upper10[i], out));
          if (out) rec.Put(poff + 10, "--");
          else rec.Num(poff + 10, 2, m.place.popularity[i]);
        }
      }
      // Bracket pairs above the field's bracket count, or all pairs when bracket bets are unsold,
      // are blanked. A pair counts as out only when it drew no votes, not by refund.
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
        rec.Put(L::O1.bracketQuinellaOdds.At(i), OddsText(5, m.bracket.odds10[i], out));
        if (out) rec.Put(off + 7, "--");
        else rec.Num(off + 7, 2, m.bracket.popularity[i]);
      }
      rec.Num(L::O1.winVotes, m.win.total);
      rec.Num(L::O1.placeVotes, m.place.total);
      rec.Num(L::O1.bracketQuinellaVotes, m.bracket.total);
      break;
    }
    case 2:
    case 4: {
      // Quinella and exacta share a 13-byte entry: 4 bytes of numbers, 6 of odds, 3 of popularity.
      // Only the pool, the combination table and the sold index differ.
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
        rec.Put((kind == 2 ? L::O2.odds : L::O4.odds).At(i), OddsText(6, p.odds10[i], out));
        if (out) rec.Put(off + 10, "---");
        else rec.Num(off + 10, 3, p.popularity[i]);
      }
      rec.Num(kind == 2 ? L::O2.votes : L::O4.votes, p.total);
      break;
    }
    case 3: {
      rec.Put(39, m.sold[4] ? '7' : '0');
      // A wide entry is 17 bytes: numbers, a low and a high odds of 5 each, and 3 of popularity.
      for (std::size_t i = 0; i < C.pairs.size(); ++i) {
        int off = 40 + 17 * static_cast<int>(i);
        int a = C.pairs[i][0], b = C.pairs[i][1];
        if (!inField({a, b})) {
          rec.Blank(off, 17);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b));
        bool out = scratched({a, b});
        rec.Put(L::O3.oddsLow.At(i), OddsText(5, m.wide.lower10[i], out));
        rec.Put(L::O3.oddsHigh.At(i), OddsText(5, m.wide.upper10[i], out));
        if (out) rec.Put(off + 14, "---");
        else rec.Num(off + 14, 3, m.wide.popularity[i]);
      }
      rec.Num(L::O3.votes, m.wide.total);
      break;
    }
    case 5: {
      rec.Put(39, m.sold[7] ? '7' : '0');
      // A trio entry is 15 bytes: 6 of numbers, 6 of odds, 3 of popularity.
      for (std::size_t i = 0; i < C.triples.size(); ++i) {
        int off = 40 + 15 * static_cast<int>(i);
        int a = C.triples[i][0], b = C.triples[i][1], c = C.triples[i][2];
        if (!inField({a, b, c})) {
          rec.Blank(off, 15);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b) + Num(2, c));
        bool out = scratched({a, b, c});
        rec.Put(L::O5.odds.At(i), OddsText(6, m.trio.odds10[i], out));
        if (out) rec.Put(off + 12, "---");
        else rec.Num(off + 12, 3, m.trio.popularity[i]);
      }
      rec.Num(L::O5.votes, m.trio.total);
      break;
    }
    default: {
      rec.Put(39, m.sold[8] ? '7' : '0');
      // A trifecta entry is 17 bytes: 6 of numbers, 7 of odds, 4 of popularity, over all 4896
      // ordered triples.
      for (std::size_t i = 0; i < C.orderedTriples.size(); ++i) {
        int off = 40 + 17 * static_cast<int>(i);
        int a = C.orderedTriples[i][0], b = C.orderedTriples[i][1], c = C.orderedTriples[i][2];
        if (!inField({a, b, c})) {
          rec.Blank(off, 17);
          continue;
        }
        rec.Put(off, Num(2, a) + Num(2, b) + Num(2, c));
        bool out = scratched({a, b, c});
        rec.Put(L::O6.odds.At(i), OddsText(7, m.trifecta.odds10[i], out));
        if (out) rec.Put(off + 13, "----");
        else rec.Num(off + 13, 4, m.trifecta.popularity[i]);
      }
      rec.Num(L::O6.votes, m.trifecta.total);
      break;
    }
  }
  return rec.Take();
}

std::string UmRecord(const Horse& h, const World& w, char dataKind, Date made) {
  Rec rec("UM", dataKind, made);
  rec.Put(L::UM.horseId, h.id);
  // A horse counts as retired only once its retirement date is set and is on or before the
  // creation date, so earlier snapshots show it active.
  const bool retired = h.retired.days != 0 && h.retired <= made;
  rec.Put(L::UM.retired, retired ? '1' : '0');
  rec.Put(22, h.registered.Text());
  if (retired) rec.Put(L::UM.cancelDate, h.retired.Text());
  rec.Put(L::UM.birthDate, h.birth.Text());
  rec.Text(L::UM.name, h.name);
  rec.Half(L::UM.kanaName, h.kana);
  rec.Half(L::UM.englishName, h.latin);
  rec.Put(178, retired ? '0' : '1');
  rec.Put(L::UM.horseSymbol, h.mark);
  rec.Put(L::UM.sex, h.sex);
  rec.Put(L::UM.breed, '1');
  rec.Num(L::UM.coat, h.coat);
  // Three generations: sire, dam, their sires and dams, then the eight great-grandparents.
  auto b = [&](int i) -> const BreedingHorse* {
    return i >= 0 ? &w.breeding[static_cast<std::size_t>(i)] : nullptr;
  };
  auto sireOf = [&](const BreedingHorse* x) { return x ? b(x->sire) : nullptr; };
  auto damOf = [&](const BreedingHorse* x) { return x ? b(x->dam) : nullptr; };
  const BreedingHorse* s = b(h.sire);
  const BreedingHorse* d = b(h.dam);
  // Order: sire, dam, then the sire's and dam's parents, then the eight great-grandparents. Each
  // generation follows the same sire-first pattern.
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
  // Each ancestor by the name its own breeding record carries.
  for (std::size_t k = 0; k < 14; ++k) {
    if (!line[k]) continue;
    rec.Put(L::UM.pedigree.At(k, L::UMAncestorEntry.breedingNo), line[k]->number);
    rec.Text(L::UM.pedigree.At(k, L::UMAncestorEntry.name), line[k]->name);
  }
  // trainer, breeder and owner are used directly as indices, so every horse written here needs
  // valid ones.
  const Person& t = w.trainers[static_cast<std::size_t>(h.trainer)];
  rec.Put(L::UM.trainerRegion, t.east ? '1' : '2');
  rec.Put(L::UM.trainerCode, t.code);
  rec.Text(L::UM.trainerShortName, t.shortName);
  const Entity& br = w.breeders[static_cast<std::size_t>(h.breeder)];
  rec.Put(L::UM.breederCode, br.code);
  rec.Text(L::UM.breederName, br.name);
  rec.Text(L::UM.production, h.place);
  const Entity& ow = w.owners[static_cast<std::size_t>(h.owner)];
  rec.Put(982, ow.code);
  rec.Text(L::UM.ownerName, ow.name);
  const HorseStats& st = h.stats;
  rec.Num(L::UM.flatPrize, st.prizeFlat);
  rec.Num(L::UM.jumpPrize, st.prizeJump);
  rec.Num(L::UM.flatAdded, st.addedFlat);
  rec.Num(L::UM.jumpAdded, st.addedJump);
  rec.Num(L::UM.flatEarnings, st.earningsFlat);
  rec.Num(L::UM.jumpEarnings, st.earningsJump);
  // Totals go field by field; the central counts go through the six-count helper.
  for (std::size_t i = 0; i < 6; ++i) rec.Num(L::UM.overallCounts.At(i), st.total.c[i]);
  PutCounts(rec, L::UM.jraCounts, st.central);
  // Seven groups of six 3-digit counts from byte 1142, 18 bytes apart.
  for (int i = 0; i < 7; ++i) PutCounts(rec, 1142 + 18 * i, 3, st.byTrack[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < 4; ++i) {
    // byGoing holds four goings each for turf (0–3), dirt (4–7) and jumps (8–11).
    PutCounts(rec, L::UM.turfGoingCounts.At(i), st.byGoing[i]);
    PutCounts(rec, L::UM.dirtGoingCounts.At(i), st.byGoing[4 + i]);
    PutCounts(rec, L::UM.jumpGoingCounts.At(i), st.byGoing[8 + i]);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    // byDistance holds three bands each for turf (0–2) and dirt (3–5).
    PutCounts(rec, L::UM.turfDistanceCounts.At(i), st.byDistance[i]);
    PutCounts(rec, L::UM.dirtDistanceCounts.At(i), st.byDistance[3 + i]);
  }
  for (std::size_t i = 0; i < 4; ++i) rec.Num(L::UM.runningStyles.At(i), st.styles[i]);
  rec.Num(1604, 3, h.starts);
  return rec.Take();
}

std::string KsRecord(const Person& p, const World& w, int year, char dataKind, Date made) {
  Rec rec("KS", dataKind, made);
  rec.Put(L::KS.code, p.code);
  const bool retired = p.retired.days != 0 && p.retired <= made;
  rec.Put(L::KS.retired, retired ? '1' : '0');
  rec.Put(L::KS.licenceDate, p.licence.Text());
  if (retired) rec.Put(L::KS.cancelDate, p.retired.Text());
  rec.Put(L::KS.birthDate, p.birth.Text());
  // A foreign jockey has only a family name: it is written as the name, converted to half-width
  // kana for the first kana half, and the second half comes from givenKana.
  rec.Text(L::KS.name, p.foreign ? p.name.family : p.name.FullSpaced());
  rec.Half(L::KS.kanaNameHalves.At(0), p.foreign ? HalfWidthKana(p.name.family) : p.name.familyKana);
  rec.Half(L::KS.kanaNameHalves.At(1), p.name.givenKana);
  rec.Text(L::KS.shortName, p.shortName);
  rec.Half(L::KS.englishName, EnglishName(p));
  rec.Put(227, p.female ? '2' : '1');
  rec.Put(228, p.jumps ? '1' : '2');
  rec.Num(229, 1, p.Allowance(made));
  rec.Put(L::KS.area, p.foreign ? '4' : p.east ? '1' : '2');
  if (p.foreign) rec.Text(L::KS.invitedRegion, J("フランス"));
  // A negative attachment leaves the trainer fields blank.
  if (p.attached >= 0) {
    const Person& t = w.trainers[static_cast<std::size_t>(p.attached)];
    rec.Put(L::KS.trainerCode, t.code);
    rec.Text(L::KS.trainerShortName, t.shortName);
  }
  for (int k = 0; k < 2; ++k) PutRunRef(rec, 264 + 67 * k, p.firstRide[k], true);
  for (int k = 0; k < 2; ++k) PutRunRef(rec, 398 + 64 * k, p.firstWin[k], false);
  PutGraded(rec, static_cast<int>(L::KS.gradedWins.offset), p.gradedWins);
  // Three blocks: this year, last year, then career with year 0. A year FindYear cannot find gives
  // a null, so that block shows only its year.
  PutPersonBlock(rec, L::KS.stats, 0, p.FindYear(year), year, true);
  PutPersonBlock(rec, L::KS.stats, 1, p.FindYear(year - 1), year - 1, true);
  PutPersonBlock(rec, L::KS.stats, 2, &p.career, 0, true);
  return rec.Take();
}

std::string ChRecord(const Person& p, int year, char dataKind, Date made) {
  Rec rec("CH", dataKind, made);
  rec.Put(L::CH.code, p.code);
  // The same retirement test as for horses: set and on or before the creation date.
  const bool retired = p.retired.days != 0 && p.retired <= made;
  rec.Put(L::CH.retired, retired ? '1' : '0');
  rec.Put(L::CH.licenceDate, p.licence.Text());
  if (retired) rec.Put(L::CH.cancelDate, p.retired.Text());
  rec.Put(L::CH.birthDate, p.birth.Text());
  rec.Text(L::CH.name, p.name.FullSpaced());
  rec.Half(L::CH.kanaNameHalves.At(0), p.name.familyKana);
  rec.Half(L::CH.kanaNameHalves.At(1), p.name.givenKana);
  rec.Text(L::CH.shortName, p.shortName);
  rec.Half(L::CH.englishName, EnglishName(p));
  rec.Put(193, p.female ? '2' : '1');
  rec.Put(L::CH.area, p.east ? '1' : '2');
  PutGraded(rec, static_cast<int>(L::CH.gradedWins.offset), p.gradedWins);
  // The same three statistics blocks as for jockeys, including the distance counts.
  PutPersonBlock(rec, L::CH.stats, 0, p.FindYear(year), year, true);
  PutPersonBlock(rec, L::CH.stats, 1, p.FindYear(year - 1), year - 1, true);
  PutPersonBlock(rec, L::CH.stats, 2, &p.career, 0, true);
  return rec.Take();
}

std::string BrRecord(const Entity& e, int year, char dataKind, Date made) {
  Rec rec("BR", dataKind, made);
  rec.Put(L::BR.code, e.code);
  // The name fills two text fields, the one at byte 19 and the layout's name field.
  rec.Text(19, 72, e.name);
  rec.Text(L::BR.name, e.name);
  rec.Half(L::BR.kanaName, e.kana);
  rec.Half(L::BR.englishName, e.latin);
  rec.Text(403, 20, e.address);
  // File year block, then the career block at 483 with year 0.
  PutSmallBlock(rec, static_cast<int>(L::BR.fileYear.offset), e.FindYear(year), year);
  PutSmallBlock(rec, 483, &e.career, 0);
  return rec.Take();
}

std::string BnRecord(const Entity& e, int year, char dataKind, Date made) {
  Rec rec("BN", dataKind, made);
  rec.Put(L::BN.code, e.code);
  rec.Text(17, 64, e.name);
  rec.Text(L::BN.name, e.name);
  rec.Half(L::BN.kanaName, e.kana);
  rec.Half(L::BN.englishName, e.latin);
  // Silks come from the owner code, as SeRecord derives them for the runner's owner.
  rec.Text(295, 60, Silks(e.code));
  PutSmallBlock(rec, static_cast<int>(L::BN.fileYear.offset), e.FindYear(year), year);
  PutSmallBlock(rec, 415, &e.career, 0);
  return rec.Take();
}

std::string HnRecord(const BreedingHorse& b, const World& w, char dataKind, Date made) {
  Rec rec("HN", dataKind, made);
  rec.Put(L::HN.breedingNo, b.number);
  rec.Put(L::HN.horseId, b.regNo);
  rec.Put(39, '0');
  rec.Text(L::HN.name, b.name);
  rec.Half(L::HN.kanaName, b.kana);
  rec.Half(L::HN.englishName, b.latin);
  rec.Num(L::HN.birthYear, b.birthYear);
  rec.Put(L::HN.sex, b.stallion ? '1' : '2');
  rec.Put(201, '1');
  rec.Num(L::HN.coat, b.coat);
  rec.Put(204, b.imported ? '1' : '0');
  // The import year is written only for imports: birth year plus 4 for a stallion, plus 3 for a
  // mare.
  if (b.imported) rec.Num(205, 4, b.birthYear + (b.stallion ? 4 : 3));
  rec.Text(209, 20, b.place);
  // Sire and dam numbers are written only for known parents; unknown ones keep the template's
  // zeros.
  if (b.sire >= 0) rec.Put(L::HN.sireNo, w.breeding[static_cast<std::size_t>(b.sire)].number);
  if (b.dam >= 0) rec.Put(L::HN.damNo, w.breeding[static_cast<std::size_t>(b.dam)].number);
  return rec.Take();
}

std::string SkRecord(const Horse& h, const World& w, char dataKind, Date made) {
  Rec rec("SK", dataKind, made);
  rec.Put(L::SK.horseId, h.id);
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
  // The same fourteen-ancestor order as in UmRecord. Only breeding numbers are written here, each
  // 10 bytes from byte 66.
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
  rec.Put(L::RC.recordClass, '1');
  rec.Put(L::RC.raceKey, c.raceKey);
  rec.Text(32, 60, c.raceName);
  rec.Put(92, c.grade);
  rec.Put(L::RC.raceKind, c.kind);
  rec.Num(L::RC.distance, c.distance);
  rec.Put(L::RC.track, c.track);
  rec.Put(L::RC.category, '2');
  // The record time uses the same one-digit minutes and three-digit tenths format as the results.
  rec.Put(L::RC.time, TimeText(c.time10));
  rec.Num(L::RC.weather, c.weather);
  rec.Num(L::RC.turfGoing, c.goingTurf);
  rec.Num(L::RC.dirtGoing, c.goingDirt);
  rec.Put(L::RC.holderId, c.horseId);
  rec.Text(L::RC.holderName, c.horseName);
  rec.Put(155, "00");
  rec.Put(L::RC.holderSex, c.sex);
  rec.Put(L::RC.trainerCode, c.trainerCode);
  rec.Text(L::RC.trainerName, c.trainerName);
  rec.Num(L::RC.weightCarried, c.weight10);
  rec.Put(L::RC.jockeyCode, c.jockeyCode);
  rec.Text(L::RC.jockeyName, c.jockeyName);
  return rec.Take();
}

std::string HcRecord(bool ritto, Date day, int hhmm, const std::string& horseId, int f4, int f3, int f2, int f1,
                     Date made) {
  // The data kind is fixed at '1'.
  Rec rec("HC", '1', made);
  rec.Put(L::HC.centre, ritto ? '1' : '0');
  rec.Put(L::HC.date, day.Text());
  rec.Num(L::HC.time, hhmm);
  rec.Put(L::HC.horseId, horseId);
  rec.Num(L::HC.last4f, f4);
  // The times are given as cumulative, so each single split is a difference. Example: 520, 385,
  // 250, 125 give splits 135, 135 and 125. A negative difference would show as 000 because Num
  // clamps.
  rec.Num(38, 3, f4 - f3);
  rec.Num(L::HC.last3f, f3);
  rec.Num(45, 3, f3 - f2);
  rec.Num(L::HC.last2f, f2);
  rec.Num(52, 3, f2 - f1);
  rec.Num(L::HC.lastFurlong, f1);
  return rec.Take();
}

std::string YsRecord(const MeetingDay& m, const std::vector<const Race*>& graded, char dataKind, Date made) {
  Rec rec("YS", dataKind, made);
  rec.Put(L::YS.key, Key14(m));
  rec.Put(25, m.WeekdayCode());
  // At most three graded races, 118 bytes each from byte 26, laid out like the regions of the YS
  // layout; any further races are dropped.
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
  rec.Put(L::TK.raceKey, r.key);
  rec.Put(L::TK.weekday, r.day->WeekdayCode());
  rec.Num(28, 4, r.specialNo);
  rec.Text(L::TK.raceName, r.name);
  rec.Half(L::TK.englishName, r.latinName);
  rec.Text(L::TK.shortName10, r.short10);
  rec.Text(592, 12, r.short6);
  rec.Text(L::TK.shortName3, r.short3);
  rec.Num(L::TK.edition, IsGraded(r.grade) ? r.edition : 0);
  rec.Put(L::TK.grade, r.grade);
  rec.Put(L::TK.raceKind, r.kind);
  rec.Put(L::TK.raceSymbol, r.symbol);
  rec.Put(L::TK.weightRule, r.weightRule);
  for (std::size_t i = 0; i < 5; ++i) rec.Put(L::TK.conditions.At(i), r.cond[i]);
  rec.Num(L::TK.distance, r.distance);
  rec.Put(L::TK.track, r.track);
  rec.Put(642, CourseLetter(r, r.track));
  // The handicap date, five days before the race, appears only for weight rule '1' in data kind
  // '2'.
  if (r.weightRule == '1' && dataKind == '2') rec.Put(L::TK.handicapDate, (r.day->date - 5).Text());
  // At most 300 nominees, the number of slots in the layout.
  const int count = std::min<int>(300, static_cast<int>(noms.size()));
  rec.Num(L::TK.nomineeCount, count);
  const L::TKNominee& e = L::TKNomineeEntry;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const Nominee& nm = noms[k];
    // Each nominee must index a home horse, whose trainer is looked up directly.
    const Horse& h = w.horses[static_cast<std::size_t>(nm.horse)];
    const Person& t = w.trainers[static_cast<std::size_t>(h.trainer)];
    rec.Num(L::TK.nominees.At(k, e.serial), static_cast<long long>(k) + 1);
    rec.Put(L::TK.nominees.At(k, e.horseId), h.id);
    rec.Text(L::TK.nominees.At(k, e.horseName), h.name);
    rec.Put(static_cast<int>(L::TK.nominees.At(k).offset) + 49, h.mark);
    rec.Put(L::TK.nominees.At(k, e.sex), h.sex);
    rec.Put(L::TK.nominees.At(k, e.trainerAffiliation), t.east ? '1' : '2');
    rec.Put(L::TK.nominees.At(k, e.trainerCode), t.code);
    rec.Text(L::TK.nominees.At(k, e.trainerShortName), t.shortName);
    rec.Num(L::TK.nominees.At(k, e.weightCarried), nm.weight10);
    rec.Put(static_cast<int>(L::TK.nominees.At(k).offset) + 69, '0');
  }
  // Every slot past the last nominee is blanked, digit fields included, so unused entries read
  // empty rather than zero.
  for (std::size_t k = static_cast<std::size_t>(count); k < L::TK.nominees.count; ++k) rec.Blank(L::TK.nominees.At(k));  // unused
  return rec.Take();
}

std::string WeRecord(const MeetingDay& m, const WeatherChange& c, Date made) {
  Rec rec("WE", '1', made);
  rec.Put(L::WE.key, Key14(m));
  rec.Put(25, Announce(m.date, c.time));
  rec.Put(L::WE.change, c.id);
  // Change id '3' leaves out the weather and id '2' leaves out the going; any other id writes
  // both, and the previous values follow the same rule.
  if (c.id != '3') rec.Num(L::WE.weather, c.weather);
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
  rec.Put(L::TC.raceKey, r.key);
  // The announcement stamp combines the race day's date with the time of the announcement.
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(L::TC.startTime, newTime);
  rec.Num(L::TC.startTimeBefore, oldTime);
  return rec.Take();
}

std::string CcRecord(const Race& r, int announce, int newDistance, const std::string& newTrack, int oldDistance,
                     const std::string& oldTrack, Date made) {
  Rec rec("CC", '1', made);
  rec.Put(L::CC.raceKey, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(L::CC.distance, newDistance);
  rec.Put(L::CC.track, newTrack);
  rec.Num(L::CC.distanceBefore, oldDistance);
  rec.Put(L::CC.trackBefore, oldTrack);
  // The byte at 47 is fixed at '3' for every course change written here.
  rec.Put(47, '3');
  return rec.Take();
}

std::string WhRecord(const Race& r, const World& w, int announce, Date made) {
  Rec rec("WH", '1', made);
  rec.Put(L::WH.raceKey, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  for (const Runner& x : r.runners) {
    // Only horse numbers 1 to 18 have a slot. Each runner written here must have a horse index,
    // because its name is read from the world.
    if (x.number < 1 || x.number > 18) continue;
    // Each horse: number, name, then its body weight laid out as in SE.
    const Field weight = L::WH.bodyWeights.At(static_cast<std::size_t>(x.number - 1));
    // In each horse's slot the number and 36-byte name sit in the 38 bytes before the weight
    // field.
    const int off = static_cast<int>(weight.offset) - 38;
    // Moves one of SE's body-weight subfields into this slot by its offset within SE's body-weight
    // group.
    auto part = [&](const Field& f) { return Field{weight.offset + f.offset - L::SE.bodyWeightAndChange.offset, f.width, f.name}; };
    rec.Num(off, 2, x.number);
    rec.Text(off + 2, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
    // A horse that does not start keeps its number and name but gets a blank weight.
    if (!x.Starts()) {
      rec.Blank(weight);
      continue;
    }
    rec.Num(part(L::SE.bodyWeight), x.bodyWeight);
    if (x.firstRun) {
      rec.Blank(part(L::SE.weightChange));
    } else {
      rec.Put(part(L::SE.weightChangeSign), x.bodyDiff > 0 ? '+' : x.bodyDiff < 0 ? '-' : ' ');
      rec.Num(part(L::SE.weightChangeAmount), std::abs(x.bodyDiff));
    }
  }
  return rec.Take();
}

std::string AvRecord(const Race& r, const Runner& x, const World& w, int announce, Date made) {
  // An excluded horse ('3') gets data kind '2'; any other abnormality, such as a scratch, gets
  // '1'.
  Rec rec("AV", x.abnormal == '3' ? '2' : '1', made);
  rec.Put(L::AV.raceKey, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(L::AV.horseNumber, x.number);
  rec.Text(37, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
  rec.Put(73, "000");
  return rec.Take();
}

std::string JcRecord(const Race& r, const Runner& x, const World& w, int announce, Date made) {
  Rec rec("JC", '1', made);
  rec.Put(L::JC.raceKey, r.key);
  rec.Put(27, Announce(r.day->date, announce));
  rec.Num(L::JC.horseNumber, x.number);
  rec.Text(37, 36, w.horses[static_cast<std::size_t>(x.horse)].name);
  // Both the current and the previous jockey are used as indices, so a runner passed here must
  // have jockeyBefore set.
  const Person& now = w.jockeys[static_cast<std::size_t>(x.jockey)];
  const Person& before = w.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
  rec.Num(L::JC.weightCarried, x.weight10);
  rec.Put(L::JC.jockeyCode, now.code);
  // A foreign jockey shows the family name alone; others show the full spaced name, as in
  // KsRecord.
  rec.Text(81, 34, now.foreign ? now.name.family : now.name.FullSpaced());
  rec.Num(L::JC.apprentice, x.apprentice);
  rec.Num(L::JC.weightCarriedBefore, x.weightBefore10);
  rec.Put(L::JC.jockeyCodeBefore, before.code);
  rec.Text(124, 34, before.foreign ? before.name.family : before.name.FullSpaced());
  rec.Num(158, 1, x.apprenticeBefore);
  return rec.Take();
}

}  // namespace zk::gen
