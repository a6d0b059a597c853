#pragma once
// The people and horses of the generated service: breeding horses over many generations,
// racehorse cohorts with their abilities and careers, jockeys, trainers, owners and
// breeders, with the running statistics that their master records report.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "date.h"
#include "names.h"
#include "rng.h"

namespace zk::gen {

// Six finish counts: 1st, 2nd, 3rd, 4th, 5th, lower (or did not finish).
struct Counts6 {
  std::array<int, 6> c{};
  void Add(int place) { ++c[static_cast<std::size_t>(place >= 1 && place <= 5 ? place - 1 : 5)]; }
  void Add(const Counts6& o) {
    for (std::size_t i = 0; i < 6; ++i) c[i] += o.c[i];
  }
  int Starts() const { return c[0] + c[1] + c[2] + c[3] + c[4] + c[5]; }
};

// Category indexes of a horse's counts.
enum TrackClass { kTurfStraight, kTurfRight, kTurfLeft, kDirtStraight, kDirtRight, kDirtLeft, kJumpTrack };
TrackClass TrackClassOf(const std::string& trackCode);
// 0..2 turf up to 1600, to 2200, over 2200; 3..5 the same for dirt; -1 for jumps.
int DistanceClassOf(int surface, int distance);

struct HorseStats {
  Counts6 total, central;
  std::array<Counts6, 7> byTrack;
  std::array<Counts6, 12> byGoing;  // turf 良..不良, dirt, jumps
  std::array<Counts6, 6> byDistance;
  std::int64_t prizeFlat = 0, prizeJump = 0, addedFlat = 0, addedJump = 0;  // 100 yen
  std::int64_t earningsFlat = 0, earningsJump = 0;                          // class earnings
  std::array<int, 4> styles{};  // finishes run as 逃げ, 先行, 差し, 追込
};

// Statistics of a person (jockey, trainer) for one year or a career.
struct PersonStats {
  int year = 0;
  std::int64_t prizeFlat = 0, prizeJump = 0, addedFlat = 0, addedJump = 0;
  Counts6 flat, jump;
  std::array<Counts6, 10> turfByCourse, dirtByCourse;
  std::array<Counts6, 6> byDistance;
};

// Statistics of an owner or breeder for one year or a career.
struct SmallStats {
  int year = 0;
  std::int64_t prize = 0, added = 0;
  Counts6 counts;
};

// A run remembered for the first ride, first win and graded wins of people.
struct RunRef {
  std::string raceKey;       // 16, empty when none
  std::string raceName;      // 60-byte name (CP932, trimmed)
  std::string short10, short6, short3;
  char grade = ' ';
  int starters = 0;
  std::string horseId;    // 10
  std::string horseName;  // CP932
  int place = 0;
  char abnormal = '0';
  bool jump = false;
};

struct BreedingHorse {
  std::string number;   // breeding number, 10 digits
  std::string regNo;    // horse registration number or "0000000000"
  std::string name;     // CP932
  std::string kana, latin;  // the name in half-width katakana and in Latin letters
  int birthYear = 0;
  bool stallion = true;
  int coat = 3;
  int sire = -1, dam = -1;  // indexes, -1 = unknown
  bool imported = false;
  std::string place;    // place of production
  double merit = 0;     // genetic merit passed on to foals
  double popularity = 0;  // stallions: relative number of mates
  int firstStudYear = 0, lastStudYear = 0;
};

struct Person {
  std::string code;        // jockey or trainer code (5)
  PersonName name;
  std::string shortName;   // 8 bytes, CP932 (four full-width characters)
  bool east = true;        // area 1 美浦, 2 栗東
  bool foreign = false;    // area 4 (short-term licence)
  bool female = false;
  Date birth, licence;
  Date retired;            // days == 0: active
  double skill = 0;
  int attached = -1;       // jockeys: attached trainer index
  int careerWins = 0;      // jockeys: wins for the apprentice allowance
  bool jumps = false;      // jockeys: rides jumps
  std::vector<PersonStats> years;  // one per year, ascending
  PersonStats career;
  RunRef firstRide[2], firstWin[2];  // [0] flat, [1] jump
  std::vector<RunRef> gradedWins;    // newest last
  bool dirty = true;

