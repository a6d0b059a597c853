#include "analysis/ranking_view.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/rank_texts.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "core/data_file.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Quarter q of the orderings: surface 1 + q / 2, band 1 + q % 2.
constexpr std::size_t Quarter(int surface, int band) { return static_cast<std::size_t>((surface == 2 ? 2 : 0) + (band == 2 ? 1 : 0)); }

// One number for each quarter, side by side in one register: the quarters are worked out
// together (this runs for every run of every line a group orders).
using QuarterLanes = std::int32_t __attribute__((vector_size(16)));
using QuarterLanes16 = std::int16_t __attribute__((vector_size(8)));

// The two best indices of the runs that count for each quarter (an index found twice is both),
// worked out in Lanes: of 32 bits for any figures, of 16 for those read from a line's digits
// (whose higher and lower of two the processor finds in one step).
template <class Lanes>
struct QuarterBestsIn {
  using Lane = std::remove_cvref_t<decltype(std::declval<Lanes>()[0])>;
  Lanes best{}, second{};

  // From one pass over the runs; a run of 1600 m counts in both bands.
  explicit QuarterBestsIn(const std::array<RankingFigures::Run, kRankingRuns>& runs) {
    constexpr Lane kLowest = std::numeric_limits<Lane>::min(), kHighest = std::numeric_limits<Lane>::max();
    constexpr Lanes kSurface{1, 1, 2, 2};
    constexpr Lanes kShortest{1600, kLowest, 1600, kLowest}, kLongest{kHighest, 1600, kHighest, 1600};
    for (const RankingFigures::Run& r : runs) {
      // Every run offered to each quarter, as 0 where it does not count (masks of all ones or
      // none, not branches: which quarters a run counts for is no better than a guess). An index
      // of 0 or less changes nothing.
      const Lanes distance = Lanes{} + static_cast<Lane>(r.distance);
      const Lanes counts = (Lanes{} + static_cast<Lane>(r.surface) == kSurface) & (distance >= kShortest) & (distance <= kLongest);
      const Lanes index = (Lanes{} + static_cast<Lane>(r.index)) & counts;
      const Lanes lower = best < index ? best : index;
      second = second > lower ? second : lower;
      best = best > index ? best : index;
    }
  }
  // Each quarter's score: the mean of the two best rounded half up, a single one paired with
  // itself but at most 500. 0 without a counting run, without a branch for it: second is then 0
  // too, and (0 + 0 + 1) / 2 is 0.
  QuarterLanes Scores() const {
    const QuarterLanes top = __builtin_convertvector(best, QuarterLanes);
    const QuarterLanes next = __builtin_convertvector(second, QuarterLanes);
    const QuarterLanes capped = top < 500 ? top : QuarterLanes{} + 500;
    const QuarterLanes other = next == 0 ? capped : next;
    return (top + other + 1) / 2;
  }
  int Score(std::size_t q) const { return Scores()[q]; }
};
using QuarterBests = QuarterBestsIn<QuarterLanes>;
// For the runs of a line read from its digits: distances of four digits and indices of three fit
// 16 bits.
static_assert(layout::RankingLine.runDistance.width <= 4 && layout::RankingLine.runIndex.width <= 4);
using LineQuarterBests = QuarterBestsIn<QuarterLanes16>;

// The five keys packed into two words that compare as the keys do, highest first: score and
// prize, then class earnings, wins and runs (each key made unsigned order-preservingly).
struct SortKeys {
  std::uint64_t high = 0, low = 0;

  SortKeys() = default;
  static std::uint64_t Unsigned(std::int32_t v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; }
  SortKeys(int score, const RankingFigures& f) : SortKeys(score, f.prize, f.earnings, f.wins, f.starts) {}
  SortKeys(int score, std::int32_t prize, std::int32_t earnings, int wins, int starts)
      : high(Unsigned(score) << 32 | Unsigned(prize)),
        low(Unsigned(earnings) << 32 | static_cast<std::uint64_t>(wins & 0xFFFF) << 16 | static_cast<std::uint64_t>(starts & 0xFFFF)) {}
};

