#pragma once
// The fixed-length records of the older file service that the export writes (Shift-JIS text,
// each ending in CR LF), built from the store's records: the horse record with its record by
// condition as it stood before the race, the card and result records of a race, the payout
// record, and the jockey and trainer records.

#include <string>
#include <string_view>
#include <vector>

#include "export/run_stats.h"

namespace zk {

// Work of one archive: the working statistics reused for every horse and the keys of the local
// and overseas races met in the horses' runs.
struct LegacyBuild {
  bool collectLocalRaces = false;       // ExportLocalResults
  std::vector<std::string> localRaces;  // 16-character race keys, each once, in order met
  LegacyStats stats;
  RunFacts run;
};

struct LegacyHorseArgs {
  std::string raceDate;  // runs on or after it are taken out
  std::string raceKind;  // the race's 2-character kind code
  std::string refDate;   // the record date
  std::string nameKey;   // the first two bytes of the horse's name
  std::string horseId;
  std::string trainer;  // code and short name, 13
};

// The 2881-byte horse record into record; returns the number of runs the store lacks. A horse
// without a master record gets blank master fields and counts 5 missing runs.
int BuildLegacyHorseRecord(LegacyBuild& build, const LegacyHorseArgs& args, std::string& record);

// The 1463-byte card record of a race (the whole RA record) and, for 19 or more registered
// runners, the 648-byte overflow record (else empty). Every runner found also gets a horse
// record, appended to horses (refDate: the record date of the horses); the missing runs are
// added to missing.
void BuildLegacyCardRecords(LegacyBuild& build, std::string_view race, std::string_view refDate,
                            std::string& card, std::string& overflow, std::string& horses, int& missing);

// The 5129-byte special-registration card records of one TK record (one per 100 horses), with
// the horse records of its registered horses.
void BuildLegacySpecialCardRecords(LegacyBuild& build, std::string_view tk, std::string_view refDate,
                                   std::string& cards, std::string& horses, int& missing);

// The 3048-byte result record of a JRA race, its 1308-byte overflow record (19 or more
// registered runners, else empty) and its 159-byte payout record (with an exacta, else empty).
void BuildLegacyResultRecords(std::string_view race, std::string& result, std::string& overflow,
                              std::string& payout);
// The result record of a local or overseas race (no course record, no payouts, runners 1-18).
std::string BuildLegacyLocalResultRecord(std::string_view race);

// The 1161-byte jockey record of a KS record and the 906-byte trainer record of a CH record.
std::string BuildLegacyJockeyRecord(std::string_view ks, std::string_view archiveDate);
std::string BuildLegacyTrainerRecord(std::string_view ch, std::string_view archiveDate);

// The 38-byte line of a retired horse (a UM record).
std::string BuildRetiredHorseLine(std::string_view um);

// Pieces shared with the tests: the weight change of a runner (SE sign and three digits), the
// 50-byte name split of a jockey or trainer, the run time difference.
std::string LegacyWeightChange(std::string_view sign, std::string_view digits);
std::string LegacyNameSplit(std::string_view name34, std::string_view kanaHalves30);
std::string LegacyTimeDifference(std::string_view difference4);

}  // namespace zk
