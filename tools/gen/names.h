#pragma once
// Japanese names made from syllable and character tables: horse names in katakana, people
// in kanji with half-width kana readings, owners, breeders, places and race names. Every
// text is CP932. Each maker draws only from the Rng it is given.

#include <string>
#include <unordered_set>

#include "rng.h"

namespace zk::gen {

struct PersonName {
  std::string family;      // kanji, CP932
  std::string given;       // kanji, CP932
  std::string familyKana;  // half-width katakana, CP932
  std::string givenKana;
  std::string Full() const { return family + given; }
  std::string FullSpaced() const;  // family, a full-width blank, given
};

class NameMaker {
 public:
  // A new katakana horse name of 2 to 9 characters, unique among the names this maker gave.
  std::string HorseName(Rng& rng);
  // A Japanese person's name (female names when female is set).
  PersonName Person(Rng& rng, bool female = false);
  // A foreign rider's or trainer's name: family name in katakana and its initial.
  PersonName Foreigner(Rng& rng);
  // An owner: a person or a company; kana receives its reading in half-width katakana.
  std::string Owner(Rng& rng, std::string* kana = nullptr);
  // A breeder: a farm or a person, with its reading.
  std::string Breeder(Rng& rng, std::string* kana = nullptr);
  // Place of production of a horse bred in Japan (a town of the breeding districts).
  std::string BirthPlace(Rng& rng);
  // Place of production of an imported horse (a country in katakana, for example アメリカ).
  std::string ForeignCountry(Rng& rng);

  // The name of a special race at a racecourse: the same arguments give the same name.
  static std::string SpecialRaceName(int course, std::uint64_t hash, int kind);
  // The same name in Latin letters.
  static std::string SpecialRaceLatin(int course, std::uint64_t hash, int kind);

 private:
  std::unordered_set<std::string> used_;
  std::unordered_set<std::string> usedPeople_;
};

// The first n characters of CP932 text (full-width).
std::string FirstChars(const std::string& cp932, std::size_t n);

}  // namespace zk::gen

namespace zk::gen {

// Katakana text (CP932, full-width or half-width, with full-width blanks) in half-width
// katakana; characters without a half-width form are kept.
std::string HalfWidthKana(const std::string& cp932);
// Katakana text romanised (Hepburn), each word capitalised: "スターライト" is "Sutaraito".
std::string Romanised(const std::string& cp932);
// Silks of an owner: colours and pattern (CP932), the same for the same code.
std::string Silks(const std::string& ownerCode);

}  // namespace zk::gen
