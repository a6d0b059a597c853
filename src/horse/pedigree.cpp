/*
 * Fills a five-generation pedigree chart by walking breeding-horse records depth first from the
 * two parents, then finds the inbreeding crosses among the chart's male cells. BuildPedigree
 * clears and fills the sire's half, then the dam's, through BuildHalf and the recursive Visit, and
 * each lookup goes through LookupBreedingHorse. AnalyseCrosses must run after both halves are in
 * place, because it compares every male cell with the rest. CrossText and ParentYearText format
 * the window's labels from the finished chart.
 */
#include "horse/pedigree.h"

#include <cmath>
#include <cstdio>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using layout::HN;

// Blood share in percent of one ancestor in generation g (index 0 unused): 100 for g 1, halving
// each generation down to 6.25 for g 5; CrossText averages these.
constexpr double kGenerationValue[6] = {0, 100, 50, 25, 12.5, 6.25};

std::string FullWidthDigit(int g) { return ToFullWidth(std::to_string(g)); }

// The name of a fixed field, trimmed and cut to 36 characters.
std::string CellName(std::string_view field) { return std::string(LeftChars(TrimFixedName(field), 36)); }

// Fills cell (g, p) from the record of number, then recurses into its sire at 2p-1 (kind 1) and
// its dam at 2p (kind 2), depth first, stopping after generation 5.
void Visit(PedigreeChart& chart, int g, int p, std::uint8_t kind, const std::string& number,
           const std::function<void()>& pump) {
  // pump runs before each lookup, whether or not the record is found.
  if (pump) pump();
  BreedingLookupResult r;
  if (!LookupBreedingHorse(kind, number, r)) return;  // the entry keeps its preset; its line stays blank
  PedigreeAncestor& a = chart.At(g, p);
  a.Name = r.Name;
  a.BreedingNo = r.BreedingNo;
  a.BirthYear = r.BirthYear;
  a.CoatCode = r.CoatCode;
  if (g >= 5) return;
  Visit(chart, g + 1, 2 * p - 1, 1, r.SireNo, pump);
  Visit(chart, g + 1, 2 * p, 2, r.DamNo, pump);
}

void BuildHalf(PedigreeChart& chart, int half, const std::string& name, const std::string& number,
               const std::function<void()>& pump) {
  // Cell (1, half) is the parent itself: it starts with the request's name, which stays when the
  // parent's record is not found and is replaced by the record's name when it is.
  PedigreeAncestor& parent = chart.At(1, half);
  parent = PedigreeAncestor{};
  parent.Name = CellName(name);
  // Clears this half's share of generations 2 to 5, where generation g has 2^(g-1) cells per half
  // starting at (half-1)*width+1; for g 3 and half 2 that is positions 5 to 8.
  for (int g = 2; g <= 5; ++g) {
    const int width = 1 << (g - 1);
    for (int p = 1; p <= width; ++p) chart.At(g, (half - 1) * width + p) = PedigreeAncestor{};
  }
  // The half number doubles as the breeding kind: 1 looks the sire up among stallions, 2 the dam
  // among mares.
  Visit(chart, 1, half, static_cast<std::uint8_t>(half), number, pump);
}

}  // namespace

bool LookupBreedingHorse(std::uint8_t kind, std::string_view breedingNo, BreedingLookupResult& out) {
  // Reset first, so every false return leaves out at its default values.
  out = BreedingLookupResult{};
  if (!IsDigitField(breedingNo, HN.breedingNo.width)) return false;
  std::string path;
  const std::int64_t at = FindBreedingRecord(kind, breedingNo, path);
  // A negative offset means the number has no record in the store.
  if (at < 0) return false;
  const std::string r = ReadFileBytes(path, at, kBreedingHorseRecordLength);
  out.Name = CellName(Read(r, HN.name));
  out.BreedingNo = std::string(breedingNo);
  out.BirthYear = std::string(Read(r, HN.birthYear));
  out.CoatCode = std::string(Read(r, HN.coat));
  out.SireNo = std::string(Read(r, HN.sireNo));
  out.DamNo = std::string(Read(r, HN.damNo));
  return true;
}

PedigreeChart BuildPedigree(const PedigreeRequest& request, const std::function<void()>& pump) {
  PedigreeChart chart;
  RecordFileCache cache;  // each bucket file is read once for the whole chart
  BuildHalf(chart, 1, request.SireName, request.SireNo, pump);
  BuildHalf(chart, 2, request.DamName, request.DamNo, pump);
  // Runs only after both halves are filled, since crosses are found by comparing cells across the
  // whole chart.
  AnalyseCrosses(chart);
  return chart;
}

