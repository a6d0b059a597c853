/*
 * Validates a folder of data-service files and fills a CheckReport. CheckService walks the spec
 * subfolders in sorted order and passes each file to Checker::File. File checks the file name,
 * splits the bytes into CRLF-ended records by kind length, and runs per-record checks: key
 * uniqueness within the file, the date made, the data kind, and field form. While reading,
 * Collect, Dates, FlatRace and FlatRunner store data in shared maps. CrossReferences, Shapes and
 * Finish then run once, in that order, over everything gathered. Finish must come last because the
 * other two still add problems.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/record_layouts.h"
#include "date.h"
#include "records.h"
#include "sim.h"

namespace zk::gen {

namespace fs = std::filesystem;

namespace {

// One data-spec folder: its folder name, and whether its files are named by a key rather than by a
// stamp. keyLength is the exact digit count of that key. kinds lists the record kinds the folder
// may hold.
struct SpecRule {
  const char* spec;
  bool realtime;
  int keyLength;  // real-time file key: 8 (date) or 16 (race key)
  std::vector<std::string> kinds;
};

// Built once and never changed. CheckService matches folder names against spec exactly, so any
// other folder name is reported.
const std::vector<SpecRule>& Specs() {
  static const std::vector<SpecRule> t = {
      {"RACE", false, 0, {"RA", "SE", "HR", "H1", "O1", "O2", "O3", "O4", "O5", "O6", "DM"}},
      {"DIFN", false, 0, {"UM", "KS", "CH", "BR", "BN", "RC"}},
      {"BLDN", false, 0, {"HN", "SK"}},
      {"YSCH", false, 0, {"YS"}},
      {"TOKU", false, 0, {"TK"}},
      {"SLOP", false, 0, {"HC"}},
      {"0B11", true, 8, {"WH"}},
      {"0B12", true, 8, {"RA", "SE", "HR"}},
      {"0B14", true, 8, {"WE", "AV", "JC", "TC", "CC"}},
      {"0B30", true, 16, {"O1", "O2", "O3", "O4", "O5", "O6"}},
      {"0B41", true, 16, {"O1"}},
      {"0B42", true, 16, {"O2"}},
  };
  return t;
}

// True only for a non-empty run of ASCII digits.
bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Non-empty, and only ASCII letters, digits and '-'.
bool NameChars(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

// The digit check runs first, so Date::Parse only ever sees pure digit strings.
bool ValidDate(std::string_view s) {
  Date d;
  return Digits(s) && Date::Parse(std::string(s), d);
}

// Fourteen digits: a date followed by hhmmss. For example, "20240101235960" fails because the
// seconds are 60.
bool ValidStamp(std::string_view s) {
  if (s.size() != 14 || !ValidDate(s.substr(0, 8)) || !Digits(s)) return false;
  int hh = (s[8] - '0') * 10 + (s[9] - '0'), mm = (s[10] - '0') * 10 + (s[11] - '0'),
      ss = (s[12] - '0') * 10 + (s[13] - '0');
  return hh < 24 && mm < 60 && ss < 60;
}

// The key that identifies a record in the store (the same key in one file is a duplicate).
std::string KeyOf(std::string_view kind, std::string_view r, bool series) {
  // Copies n bytes from offset off. Each record reaching KeyOf has passed the length check in
  // File.
  auto at = [&](std::size_t off, std::size_t n) { return std::string(r.substr(off, n)); };
  // The race key plus the 10-byte horse id. An all-zero id gets the two bytes at 28 appended, so
  // several zero-id entries in one race stay distinct.
  if (kind == "SE") {
    std::string k = at(11, 16) + at(30, 10);
    if (k.compare(16, 10, "0000000000") == 0) k += at(28, 2);
    return k;
  }
  if (kind == "UM" || kind == "HN" || kind == "SK") return at(11, 10);
  // The master kinds take the bytes from 11, plus a second field at a fixed offset for that kind.
  if (kind == "KS") return at(11, 5) + at(1015, 4);
  if (kind == "CH") return at(11, 5) + at(704, 4);
  if (kind == "BR") return at(11, 8) + at(423, 4);
  if (kind == "BN") return at(11, 6) + at(355, 4);
  if (kind == "RC") return at(11, 17);
  if (kind == "HC") return at(11, 23);
  if (kind == "YS") return at(11, 14);
  if (kind == "WE") return at(11, 22);
  if (kind == "TC" || kind == "CC" || kind == "WH") return at(11, 24);
  if (kind == "AV" || kind == "JC") return at(11, 24) + at(35, 2);
  if (series) return at(11, 24);  // odds time series: race key and announcement time
  return at(11, 16);              // RA HR H1 O1..O6 TK
}

// Holds the report and the state that spans files. Every record goes through File, and
// CheckService then calls CrossReferences, Shapes and Finish once.
class Checker {
 public:
  CheckReport report;

  // Stores only the first 200 texts but counts every problem. Finish reports the difference.
  void Problem(const std::string& what) {
    if (report.problems.size() < 200) report.problems.push_back(what);
    ++total_;
  }

  // Reports a bad name, an unreadable or empty file, and any bad record. It still advances over
  // the whole buffer wherever a CRLF lets it resynchronise.
  void File(const SpecRule& spec, const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string where = std::string(spec.spec) + "/" + name;
    // File name.
    std::string_view stem(name);
    // Needs at least one byte before ".jvd", so a file named just ".jvd" is rejected.
    if (stem.size() < 5 || stem.substr(stem.size() - 4) != ".jvd") {
      Problem(where + ": not a record file (.jvd)");
      return;
    }
    stem.remove_suffix(4);
    std::string fileKey;
    if (!spec.realtime) {
      // Stamp files are "<14-digit stamp>_<name>". The size of at least 16 guarantees a non-empty
      // name, as in "20240101093000_a".
      if (stem.size() < 16 || stem[14] != '_' || !ValidStamp(stem.substr(0, 14)) || !NameChars(stem.substr(15))) {
        Problem(where + ": file name is not <stamp14>_<name>.jvd");
        return;
      }
    } else {
      // The key is everything before the first '_', or the whole stem if there is none. It must be
      // exactly keyLength digits, starting with a valid date.
      std::string_view key = stem.substr(0, stem.find('_'));
      bool ok = static_cast<int>(key.size()) == spec.keyLength && Digits(key) && ValidDate(key.substr(0, 8));
      // A '_' is present, so the suffix after it must be non-empty name characters. A trailing '_'
      // fails.
      if (ok && key.size() < stem.size()) ok = NameChars(stem.substr(key.size() + 1));
      if (!ok) {
        Problem(where + ": file name is not <" + (spec.keyLength == 8 ? "date" : "race key") + ">[_<suffix>].jvd");
        return;
      }
      fileKey = std::string(key);
    }
    // The whole file is read into memory. A stream that could not be opened is neither good nor at
    // end of file, so it is caught below.
    std::ifstream in(path, std::ios::binary);
    std::string buf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      Problem(where + ": cannot be read");
      return;
    }
    // Every readable file counts, including an empty one.
    ++report.files;
    if (buf.empty()) {
      Problem(where + ": empty file");
      return;
    }
    // The 0B41 and 0B42 odds records are keyed by 24 bytes, so repeated announcements for one race
    // are not taken as duplicates.
    const bool series = std::string_view(spec.spec) == "0B41" || std::string_view(spec.spec) == "0B42";
    std::unordered_set<std::string> keys;
    std::size_t pos = 0;
    long long index = 0;
    while (pos < buf.size()) {
      ++index;
      // A lone last byte gives a one-byte kind.
      std::string_view kind(buf.data() + pos, std::min<std::size_t>(2, buf.size() - pos));
      // A length of 0 means RecordLength does not know the kind.
      const int len = RecordLength(kind);
      const std::string at = where + ": record " + std::to_string(index) + " at byte " + std::to_string(pos);
      // A record must end with its own CRLF, so the first CRLF from pos has to be its last two
      // bytes.
      std::size_t crlf = buf.find("\r\n", pos);
      // The length of an unknown kind is unknown, so reading resumes after the next CRLF, or stops
      // if there is none.
      if (len == 0) {
        Problem(at + ": unknown record kind \"" + std::string(kind) + "\"");
        if (crlf == std::string::npos) break;
        pos = crlf + 2;
        continue;
      }
      // A kind outside the spec is only reported. The record is still checked as usual.
      if (std::find(spec.kinds.begin(), spec.kinds.end(), kind) == spec.kinds.end()) {
        Problem(at + ": record kind " + std::string(kind) + " does not belong to " + spec.spec);
      }
      const std::size_t end = pos + static_cast<std::size_t>(len);
      // Example: with len 100 and the CRLF at pos+90, the record is reported as 92 bytes and
      // reading resumes after that CRLF.
      if (crlf == std::string::npos || crlf + 2 != end) {
        std::size_t actual = crlf == std::string::npos ? buf.size() - pos : crlf + 2 - pos;
        Problem(at + ": " + std::string(kind) + " record of " + std::to_string(actual) + " bytes, expected " +
                std::to_string(len));
        if (crlf == std::string::npos) break;
        pos = crlf + 2;
        continue;
      }
      // Only records of the right length are counted.
      ++report.records;
      std::string_view r(buf.data() + pos, static_cast<std::size_t>(len));
      pos = end;
      // Bytes 3 to 10 hold the date made. Byte 2 holds the data kind.
      if (!ValidDate(r.substr(3, 8))) Problem(at + ": date made is not a date");
      const char dk = r[2];
      if (!((dk >= '0' && dk <= '9') || (dk >= 'A' && dk <= 'Z'))) Problem(at + ": data kind is not a code");
      std::string key = KeyOf(kind, r, series);
      // Keys are unique per file only. The kind prefix keeps the same key under two kinds apart.
      if (!keys.insert(std::string(kind) + key).second) Problem(at + ": duplicate " + std::string(kind) + " key " + key);
      Collect(kind, r, at);
      Dates(spec.spec, kind, r, at);
      if (std::string_view(spec.spec) != "0B41" && std::string_view(spec.spec) != "0B42") Form(kind, r, at, spec.realtime);
      // In key-named files, every record's bytes from 11 must start with the file's 8- or 16-digit
      // key.
      if (!fileKey.empty() && r.substr(11, fileKey.size()) != fileKey) {
        Problem(at + ": record key " + std::string(r.substr(11, fileKey.size())) + " is not the file's " + fileKey);
      }
    }
  }

  // Gathers the names and ids that CrossReferences compares after all files are read.
  void Collect(std::string_view kind, std::string_view r, const std::string& at) {
    namespace ly = zk::layout;
    if (kind == "HN") {
      // A later HN record with the same breeding number replaces the name.
      breedingNames_[std::string(Read(r, ly::HN.breedingNo))] = Trimmed(Read(r, ly::HN.name));
    } else if (kind == "UM") {
      horses_.insert(std::string(r.substr(11, 10)));
      for (std::size_t k = 0; k < ly::UM.pedigree.count; ++k) {
        const std::string number(Read(r, ly::UM.pedigree.At(k, ly::UMAncestorEntry.breedingNo)));
        // Entries made only of '0' and blanks are empty slots and are skipped.
        if (number.find_first_not_of("0 ") == std::string::npos) continue;
        // try_emplace keeps the first horse record that names the ancestor.
        ancestorNames_.try_emplace(number, Trimmed(Read(r, ly::UM.pedigree.At(k, ly::UMAncestorEntry.name))), at);
      }
    } else if (kind == "RA") {
      races_.insert(std::string(r.substr(11, 16)));
    } else if (kind == "SE") {
      std::string id(r.substr(30, 10));
      // An SE with a zero horse id is not required to have a UM record.
      if (id != "0000000000") seHorses_.emplace(id, at);
      // emplace keeps only the first reference per race key, whatever kind made it.
      raceRefs_.emplace(std::string(r.substr(11, 16)), at + " (SE)");
    } else if (kind == "HR" || kind == "H1" || kind == "DM" || kind == "WH" || kind == "AV" || kind == "JC" || kind == "TC" ||
               kind == "CC" || (kind[0] == 'O' && kind[1] >= '1' && kind[1] <= '6')) {
      raceRefs_.emplace(std::string(r.substr(11, 16)), at + " (" + std::string(kind) + ")");
    }
  }

  // The form the service gives its records: codes, zero and blank padding, the data kinds
  // and made dates of each kind.
  void Form(std::string_view kind, std::string_view r, const std::string& at, bool realtime) {
    // Each message carries the location and the kind.
    auto bad = [&](const std::string& what) { Problem(at + ": " + std::string(kind) + " " + what); };
    auto field = [&](std::size_t off, std::size_t n) { return r.substr(off, n); };
    auto blank = [](std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; };
    auto zeros = [](std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; };
    // True when every byte pair is 0x81 0x40. It is also true when empty, and an odd last byte is
    // ignored.
    auto fullWidthBlanks = [](std::string_view s) {
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        if (static_cast<unsigned char>(s[i]) != 0x81 || s[i + 1] != 0x40) return false;
      }
      return true;
    };
    // Printable ASCII only. An empty view passes.
    auto ascii = [](std::string_view s) {
      return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    };
    const char dk = r[2];
    if (dk == '0') return;  // a deletion carries only its key
    Date made, raceDay;
    // made and raceDay feed the day-offset checks for HR, O1..O6 and TK below.
    Date::Parse(std::string(field(3, 8)), made);
    const bool raceKeyed = kind == "RA" || kind == "SE" || kind == "HR" || kind == "TK" || kind == "DM" ||
                           (kind[0] == 'O' && kind[1] >= '1' && kind[1] <= '6');
    // For race-keyed kinds, the first 8 bytes of the key are the race day.
    if (raceKeyed) Date::Parse(std::string(field(11, 8)), raceDay);
    // Compares the two bytes as strings. "05" is inside the range and "30" is outside.
    const bool jra = field(19, 2) >= "01" && field(19, 2) <= "10";
    // A turf course of the JRA names its rail position ("A " to "E "); the dirt and jumps leave
    // it blank.
    auto courseLetter = [&](std::size_t trackAt, std::size_t letterAt) {
      // The track codes 10 to 22 count as turf here. For example, track "17" needs a letter such
      // as "B ", while track "24" needs two blanks.
      const int track = std::atoi(std::string(field(trackAt, 2)).c_str());
      const std::string_view letter = field(letterAt, 2);
      const bool turf = jra && track >= 10 && track <= 22;
      const bool named = letter[1] == ' ' && letter[0] >= 'A' && letter[0] <= 'E';
      if (turf ? !named : !blank(letter)) {
        bad("course letter \"" + std::string(letter) + "\" at " + std::to_string(letterAt) + " for track " +
            std::string(field(trackAt, 2)));
      }
    };
    if (kind == "RA") {
      const char g = r[614];
      // Blank or one of A to H, or L.
      if (std::string_view(" ABCDEFGHL").find(g) == std::string_view::npos) bad("grade code \"" + std::string(1, g) + "\"");
      // A named race of the JRA is graded, listed or a special ("E"); an unnamed one has no grade.
      const bool named = !fullWidthBlanks(field(32, 60));
      // For the JRA, a named race must have a grade and an unnamed one must not.
      if (jra && named != (g != ' ')) bad(named ? "named race without a grade code" : "grade code of an unnamed race");
      if (named && (blank(field(212, 120)) || !ascii(field(212, 120)))) bad("named race without its Latin name");
      // A filled block at 769 or 849 must differ from the block it follows at 713 or 809.
      if (!zeros(field(769, 40)) && field(769, 40) == field(713, 40)) bad("prizes before a change without a change");
      if (!zeros(field(849, 24)) && field(849, 24) == field(809, 24)) bad("added money before a change without a change");
      // Data kinds 1 and 2 are checked as cards: no starters and no filled condition name.
      if ((dk == '1' || dk == '2') && field(883, 2) != "00") bad("starters on a card");
      if ((dk == '1' || dk == '2') && !blank(field(637, 60)) && !fullWidthBlanks(field(637, 60))) bad("condition name on a card");
      courseLetter(705, 709);
      // There are four corner slots, 72 bytes apart: a 2-byte field at 981+72c followed by a
      // 70-byte passing order. A blank order needs "00".
      for (std::size_t c = 0; c < 4; ++c) {
        if (blank(field(983 + 72 * c, 70)) && field(981 + 72 * c, 2) != "00") bad("corner and laps without a passing order");
      }
      // Keeps all four slots, 288 bytes from 981, for the SE records that follow. An SE is matched
      // only if its RA was read earlier.
      if (jra && !realtime && (dk == '6' || dk == '7')) passing_[std::string(field(11, 16))] = std::string(field(981, 288));
      if (jra && !realtime && dk == '7') FlatRace(r, bad);
    } else if (kind == "SE") {
      if (blank(field(168, 60)) || fullWidthBlanks(field(168, 60))) bad("without silks");
      if (!fullWidthBlanks(field(228, 60))) bad("reserve at 228 not full-width blanks");
      if (r[295] != '0') bad("reserve at 295 not \"0\"");
      const char ab = r[331];
      const int arrival = std::atoi(std::string(field(332, 2)).c_str()), place = std::atoi(std::string(field(334, 2)).c_str());
      // For data kinds 3 to 7, the abnormality code decides which of place and arrival must be
      // positive. For example, '0' needs both, '5' needs only the arrival, and '1' needs neither.
      if (dk >= '3' && dk <= '7') {
        if ((ab == '0' || ab == '7') != (place > 0)) bad("final place against abnormality " + std::string(1, ab));
        if ((ab == '0' || ab == '5' || ab == '7') != (arrival > 0)) bad("arrival against abnormality " + std::string(1, ab));
      }
      // Every starter found in a passing order has corner positions, one never found has none.
      auto it = passing_.find(std::string(field(11, 16)));
      // Abnormality codes 1 to 3 are exempt. n is the runner number taken from bytes 28 to 29.
      if (it != passing_.end() && (dk == '6' || dk == '7') && ab != '1' && ab != '2' && ab != '3') {
        const int n = std::atoi(std::string(field(28, 2)).c_str());
        bool seen = false;
        // Slot c's order starts at 2+72c in the stored 288 bytes, just after that slot's 2-byte
        // field.
        for (std::size_t c = 0; c < 4; ++c) seen = seen || InPassingOrder(std::string_view(it->second).substr(2 + 72 * c, 70), n);
        // The runner must have non-zero corner positions at 351 exactly when its number appears in
        // some passing order.
        if (seen == zeros(field(351, 8))) bad(seen ? "without the corner positions it passed" : "corner positions without a passing order");
      }
      if (dk == '7' && !realtime) FlatRunner(r);
    } else if (kind == "HR") {
      // Payout lists: entries used from the front, the rest blank.
      static const int lists[][3] = {{102, 13, 3}, {141, 13, 5}, {206, 13, 3}, {245, 16, 3}, {293, 16, 7},
                                     {453, 16, 6}, {549, 18, 3}, {603, 19, 6}};
      for (const auto& l : lists) {
        bool ended = false;
        // Once an entry is blank, every later one must be blank too. A used entry must not start
        // with "00".
        for (int i = 0; i < l[2]; ++i) {
          const std::string_view e = field(static_cast<std::size_t>(l[0] + l[1] * i), static_cast<std::size_t>(l[1]));
          if (blank(e)) ended = true;
          else if (ended || zeros(e.substr(0, 2))) bad("payout entry at " + std::to_string(l[0] + l[1] * i) + " neither used nor blank");
        }
      }
      if (!blank(field(405, 48))) bad("reserve at 405 not blank");
      // The '+' on Date comes from date.h. Final payouts must be made exactly two days after the
      // race day.
      if (dk == '2' && !realtime && made != raceDay + 2) bad("final payouts not made two days after the race");
    } else if (kind[0] == 'O' && kind[1] >= '1' && kind[1] <= '6') {
      if ((dk == '4' || dk == '5') && !realtime && made != raceDay + 2) bad("final odds not made two days after the race");
    } else if (kind == "TK") {
      const int count = std::atoi(std::string(field(652, 3)).c_str());
      // count is read from 652. Slots count+1 to 300, each 70 bytes from 655, must be blank, and
      // only the first offender is reported. For example, count 18 checks k = 18 to 299.
      for (int k = count; k < 300; ++k) {
        if (!blank(field(655 + 70 * static_cast<std::size_t>(k), 70))) {
          bad("unused nominee " + std::to_string(k + 1) + " not blank");
          break;
        }
      }
      // Nominee records must be made exactly five days before the race.
      if (made != raceDay - 5) bad("not made five days before the race");
      courseLetter(640, 642);
      if (blank(field(212, 120)) || !ascii(field(212, 120))) bad("race without its Latin name");
    } else if (kind == "HN") {
      if (field(21, 8) != "00000000") bad("reserve at 21 not zeros");
      if (blank(field(76, 40)) || blank(field(116, 80)) || !ascii(field(116, 80))) bad("without its kana and Latin names");
    } else if (kind == "UM") {
      if (blank(field(82, 36)) || blank(field(118, 60)) || !ascii(field(118, 60))) bad("without its kana and Latin names");
      // Fourteen names, 36 bytes each, spaced 46 bytes apart. A name that starts with a
      // single-byte character must be entirely ASCII.
      for (std::size_t k = 0; k < 14; ++k) {
        const std::string_view name = field(214 + 46 * k, 36);
        if (static_cast<unsigned char>(name[0]) < 0x80 && !ascii(name)) bad("pedigree name " + std::to_string(k) + " of mixed width");
      }
      int styles = 0;
      // Four 3-digit counts from 1592 must not sum past the count at 1604.
      for (std::size_t i = 0; i < 4; ++i) styles += std::atoi(std::string(field(1592 + 3 * i, 3)).c_str());
      if (styles > std::atoi(std::string(field(1604, 3)).c_str())) bad("more running styles than races");
    } else if (kind == "KS" || kind == "CH" || kind == "BR" || kind == "BN") {
      if (dk != '2') bad("data kind " + std::string(1, dk) + ", expected 2");
      // The offset and width of each kind's Latin name.
      static const std::map<std::string_view, std::pair<int, int>> latin = {
          {"KS", {147, 80}}, {"CH", {113, 80}}, {"BR", {235, 168}}, {"BN", {195, 100}}};
      const auto [off, width] = latin.at(kind);
      if (blank(field(static_cast<std::size_t>(off), static_cast<std::size_t>(width)))) bad("without its Latin name");
    } else if (kind == "YS") {
      if (dk != '3') bad("data kind " + std::string(1, dk) + ", expected 3");
    }
  }

  // A flat race's furlong times and corners; its runners are gathered for the race shapes.
  template <typename Bad>
  void FlatRace(std::string_view r, const Bad& bad) {
    namespace ly = zk::layout;
    const int track = std::atoi(std::string(Read(r, ly::RA.track)).c_str());
    // Only tracks 10 to 50 are timed, which leaves out the codes from 51 up.
    if (track < 10 || track >= 51) return;
    const int distance = std::atoi(std::string(Read(r, ly::RA.distance)).c_str());
    // The race is split into 200 m sections, with any remainder as the first section. For example,
    // 1150 m gives a 150 m section then five of 200 m, so n is 6.
    const int odd = distance % 200, n = distance / 200 + (odd ? 1 : 0);
    for (int i = 0; i < n && i < 25; ++i) {
      const int lap = std::atoi(std::string(Read(r, ly::RA.laps.At(static_cast<std::size_t>(i)))).c_str());
      const int metres = i == 0 && odd ? odd : 200;
      // Times are in tenths. lap*200/metres must lie between the per-200 m bounds, and only the
      // first out-of-range section is reported.
      if (lap * 200 < kFastestSection10 * metres || lap * 200 > kSlowestSection10 * metres) {
        bad("furlong " + std::to_string(i + 1) + " of " + std::to_string(lap) + " tenths over " + std::to_string(metres) + " m");
        break;
      }
    }
    // One entry per race key, with its corner state reset on every read.
    FlatResult& race = flat_[std::string(Read(r, ly::RA.raceKey))];
    race.lastSlot = -1;
    for (std::size_t c = 0; c < 4; ++c) {
      // lastSlot ends at the highest slot whose corner number is not "0".
      if (Read(r, ly::RA.cornerNumber.At(c)) != "0") race.lastSlot = static_cast<int>(c);
    }
    // Track 10 is treated as straight, so it must have no corners.
    if (track == 10 && race.lastSlot >= 0) bad("corners on a straight course");
  }

  void FlatRunner(std::string_view r) {
    namespace ly = zk::layout;
    // Runners are gathered only for races that FlatRace recorded, which means their RA came first.
    auto it = flat_.find(std::string(Read(r, ly::SE.raceKey)));
    if (it == flat_.end()) return;
    FlatResult::Runner x;
    x.place = std::atoi(std::string(Read(r, ly::SE.place)).c_str());
    x.last3f = std::atoi(std::string(Read(r, ly::SE.last3f)).c_str());
    // The positions are right-aligned: the last corner is the last entry.
    if (it->second.lastSlot >= 0) x.corner = std::atoi(std::string(Read(r, ly::SE.cornerPosition.At(3))).c_str());
    // Runners without a place or a last-600 m time are left out of the shapes.
    if (x.place > 0 && x.last3f > 0) it->second.runners.push_back(x);
  }

  // Builds report.shapes from flat_. It adds a problem for each mean outside its band, but only
  // once there are enough races.
  void Shapes() {
    RaceShapes& s = report.shapes;
    for (const auto& [key, race] : flat_) {
      const FlatResult::Runner* winner = nullptr;
      // The starting value 9999 is above any real time, and ties with the fastest time still
      // count.
      int fastest = 9999;
      for (const auto& x : race.runners) {
        fastest = std::min(fastest, x.last3f);
        // The first runner placed 1 is taken as the winner.
        if (x.place == 1 && !winner) winner = &x;
      }
      // A race needs a winner and at least two runners.
      if (!winner || race.runners.size() < 2) continue;
      ++s.races;
      s.fastestLastWins += winner->last3f == fastest ? 1 : 0;
      if (race.lastSlot < 0 || winner->corner == 0) continue;
      // Corner positions above 4 fall into the last bin. For example, corner 7 goes to index 3.
      ++s.winnerCorner[std::min(winner->corner, 4) - 1];
      // The rank correlation of the last corner's positions with the places.
      std::vector<std::pair<double, double>> xy;
      for (const auto& x : race.runners) {
        if (x.corner > 0) xy.emplace_back(x.corner, x.place);
      }
      if (xy.size() < 3) continue;
      double mx = 0, my = 0;
      for (const auto& [x, y] : xy) mx += x, my += y;
      mx /= static_cast<double>(xy.size());
      my /= static_cast<double>(xy.size());
      double sxy = 0, sxx = 0, syy = 0;
      for (const auto& [x, y] : xy) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my);
      // Equal corners or equal places have no variance and are skipped.
      if (sxx <= 0 || syy <= 0) continue;
      s.rankCorrelation += sxy / std::sqrt(sxx * syy);
      ++s.correlated;
    }
    // The sum turns into the mean over the correlated races.
    if (s.correlated > 0) s.rankCorrelation /= s.correlated;
    // The bands are checked only from kShapeRaces races upward.
    if (s.races < kShapeRaces) return;
    auto within = [&](double v, const double* band, const char* what) {
      if (v < band[0] || v > band[1]) {
        // snprintf cuts the text to fit 200 bytes.
        char line[200];
        std::snprintf(line, sizeof line, "race shapes: %s %.3f, outside %.2f to %.2f over %d flat races", what, v, band[0],
                      band[1], s.races);
        Problem(line);
      }
    };
    within(s.FastestLastShare(), kFastestLastShare, "share of races won by the fastest last 600 m");
    within(s.WinnersInFront(), kWinnersInFront, "share of winners 1st to 3rd at the last corner");
    within(s.rankCorrelation, kRankCorrelation, "rank correlation of the last corner with the finish");
  }

  // True if n appears as a whole number. For example, 1 in "11,1" is found only at index 3,
  // because the other hits touch a digit.
  static bool InPassingOrder(std::string_view s, int n) {
    const std::string num = std::to_string(n);
    for (std::size_t p = s.find(num); p != std::string_view::npos; p = s.find(num, p + 1)) {
      const bool digitBefore = p > 0 && s[p - 1] >= '0' && s[p - 1] <= '9';
      const bool digitAfter = p + num.size() < s.size() && s[p + num.size()] >= '0' && s[p + num.size()] <= '9';
      if (!digitBefore && !digitAfter) return true;
    }
    return false;
  }

  // Masters are made no later than the service's last day, before the races of its cards.
  void Dates(std::string_view spec, std::string_view kind, std::string_view r, const std::string& at) {
    // YYYYMMDD strings sort in date order, so the comparisons below can be done on strings.
    const std::string made(r.substr(3, 8));
    if (spec == "DIFN" || spec == "BLDN") {
      if (made > lastMaster_.first) lastMaster_ = {made, at};
    } else if (spec == "RACE" && kind == "RA" && (r[2] == '1' || r[2] == '2')) {
      const std::string day(Read(r, zk::layout::RA.date));
      if (firstCard_.empty() || day < firstCard_) firstCard_ = day;
    }
  }

  // A name without its padding of blanks and full-width blanks.
  static std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Blanks and full-width blanks may alternate at the end. For example, "AB\x81\x40 " trims to
    // "AB".
    while (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0x81 && s.back() == 0x40) {
      s.remove_suffix(2);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    }
    return std::string(s);
  }

  // Runs once, after every file, over the data gathered from all of them.
  void CrossReferences() {
    // With no masters, lastMaster_.first is empty and sorts before any day, so nothing is
    // reported.
    if (!firstCard_.empty() && lastMaster_.first >= firstCard_) {
      Problem(lastMaster_.second + ": master made " + lastMaster_.first + ", on or after the first card's race day " + firstCard_);
    }
    for (const auto& [number, seen] : ancestorNames_) {
      auto it = breedingNames_.find(number);
      // Only ancestors that have an HN record are compared.
      if (it != breedingNames_.end() && it->second != seen.first) {
        Problem(seen.second + ": ancestor " + number + " named otherwise than in its breeding record");
      }
    }
    for (const auto& [id, at] : seHorses_) {
      if (!horses_.count(id)) Problem(at + ": horse " + id + " has no UM record");
    }
    for (const auto& [key, at] : raceRefs_) {
      if (!races_.count(key)) Problem(at + ": race " + key + " has no RA record");
    }
  }

  // After this runs, problems can hold 201 lines: the 200 kept plus the summary.
  void Finish() {
    report.count = total_;
    if (total_ > static_cast<long long>(report.problems.size())) {
      report.problems.push_back("... and " + std::to_string(total_ - static_cast<long long>(report.problems.size())) +
                                " more problems");
    }
  }

 private:
  // A final flat race: the last corner slot with positions, and its placed runners.
  struct FlatResult {
    int lastSlot = -1;  // passing-order slot of the last corner (-1: none)
    struct Runner {
      int place = 0, last3f = 0, corner = 0;
    };
    std::vector<Runner> runners;
  };
  std::map<std::string, FlatResult> flat_;  // the flat races of the results, by race key
  std::pair<std::string, std::string> lastMaster_;  // the latest made date of a master record, with where
  std::string firstCard_;                          // race day of the earliest card
  // Holds the latest name for each breeding number.
  std::unordered_map<std::string, std::string> breedingNames_;  // HN name by breeding number
  // The name each ancestor has in the first horse record that carries it, with where.
  std::unordered_map<std::string, std::pair<std::string, std::string>> ancestorNames_;
  // horses_ holds the ids of UM records, and races_ holds the keys of RA records.
  std::unordered_set<std::string> horses_, races_;
  // SE records look up their race's passing orders here.
  std::map<std::string, std::string> passing_;  // corners of the results read so far, by race key
  // First place each reference was seen (one per key keeps the report short).
  std::map<std::string, std::string> seHorses_, raceRefs_;
  // Counts every problem, including those beyond the first 200.
  long long total_ = 0;
};

}  // namespace

// Any folder name other than version.txt must be a spec folder.
CheckReport CheckService(const std::string& folder) {
  Checker c;
  std::error_code ec;
  // A missing path fills ec instead of throwing and gives a report with this one problem.
  if (!fs::is_directory(folder, ec)) {
    c.Problem(folder + ": not a folder");
    return c.report;
  }
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(folder, ec)) entries.push_back(e.path());
  // Names are sorted so the run is repeatable. Stamp-named files sort by their stamp.
  std::sort(entries.begin(), entries.end());
  for (const auto& p : entries) {
    const std::string name = p.filename().string();
    if (name == "version.txt") continue;
    const SpecRule* spec = nullptr;
    for (const auto& s : Specs()) {
      if (name == s.spec) spec = &s;
    }
    // An unknown name, or a plain file named like a spec, is reported and skipped.
    if (!spec || !fs::is_directory(p, ec)) {
      c.Problem(name + ": not a data spec folder");
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(p, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) c.File(*spec, f);
  }
  // All three run after every file. Finish stays last because the other two can still add
  // problems.
  c.CrossReferences();
  c.Shapes();
  c.Finish();
  return c.report;
}

}  // namespace zk::gen
