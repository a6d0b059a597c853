#pragma once
// Named fields of every fixed-length record the program reads or writes: the data service's
// record kinds, the second data service's files and the program's own fixed-length files.
// Code reads layout::RA.grade or layout::SE.corners, never 614 or 351.
//
// A Field is a 0-based byte offset and a width; a repeated field also has a stride and a
// count, and At(n) gives its entry n (0-based). Entries that have fields of their own have a
// layout of their own (layout::HRPair, layout::TKNominee…): At(n, inner) gives field inner of
// entry n. Lengths of the data service's kinds come from the one table of record lengths
// (PublishedRecordLength); every other layout states its own.
//
// Read and Write never touch a byte past the end of the record they are given: a short record
// gives a short or empty view, and a write stops at its end.

#include <array>
#include <bit>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/jvlink/jvlink.h"

namespace zk {

struct Field {
  std::size_t offset = 0;
  std::size_t width = 0;
  std::string_view name;
  std::size_t stride = 0;  // repeated fields: distance from one entry to the next
  std::size_t count = 1;   // repeated fields: number of entries

  // One past the last byte of the last entry.
  constexpr std::size_t End() const { return offset + (count - 1) * stride + width; }
  // Entry n (0-based) of a repeated field.
  constexpr Field At(std::size_t n) const { return {offset + n * stride, width, name}; }
  // Field inner of entry n, inner being a field of the entry's own layout.
  constexpr Field At(std::size_t n, const Field& inner) const {
    return {offset + n * stride + inner.offset, inner.width, inner.name, inner.stride, inner.count};
  }
};

// The bytes of field (its first entry when repeated) in record; cut when the record ends inside
// the field, empty when it ends before it.
constexpr std::string_view Read(std::string_view record, const Field& field) {
  if (field.offset >= record.size()) return {};
  return record.substr(field.offset, field.width);
}

// Writes text into field of record: cut to the field's width without splitting a two-byte
// character, then padded with pad repeated (" ", or the full-width blank); a pad that does not
// fit whole ends in ASCII blanks. Nothing is written past the end of the record. Returns false
// when the record ends before the field does (what fits is written).
bool Write(std::span<char> record, const Field& field, std::string_view text, std::string_view pad = " ");

// A layout as a list, for checks and tools.
struct LayoutInfo {
  std::string_view name;
  std::size_t length = 0;
  std::vector<Field> fields;
};
// Every layout below.
const std::vector<LayoutInfo>& AllLayouts();

// The fields of a layout struct, in declaration order: a layout struct holds nothing but
// Field members (its name and length are static).
template <class Layout>
std::vector<Field> FieldsOf(const Layout& layout) {
  static_assert(sizeof(Layout) % sizeof(Field) == 0, "a layout holds only Field members");
  const auto fields = std::bit_cast<std::array<Field, sizeof(Layout) / sizeof(Field)>>(layout);
  return {fields.begin(), fields.end()};
}

namespace layout {

constexpr std::size_t KindLength(std::string_view kind) {
  return static_cast<std::size_t>(PublishedRecordLength(kind));
}

// ---- The data service ----------------------------------------------------------------------
// Every record begins with its kind, its data kind ("0" deleted) and the date it was made.
struct RecordHead {
  Field recordKind{0, 2, "recordKind"};
  Field dataKind{2, 1, "dataKind"};
  Field madeDate{3, 8, "madeDate"};
};

inline constexpr RecordHead Head{};

// The race key (TRaceKey) on its own: date, racecourse, meeting, day, race number.
struct RaceKeyLayout {
  static constexpr std::string_view kName = "RaceKey";
  static constexpr std::size_t kLength = 16;
  Field date{0, 8, "date"};
  Field year{0, 4, "year"};
  Field dateAndCourse{0, 10, "dateAndCourse"};  // what the race finders compare, with the number
  Field course{8, 2, "course"};
  Field meeting{10, 2, "meeting"};
  Field day{12, 2, "day"};
  Field raceNumber{14, 2, "raceNumber"};
};
inline constexpr RaceKeyLayout RaceKey{};

// The race key (16 at 11) and its parts within a record.
struct RaceKeyed : RecordHead {
  Field raceKey{11, 16, "raceKey"};
  Field date{11, 8, "date"};
  Field year{11, 4, "year"};
  Field monthDay{15, 4, "monthDay"};
  Field course{19, 2, "course"};
  Field meeting{21, 2, "meeting"};
  Field day{23, 2, "day"};
  Field raceNumber{25, 2, "raceNumber"};
};

struct RaceLayout : RaceKeyed {
  static constexpr std::string_view kName = "RA";
  static constexpr std::size_t kLength = KindLength(kName);
  Field weekday{27, 1, "weekday"};
  Field raceName{32, 60, "raceName"};
  Field shortName3{604, 6, "shortName3"};
  Field edition{611, 3, "edition"};
  Field grade{614, 1, "grade"};
  Field raceKind{616, 2, "raceKind"};
  Field raceSymbol{618, 3, "raceSymbol"};
  Field weightRule{621, 1, "weightRule"};
  Field conditions{622, 3, "conditions", 3, 5};  // 2-, 3-, 4-, 5-year-olds and older, youngest
  Field youngestCondition{634, 3, "youngestCondition"};
  Field conditionName{637, 24, "conditionName"};
  Field distance{697, 4, "distance"};
  Field distanceBefore{701, 4, "distanceBefore"};
  Field track{705, 2, "track"};
  Field trackBefore{707, 2, "trackBefore"};
  Field prizes{713, 8, "prizes", 8, 7};
  Field prizesBefore{769, 8, "prizesBefore", 8, 5};
  Field addedMoney{809, 8, "addedMoney", 8, 5};
  Field addedMoneyBefore{849, 8, "addedMoneyBefore", 8, 3};
  Field startTime{873, 4, "startTime"};
  Field startTimeBefore{877, 4, "startTimeBefore"};
  Field registered{881, 2, "registered"};
  Field starters{883, 2, "starters"};
  Field finishers{885, 2, "finishers"};
  Field weather{887, 1, "weather"};
  Field going{888, 2, "going"};  // turf and dirt
  Field turfGoing{888, 1, "turfGoing"};
  Field dirtGoing{889, 1, "dirtGoing"};
  Field laps{890, 3, "laps", 3, 25};
  Field lapText{890, 75, "lapText"};  // the 25 laps as one text
  Field cornerNumber{981, 1, "cornerNumber", 72, 4};
  Field cornerLaps{982, 1, "cornerLaps", 72, 4};
  Field passingOrder{983, 70, "passingOrder", 72, 4};
};
inline constexpr RaceLayout RA{};

struct RunnerLayout : RaceKeyed {
  static constexpr std::string_view kName = "SE";
  static constexpr std::size_t kLength = KindLength(kName);
  Field bracket{27, 1, "bracket"};
  Field horseNumber{28, 2, "horseNumber"};
  Field horseId{30, 10, "horseId"};
  Field horseName{40, 36, "horseName"};
  Field horseMark{76, 2, "horseMark"};
  Field sex{78, 1, "sex"};
  Field trainerAffiliation{84, 1, "trainerAffiliation"};
  Field trainer{85, 13, "trainer"};  // code and short name
  Field trainerCode{85, 5, "trainerCode"};
  Field trainerShortName{90, 8, "trainerShortName"};
  Field ownerCode{98, 6, "ownerCode"};
  Field silks{168, 60, "silks"};
  Field spare228{228, 60, "spare228"};  // full-width blanks
  Field weightCarried{288, 3, "weightCarried"};
  Field weightCarriedBefore{291, 3, "weightCarriedBefore"};
  Field blinker{294, 1, "blinker"};
  Field jockeyCode{296, 5, "jockeyCode"};
  Field jockeyCodeBefore{301, 5, "jockeyCodeBefore"};
  Field jockeyShortName{306, 8, "jockeyShortName"};
  Field jockeyShortNameBefore{314, 8, "jockeyShortNameBefore"};
  Field apprentice{322, 1, "apprentice"};
  Field apprenticeBefore{323, 1, "apprenticeBefore"};
  Field bodyWeightAndChange{324, 7, "bodyWeightAndChange"};
  Field bodyWeight{324, 3, "bodyWeight"};
  Field weightChange{327, 4, "weightChange"};  // sign and amount
  Field weightChangeSign{327, 1, "weightChangeSign"};
  Field weightChangeAmount{328, 3, "weightChangeAmount"};
  Field abnormality{331, 1, "abnormality"};
  Field arrivalAndPlace{332, 4, "arrivalAndPlace"};
  Field arrival{332, 2, "arrival"};
  Field place{334, 2, "place"};
  Field deadHeat{337, 1, "deadHeat"};
  Field time{338, 4, "time"};
  Field margin{342, 3, "margin"};
  Field margin2{345, 3, "margin2"};
  Field corners{351, 8, "corners"};  // the four positions as one field
  Field cornerPosition{351, 2, "cornerPosition", 2, 4};
  Field winOdds{359, 4, "winOdds"};
  Field popularity{363, 2, "popularity"};
  Field prize{365, 8, "prize"};
  Field addedPrize{373, 8, "addedPrize"};
  Field last4f{387, 3, "last4f"};
  Field last3f{390, 3, "last3f"};
  Field opponentId{393, 10, "opponentId"};
  Field opponentName{403, 36, "opponentName"};
  Field timeDifference{531, 4, "timeDifference"};  // sign and three digits
  Field timeDifferenceDigits{532, 3, "timeDifferenceDigits"};
};
inline constexpr RunnerLayout SE{};

// Payout entries of HR: a combination, the payout in yen per 100 yen, the popularity.
struct HRSingle {  // win, place, bracket quinella
  static constexpr std::string_view kName = "HR win entry";
  static constexpr std::size_t kLength = 13;
  Field combination{0, 2, "combination"};
  Field payout{2, 9, "payout"};
  Field popularity{11, 2, "popularity"};
};
struct HRPair {  // quinella, wide, exacta
  static constexpr std::string_view kName = "HR pair entry";
  static constexpr std::size_t kLength = 16;
  Field combination{0, 4, "combination"};
  Field payout{4, 9, "payout"};
  Field popularity{13, 3, "popularity"};
};
struct HRTrio {
  static constexpr std::string_view kName = "HR trio entry";
  static constexpr std::size_t kLength = 18;
  Field combination{0, 6, "combination"};
  Field payout{6, 9, "payout"};
  Field popularity{15, 3, "popularity"};
};
struct HRTrifecta {
  static constexpr std::string_view kName = "HR trifecta entry";
  static constexpr std::size_t kLength = 19;
  Field combination{0, 6, "combination"};
  Field payout{6, 9, "payout"};
  Field popularity{15, 4, "popularity"};
};
inline constexpr HRSingle HRSingleEntry{};
inline constexpr HRPair HRPairEntry{};
inline constexpr HRTrio HRTrioEntry{};
inline constexpr HRTrifecta HRTrifectaEntry{};

struct PayoutLayout : RaceKeyed {
  static constexpr std::string_view kName = "HR";
  static constexpr std::size_t kLength = KindLength(kName);
  Field registered{27, 2, "registered"};
  Field refundedHorses{58, 28, "refundedHorses"};  // horse numbers 1-18 in the first 18
  Field refundedBrackets{86, 8, "refundedBrackets"};
  Field refundedSameBrackets{94, 8, "refundedSameBrackets"};
  Field win{102, 13, "win", 13, 3};
  Field place{141, 13, "place", 13, 5};
  Field bracketQuinella{206, 13, "bracketQuinella", 13, 3};
  Field quinella{245, 16, "quinella", 16, 3};
  Field wide{293, 16, "wide", 16, 7};
  Field exacta{453, 16, "exacta", 16, 6};
  Field trio{549, 18, "trio", 18, 3};
  Field trifecta{603, 19, "trifecta", 19, 6};
};
inline constexpr PayoutLayout HR{};

// Odds arrays hold every combination of 18 horse numbers (8 brackets) in lexicographic order.
struct WinOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O1";
  static constexpr std::size_t kLength = KindLength(kName);
  Field announced{27, 8, "announced"};  // MMDDhhmm
  Field winOdds{45, 4, "winOdds", 8, 18};
  Field winPopularity{49, 2, "winPopularity", 8, 18};
  Field placeOddsLow{269, 4, "placeOddsLow", 12, 18};
  Field placeOddsHigh{273, 4, "placeOddsHigh", 12, 18};
  Field bracketQuinellaOdds{605, 5, "bracketQuinellaOdds", 9, 36};
  Field winVotes{927, 11, "winVotes"};
  Field placeVotes{938, 11, "placeVotes"};
  Field bracketQuinellaVotes{949, 11, "bracketQuinellaVotes"};
};
inline constexpr WinOddsLayout O1{};

struct QuinellaOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O2";
  static constexpr std::size_t kLength = KindLength(kName);
  Field announced{27, 8, "announced"};
  Field odds{44, 6, "odds", 13, 153};
  Field votes{2029, 11, "votes"};
};
inline constexpr QuinellaOddsLayout O2{};