// Puts entries in ranking order by their keys; its room is reused from one ordering to the next.
class RankOrderer {
 public:
  // The first `limit` entries in ranking order by their keys (indices into keys), into order;
  // equal entries keep their order.
  void Order(const std::vector<SortKeys>& keys, std::vector<std::size_t>& order, std::size_t limit = std::string::npos) {
    items_.clear();
    items_.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) items_.push_back({keys[i], i});
    // The file order breaks ties, as a stable sort keeps it: the order is total.
    const auto before = [](const Item& a, const Item& b) {
      if (a.keys.high != b.keys.high) return a.keys.high > b.keys.high;
      if (a.keys.low != b.keys.low) return a.keys.low > b.keys.low;
      return a.at < b.at;
    };
    if (limit < items_.size()) {
      // Only the best are wanted: they are picked out first, then ordered.
      std::nth_element(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(limit), items_.end(), before);
      items_.resize(limit);
    }
    std::sort(items_.begin(), items_.end(), before);
    order.clear();
    order.reserve(items_.size());
    for (const Item& item : items_) order.push_back(item.at);
  }

 private:
  struct Item {
    SortKeys keys;
    std::size_t at;
  };
  std::vector<Item> items_;
};

// The first `limit` entries in ranking order by their keys (indices); equal entries keep their
// order.
std::vector<std::size_t> RankOrder(const std::vector<SortKeys>& keys, std::size_t limit = std::string::npos) {
  std::vector<std::size_t> order;
  RankOrderer().Order(keys, order, limit);
  return order;
}

// A group's share of one cohort with the keys that order its entries (one each).
struct RankedPart {
  std::vector<RankingEntry> entries;
  // Else the entries of a kept take, copied from (entries is then empty).
  std::shared_ptr<const std::vector<RankingEntry>> kept;
  std::vector<SortKeys> keys;
  bool sorted = false;             // entries and keys are in ranking order
  std::vector<std::size_t> order;  // else, once Rank has run, the entries' indices in that order

  // Entries copied from `from` (whose keys the part holds) and keys, put in ranking order, equal
  // entries keeping their order (by whoever made the part: what merges the parts then reads each
  // straight through).
  void SortFrom(const std::vector<RankingEntry>& from) {
    const std::vector<std::size_t> ranked = RankOrder(keys);
    std::vector<SortKeys> sortedKeys;
    entries.clear();
    entries.reserve(ranked.size());
    sortedKeys.reserve(ranked.size());
    for (const std::size_t i : ranked) {
      entries.push_back(from[i]);
      sortedKeys.push_back(keys[i]);
    }
    keys = std::move(sortedKeys);
    sorted = true;
  }
  // The ranking order of a part not sorted, without moving its entries.
  void Rank() {
    if (!sorted) order = RankOrder(keys);
  }
  std::size_t At(std::size_t k) const { return sorted ? k : order[k]; }
  const std::vector<RankingEntry>& Entries() const { return kept ? *kept : entries; }
};

// The keys that order an entry in the ranking of a surface and band.
SortKeys KeysOf(const RankingEntry& e, int surface, int band) {
  const RankingFigures f = RankingFigures::Of(e);
  return SortKeys(QuarterBests(f.runs).Score(Quarter(surface, band)), f);
}

// The horse ids a group has taken of a cohort (views of ids that outlive it), at most `most`,
// found by their hashes in an open table: a group takes hundreds of each cohort.
class IdSet {
 public:
  // Emptied, with room for most ids (its room reused).
  void Clear(std::size_t most) { slots_.assign(std::bit_ceil(2 * most + 2), std::nullopt); }
  // False when id is there already.
  bool Insert(std::string_view id) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(id) & mask;; at = (at + 1) & mask) {
      if (!slots_[at]) {
        slots_[at] = id;
        return true;
      }
      if (*slots_[at] == id) return false;
    }
  }

 private:
  std::vector<std::optional<std::string_view>> slots_;
};