  PersonStats& Year(int y);
  const PersonStats* FindYear(int y) const;
  // Apprentice allowance in kg (0..3) on the date.
  int Allowance(Date d) const;
};

struct Entity {  // owner or breeder
  std::string code;
  std::string name;
  std::string kana;   // half-width katakana
  std::string latin;
  std::string address;
  std::vector<SmallStats> years;
  SmallStats career;
  bool dirty = true;
  SmallStats& Year(int y);
  const SmallStats* FindYear(int y) const;
};

// A run as the racing public remembers it: what the time showed of the horse that day, with
// the course it was run over.
struct FormRun {
  Date date;
  double figure = 0;  // the performance, with the weight carried taken out
  int surface = 0;    // Surface
  int distance = 0;
  double rider = 0;   // the skill of its rider
};

struct Horse {
  std::string id;     // horse registration number (10)
  std::string name;   // CP932, at most 9 characters
  std::string kana, latin;  // the name in half-width katakana and in Latin letters
  int birthYear = 0;
  Date birth;
  char sex = '1';     // 1 牡, 2 牝, 3 ｾﾝ
  int coat = 3;
  std::string mark = "00";
  int sire = -1, dam = -1;
  int trainer = 0, owner = 0, breeder = 0;
  std::string place;  // place of production
  double ability = 0, turf = 0, distance = 1600, jumpSkill = 0;
  int style = 1;      // 0 逃げ 1 先行 2 差し 3 追込
  int weight = 470;   // body weight in kg
  int cls = 0;        // flat class: 0 maiden, 1..3 wins, 4 open
  bool jumper = false;
  int jumpCls = 0;    // 0 maiden, 1 open
  Date registered;    // days == 0: not registered
  Date ready;         // may run from this date
  Date lastRun;
  Date retired;       // days == 0: racing
  int starts = 0;
  bool blinker = false;
  HorseStats stats;
  std::vector<FormRun> form;  // the last runs, newest last
  bool dirty = false;  // its master record changed since it was last delivered

  bool Active(Date d) const { return registered.days != 0 && registered <= d && retired.days == 0; }
  int AgeIn(int year) const { return year - birthYear; }
  // Rating on a date: ability with the age curve.
  double Rating(Date d) const;
};

struct WorldOptions {
  std::uint64_t seed = 1;
  int firstCohort = 0;   // birth year of the oldest racing cohort
  int lastCohort = 0;    // birth year of the youngest cohort (foals)
  int cohortSize = 3700;
  Date start;            // first day of the simulation (the warm-up included)
};

class World {
 public:
  explicit World(const WorldOptions& o);

  std::vector<BreedingHorse> breeding;
  std::vector<Horse> horses;
  std::vector<Person> jockeys, trainers;
  std::vector<Entity> owners, breeders;
  NameMaker names;


  // Adds a new apprentice jockey licensed on the date (the yearly intake).
  int AddApprentice(Rng& rng, Date licence, bool east);

 private:
  void MakeBreedingPool(Rng& rng);
  void MakePeople(Rng& rng);
  void MakeCohort(Rng& rng, int year);
  void AgeOlderCohort(Rng& rng, Horse& h);
  Person NewJockey(Rng& rng, int index, Date licence, bool east, bool apprentice);
  RunRef SyntheticRun(Rng& rng, Date d, int place);

  WorldOptions opt_;
  std::vector<double> ownerWeights_, breederWeights_;
};

// A short name of four full-width characters (8 bytes), padded with full-width blanks.
std::string FourCharName(const std::string& cp932);  // pads or cuts to 8 bytes (4 full-width)

}  // namespace zk::gen
