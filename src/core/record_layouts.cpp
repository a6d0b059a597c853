/*
 * Builds the bytes of a fixed-width field, pads them and copies as much as fits into a record, and
 * lists every layout once with its name, length and fields (taken by FieldsOf) for checks and
 * tools.
 */
#include "core/record_layouts.h"

#include <algorithm>
#include <string>

#include "platform/text/cp932.h"

namespace zk {

bool Write(std::span<char> record, const Field& field, std::string_view text, std::string_view pad) {
  // An empty pad would never make bytes longer, so the loop below would not end.
  if (pad.empty()) pad = " ";
  // The field's bytes in full, then as much of them as the record holds.
  std::string bytes(LeftBytes(text, field.width));
  while (bytes.size() + pad.size() <= field.width) bytes.append(pad);
  // What is left after the last whole pad becomes ASCII blanks: width 5, text "ab" and a two-byte
  // pad give "ab" plus the pad (4 bytes), then one ' '.
  bytes.resize(field.width, ' ');
  if (field.offset >= record.size()) return false;
  // A record of 10 bytes and a field at 8 of width 5 take 2 bytes, and false is returned.
  const std::size_t room = std::min(field.width, record.size() - field.offset);
  std::copy_n(bytes.data(), room, record.data() + field.offset);
  return room == field.width;
}

namespace {

template <class Layout>
LayoutInfo Info(const Layout& l) {
  return {Layout::kName, Layout::kLength, FieldsOf(l)};
}

}  // namespace

const std::vector<LayoutInfo>& AllLayouts() {
  using namespace layout;
  // Built once, at the first call, and shared by every later call.
  static const std::vector<LayoutInfo> all = {
      Info(RaceKey), Info(RA), Info(SE), Info(HR), Info(HRSingleEntry), Info(HRPairEntry), Info(HRTrioEntry),
      Info(HRTrifectaEntry), Info(O1), Info(O2), Info(O3), Info(O4), Info(O5), Info(O6), Info(DM), Info(UM),
      Info(UMAncestorEntry), Info(KS), Info(CH), Info(GradedWinEntry), Info(StatsBlockEntry), Info(BR), Info(BN),
      Info(HN), Info(SK), Info(RC), Info(HC), Info(YS), Info(TK), Info(TKNomineeEntry), Info(WE), Info(TC),
      Info(CC), Info(WH), Info(AV), Info(JC), Info(KeibadouOdds), Info(KeibadouWorkoutEntry), Info(KeibadouCard),
      Info(KeibadouResult), Info(KeibadouComment), Info(RaceIndexEntry), Info(DeferredIndexEntry),
      Info(CornerJobEntry), Info(RaceDayLine), Info(BaseTimeLine), Info(RankingHeader), Info(RankingLine),
      Info(GameListEntry), Info(TeamEntry), Info(TeamExchange), Info(CourseRecordBlock), Info(RetiredHorseLine),
      Info(TeamHorseCell), Info(TeamSireCell), Info(TeamPersonCell), Info(IndexCache), Info(IndexCacheBlock),
      Info(IndexCacheGoingLine), Info(IndexCacheRunnerLine),
      Info(LegacyPastRun), Info(LegacyHorse), Info(LegacyRunner), Info(LegacyCard), Info(LegacyCardOverflow),
      Info(LegacyNominee), Info(LegacySpecialCard), Info(LegacyResultEntry), Info(LegacySinglePay),
      Info(LegacyPairPay), Info(LegacyTrioPay), Info(LegacyResult), Info(LegacyResultOverflow), Info(LegacyPayout),
      Info(LegacyGradedWin), Info(LegacyJockey), Info(LegacyTrainer),
  };
  return all;
}

}  // namespace zk
