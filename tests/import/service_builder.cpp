/*
 * Writes a folder tree of fixed-width text record files for import tests, shaped by ServiceShape,
 * and returns the record and byte totals in ServiceCounts. WriteService loops over race years. For
 * each year it builds a pool of horses from four birth years and collects record strings in
 * per-file vectors. Writer then puts each vector into a subfolder and adds to the shared counts.
 * Each record starts as a blank line from Record and gets its fields from Set at fixed offsets.
 * People and breeding ids are taken modulo the number of records written for them, so every
 * reference in a runner or horse record matches a written record.
 */
#include "service_builder.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_store.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// Left-pads with zeros and keeps the last width digits, so Digits(7, 2) is "07" and Digits(123456,
// 4) is "3456".
std::string Digits(long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s.substr(s.size() - static_cast<std::size_t>(width));
}

// The record keeps exactly length bytes, so length must be at least 11 and kind two characters.
// The last two bytes are CRLF.
std::string Record(std::string_view kind, std::size_t length, char dataKind) {
  std::string r(length, ' ');
  r.replace(0, 2, kind);
  r[2] = dataKind;
  r.replace(3, 8, "20240101");
  r[length - 2] = '\r';
  r[length - 1] = '\n';
  return r;
}

// The record's length stays unchanged only when offset + text.size() fits inside r.
void Set(std::string& r, std::size_t offset, std::string_view text) { r.replace(offset, text.size(), text); }

// A name of CP932 characters padded with full-width blanks to width bytes.
std::string Name(std::string_view utf8, std::size_t width) {
  // Blanks are added only while two more bytes still fit. ASCII spaces fill an odd leftover byte,
  // and substr cuts names longer than width.
  std::string s = J(utf8);
  while (s.size() + 2 <= width) s += J("　");
  while (s.size() < width) s += ' ';
  return s.substr(0, width);
}

const char* const kKana[] = {"アイ", "カキ", "サシ", "タチ", "ナニ", "ハヒ", "マミ", "ヤユ", "ラリ", "ワヲ", "ガギ", "パピ"};
// Indexed by (d / 2 + c) % 10, so each pair of race days moves the course list along by one.
const char* const kCourses[] = {"05", "06", "08", "09", "01", "02", "03", "04", "07", "10"};

class Writer {
 public:
  Writer(const std::filesystem::path& folder, ServiceCounts& counts) : folder_(folder), counts_(counts) {}
  // Empty vectors create no folder or file. Binary mode keeps the CRLF endings as built, and an
  // existing file of the same name is overwritten.
  void File(const std::string& spec, const std::string& name, const std::vector<std::string>& records) {
    if (records.empty()) return;
    std::filesystem::create_directories(folder_ / spec);
    std::ofstream out(folder_ / spec / name, std::ios::binary);
    for (const std::string& r : records) {
      out << r;
      counts_.records += 1;
      counts_.bytes += static_cast<std::int64_t>(r.size());
    }
  }

 private:
  std::filesystem::path folder_;
  ServiceCounts& counts_;
};

struct Horse {
  std::string id, name;
  // Position n within the birth year, reused to derive sire, dam and breeder ids.
  int index;
};

// First characters of horse names: they spread the horses over the name buckets as real names do.
const char* const kInitials[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
                                 "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ",
                                 "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ヴ",
                                 "ガ", "ザ", "ダ", "バ", "パ", "Ａ", "Ｋ", "Ｓ"};

// For example, HorseOf(2019, 42) gets the id "2019100042". The 53 initials and 12 endings give 636
// distinct names before they repeat.
Horse HorseOf(int birthYear, int n) {
  const std::string id = Digits(birthYear, 4) + "1" + Digits(n, 5);
  const std::string name = std::string(kInitials[n % 53]) + kKana[(n / 53) % 12];
  return {id, name, n};
}