// The four orderings of a cohort for a group (turf and dirt, each band), from one pass over it.
class GroupKeys {
 public:
  GroupKeys() { Clear(); }
  // The keys of the next line from its figures.
  void Add(const RankingFigures& f) {
    AddScores(QuarterBests(f.runs).Scores());
    totals_.push_back(f);
  }
  // The keys of every line of the bytes of a ranking file in place of those held, read straight
  // from the bytes (the totals that break ties read only of the lines that come to them); false
  // when a line is garbled or the file outdated or short.
  bool ReadFile(std::string_view bytes) {
    Clear();
    bytes_ = bytes;
    const long long count = RankingLineCount(bytes);
    if (count < 0) return false;
    lineTotals_.assign(static_cast<std::size_t>(count), LineTotals());
    scores_.reserve(static_cast<std::size_t>(count));
    std::array<RankingFigures::Run, kRankingRuns> runs;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      if (!ReadRankingRuns(RankingLineAt(bytes, i), runs)) return false;
      AddScores(LineQuarterBests(runs).Scores());
    }
    return true;
  }
  std::size_t Size() const { return scores_.size(); }
  // The (at most n) entries taken: the best of each ordering in turn, each horse once.
  template <class IdOf>
  std::vector<std::size_t> Taken(std::size_t n, IdOf idOf) {
    BestOfEach(n, Floors(n));
    std::vector<std::size_t> taken;
    ids_.Clear(n);
    for (std::size_t k = 0; k < n && taken.size() < n; ++k) {
      for (std::size_t q = 0; q < 4 && taken.size() < n; ++q) {
        if (k >= lists_[q].size()) continue;
        const std::size_t i = lists_[q][k];
        if (ids_.Insert(idOf(i))) taken.push_back(i);
      }
    }
    return taken;
  }

 private:
  static constexpr int kScores = 1024;  // the scores counted

  void Clear() {
    scores_.clear();
    totals_.clear();
    counts_.assign(4 * kScores, 0);
    uncounted_ = false;
  }
  // The line's score in each ordering, counted.
  void AddScores(const QuarterLanes& scores) {
    scores_.push_back(scores);
    for (std::size_t q = 0; q < 4; ++q) {
      if (scores[q] < 0 || scores[q] >= kScores) {
        uncounted_ = true;
      } else {
        ++counts_[q * kScores + static_cast<std::size_t>(scores[q])];
      }
    }
  }
  // The keys of line i with its score: its prize, earnings, wins and runs read from the bytes
  // once (the orderings that come to the line share them).
  SortKeys KeysAt(std::size_t i, int score) {
    if (!totals_.empty()) return SortKeys(score, totals_[i]);
    LineTotals& t = lineTotals_[i];
    if (!t.read) {
      RankingFigures f;
      ReadRankingTotals(RankingLineAt(bytes_, i), f);
      t = {true, f.prize, SortKeys(0, f).low};
    }
    SortKeys keys(score, t.prize, 0, 0, 0);
    keys.low = t.low;
    return keys;
  }
  // For each ordering, the n-th best score (lines scoring below it cannot be among the best n),
  // from the counts of the lines of each score; the lowest int when every line is wanted or a
  // score lies outside what is counted.
  std::array<int, 4> Floors(std::size_t n) const {
    std::array<int, 4> floors;
    floors.fill(std::numeric_limits<int>::min());
    if (n >= scores_.size() || uncounted_) return floors;
    for (std::size_t q = 0; q < 4; ++q) {
      std::size_t seen = 0;
      for (int score = kScores - 1; score >= 0 && seen < n; --score) {
        seen += counts_[q * kScores + static_cast<std::size_t>(score)];
        if (seen >= n) floors[q] = score;
      }
    }
    return floors;
  }
  // The best n of each ordering q (line numbers, in order) into lists_[q], of the lines scoring at
  // least floors[q]: those lines found for all four in one pass.
  void BestOfEach(std::size_t n, const std::array<int, 4>& floors) {
    const QuarterLanes bar{floors[0], floors[1], floors[2], floors[3]};
    for (std::vector<std::size_t>& c : candidates_) c.clear();
    for (std::size_t i = 0; i < scores_.size(); ++i) {
      const QuarterLanes in = scores_[i] >= bar;
      std::uint64_t any[2];
      std::memcpy(any, &in, sizeof any);
      if ((any[0] | any[1]) == 0) continue;
      for (std::size_t q = 0; q < 4; ++q) {
        if (in[q]) candidates_[q].push_back(i);
      }
    }
    for (std::size_t q = 0; q < 4; ++q) {
      keys_.clear();
      for (const std::size_t i : candidates_[q]) keys_.push_back(KeysAt(i, scores_[i][q]));
      orderer_.Order(keys_, lists_[q], n);
      for (std::size_t& o : lists_[q]) o = candidates_[q][o];
    }
  }

  // Room reused from cohort to cohort: the counts of the lines of each score in each ordering
  // (uncounted_: a score lay outside them), the lines that may be among the best of each ordering
  // and the keys of one's, the best of each ordering and the ids taken.
  std::vector<std::uint32_t> counts_;
  bool uncounted_ = false;
  std::array<std::vector<std::size_t>, 4> candidates_;
  std::vector<SortKeys> keys_;
  RankOrderer orderer_;
  std::array<std::vector<std::size_t>, 4> lists_;
  IdSet ids_;

  std::vector<QuarterLanes> scores_;        // each line's score in each ordering
  std::vector<RankingFigures> totals_;      // each line's figures, when added from figures
  std::string_view bytes_;                  // else the file's bytes, the totals read from them
  // The prize and the low keys (class earnings, wins, runs) of each line of the bytes, once read.
  struct LineTotals {
    bool read = false;
    std::int32_t prize = 0;
    std::uint64_t low = 0;
  };
  std::vector<LineTotals> lineTotals_;
};