std::string CrossText(double sum, int count, std::string_view generations) {
  // Mean share times 100, rounded half up, then shown with two decimals by inserting a point after
  // the second character: 5x4 gives (6.25 + 12.5) / 2 = 9.375, n 938, " 938", " 9.38".
  const long long n = static_cast<long long>(std::floor(sum / count * 100 + 0.5));
  char digits[16];
  std::snprintf(digits, sizeof digits, "%4lld", n);
  std::string d = digits;
  d.insert(2, ".");
  return d + "% " + std::string(generations);
}

// Only male cells (odd positions) are compared, matching on name and birth year. Each male cell
// that is not blank and not yet counted is checked against every other male cell from its own
// generation onward. Each match adds that generation's share and an "x" with its full-width
// number, and marks both cells' male ancestors, so that those ancestors are not reported as
// crosses of their own.
void AnalyseCrosses(PedigreeChart& chart) {
  chart.crossed.fill(false);
  chart.crosses.clear();
  std::array<bool, 62> counted{};
  // Index of the n-th male cell of generation g, which sits at position 2n-1; generation g holds
  // 2^(g-1) of them.
  auto male = [](int g, int n) { return PedigreeChart::Index(g, 2 * n - 1); };
  // The cell and its male ancestors within the chart: crossed and counted.
  auto markLine = [&](int g, int n) {
    chart.crossed[static_cast<std::size_t>(male(g, n))] = true;
    for (int k = 1; g + k <= 5; ++k) {
      // k generations back, the ancestors of position 2n-1 fill positions (2n-2)*2^k+1 to
      // (2n-1)*2^k, and their male cells are m from first to last; for g 4, n 2, k 1 this is m 3,
      // position 5 of generation 5.
      const int first = (1 << k) * (n - 1) + 1, last = (1 << k) * (n - 1) + (1 << (k - 1));
      for (int m = first; m <= last; ++m) {
        chart.crossed[static_cast<std::size_t>(male(g + k, m))] = true;
        counted[static_cast<std::size_t>(male(g + k, m))] = true;
      }
    }
  };
  for (int g = 1; g <= 5; ++g) {
    for (int n = 1; n <= (1 << (g - 1)); ++n) {
      const PedigreeAncestor& cell = chart.cells[static_cast<std::size_t>(male(g, n))];
      // Skips blank cells and cells already matched or lying on a crossed line.
      if (cell.Name.empty() || counted[static_cast<std::size_t>(male(g, n))]) continue;
      double sum = kGenerationValue[g];
      int count = 1;
      std::string generations = FullWidthDigit(g);
      for (int g2 = g; g2 <= 5; ++g2) {
        for (int n2 = 1; n2 <= (1 << (g2 - 1)); ++n2) {
          if (g2 == g && n2 == n) continue;
          const PedigreeAncestor& other = chart.cells[static_cast<std::size_t>(male(g2, n2))];
          if (other.Name != cell.Name || other.BirthYear != cell.BirthYear) continue;
          ++count;
          sum += kGenerationValue[g2];
          generations += "x" + FullWidthDigit(g2);
          markLine(g, n);
          markLine(g2, n2);
          counted[static_cast<std::size_t>(male(g2, n2))] = true;
        }
      }
      // A cross needs two or more occurrences; only the first five found are listed, though later
      // ones are still marked.
      if (count >= 2 && chart.crosses.size() < 5) chart.crosses.emplace_back(cell.Name, CrossText(sum, count, generations));
    }
  }
  // The blank note's state depends only on the sixteen male cells of generation 5; a blank female
  // cell does not clear it.
  chart.fifthGenerationComplete = true;
  for (int n = 1; n <= 16; ++n) {
    if (chart.cells[static_cast<std::size_t>(male(5, n))].Name.empty()) chart.fifthGenerationComplete = false;
  }
}

std::string ParentYearText(const PedigreeAncestor& parent) {
  // A year of "0000", or no year, becomes four spaces so the label keeps its width; the coat name
  // follows only for a known code.
  std::string t = parent.BirthYear == "0000" || parent.BirthYear.empty() ? std::string(4, ' ') : parent.BirthYear;
  if (parent.CoatCode != "00" && !parent.CoatCode.empty()) t += " " + CoatColourShort(parent.CoatCode);
  return t;
}

}  // namespace zk