struct WideOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O3";
  static constexpr std::size_t kLength = KindLength(kName);
  Field oddsLow{44, 5, "oddsLow", 17, 153};
  Field oddsHigh{49, 5, "oddsHigh", 17, 153};
  Field votes{2641, 11, "votes"};
};
inline constexpr WideOddsLayout O3{};

struct ExactaOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O4";
  static constexpr std::size_t kLength = KindLength(kName);
  Field odds{44, 6, "odds", 13, 306};
  Field votes{4018, 11, "votes"};
};
inline constexpr ExactaOddsLayout O4{};

struct TrioOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O5";
  static constexpr std::size_t kLength = KindLength(kName);
  Field odds{46, 6, "odds", 15, 816};
  Field votes{12280, 11, "votes"};
};
inline constexpr TrioOddsLayout O5{};

struct TrifectaOddsLayout : RaceKeyed {
  static constexpr std::string_view kName = "O6";
  static constexpr std::size_t kLength = KindLength(kName);
  Field odds{46, 7, "odds", 17, 4896};
  Field votes{83272, 11, "votes"};
};
inline constexpr TrifectaOddsLayout O6{};

struct MiningLayout : RaceKeyed {
  static constexpr std::string_view kName = "DM";
  static constexpr std::size_t kLength = KindLength(kName);
};
inline constexpr MiningLayout DM{};

// A pedigree entry of UM: breeding number and name.
struct UMAncestor {
  static constexpr std::string_view kName = "UM pedigree entry";
  static constexpr std::size_t kLength = 46;
  Field breedingNo{0, 10, "breedingNo"};
  Field name{10, 36, "name"};
};
inline constexpr UMAncestor UMAncestorEntry{};