// What a cohort's files are read with, kept from cohort to cohort by each thread: their room is
// reused.
struct GroupScratch {
  WholeFile file;
  GroupKeys keys;
};

// Each thread's scratch for reading cohorts.
GroupScratch& ThreadScratch() {
  thread_local GroupScratch scratch;
  return scratch;
}

// The entries a group takes of a cohort from the bytes of its ranking file: every line read for
// its figures and scored, only the lines taken parsed. Nothing when a line is garbled or the file
// outdated or short.
std::optional<std::vector<RankingEntry>> GroupEntriesOfFile(std::string_view bytes, std::string_view ageText,
                                                            std::size_t n, GroupKeys& keys) {
  if (!keys.ReadFile(bytes)) return std::nullopt;
  if (keys.Size() <= 1) return ParseRankingFile(bytes, ageText);
  const std::vector<std::size_t> lines =
      keys.Taken(n, [&](std::size_t k) { return Read(RankingLineAt(bytes, k), layout::RankingLine.horseId); });
  // Each line taken parsed in place (its figures were read, so it is sound).
  std::vector<RankingEntry> taken(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!ParseRankingLineInto(RankingLineAt(bytes, lines[k]), ageText, taken[k])) return std::nullopt;
  }
  return taken;
}

bool AnyBucketFile(int year) {
  const std::string y = std::to_string(year);
  return std::any_of(NameBucketKeys().begin(), NameBucketKeys().end(),
                     [&](const std::string& k) { return FileExists(HorseRecordFile(y, k)); });
}

// One cohort of a load: its files as read, before what they say is applied. Reading touches no
// program-wide state, so the cohorts of a group are read side by side.
struct CohortRead {
  int birthYear;
  std::string year, ageText;
  std::optional<std::size_t> groupTake;  // a group's share of the cohort; nothing: the whole cohort
  std::string takeKey;                   // what a group's take is kept under
  // What a group took of the cohort before, while its files are unchanged (nothing read then).
  std::optional<RankingState::GroupTake> kept;

  bool missing = false;                  // no ranking file
  std::exception_ptr failure;            // what reading threw on a worker, thrown when applied
  bool periodGarbled = false;
  std::optional<RankingPeriod> period;
  std::optional<std::vector<RankingEntry>> entries;  // nothing: outdated, short or garbled
  // A group's take as it is to be kept (made by the reader, beside the others' reading), with
  // the versions of the files it came from.
  std::optional<RankingState::GroupTake> toKeep;
  std::optional<FileVersions> versions;
  // A group's entries with the keys that order them in the ranking of orderSurface and
  // orderBand, put in that order by the reader too (entries then holds nothing).
  int orderSurface = 0, orderBand = 0;
  std::optional<RankedPart> ranked;

  CohortRead(int birth, std::string_view age, std::optional<std::size_t> take = std::nullopt)
      : birthYear(birth), year(std::to_string(birth)), ageText(age), groupTake(take) {
    if (groupTake) takeKey = RankingFile(year) + '\n' + ageText + '\n' + std::to_string(*groupTake);
  }

