#pragma once
// The published fixed-length records the generator writes: their lengths, the padding of
// the bytes no field fills, and one builder per record kind. Every record ends in CR LF.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_layouts.h"
#include "date.h"
#include "race.h"
#include "sim.h"
#include "world.h"

namespace zk::gen {

struct RecordKind {
  const char* kind;
  int length;  // with the CR LF
};

// Every record kind the generator writes, with its length from the service's table of
// published lengths (platform/jvlink).
const std::vector<RecordKind>& RecordKinds();
// Length of a record kind; 0 when the kind is not one of the service's.
int RecordLength(std::string_view kind);

// A record being built: starts as the kind's padding (digits "0", texts blank) with the
// kind, data kind and date made; fields are then written at their offsets.
class Rec {
 public:
  Rec(const char* kind, char dataKind, Date made);
  // Raw bytes at an offset (cut to the record).
  void Put(int off, std::string_view s);
  void Put(int off, char c) { buf_[static_cast<std::size_t>(off)] = c; }
  // CP932 text padded with full-width blanks (a half-width blank for an odd byte).
  void Text(int off, int width, std::string_view cp932);
  // Half-width text padded with blanks.
  void Half(int off, int width, std::string_view text);
  // A number as width digits with leading zeros (all nines when it does not fit).
  void Num(int off, int width, long long v);
  // Blanks over a range.
  void Blank(int off, int width);
  // The same into a named field (its first entry when repeated); text is cut to the field.
  void Put(const Field& f, std::string_view s) { Put(At(f), s.substr(0, std::min(s.size(), f.width))); }
  void Put(const Field& f, char c) { Put(At(f), c); }
  void Text(const Field& f, std::string_view cp932) { Text(At(f), Width(f), cp932); }
  void Half(const Field& f, std::string_view text) { Half(At(f), Width(f), text); }
  void Num(const Field& f, long long v) { Num(At(f), Width(f), v); }
  void Blank(const Field& f) { Blank(At(f), Width(f)); }
  std::string Take() { return std::move(buf_); }

 private:
  static int At(const Field& f) { return static_cast<int>(f.offset); }
  static int Width(const Field& f) { return static_cast<int>(f.width); }

  std::string buf_;
};

// Texts of times and codes.
std::string TimeText(int tenths);   // "m ss t" as 4 digits, for example 1:34.5 = "1345"
std::string Key14(const MeetingDay& m);

std::string RaRecord(const Race& r, char dataKind, Date made);
std::string SeRecord(const Race& r, const Runner& x, const World& w, char dataKind, Date made);
std::string HrRecord(const Race& r, char dataKind, Date made);
// The mining prediction of the runners' times, made at hhmm.
std::string DmRecord(const Race& r, char dataKind, Date made, int hhmm);
std::string H1Record(const Race& r, char dataKind, Date made);
// Odds of one bet type (1..6 = O1..O6) at an announcement time MMDDhhmm.
std::string OddsRecord(int n, const Race& r, char dataKind, Date made, const std::string& announce);

std::string UmRecord(const Horse& h, const World& w, char dataKind, Date made);
std::string KsRecord(const Person& p, const World& w, int year, char dataKind, Date made);
std::string ChRecord(const Person& p, int year, char dataKind, Date made);
std::string BrRecord(const Entity& e, int year, char dataKind, Date made);
std::string BnRecord(const Entity& e, int year, char dataKind, Date made);
std::string HnRecord(const BreedingHorse& b, const World& w, char dataKind, Date made);
std::string SkRecord(const Horse& h, const World& w, char dataKind, Date made);
std::string RcRecord(const CourseRecord& c, char dataKind, Date made);
std::string HcRecord(bool ritto, Date day, int hhmm, const std::string& horseId, int f4, int f3, int f2, int f1,
                     Date made);
std::string YsRecord(const MeetingDay& m, const std::vector<const Race*>& graded, char dataKind, Date made);
std::string TkRecord(const Race& r, const std::vector<Nominee>& noms, const World& w, char dataKind, Date made);

std::string WeRecord(const MeetingDay& m, const WeatherChange& c, Date made);
std::string TcRecord(const Race& r, int announce, int newTime, int oldTime, Date made);
std::string CcRecord(const Race& r, int announce, int newDistance, const std::string& newTrack, int oldDistance,
                     const std::string& oldTrack, Date made);
std::string WhRecord(const Race& r, const World& w, int announce, Date made);
std::string AvRecord(const Race& r, const Runner& x, const World& w, int announce, Date made);
std::string JcRecord(const Race& r, const Runner& x, const World& w, int announce, Date made);

}  // namespace zk::gen