// Finish counts are groups of six 3-digit counts (1st, 2nd, 3rd, 4th, 5th, lower).
struct HorseLayout : RecordHead {
  static constexpr std::string_view kName = "UM";
  static constexpr std::size_t kLength = KindLength(kName);
  Field horseId{11, 10, "horseId"};
  Field birthYear{11, 4, "birthYear"};
  Field retired{21, 1, "retired"};
  Field cancelDate{30, 8, "cancelDate"};
  Field birthDate{38, 8, "birthDate"};
  Field name{46, 36, "name"};
  Field kanaName{82, 36, "kanaName"};  // half-width kana
  Field englishName{118, 60, "englishName"};
  Field horseSymbol{198, 2, "horseSymbol"};
  Field sex{200, 1, "sex"};
  Field breed{201, 1, "breed"};
  Field coat{202, 2, "coat"};
  // Sire, dam, sire's sire, sire's dam, dam's sire, dam's dam, then the eight great-grandparents.
  Field pedigree{204, 46, "pedigree", 46, 14};
  Field sireNo{204, 10, "sireNo"};
  Field sireName{214, 36, "sireName"};
  Field damNo{250, 10, "damNo"};
  Field damName{260, 36, "damName"};
  Field sireSireNo{296, 10, "sireSireNo"};
  Field damSireNo{388, 10, "damSireNo"};
  Field damSireName{398, 36, "damSireName"};
  Field damDamName{444, 36, "damDamName"};
  Field trainerRegion{848, 1, "trainerRegion"};
  Field trainerCode{849, 5, "trainerCode"};
  Field trainerShortName{854, 8, "trainerShortName"};
  Field invitedRegion{862, 20, "invitedRegion"};
  Field breederCode{882, 8, "breederCode"};
  Field breederName{890, 72, "breederName"};
  Field production{962, 20, "production"};
  Field ownerName{988, 64, "ownerName"};
  Field prizeTotals{1052, 36, "prizeTotals"};  // the four below
  Field flatPrize{1052, 9, "flatPrize"};
  Field jumpPrize{1061, 9, "jumpPrize"};
  Field flatAdded{1070, 9, "flatAdded"};
  Field jumpAdded{1079, 9, "jumpAdded"};
  Field flatEarnings{1088, 9, "flatEarnings"};
  Field jumpEarnings{1097, 9, "jumpEarnings"};
  Field overallCounts{1106, 3, "overallCounts", 3, 6};
  Field jraCounts{1124, 18, "jraCounts"};
  Field turfRightCounts{1160, 18, "turfRightCounts"};
  Field turfLeftCounts{1178, 18, "turfLeftCounts"};
  Field dirtRightCounts{1214, 18, "dirtRightCounts"};
  Field dirtLeftCounts{1232, 18, "dirtLeftCounts"};
  Field jumpCounts{1250, 18, "jumpCounts"};
  Field turfGoingCounts{1268, 18, "turfGoingCounts", 18, 4};  // 良, 稍重, 重, 不良
  Field dirtGoingCounts{1340, 18, "dirtGoingCounts", 18, 4};
  Field jumpGoingCounts{1412, 18, "jumpGoingCounts", 18, 4};
  Field turfDistanceCounts{1484, 18, "turfDistanceCounts", 18, 3};  // to 1600, to 2200, beyond
  Field dirtDistanceCounts{1538, 18, "dirtDistanceCounts", 18, 3};
  Field runningStyles{1592, 3, "runningStyles", 3, 4};  // counts: front, stalker, closer, late
};
inline constexpr HorseLayout UM{};

// A recent graded win in KS and CH.
struct GradedWin {
  static constexpr std::string_view kName = "KS/CH graded win";
  static constexpr std::size_t kLength = 163;
  Field raceKey{0, 16, "raceKey"};
  Field date{0, 8, "date"};
  Field shortRaceName{96, 12, "shortRaceName"};
  Field shortName3AndGrade{108, 7, "shortName3AndGrade"};
  Field grade{114, 1, "grade"};
  Field starters{115, 2, "starters"};
  Field horse{117, 28, "horse"};  // registration number and first 18 bytes of the name
  Field horseName{127, 36, "horseName"};
};
inline constexpr GradedWin GradedWinEntry{};

// A statistics block of KS and CH: 0 this year, 1 last year, 2 career. Count groups are six
// 6-digit counts (1st, 2nd, 3rd, 4th, 5th, unplaced).
struct StatsBlock {
  static constexpr std::string_view kName = "KS/CH statistics block";
  static constexpr std::size_t kLength = 1052;
  Field year{0, 4, "year"};
  Field money{4, 10, "money", 10, 4};  // flat prize, jump prize, flat added, jump added
  Field flatCounts{44, 6, "flatCounts", 6, 6};
  Field jumpCounts{80, 6, "jumpCounts", 6, 6};
  Field courseCountsA{116, 36, "courseCountsA", 72, 10};  // per JRA racecourse "01".."10"
  Field courseCountsB{152, 36, "courseCountsB", 72, 10};
  Field distanceCounts{836, 36, "distanceCounts", 36, 6};  // KS only
};
inline constexpr StatsBlock StatsBlockEntry{};

struct PersonHead : RecordHead {
  Field code{11, 5, "code"};
  Field retired{16, 1, "retired"};
  Field licenceDate{17, 8, "licenceDate"};
  Field cancelDate{25, 8, "cancelDate"};
  Field birthDate{33, 8, "birthDate"};
  Field name{41, 34, "name"};
};

struct JockeyLayout : PersonHead {
  static constexpr std::string_view kName = "KS";
  static constexpr std::size_t kLength = KindLength(kName);
  Field kanaName{109, 30, "kanaName"};
  Field kanaNameHalves{109, 15, "kanaNameHalves", 15, 2};
  Field shortName{139, 8, "shortName"};
  Field englishName{147, 80, "englishName"};
  Field qualification{228, 2, "qualification"};  // riding qualification and apprentice codes
  Field area{230, 1, "area"};
  Field invitedRegion{231, 20, "invitedRegion"};
  Field trainer{251, 13, "trainer"};
  Field trainerCode{251, 5, "trainerCode"};
  Field trainerShortName{256, 8, "trainerShortName"};
  Field firstRideKey{264, 16, "firstRideKey"};
  Field firstRide{280, 30, "firstRide"};  // starters, registration number, name (18)
  Field firstRideHorseName{292, 36, "firstRideHorseName"};
  Field firstRidePlace{328, 2, "firstRidePlace"};
  Field firstWinKey{398, 16, "firstWinKey"};
  Field firstWin{414, 30, "firstWin"};
  Field firstWinHorseName{426, 36, "firstWinHorseName"};
  Field gradedWins{526, 163, "gradedWins", 163, 3};  // GradedWinEntry
  Field stats{1015, 1052, "stats", 1052, 3};         // StatsBlockEntry
  Field fileYear{1015, 4, "fileYear"};
};
inline constexpr JockeyLayout KS{};

struct TrainerLayout : PersonHead {
  static constexpr std::string_view kName = "CH";
  static constexpr std::size_t kLength = KindLength(kName);
  Field kanaName{75, 30, "kanaName"};
  Field kanaNameHalves{75, 15, "kanaNameHalves", 15, 2};
  Field shortName{105, 8, "shortName"};
  Field englishName{113, 80, "englishName"};
  Field area{194, 1, "area"};
  Field invitedRegion{195, 20, "invitedRegion"};
  Field gradedWins{215, 163, "gradedWins", 163, 3};  // GradedWinEntry
  Field stats{704, 1052, "stats", 1052, 3};          // StatsBlockEntry, no distance classes
  Field fileYear{704, 4, "fileYear"};
};
inline constexpr TrainerLayout CH{};