  // Reads the files (unless kept or without a ranking folder), with scratch's room.
  void Read(GroupScratch& scratch) {
    const std::string path = RankingFile(year);
    if (kept || path.empty()) return;
    const std::int64_t started = FileVersions::NowNanoseconds();
    ReadWholeFile(path, scratch.file);
    missing = scratch.file.missing;
    if (missing) return;
    if (!scratch.file.error.empty()) throw FileError(EIO, scratch.file.error);
    period = ReadRankingPeriod(year);
    periodGarbled = !period && FileExists(RankingPeriodFile(year));
    if (periodGarbled) return;
    if (!groupTake) {
      entries = ParseRankingFile(scratch.file.bytes, ageText);
      return;
    }
    entries = GroupEntriesOfFile(scratch.file.bytes, ageText, *groupTake, scratch.keys);
    if (entries) {
      // The part copied from the take in ranking order; the take kept in the order taken (a later
      // load orders it for its own surface and band).
      RankedPart& part = ranked.emplace();
      part.keys.reserve(entries->size());
      for (const RankingEntry& e : *entries) part.keys.push_back(KeysOf(e, orderSurface, orderBand));
      part.SortFrom(*entries);
      // (entries then holds nothing, the part holds them)
      toKeep = {std::make_shared<const std::vector<RankingEntry>>(std::move(*entries)),
                period ? std::optional<std::string>(period->next) : std::nullopt};
      versions.emplace(std::vector<std::string>{path, RankingPeriodFile(year)}, started);
    }
  }
};

// The cohort's entries from what was read of its files (on the calling thread, in the cohorts'
// order; not for a kept take): the period's date noted and a group's take kept; an outdated, short or garbled file is
// deleted with its period file (outdated set) and reads as nothing.
std::optional<std::vector<RankingEntry>> ApplyCohort(CohortRead& read, bool& outdated) {
  outdated = false;
  if (read.failure) std::rethrow_exception(read.failure);
  if (RankingFile(read.year).empty() || read.missing) return std::nullopt;
  if (!read.periodGarbled) {
    PumpWait();
    if (read.entries) {
      if (read.period) Ranking.RankingPeriodTo = read.period->next;
      if (read.toKeep) Ranking.GroupTakes.Keep(read.takeKey, std::move(*read.toKeep), std::move(*read.versions));
      if (read.ranked) return std::move(read.ranked->entries);
      return std::move(read.entries);
    }
  }
  DeleteCohortRanking(read.year);
  outdated = true;
  return std::nullopt;
}

void LoadOneCohort(std::string_view item) {
  const int age = AgeOfItem(item);
  if (age < 0) return;
  const int birthYear = Core.TodayYear - age;
  bool outdated = false;
  CohortRead read(birthYear, AgeTextOfItem(item));
  read.Read(ThreadScratch());
  if (auto entries = ApplyCohort(read, outdated)) {
    Ranking.Entries = std::move(*entries);
    return;
  }
  bool compute = true;
  if (outdated) {
    compute = AskYesNo({J("翠駆のバージョンアップにともない、旧バージョンで算出"),
                        J("したランキングは削除されました。改めて算出します。"), J("（２～６分ほど時間を要します）")}) == 1;
  }
  Ranking.Entries.clear();
  if (compute) ComputeCohortRanking(birthYear);
}

// A group's entries as its cohorts gave them, each cohort's in a part of its own with the keys
// that order them for a surface and band.
struct GroupParts {
  std::vector<RankedPart> parts;
  int surface = 0, band = 0;
};