// The moduli 9, 23, 17, 11, 13 and 7 match the counts of HN, KS, CH, BN and BR records written
// below.
std::string Sire(int n) { return "111" + Digits(n % 9, 7); }
std::string Dam(int n) { return "222" + Digits(n % 23, 7); }
std::string Jockey(int n) { return "0" + Digits(1000 + n % 17, 4); }
std::string Trainer(int n) { return "1" + Digits(n % 11, 4); }
std::string Owner(int n) { return Digits(300000 + n % 13, 6); }
std::string Breeder(int n) { return Digits(88000000 + n % 7, 8); }

// Passing order of n runners: groups in parentheses, gaps of every kind.
std::string PassingOrder(int runners, int corner) {
  std::string s;
  for (int i = 0; i < runners; ++i) {
    // The start rotates by corner. For runners = 5 and corner 0 the result is "1-(*2,3)=4-5", and
    // corner 1 starts at 2.
    const int number = (i + corner) % runners + 1;
    if (i == 1) s += "(*";
    s += std::to_string(number);
    if (i == 2) s += ")";
    if (i + 1 < runners) s += (i % 3 == 0) ? "-" : (i % 3 == 1) ? "," : "=";
  }
  return s;
}

}  // namespace

ServiceCounts WriteService(const std::filesystem::path& folder, const ServiceShape& s) {
  ServiceCounts counts;
  Writer w(folder, counts);
  const int horseBirthYears = 4;  // horses of the four years before each race year

  for (int y = s.firstYear; y < s.firstYear + s.years; ++y) {
    const std::string year = Digits(y, 4);
    std::vector<Horse> pool;
    // For y = 2024 the birth years are 2019 to 2022, so the pool holds 4 * horsesPerYear horses.
    for (int b = y - horseBirthYears - 1; b < y - 1; ++b) {
      for (int n = 0; n < s.horsesPerYear; ++n) pool.push_back(HorseOf(b, n));
    }

    // DIFN: horses (as of this year), jockeys, trainers, breeders, owners, course records, and
    // the horses' local races, whose runners come before the horse records.
    std::vector<std::string> difn;
    // Three races of two runners each, with kind '7', take their horses from the pool by (n * 5 +
    // r) % pool size.
    for (int n = 0; n < 3; ++n) {
      const std::string key = year + "0105" + "30" + "0101" + Digits(n + 1, 2);
      for (int r = 0; r < 2; ++r) {
        const Horse& h = pool[static_cast<std::size_t>((n * 5 + r) % static_cast<int>(pool.size()))];
        std::string se = Record("SE", kRunnerRecordLength, '7');
        Set(se, 11, key);
        Set(se, 28, Digits(r + 1, 2));
        Set(se, 30, h.id);
        Set(se, 40, Name(h.name, 36));
        Set(se, 85, Trainer(n));
        Set(se, 98, Owner(n));
        Set(se, 296, "00000");
        difn.push_back(se);
      }
    }
    for (const Horse& h : pool) {
      std::string um = Record("UM", kHorseRecordLength, '1');
      Set(um, 11, h.id);
      Set(um, 46, Name(h.name, 36));
      Set(um, 204, Sire(h.index));
      Set(um, 250, Dam(h.index));
      Set(um, 296, Sire(h.index + 3));
      Set(um, 388, Sire(h.index + 5));
      Set(um, 882, Breeder(h.index));
      // Plain string comparison works because both sides have four digits. Only the oldest birth
      // year gets '1': for y = 2024, "2019" < "2020".
      um[21] = h.id.substr(0, 4) < Digits(y - horseBirthYears, 4) ? '1' : '0';
      // Odd indexes get '1' and even indexes get '2'.
      um[848] = h.index % 2 ? '1' : '2';
      difn.push_back(um);
    }
    for (int n = 0; n < 17; ++n) {
      std::string ks = Record("KS", kJockeyRecordLength, '1');
      Set(ks, 11, Jockey(n));
      Set(ks, 41, Name("騎手", 34));
      Set(ks, 139, Name("騎手", 8));
      Set(ks, 1015, year);
      difn.push_back(ks);
    }
    for (int n = 0; n < 11; ++n) {
      std::string ch = Record("CH", kTrainerRecordLength, '1');
      Set(ch, 11, Trainer(n));
      Set(ch, 41, Name("調教師", 34));
      Set(ch, 704, year);
      difn.push_back(ch);
    }
    for (int n = 0; n < 7; ++n) {
      std::string br = Record("BR", kBreederRecordLength, '1');
      Set(br, 11, Breeder(n));
      Set(br, 91, Name("生産者", 72));
      Set(br, 423, year);
      difn.push_back(br);
    }
    for (int n = 0; n < 13; ++n) {
      std::string bn = Record("BN", kOwnerRecordLength, '1');
      Set(bn, 11, Owner(n));
      Set(bn, 81, Name("馬主", 64));
      Set(bn, 355, year);
      difn.push_back(bn);
    }
    w.File("DIFN", year + "0102000000_DIFN" + year + ".jvd", difn);

    // BLDN: breeding horses and offspring.
    std::vector<std::string> bldn;
    for (int n = 0; n < 23; ++n) {
      for (int kind = 1; kind <= 2; ++kind) {
        // Sires exist only for n < 9, so this writes 9 sire and 23 dam records, matching Sire's n
        // % 9 and Dam's n % 23.
        if (kind == 1 && n >= 9) continue;
        std::string hn = Record("HN", kBreedingHorseRecordLength, '1');
        Set(hn, 11, kind == 1 ? Sire(n) : Dam(n));
        Set(hn, 40, Name(kind == 1 ? "種牡馬" : "繁殖牝馬", 36));
        // Sires alternate between '1' and '3' by parity, and dams always get '2'.
        hn[200] = kind == 1 ? (n % 2 ? '1' : '3') : '2';
        bldn.push_back(hn);
      }
    }
    for (const Horse& h : pool) {
      std::string sk = Record("SK", kOffspringRecordLength, '1');
      Set(sk, 11, h.id);
      bldn.push_back(sk);
    }
    w.File("BLDN", year + "0101000000_BLDN" + year + ".jvd", bldn);

    // Race days.
    std::vector<std::string> schedule, course;
    for (int d = 0; d < s.daysPerYear; ++d) {
      // The offsets for d = 0, 1, 2 and 3 are 0, 1, 7 and 8, so race days come in consecutive
      // pairs a week apart.
      const std::string date = DateForwardDays(year + "0106", 7 * (d / 2) + d % 2);
      std::vector<std::string> race, tk, slop;
      for (int c = 0; c < s.coursesPerDay; ++c) {
        const std::string courseCode = kCourses[(d / 2 + c) % 10];
        const std::string meetingDay = "01" + Digits(d % 8 + 1, 2);
        std::string ys = Record("YS", kScheduleRecordLength, '1');
        Set(ys, 11, date + courseCode + meetingDay);
        schedule.push_back(ys);
        for (int rn = 1; rn <= s.racesPerCourse; ++rn) {
          const std::string key = date + courseCode + meetingDay + Digits(rn, 2);
          // Numbers races from 1 across the whole year. With 2 courses and 12 races, d = 1, c = 0
          // and rn = 3 give 27, which is a multiple of 3, so the race is quick.
          const int raceNo = (d * s.coursesPerDay + c) * s.racesPerCourse + rn;
          const bool quick = raceNo % 3 == 0;  // results with passing orders to read
          const char kind = quick ? '6' : '7';
          const int runners = s.runnersPerRace;
          std::string ra = Record("RA", kRaceRecordLength, kind);
          Set(ra, 11, key);
          Set(ra, 32, Name(rn % 4 == 0 ? "" : "テストステークス", 60));
          // In every fourth race the name field holds only padding, and its first byte is forced
          // to an ASCII space.
          if (rn % 4 == 0) ra[32] = ' ';
          // Only the last race of each course is marked 'C'. The TK record below copies this byte.
          ra[614] = rn == s.racesPerCourse ? 'C' : ' ';
          Set(ra, 881, Digits(runners, 2));
          if (quick) {
            // Four corner fields, 72 bytes apart from offset 983, each with a rotated order.
            for (int corner = 0; corner < 4; ++corner) Set(ra, 983 + 72 * static_cast<std::size_t>(corner), PassingOrder(runners, corner));
          }
          race.push_back(ra);
          for (int r = 1; r <= runners; ++r) {
            // The stride of 7 and 13 spreads runners over the pool. Each Record call makes its own
            // string, so the sample record below is unaffected.
            const Horse& h = pool[static_cast<std::size_t>((raceNo * 7 + r * 13) % static_cast<int>(pool.size()))];
            std::string se = Record("SE", kRunnerRecordLength, kind);
            Set(se, 11, key);
            Set(se, 28, Digits(r, 2));
            Set(se, 30, h.id);
            Set(se, 40, Name(h.name, 36));
            Set(se, 85, Trainer(raceNo + r));
            Set(se, 98, Owner(raceNo + r));
            Set(se, 296, Jockey(raceNo + r));
            // r = 1 gives "01010101", and r = 100 overflows to 101010100, which Digits cuts to
            // "01010100".
            Set(se, 351, Digits(r * 1010101, 8));
            race.push_back(se);
            // One HC record per course and day, from the first runner of race 1. The course's
            // parity picks the leading digit.
            if (rn == 1 && r == 1) {
              std::string hc = Record("HC", kHillTrainingRecordLength, '1');
              Set(hc, 11, std::string(c % 2 ? "1" : "0") + date + "0630" + h.id);
              slop.push_back(hc);
            }
          }
          std::string hr = Record("HR", kPayoutRecordLength, '2');
          Set(hr, 11, key);
          race.push_back(hr);
          for (int n = 1; n <= (s.allOdds ? 6 : 2); ++n) {
            // With allOdds, n goes up to 6, so kOddsRecordLengths needs at least seven entries.
            std::string o = Record("O" + std::to_string(n), kOddsRecordLengths[n], '5');
            Set(o, 11, key);
            race.push_back(o);
          }
          std::string dm = Record("DM", kMiningRecordLength, '1');
          Set(dm, 11, key);
          race.push_back(dm);
          // Each of these odds records goes in a file of its own. O1 is written at two times, O2
          // only for odd race numbers.
          if (s.seriesOdds) {
            for (const char* time : {"1000", "1100"}) {
              std::string o1 = Record("O1", kOddsRecordLengths[1], '1');
              Set(o1, 11, key);
              Set(o1, 27, date.substr(4, 4) + time);
              w.File("0B41", key + "_" + time + ".jvd", {o1});
            }
            if (rn % 2) {
              std::string o2 = Record("O2", kOddsRecordLengths[2], '1');
              Set(o2, 11, key);
              Set(o2, 27, date.substr(4, 4) + "1100");
              w.File("0B42", key + "_1100.jvd", {o2});
            }
          }
          // Only the last two race days of the year, one weekend pair, get TK records.
          if (d + 2 >= s.daysPerYear) {  // the last weekend's special registrations
            std::string t = Record("TK", kSpecialRegistrationLength, '1');
            Set(t, 11, key);
            t[614] = ra[614];
            tk.push_back(t);
          }
          // Race 1 of each course yields that course's single RC record, keyed with a leading "1".
          if (rn == 1) {
            std::string rc = Record("RC", kCourseRecordLength, '1');
            Set(rc, 11, "1" + key);
            course.push_back(rc);
          }
        }
      }
      w.File("RACE", date + "120000_RA" + date + ".jvd", race);
      // TOKU and SLOP files appear only on days whose vectors are non-empty, because File skips
      // empty ones.
      w.File("TOKU", date + "090000_TK" + date + ".jvd", tk);
      w.File("SLOP", date + "080000_HC" + date + ".jvd", slop);
    }
    w.File("YSCH", year + "0101000000_YS" + year + ".jvd", schedule);
    // The course records go into the DIFN folder as a second file per year.
    w.File("DIFN", year + "1231000000_RC" + year + ".jvd", course);
  }
  // The totals cover every file of every year, including the one-record odds files.
  return counts;
}

}  // namespace zk::test