struct BreederLayout : RecordHead {
  static constexpr std::string_view kName = "BR";
  static constexpr std::size_t kLength = KindLength(kName);
  Field code{11, 8, "code"};
  Field name{91, 72, "name"};
  Field kanaName{163, 72, "kanaName"};
  Field englishName{235, 168, "englishName"};
  Field fileYear{423, 4, "fileYear"};
};
inline constexpr BreederLayout BR{};

struct OwnerLayout : RecordHead {
  static constexpr std::string_view kName = "BN";
  static constexpr std::size_t kLength = KindLength(kName);
  Field code{11, 6, "code"};
  Field name{81, 64, "name"};
  Field kanaName{145, 50, "kanaName"};
  Field englishName{195, 100, "englishName"};
  Field fileYear{355, 4, "fileYear"};
};
inline constexpr OwnerLayout BN{};

struct BreedingHorseLayout : RecordHead {
  static constexpr std::string_view kName = "HN";
  static constexpr std::size_t kLength = KindLength(kName);
  Field breedingNo{11, 10, "breedingNo"};
  Field fileKey{19, 2, "fileKey"};  // characters 9-10 of the breeding number
  Field spare21{21, 8, "spare21"};  // "00000000"
  Field horseId{29, 10, "horseId"};
  Field name{40, 36, "name"};
  Field kanaName{76, 40, "kanaName"};
  Field englishName{116, 80, "englishName"};
  Field birthYear{196, 4, "birthYear"};
  Field sex{200, 1, "sex"};
  Field coat{202, 2, "coat"};
  Field sireNo{229, 10, "sireNo"};
  Field damNo{239, 10, "damNo"};
};
inline constexpr BreedingHorseLayout HN{};

struct OffspringLayout : RecordHead {
  static constexpr std::string_view kName = "SK";
  static constexpr std::size_t kLength = KindLength(kName);
  Field horseId{11, 10, "horseId"};
  Field birthYear{11, 4, "birthYear"};
};
inline constexpr OffspringLayout SK{};

struct CourseRecordLayout : RecordHead {
  static constexpr std::string_view kName = "RC";
  static constexpr std::size_t kLength = KindLength(kName);
  Field key{11, 17, "key"};
  Field recordClass{11, 1, "recordClass"};  // "1" course record
  Field raceKey{12, 16, "raceKey"};
  Field date{12, 8, "date"};
  Field course{20, 2, "course"};
  Field raceNumber{26, 2, "raceNumber"};
  Field raceKind{93, 2, "raceKind"};
  Field distance{95, 4, "distance"};
  Field track{99, 2, "track"};
  Field category{101, 1, "category"};
  Field time{102, 4, "time"};
  Field weather{106, 1, "weather"};
  Field turfGoing{107, 1, "turfGoing"};
  Field dirtGoing{108, 1, "dirtGoing"};
  Field holderId{109, 10, "holderId"};
  Field holderName{119, 36, "holderName"};
  Field holderSex{157, 1, "holderSex"};
  Field trainerCode{158, 5, "trainerCode"};
  Field trainerName{163, 34, "trainerName"};
  Field weightAndJockey{197, 8, "weightAndJockey"};
  Field weightCarried{197, 3, "weightCarried"};
  Field jockeyCode{200, 5, "jockeyCode"};
  Field jockeyName{205, 34, "jockeyName"};
};
inline constexpr CourseRecordLayout RC{};

struct HillTrainingLayout : RecordHead {
  static constexpr std::string_view kName = "HC";
  static constexpr std::size_t kLength = KindLength(kName);
  Field key{11, 23, "key"};
  Field centre{11, 1, "centre"};
  Field date{12, 8, "date"};
  Field year{12, 4, "year"};
  Field time{20, 4, "time"};
  Field horseId{24, 10, "horseId"};
  Field last4f{34, 4, "last4f"};
  Field last3f{41, 4, "last3f"};
  Field last2f{48, 4, "last2f"};
  Field lastFurlong{55, 3, "lastFurlong"};
};
inline constexpr HillTrainingLayout HC{};

struct ScheduleLayout : RecordHead {
  static constexpr std::string_view kName = "YS";
  static constexpr std::size_t kLength = KindLength(kName);
  Field key{11, 14, "key"};  // date, racecourse, meeting, day
  Field year{11, 4, "year"};
};
inline constexpr ScheduleLayout YS{};

// A registered horse (nominee) of TK.
struct TKNominee {
  static constexpr std::string_view kName = "TK nominee";
  static constexpr std::size_t kLength = 70;
  Field serial{0, 3, "serial"};
  Field horseId{3, 10, "horseId"};
  Field horseName{13, 36, "horseName"};
  Field sex{51, 1, "sex"};
  Field trainerAffiliation{52, 1, "trainerAffiliation"};
  Field trainer{53, 13, "trainer"};  // code and short name
  Field trainerCode{53, 5, "trainerCode"};
  Field trainerShortName{58, 8, "trainerShortName"};
  Field weightCarried{66, 3, "weightCarried"};
};
inline constexpr TKNominee TKNomineeEntry{};

struct SpecialRegistrationLayout : RaceKeyed {
  static constexpr std::string_view kName = "TK";
  static constexpr std::size_t kLength = KindLength(kName);
  Field weekday{27, 1, "weekday"};
  Field raceName{32, 60, "raceName"};
  Field englishName{212, 120, "englishName"};
  Field shortName10{572, 20, "shortName10"};
  Field shortName3{604, 6, "shortName3"};
  Field edition{611, 3, "edition"};
  Field grade{614, 1, "grade"};
  Field raceKind{615, 2, "raceKind"};
  Field raceSymbol{617, 3, "raceSymbol"};
  Field weightRule{620, 1, "weightRule"};
  Field conditions{621, 3, "conditions", 3, 5};
  Field youngestCondition{633, 3, "youngestCondition"};
  Field distance{636, 4, "distance"};
  Field track{640, 2, "track"};
  Field handicapDate{644, 8, "handicapDate"};
  Field nomineeCount{652, 3, "nomineeCount"};
  Field nominees{655, 70, "nominees", 70, 300};  // TKNomineeEntry
};
inline constexpr SpecialRegistrationLayout TK{};

// Race-day changes: not stored, they patch RA or SE.
struct WeatherChangeLayout : RecordHead {
  static constexpr std::string_view kName = "WE";
  static constexpr std::size_t kLength = KindLength(kName);
  Field key{11, 14, "key"};  // date, racecourse, meeting, day
  Field change{33, 1, "change"};  // "1" both, "2" weather, "3" going
  Field weather{34, 1, "weather"};
  Field going{35, 2, "going"};
};
inline constexpr WeatherChangeLayout WE{};

struct StartTimeChangeLayout : RaceKeyed {
  static constexpr std::string_view kName = "TC";
  static constexpr std::size_t kLength = KindLength(kName);
  Field startTime{35, 4, "startTime"};
  Field startTimeBefore{39, 4, "startTimeBefore"};
};
inline constexpr StartTimeChangeLayout TC{};

struct CourseChangeLayout : RaceKeyed {
  static constexpr std::string_view kName = "CC";
  static constexpr std::size_t kLength = KindLength(kName);
  Field distance{35, 4, "distance"};
  Field track{39, 2, "track"};
  Field distanceBefore{41, 4, "distanceBefore"};
  Field trackBefore{45, 2, "trackBefore"};
};
inline constexpr CourseChangeLayout CC{};

struct HorseWeightLayout : RaceKeyed {
  static constexpr std::string_view kName = "WH";
  static constexpr std::size_t kLength = KindLength(kName);
  Field bodyWeights{73, 7, "bodyWeights", 45, 18};  // SE bodyWeightAndChange of horse numbers 1-18
};
inline constexpr HorseWeightLayout WH{};