// Into the ranking table, in ranking order for the page's surface and band: the parts' entries
// ordered as SortRanking orders them put together, each copied once. Each part in ranking order,
// the table is their merge: of the parts' first entries not yet taken, the highest, the earliest
// part's among equals (so that equal entries keep the parts' order, as a sort of them all
// would).
void OrderGroup(GroupParts&& group) {
  std::size_t count = 0;
  const bool reorder = group.surface != Analysis.RankingSurface || group.band != Analysis.RankingDistance;
  for (RankedPart& part : group.parts) {
    const std::vector<RankingEntry>& entries = part.Entries();
    count += entries.size();
    if (reorder) {
      part.sorted = false;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        part.keys[i] = KeysOf(entries[i], Analysis.RankingSurface, Analysis.RankingDistance);
      }
    }
  }
  std::optional<WaitScope> wait;
  if (count >= 2) wait.emplace(J("競走馬を並び替えています"));
  // Each part's place in its ranking order, with the keys of the entry there.
  struct Head {
    SortKeys keys;
    RankedPart* part;
    std::size_t k = 0;
    // False when the part is done.
    bool Load() {
      if (k == part->keys.size()) return false;
      keys = part->keys[part->At(k)];
      return true;
    }
  };
  std::vector<Head> heads;
  for (RankedPart& part : group.parts) {
    part.Rank();
    if (Head head{SortKeys(), &part}; head.Load()) heads.push_back(head);
  }
  // A tournament over the heads (in the parts' order): each node holds the better of its two
  // children's heads, kNone for none. Taking an entry replays only the taken head's path, one
  // comparison a level rather than one a part.
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const auto better = [&heads](std::size_t a, std::size_t b) {
    if (a == kNone || b == kNone) return a == kNone ? b : a;
    const SortKeys& x = heads[a].keys;
    const SortKeys& y = heads[b].keys;
    if (x.high != y.high) return x.high > y.high ? a : b;
    if (x.low != y.low) return x.low > y.low ? a : b;
    return std::min(a, b);  // equal entries: the earlier part's first
  };
  const std::size_t leaves = std::bit_ceil(std::max<std::size_t>(heads.size(), 1));
  std::vector<std::size_t> tree(2 * leaves, kNone);
  for (std::size_t h = 0; h < heads.size(); ++h) tree[leaves + h] = h;
  for (std::size_t node = leaves - 1; node >= 1; --node) tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  Ranking.Entries.clear();
  Ranking.Entries.reserve(count);
  for (std::size_t best = tree[1]; best != kNone; best = tree[1]) {
    Head& head = heads[best];
    const std::size_t at = head.part->At(head.k++);
    if (head.part->kept) {
      Ranking.Entries.push_back((*head.part->kept)[at]);
    } else {
      Ranking.Entries.push_back(std::move(head.part->entries[at]));
    }
    if (!head.Load()) tree[leaves + best] = kNone;
    for (std::size_t node = (leaves + best) / 2; node >= 1; node /= 2) {
      tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    }
  }
}

