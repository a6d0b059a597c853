#pragma once
// The pedigree window's chart: five generations of 62 ancestors looked up in the breeding-horse
// files (HN), the inbreeding crosses among the male ancestors with their blood shares, the note
// on blanks and the parents' year labels. No window here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "card/detail_windows.h"
#include "horse/horse_state.h"

namespace zk {

struct BreedingLookupResult {
  std::string Name, BreedingNo, BirthYear = "0000", CoatCode = "00", SireNo, DamNo;
};

// The breeding horse (kind 1 stallion, 2 mare) of a ten-digit breeding number; false when the
// number is empty or not ten digits (it names no file) or the record is not in the store.
bool LookupBreedingHorse(std::uint8_t kind, std::string_view breedingNo, BreedingLookupResult& out);

// The chart of the request: the sire's half, then the dam's; each ancestor found leads to its
// parents, one not found leaves its whole line blank. pump runs once per lookup.
PedigreeChart BuildPedigree(const PedigreeRequest& request, const std::function<void()>& pump = {});
// The crosses (at most five listed, every crossed male cell marked) and the blank note's state.
void AnalyseCrosses(PedigreeChart& chart);
// A cross's text: the mean of the occurrences' generation values and the generations
// (" 9.38% ５x４").
std::string CrossText(double sum, int count, std::string_view generations);
// The year label of a parent: the birth year (four blanks when unknown) and the short coat name.
std::string ParentYearText(const PedigreeAncestor& parent);
// The cell whose parent a cell is (its child), or 0 for the parents of the horse.
inline int ChildPosition(int position) { return (position + 1) / 2; }

}  // namespace zk