struct ScratchLayout : RaceKeyed {
  static constexpr std::string_view kName = "AV";
  static constexpr std::size_t kLength = KindLength(kName);
  Field horseNumber{35, 2, "horseNumber"};
};
inline constexpr ScratchLayout AV{};

struct JockeyChangeLayout : RaceKeyed {
  static constexpr std::string_view kName = "JC";
  static constexpr std::size_t kLength = KindLength(kName);
  Field horseNumber{35, 2, "horseNumber"};
  Field weightCarried{73, 3, "weightCarried"};
  Field jockeyCode{76, 5, "jockeyCode"};
  Field apprentice{115, 1, "apprentice"};
  Field weightCarriedBefore{116, 3, "weightCarriedBefore"};
  Field jockeyCodeBefore{119, 5, "jockeyCodeBefore"};
  Field apprenticeBefore{158, 1, "apprenticeBefore"};
};
inline constexpr JockeyChangeLayout JC{};

// ---- The second data service ---------------------------------------------------------------
// Racecourse codes are that service's own "00".."09".
struct KeibadouHead {
  Field course{0, 2, "course"};
  Field raceNumber{10, 2, "raceNumber"};
  Field date{12, 8, "date"};
};

struct KeibadouOddsLayout : KeibadouHead {
  static constexpr std::string_view kName = "KeibadouOdds";
  static constexpr std::size_t kLength = 1504;
  Field hasTime{104, 1, "hasTime"};
  Field time{105, 4, "time"};
  Field runners{109, 2, "runners"};
  Field winOdds{161, 5, "winOdds", 5, 18};
  Field bracketQuinellaOdds{251, 5, "bracketQuinellaOdds", 5, 36};
  Field quinellaOdds{431, 7, "quinellaOdds", 7, 153};
};
inline constexpr KeibadouOddsLayout KeibadouOdds{};

// A workout of the card and result files.
struct KeibadouWorkout {
  static constexpr std::string_view kName = "Keibadou workout";
  static constexpr std::size_t kLength = 117;
  Field when{0, 1, "when"};  // "0" before the previous race, "1" before this one
  Field rider{1, 6, "rider"};
  Field date{13, 4, "date"};  // MMDD
  Field course{17, 6, "course"};
  Field courseKind{23, 2, "courseKind"};
  Field courseSuffix{25, 2, "courseSuffix"};
  Field times{27, 6, "times", 6, 7};
  Field hillRuns{41, 2, "hillRuns"};
  Field phrase{70, 6, "phrase"};
  Field evaluation{76, 1, "evaluation"};
};
inline constexpr KeibadouWorkout KeibadouWorkoutEntry{};

struct KeibadouCardLayout : KeibadouHead {
  static constexpr std::string_view kName = "KeibadouCard";
  static constexpr std::size_t kLength = 743;
  Field horseNumber{20, 2, "horseNumber"};  // the runner's horse number within the race
  Field trainingMark{254, 1, "trainingMark"};
  Field workouts{255, 117, "workouts", 117, 3};  // KeibadouWorkoutEntry
  Field commentWorkout{606, 1, "commentWorkout"};
  Field comment{607, 86, "comment"};
};
inline constexpr KeibadouCardLayout KeibadouCard{};

struct KeibadouResultLayout : KeibadouHead {
  static constexpr std::string_view kName = "KeibadouResult";
  static constexpr std::size_t kLength = 474;
  Field horseNumber{20, 2, "horseNumber"};
  Field trainingMark{265, 1, "trainingMark"};
  Field workout{307, 117, "workout"};  // KeibadouWorkoutEntry
};
inline constexpr KeibadouResultLayout KeibadouResult{};

struct KeibadouCommentLayout {
  static constexpr std::string_view kName = "KeibadouComment";
  static constexpr std::size_t kLength = 2050;
  Field horseName{27, 18, "horseName"};
  Field raceName{45, 18, "raceName"};
  Field popularity{76, 2, "popularity"};
  Field jockeyComment{91, 960, "jockeyComment"};
  Field paperComment{1051, 960, "paperComment"};
};
inline constexpr KeibadouCommentLayout KeibadouComment{};

// ---- The program's own files ---------------------------------------------------------------

// An entry of a race index file (TRaceIndexEntry), no line end.
struct RaceIndexEntryLayout {
  static constexpr std::string_view kName = "RaceIndexEntry";
  static constexpr std::size_t kLength = 18;
  Field raceKey{0, 16, "raceKey"};
  Field horseNumber{16, 2, "horseNumber"};
};
inline constexpr RaceIndexEntryLayout RaceIndexEntry{};

// The import's queue of race-index entries held back until the horse records are in.
struct DeferredIndexLayout {
  static constexpr std::string_view kName = "DeferredIndexEntry";
  static constexpr std::size_t kLength = 30;
  Field entry{0, 18, "entry"};
  Field horseId{18, 10, "horseId"};
  Field nameKey{28, 2, "nameKey"};
};
inline constexpr DeferredIndexLayout DeferredIndexEntry{};

// The import's queue of races whose corner positions are to be written.
struct CornerJobLayout {
  static constexpr std::string_view kName = "CornerJobEntry";
  static constexpr std::size_t kLength = 162;
  Field raceKey{0, 16, "raceKey"};
  Field runners{16, 2, "runners"};
  Field positions{18, 8, "positions", 8, 18};  // SE corners of horse numbers 1-18
};
inline constexpr CornerJobLayout CornerJobEntry{};

// A line of a race-day list (RAList, RAbList, TKList), CR LF not counted; a bare line holds
// the date alone.
struct RaceDayLineLayout {
  static constexpr std::string_view kName = "RaceDayLine";
  static constexpr std::size_t kLength = 96;
  Field date{0, 8, "date"};
  Field weekday{8, 2, "weekday"};
  Field races{10, 2, "races"};
  Field courses{12, 28, "courses", 28, 3};
};
inline constexpr RaceDayLineLayout RaceDayLine{};

// A line of a base-time file after its version line, CR LF not counted. Going g (0..3) of turf
// at going.At(g), of other surfaces at going.At(4 + g).
struct BaseTimeLineLayout {
  static constexpr std::string_view kName = "BaseTimeLine";
  static constexpr std::size_t kLength = 50;
  Field day{0, 2, "day"};
  Field date{2, 8, "date"};
  Field going{10, 5, "going", 5, 8};
};
inline constexpr BaseTimeLineLayout BaseTimeLine{};

// The ranking file: a 17-byte header, then horse lines of 160 bytes.
struct RankingHeaderLayout {
  static constexpr std::string_view kName = "RankingHeader";
  static constexpr std::size_t kLength = 17;
  Field version{0, 3, "version"};
  Field indexVersion{5, 3, "indexVersion"};
  Field lines{10, 5, "lines"};
};
inline constexpr RankingHeaderLayout RankingHeader{};

struct RankingLineLayout {
  static constexpr std::string_view kName = "RankingLine";
  static constexpr std::size_t kLength = 160;
  Field name{0, 18, "name"};
  Field horseId{18, 10, "horseId"};
  Field affiliation{28, 1, "affiliation"};
  Field sex{29, 2, "sex"};
  Field prize{31, 9, "prize"};
  Field earnings{40, 9, "earnings"};
  Field trainerCode{49, 5, "trainerCode"};
  Field retired{54, 1, "retired"};
  Field runDate{55, 8, "runDate", 17, 5};  // run n, newest first
  Field runSurface{63, 2, "runSurface", 17, 5};
  Field runDistance{65, 4, "runDistance", 17, 5};
  Field runIndex{69, 3, "runIndex", 17, 5};
  Field runs{140, 3, "runs", 3, 3};  // turf, dirt, jump
  Field wins{149, 3, "wins", 3, 3};
  Field lineEnd{158, 2, "lineEnd"};
};
inline constexpr RankingLineLayout RankingLine{};