GroupParts LoadGroup(const std::vector<std::string>& items, const CohortGroup& group) {
  GroupParts merged;
  merged.surface = Analysis.RankingSurface;
  merged.band = Analysis.RankingDistance;
  std::string date = kNoDate;
  enum class Mode { kAsk, kComputeAll, kNever } mode = Mode::kAsk;
  bool messagePending = true;
  // The group's cohorts, read side by side: what was kept of them is found first, the others'
  // files read (and the takes picked out) on workers; what they hold is then applied in order.
  std::vector<CohortRead> reads;
  reads.reserve(items.size());
  std::vector<CohortRead*> unkept;
  for (std::size_t i = kFirstCohortItem; i < items.size(); ++i) {
    const int age = AgeOfItem(items[i]);
    if (age < 0 || age > group.maxAge) break;
    CohortRead& read = reads.emplace_back(Core.TodayYear - age, AgeTextOfItem(items[i]), group.perCohort);
    read.orderSurface = merged.surface;
    read.orderBand = merged.band;
    if (const RankingState::GroupTake* kept = Ranking.GroupTakes.Find(read.takeKey)) read.kept = *kept;
  }
  for (CohortRead& read : reads) {
    if (!read.kept) unkept.push_back(&read);
  }
  // Workers are started only when there is something to read.
  if (!unkept.empty()) {
    ParallelFor(
        unkept.size(),
        [&unkept](std::size_t i) {
          // A failure is thrown where the cohort is applied, after those before it, as a loop over
          // the cohorts would have met it.
          try {
            unkept[i]->Read(ThreadScratch());
          } catch (...) {
            unkept[i]->failure = std::current_exception();
          }
        },
        [] { PumpWait(); });
  }
  for (CohortRead& read : reads) {
    if (read.kept) {
      // What the group took of the cohort before, copied into the table when it is ordered.
      RankedPart& part = merged.parts.emplace_back();
      part.kept = read.kept->entries;
      part.keys.reserve(part.kept->size());
      for (const RankingEntry& e : *part.kept) part.keys.push_back(KeysOf(e, merged.surface, merged.band));
      if (read.kept->periodNext && *read.kept->periodNext > date) date = *read.kept->periodNext;
      continue;
    }
    Ranking.RankingPeriodTo = kNoDate;
    const int birthYear = read.birthYear;
    const std::string& ageText = read.ageText;
    bool outdated = false;
    std::optional<std::vector<RankingEntry>> staged = ApplyCohort(read, outdated);
    const bool selected = staged.has_value();
    if (outdated && messagePending) {
      ShowLines({J("翠駆のバージョンアップにともない、旧バージョンで算出"), J("したランキングは削除されました。"),
                 J("お手数ですが、改めて算出してください。")});
      messagePending = false;
    }
    if (!staged) {
      if (mode == Mode::kAsk && (ageText != J("２") || Core.TodayMonth > 5) && AnyBucketFile(birthYear)) {
        const bool yes = AskYesNo({ageText + J("歳馬のランキングは、まだ算出されていません。"),
                                   J("算出しますか？（２～６分ほど時間を要します）")}) == 1;
        mode = yes ? Mode::kComputeAll : Mode::kNever;
        if (yes) messagePending = false;
      }
      if (mode == Mode::kComputeAll) {
        if (!ComputeCohortRanking(birthYear)) mode = Mode::kNever;
        if (!Ranking.Entries.empty()) {
          for (RankingEntry& e : Ranking.Entries) e.sexAge = e.SexText() + ageText;
          staged = std::move(Ranking.Entries);
        }
        Ranking.Entries.clear();
      }
    }
    if (staged) {
      RankedPart& part = merged.parts.emplace_back();
      part.entries = !selected && staged->size() > 1 ? SelectGroupEntries(*staged, group.perCohort) : std::move(*staged);
      if (read.ranked && read.ranked->keys.size() == part.entries.size()) {
        // Ordered by the reader.
        part.keys = std::move(read.ranked->keys);
        part.sorted = true;
      } else {
        part.keys.reserve(part.entries.size());
        for (const RankingEntry& e : part.entries) part.keys.push_back(KeysOf(e, merged.surface, merged.band));
      }
    }
    if (Ranking.RankingPeriodTo > date) date = Ranking.RankingPeriodTo;
  }
  Ranking.Entries.clear();
  Ranking.RankingPeriodTo = date;
  return merged;
}

}  // namespace

int RankScoreBest(const RankingEntry& entry, int surface, int band) {
  return QuarterBests(RankingFigures::Of(entry).runs).best[Quarter(surface, band)];
}

int RankScoreTwoBest(const RankingEntry& entry, int surface, int band) {
  return QuarterBests(RankingFigures::Of(entry).runs).Score(Quarter(surface, band));
}

void SortRankingEntries(std::vector<RankingEntry>& entries, int surface, int band) {
  std::vector<SortKeys> keys;
  keys.reserve(entries.size());
  for (const RankingEntry& e : entries) keys.push_back(KeysOf(e, surface, band));
  const std::vector<std::size_t> order = RankOrder(keys);
  std::vector<RankingEntry> sorted;
  sorted.reserve(entries.size());
  for (std::size_t i : order) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

void SortRanking() {
  if (Ranking.Entries.size() < 2) return;
  WaitScope wait(J("競走馬を並び替えています"));
  SortRankingEntries(Ranking.Entries, Analysis.RankingSurface, Analysis.RankingDistance);
}

std::vector<RankingEntry> SelectGroupEntries(const std::vector<RankingEntry>& cohort, std::size_t n) {
  GroupKeys keys;
  for (const RankingEntry& e : cohort) keys.Add(RankingFigures::Of(e));
  std::vector<RankingEntry> taken;
  for (const std::size_t i : keys.Taken(n, [&](std::size_t k) { return std::string_view(cohort[k].horseId); })) {
    taken.push_back(cohort[i]);
  }
  return taken;
}

std::optional<CohortGroup> GroupOfItem(std::string_view item) {
  const std::string_view t = item.substr(std::min<std::size_t>(1, item.size()), 6);
  if (t == J("2～6歳")) return CohortGroup{6, 500};
  if (t == J("2～9歳")) return CohortGroup{9, 300};
  if (t == J("全馬齢")) return CohortGroup{99, 100};
  return std::nullopt;
}

std::string AgeTextOfItem(std::string_view item) {
  return item.size() < 3 ? std::string() : std::string(item.substr(1, 2));
}

int AgeOfItem(std::string_view item) {
  if (GroupOfItem(item)) return -1;
  const auto age = ParseInt(ToHalfWidth(AgeTextOfItem(item)));
  return age && *age > 0 ? *age : -1;
}

std::string LoadRanking(const std::vector<std::string>& items, int selected) {
  if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) return {};
  Ranking.RankingPeriodTo = kNoDate;
  WaitScope wait(J("ランキングを設定しています"));
  const std::string& item = items[static_cast<std::size_t>(selected)];
  if (const auto group = GroupOfItem(item)) {
    GroupParts parts = LoadGroup(items, *group);
    PumpWait();
    Analysis.RankingCohort = selected;
    OrderGroup(std::move(parts));  // as SortRanking orders the table, each entry moved once
  } else {
    LoadOneCohort(item);
    PumpWait();
    Analysis.RankingCohort = selected;
    SortRanking();
  }
  return Ranking.RankingPeriodTo == kNoDate ? std::string() : RankingDateLabel(Ranking.RankingPeriodTo);
}