// Game files: list entries (name and number) and team entries.
struct GameListEntryLayout {
  static constexpr std::string_view kName = "GameListEntry";
  static constexpr std::size_t kLength = 27;
  Field name{0, 20, "name"};
  Field number{22, 3, "number"};
};
inline constexpr GameListEntryLayout GameListEntry{};

struct TeamEntryLayout {
  static constexpr std::string_view kName = "TeamEntry";
  static constexpr std::size_t kLength = 1468;
  Field number{0, 3, "number"};
  Field block{5, 1463, "block"};
  Field horses{5, 30, "horses", 30, 27};  // name 18, horse id 10, sex 2
  Field sires{817, 44, "sires", 44, 5};    // name 36, breeding number 8
  Field jockeys{1039, 25, "jockeys", 25, 10};  // name 20, code 5
  Field trainers{1291, 25, "trainers", 25, 7};
};
inline constexpr TeamEntryLayout TeamEntry{};

struct TeamExchangeLayout {
  static constexpr std::string_view kName = "TeamExchange";
  static constexpr std::size_t kLength = 1490;
  Field version{0, 3, "version"};
  Field teamName{5, 20, "teamName"};
  Field teamBlock{27, 1463, "teamBlock"};
};
inline constexpr TeamExchangeLayout TeamExchange{};

// The course record block of the export records.
struct CourseRecordBlockLayout {
  static constexpr std::string_view kName = "CourseRecordBlock";
  static constexpr std::size_t kLength = 84;
  Field category{0, 1, "category"};
  Field time{1, 4, "time"};
  Field raceKey{5, 16, "raceKey"};
  Field going{21, 1, "going"};
  Field weather{22, 1, "weather"};
  Field horseId{23, 10, "horseId"};
  Field horseNumber{33, 2, "horseNumber"};
  Field horseName{35, 18, "horseName"};
  Field sex{53, 1, "sex"};
  Field weightAndJockey{54, 8, "weightAndJockey"};
  Field jockeyName{62, 8, "jockeyName"};
  Field zero{70, 1, "zero"};
  Field trainerCode{71, 5, "trainerCode"};
  Field trainerName{76, 8, "trainerName"};
};
inline constexpr CourseRecordBlockLayout CourseRecordBlock{};

struct RetiredHorseLineLayout {
  static constexpr std::string_view kName = "RetiredHorseLine";
  static constexpr std::size_t kLength = 38;
  Field horseId{0, 10, "horseId"};
  Field name{10, 18, "name"};
  Field cancelDate{28, 8, "cancelDate"};
  Field lineEnd{36, 2, "lineEnd"};
};
inline constexpr RetiredHorseLineLayout RetiredHorseLine{};

// Cells of a team entry.
struct TeamHorseCellLayout {
  static constexpr std::string_view kName = "TeamHorseCell";
  static constexpr std::size_t kLength = 30;
  Field name{0, 18, "name"};
  Field horseId{18, 10, "horseId"};  // or the birth year and six blanks
  Field sex{28, 2, "sex"};
};
inline constexpr TeamHorseCellLayout TeamHorseCell{};

struct TeamSireCellLayout {
  static constexpr std::string_view kName = "TeamSireCell";
  static constexpr std::size_t kLength = 44;
  Field name{0, 36, "name"};
  Field breedingNo{36, 8, "breedingNo"};  // its first 8 characters
};
inline constexpr TeamSireCellLayout TeamSireCell{};

struct TeamPersonCellLayout {  // jockeys and trainers
  static constexpr std::string_view kName = "TeamPersonCell";
  static constexpr std::size_t kLength = 25;
  Field name{0, 20, "name"};
  Field code{20, 5, "code"};
};
inline constexpr TeamPersonCellLayout TeamPersonCell{};

// The block of race r (0-based) of an index cache file at races.At(r): a version line, the
// index version line, then one block per race.
struct IndexCacheLayout {
  static constexpr std::string_view kName = "IndexCache";
  static constexpr std::size_t kLength = 10 + 449 * 12;
  Field version{0, 3, "version"};
  Field indexVersion{5, 3, "indexVersion"};
  Field races{10, 449, "races", 449, 12};
};
inline constexpr IndexCacheLayout IndexCache{};

struct IndexCacheBlockLayout {
  static constexpr std::string_view kName = "IndexCacheBlock";
  static constexpr std::size_t kLength = 449;
  Field status{0, 2, "status"};
  Field going{2, 2, "going"};
  Field programMarks{64, 36, "programMarks", 96, 4};  // going 0 良, 1 稍, 2 重, 3 不
  Field userMarks{411, 36, "userMarks"};
};
inline constexpr IndexCacheBlockLayout IndexCacheBlock{};

// A prediction line of an index cache block (one per going), CR LF not counted.
struct IndexCacheGoingLineLayout {
  static constexpr std::string_view kName = "IndexCacheGoingLine";
  static constexpr std::size_t kLength = 94;
  Field confidence{0, 3, "confidence"};
  Field flags{3, 1, "flags", 1, 3};
  Field standouts{6, 2, "standouts", 2, 6};
  Field markedCount{18, 2, "markedCount"};
  Field boundary{20, 2, "boundary"};
  Field ranked{22, 2, "ranked", 2, 18};       // horse numbers in rank order
  Field programMarks{58, 2, "programMarks", 2, 18};  // by horse number
};
inline constexpr IndexCacheGoingLineLayout IndexCacheGoingLine{};

// The runner line of an index cache block, CR LF not counted.
struct IndexCacheRunnerLineLayout {
  static constexpr std::string_view kName = "IndexCacheRunnerLine";
  static constexpr std::size_t kLength = 57;
  Field bestRuns{0, 1, "bestRuns", 1, 18};  // by horse number
  Field zeros{18, 3, "zeros"};
  Field userMarks{21, 2, "userMarks", 2, 18};
};
inline constexpr IndexCacheRunnerLineLayout IndexCacheRunnerLine{};

// ---- Export records of the older file service (CR LF at the end) ---------------------------

// A run of a horse in the export's horse record.
struct LegacyPastRunLayout {
  static constexpr std::string_view kName = "LegacyPastRun";
  static constexpr std::size_t kLength = 215;
  Field raceKey{0, 16, "raceKey"};
  Field shortName3{16, 6, "shortName3"};
  Field grade{22, 1, "grade"};
  Field kindSymbolRule{23, 6, "kindSymbolRule"};
  Field youngestCondition{29, 3, "youngestCondition"};
  Field conditionName{32, 24, "conditionName"};
  Field distance{56, 4, "distance"};
  Field track{60, 2, "track"};
  Field zeros62{62, 10, "zeros62"};
  Field registered{72, 2, "registered"};
  Field startersAndFinishers{74, 4, "startersAndFinishers"};
  Field going{78, 1, "going"};
  Field weather{79, 1, "weather"};
  Field horseNumber{80, 2, "horseNumber"};
  Field bracket{82, 1, "bracket"};
  Field sex{83, 1, "sex"};
  Field weightCarried{84, 3, "weightCarried"};
  Field blinker{87, 1, "blinker"};
  Field jockeyCode{88, 5, "jockeyCode"};
  Field jockeyShortName{93, 8, "jockeyShortName"};
  Field apprentice{101, 1, "apprentice"};
  Field trainer{102, 13, "trainer"};
  Field abnormality{115, 1, "abnormality"};
  Field bodyWeight{116, 3, "bodyWeight"};
  Field weightChange{119, 3, "weightChange"};
  Field corners{122, 8, "corners"};
  Field last4f{130, 3, "last4f"};
  Field last3f{133, 3, "last3f"};
  Field time{136, 4, "time"};
  Field margin{140, 3, "margin"};
  Field arrivalAndPlace{143, 4, "arrivalAndPlace"};
  Field popularity{147, 2, "popularity"};
  Field winOdds{149, 4, "winOdds"};
  Field prize{153, 7, "prize"};
  Field addedPrize{160, 7, "addedPrize"};
  Field zeros167{167, 14, "zeros167"};
  Field opponentId{181, 10, "opponentId"};
  Field opponentName{191, 18, "opponentName"};
  Field opponentWeight{209, 3, "opponentWeight"};
  Field timeDifference{212, 3, "timeDifference"};
};
inline constexpr LegacyPastRunLayout LegacyPastRun{};