std::string RankingDateLabel(std::string_view date) {
  if (date.size() < 8) return {};
  const auto part = [&](std::size_t at, std::size_t n) {
    return ToFullWidth(std::to_string(ParseInt(date.substr(at, n)).value_or(0)));
  };
  return J("（") + part(0, 4) + J("年") + part(4, 2) + J("月") + part(6, 2) + J("日現在）");
}

std::string RankingHeading(int surface, int band) {
  if (surface == 2) {
    return band == 2 ? J("競走馬「ダート（短距離）」SP指数ランキング") : J("競走馬「ダート（中長距離）」SP指数ランキング");
  }
  return band == 2 ? J("競走馬「芝（短距離）」スピード指数ランキング") : J("競走馬「芝（中長距離）」スピード指数ランキング");
}

std::vector<RankingGridRow> RankingGridRows() {
  const int s = Analysis.RankingSurface, b = Analysis.RankingDistance;
  std::vector<RankingGridRow> rows;
  Ranking.ShownRows.clear();
  TiedRanks ranks;
  int previousScore = -1;
  for (const RankingEntry& e : Ranking.Entries) {
    const int score = RankScoreTwoBest(e, s, b);
    const std::string sex = e.SexText();
    if (score <= 0) continue;
    if (Analysis.RankingSex == 2 && sex != J("牡") && sex != J("ｾﾝ")) continue;
    if (Analysis.RankingSex == 3 && sex != J("牝")) continue;
    if (Analysis.RankingJraOnly && !e.IsJra()) continue;
    if (Analysis.RankingActiveOnly && e.retired == "1") continue;
    const int best = RankScoreBest(e, s, b);
    RankingGridRow row;
    row[0] = ranks.Next(score == previousScore);
    row[1] = " " + e.name + "(" + e.sexAge + ")";
    std::string scoreText = RightDigits(score, 3);
    scoreText = score < 1 ? std::string("----") : scoreText.insert(2, ".");
    row[2] = " " + scoreText + "(" + (best < 1 ? std::string("--") : RightDigits((best + 5) / 10, 2)) + ")";
    row[3] = RightDigits(e.TotalRuns(), 3);
    row[4] = RightDigits(e.TotalWins(), 3);
    row[5] = RightDigits((e.earnings + 50) / 100, 6);
    row[6] = PrizeTenThousandsText(e.prize, 8);
    static const std::array<const char*, 4> regions{"美浦", "栗東", "地方", "外国"};
    const int a = ParseInt(e.affiliation).value_or(0);
    row[7] = " " + (a >= 1 && a <= 4 ? J(regions[static_cast<std::size_t>(a - 1)]) : J("　　"));
    row[8] = e.retired != "0" && e.IsJra() ? J(" 引退") : J(" 　　");
    rows.push_back(std::move(row));
    Ranking.ShownRows.push_back({e.name, e.horseId});
    previousScore = score;
  }
  return rows;
}

}  // namespace zk