struct LegacyHorseLayout {
  static constexpr std::string_view kName = "LegacyHorse";
  static constexpr std::size_t kLength = 2881;
  Field horseId{0, 10, "horseId"};
  Field dataKind{10, 1, "dataKind"};
  Field recordDate{11, 8, "recordDate"};
  Field zero19{19, 1, "zero19"};
  Field zeros20{20, 8, "zeros20"};
  Field name{28, 36, "name"};
  Field birthDate{64, 8, "birthDate"};
  Field breed{72, 1, "breed"};
  Field sex{73, 1, "sex"};
  Field coat{74, 2, "coat"};
  Field horseSymbol{76, 2, "horseSymbol"};
  // Sire, dam, dam's sire, dam's dam, two blank entries: a name of 36 and 21 zeros each.
  Field ancestors{78, 57, "ancestors", 57, 6};
  Field production{420, 20, "production"};
  Field blanks440{440, 4, "blanks440"};
  Field breeder{444, 40, "breeder"};
  Field zeros484{484, 6, "zeros484"};
  Field owner{490, 40, "owner"};
  Field zeros530{530, 20, "zeros530"};
  Field trainer{550, 13, "trainer"};
  Field trainerRegion{563, 1, "trainerRegion"};
  Field invitedRegion{564, 20, "invitedRegion"};
  Field blanks584{584, 4, "blanks584"};
  Field money{588, 7, "money", 7, 4};    // prize, added, flat and jump class money
  Field counts{616, 12, "counts", 12, 24};  // 1st, 2nd, 3rd, other of 3 digits
  Field pastRuns{904, 215, "pastRuns", 215, 5};  // LegacyPastRun, newest first
  Field olderRuns{1979, 18, "olderRuns", 18, 50};  // race index entries
  Field lineEnd{2879, 2, "lineEnd"};
};
inline constexpr LegacyHorseLayout LegacyHorse{};

// The head shared by the export's card and result records.
struct LegacyRaceHead {
  Field raceKeyAndWeekday{0, 17, "raceKeyAndWeekday"};
  Field raceName{17, 60, "raceName"};
  Field shortName3{77, 6, "shortName3"};
  Field edition{83, 3, "edition"};
  Field grade{86, 1, "grade"};
  Field raceKind{87, 2, "raceKind"};
  Field raceSymbol{89, 3, "raceSymbol"};
  Field weightRule{92, 1, "weightRule"};
  Field conditions{93, 15, "conditions"};
};

struct LegacyCardHead : LegacyRaceHead {
  Field blanks108{108, 24, "blanks108"};
  Field distance{132, 4, "distance"};
  Field track{136, 2, "track"};
  Field zeros138{138, 10, "zeros138"};
  Field prizes{148, 7, "prizes", 7, 5};
  Field zeros183{183, 14, "zeros183"};
  Field addedMoney{197, 7, "addedMoney", 7, 3};
  Field zeros218{218, 14, "zeros218"};
  Field courseRecord{232, 84, "courseRecord"};  // CourseRecordBlock
  Field startTimeBlock{316, 8, "startTimeBlock"};  // "000", start time, class mark
  Field startTime{319, 4, "startTime"};
  Field classMark{323, 1, "classMark"};
  Field registered{324, 3, "registered"};
};

// A runner of the export's card records.
struct LegacyRunnerLayout {
  static constexpr std::string_view kName = "LegacyRunner";
  static constexpr std::size_t kLength = 63;
  Field horseNumber{0, 2, "horseNumber"};
  Field bracket{2, 1, "bracket"};
  Field horseId{3, 10, "horseId"};
  Field name{13, 18, "name"};
  Field sex{31, 1, "sex"};
  Field weightCarried{32, 3, "weightCarried"};
  Field blinker{35, 1, "blinker"};
  Field jockeyCode{36, 5, "jockeyCode"};
  Field jockeyShortName{41, 8, "jockeyShortName"};
  Field apprentice{49, 1, "apprentice"};
  Field trainer{50, 13, "trainer"};
};
inline constexpr LegacyRunnerLayout LegacyRunner{};

struct LegacyCardLayout : LegacyCardHead {
  static constexpr std::string_view kName = "LegacyCard";
  static constexpr std::size_t kLength = 1463;
  Field runners{327, 63, "runners", 63, 18};  // LegacyRunner, horse numbers 1-18
  Field lineEnd{1461, 2, "lineEnd"};
};
inline constexpr LegacyCardLayout LegacyCard{};

struct LegacyCardOverflowLayout {
  static constexpr std::string_view kName = "LegacyCardOverflow";
  static constexpr std::size_t kLength = 648;
  Field raceKey{0, 16, "raceKey"};
  Field runners{16, 63, "runners", 63, 10};  // horse numbers 19-28
  Field lineEnd{646, 2, "lineEnd"};
};
inline constexpr LegacyCardOverflowLayout LegacyCardOverflow{};

struct LegacyNomineeLayout {
  static constexpr std::string_view kName = "LegacyNominee";
  static constexpr std::size_t kLength = 48;
  Field serial{0, 3, "serial"};
  Field horseId{3, 10, "horseId"};
  Field name{13, 18, "name"};
  Field sex{31, 1, "sex"};
  Field weightCarried{32, 3, "weightCarried"};
  Field trainer{35, 13, "trainer"};
};
inline constexpr LegacyNomineeLayout LegacyNominee{};

struct LegacySpecialCardLayout : LegacyRaceHead {
  static constexpr std::string_view kName = "LegacySpecialCard";
  static constexpr std::size_t kLength = 5129;
  Field blanks108{108, 24, "blanks108"};
  Field distance{132, 4, "distance"};
  Field track{136, 2, "track"};
  Field zeros138{138, 94, "zeros138"};
  Field courseRecord{232, 84, "courseRecord"};
  Field handicapDate{316, 8, "handicapDate"};
  Field nomineeCount{324, 3, "nomineeCount"};
  Field nominees{327, 48, "nominees", 48, 100};  // LegacyNominee
  Field lineEnd{5127, 2, "lineEnd"};
};
inline constexpr LegacySpecialCardLayout LegacySpecialCard{};

// A runner of the export's result records: the card's runner, then the result.
struct LegacyResultEntryLayout {
  static constexpr std::string_view kName = "LegacyResultEntry";
  static constexpr std::size_t kLength = 129;
  Field runner{0, 63, "runner"};  // LegacyRunner
  Field abnormality{63, 1, "abnormality"};
  Field bodyWeight{64, 3, "bodyWeight"};
  Field weightChange{67, 3, "weightChange"};
  Field corners{70, 8, "corners"};
  Field last4f{78, 3, "last4f"};
  Field last3f{81, 3, "last3f"};
  Field time{84, 4, "time"};
  Field margin{88, 3, "margin"};
  Field arrivalAndPlace{91, 4, "arrivalAndPlace"};
  Field popularity{95, 2, "popularity"};
  Field winOdds{97, 4, "winOdds"};
  Field prize{101, 7, "prize"};
  Field addedPrize{108, 7, "addedPrize"};
  Field zeros115{115, 14, "zeros115"};
};
inline constexpr LegacyResultEntryLayout LegacyResultEntry{};

// Payout entries of the export: combination, the payout's last digits, popularity.
struct LegacySinglePayLayout {
  static constexpr std::string_view kName = "LegacySinglePay";
  static constexpr std::size_t kLength = 11;
  Field combination{0, 2, "combination"};
  Field payout{2, 7, "payout"};
  Field popularity{9, 2, "popularity"};
};
inline constexpr LegacySinglePayLayout LegacySinglePay{};

struct LegacyPairPayLayout {
  static constexpr std::string_view kName = "LegacyPairPay";
  static constexpr std::size_t kLength = 15;
  Field combination{0, 4, "combination"};
  Field payout{4, 8, "payout"};
  Field popularity{12, 3, "popularity"};
};
inline constexpr LegacyPairPayLayout LegacyPairPay{};

struct LegacyTrioPayLayout {
  static constexpr std::string_view kName = "LegacyTrioPay";
  static constexpr std::size_t kLength = 17;
  Field combination{0, 6, "combination"};
  Field payout{6, 8, "payout"};
  Field popularity{14, 3, "popularity"};
};
inline constexpr LegacyTrioPayLayout LegacyTrioPay{};

struct LegacyResultLayout : LegacyRaceHead {
  static constexpr std::string_view kName = "LegacyResult";
  static constexpr std::size_t kLength = 3048;
  Field conditionName{108, 24, "conditionName"};
  Field distanceAndTrack{132, 6, "distanceAndTrack"};
  Field zeros138{138, 10, "zeros138"};
  Field prizes{148, 7, "prizes", 7, 7};
  Field addedMoney{197, 7, "addedMoney", 7, 5};
  Field courseRecord{232, 84, "courseRecord"};
  Field startTimeBlock{316, 8, "startTimeBlock"};
  Field registered{324, 3, "registered"};
  Field starters{327, 2, "starters"};
  Field finishers{329, 2, "finishers"};
  Field going{331, 1, "going"};
  Field weather{332, 1, "weather"};
  Field payouts{333, 271, "payouts"};  // win to wide
  Field win{333, 11, "win", 11, 3};
  Field place{366, 11, "place", 11, 5};
  Field bracketQuinella{421, 11, "bracketQuinella", 11, 3};
  Field quinella{454, 15, "quinella", 15, 3};
  Field wide{499, 15, "wide", 15, 7};
  Field zeros604{604, 45, "zeros604"};
  Field laps{649, 75, "laps"};
  Field results{724, 129, "results", 129, 18};  // LegacyResultEntry
  Field lineEnd{3046, 2, "lineEnd"};
};
inline constexpr LegacyResultLayout LegacyResult{};

struct LegacyResultOverflowLayout {
  static constexpr std::string_view kName = "LegacyResultOverflow";
  static constexpr std::size_t kLength = 1308;
  Field raceKey{0, 16, "raceKey"};
  Field results{16, 129, "results", 129, 10};  // horse numbers 19-28
  Field lineEnd{1306, 2, "lineEnd"};
};
inline constexpr LegacyResultOverflowLayout LegacyResultOverflow{};

struct LegacyPayoutLayout {
  static constexpr std::string_view kName = "LegacyPayout";
  static constexpr std::size_t kLength = 159;
  Field raceKey{0, 16, "raceKey"};
  Field exacta{16, 15, "exacta", 15, 6};  // LegacyPairPay
  Field trio{106, 17, "trio", 17, 3};     // LegacyTrioPay
  Field lineEnd{157, 2, "lineEnd"};
};
inline constexpr LegacyPayoutLayout LegacyPayout{};

// A graded win of the export's jockey and trainer records.
struct LegacyGradedWinLayout {
  static constexpr std::string_view kName = "LegacyGradedWin";
  static constexpr std::size_t kLength = 54;
  Field raceKey{0, 16, "raceKey"};
  Field shortNameAndGrade{16, 7, "shortNameAndGrade"};
  Field mark{23, 1, "mark"};  // flat/jump
  Field registered{24, 2, "registered"};
  Field horse{26, 28, "horse"};
};
inline constexpr LegacyGradedWinLayout LegacyGradedWin{};

struct LegacyPersonHead {
  Field code{0, 5, "code"};
  Field archiveDate{5, 8, "archiveDate"};
  Field retired{13, 1, "retired"};
  Field cancelDate{14, 8, "cancelDate"};
  Field nameSplit{22, 50, "nameSplit"};
  Field shortName{72, 8, "shortName"};
  Field birthDate{80, 8, "birthDate"};
  Field region{88, 1, "region"};
};

struct LegacyJockeyLayout : LegacyPersonHead {
  static constexpr std::string_view kName = "LegacyJockey";
  static constexpr std::size_t kLength = 1161;
  Field qualification{89, 2, "qualification"};
  Field trainer{91, 13, "trainer"};
  Field invited{104, 1, "invited"};
  Field blanks105{105, 24, "blanks105"};
  Field licenceYear{129, 4, "licenceYear"};
  Field firstRideKey{133, 16, "firstRideKey"};
  Field firstRideMark{149, 1, "firstRideMark"};
  Field firstRide{150, 30, "firstRide"};
  Field firstRidePlace{180, 2, "firstRidePlace"};
  Field firstWinKey{182, 16, "firstWinKey"};
  Field firstWinMark{198, 1, "firstWinMark"};
  Field firstWin{199, 30, "firstWin"};
  Field gradedWins{229, 54, "gradedWins", 54, 3};  // LegacyGradedWin
  Field thisYearMoney{391, 28, "thisYearMoney"};
  Field lastYearMoney{419, 28, "lastYearMoney"};
  Field careerFlat{447, 20, "careerFlat"};
  Field careerJump{467, 20, "careerJump"};
  Field thisYearRecords{487, 336, "thisYearRecords"};
  Field lastYearRecords{823, 336, "lastYearRecords"};
  Field lineEnd{1159, 2, "lineEnd"};
};
inline constexpr LegacyJockeyLayout LegacyJockey{};

struct LegacyTrainerLayout : LegacyPersonHead {
  static constexpr std::string_view kName = "LegacyTrainer";
  static constexpr std::size_t kLength = 906;
  Field invited{89, 1, "invited"};
  Field invitedRegion{90, 24, "invitedRegion"};
  Field licenceYear{114, 4, "licenceYear"};
  Field gradedWins{118, 54, "gradedWins", 54, 3};  // LegacyGradedWin
  Field thisYearMoney{280, 28, "thisYearMoney"};
  Field lastYearMoney{308, 28, "lastYearMoney"};
  Field careerFlat{336, 20, "careerFlat"};
  Field careerJump{356, 20, "careerJump"};
  Field thisYearRecords{376, 264, "thisYearRecords"};
  Field lastYearRecords{640, 264, "lastYearRecords"};
  Field lineEnd{904, 2, "lineEnd"};
};
inline constexpr LegacyTrainerLayout LegacyTrainer{};

}  // namespace layout
}  // namespace zk
