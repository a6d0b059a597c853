/*
 * Checks the record layout tables and the Read and Write helpers built on them. The first tests
 * walk every layout and the data service's list of record kinds to prove that each field is named,
 * sized and inside its record, and that repeated fields match the lengths of their entry layouts.
 * The last three show that Read and Write clip at the record's end, that Write pads and cuts, and
 * that fields written through a layout read back at the expected byte offsets.
 */
#include "core/record_layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// Layout names must be unique, every layout needs a length and at least one field, and field names
// must be unique within a layout.
TEST(RecordLayouts, EveryFieldLiesInsideItsRecord) {
  std::set<std::string_view> layoutNames;
  for (const LayoutInfo& l : AllLayouts()) {
    SCOPED_TRACE(std::string(l.name));
    EXPECT_TRUE(layoutNames.insert(l.name).second) << "layout named twice";
    ASSERT_GT(l.length, 0u);
    ASSERT_FALSE(l.fields.empty());
    // The data service's records end in CR LF, which no field covers.
    const std::size_t end = PublishedRecordLength(l.name) > 0 ? l.length - 2 : l.length;
    std::set<std::string_view> names;
    for (const Field& f : l.fields) {
      SCOPED_TRACE(std::string(f.name));
      EXPECT_FALSE(f.name.empty());
      EXPECT_TRUE(names.insert(f.name).second) << "field named twice";
      EXPECT_GT(f.width, 0u);
      EXPECT_GE(f.count, 1u);
      // Entries may be spaced wider than their width, but never closer.
      if (f.count > 1) {
        EXPECT_GE(f.stride, f.width) << "entries overlap";
      }
      EXPECT_LE(f.End(), end) << "runs past the record";
    }
  }
}

// Every record kind the service publishes, apart from H1, needs a layout of the same name.
TEST(RecordLayouts, EveryKindOfTheServiceHasALayout) {
  for (const PublishedRecord& r : kPublishedRecords) {
    if (r.kind == "H1") continue;  // neither read nor stored
    bool found = false;
    for (const LayoutInfo& l : AllLayouts()) found = found || l.name == r.kind;
    EXPECT_TRUE(found) << "no layout for " << r.kind;
  }
}

// Repeated fields whose entries have a layout of their own: an entry is exactly that layout.
TEST(RecordLayouts, EntriesMatchTheirOwnLayouts) {
  using namespace layout;
  // Each case pairs a repeated field with the length of the layout one entry holds. The width must
  // equal that length and, with more than one entry, so must the stride, so entries sit back to
  // back with no gap.
  struct Case {
    Field field;
    std::size_t entryLength;
  } cases[] = {
      {HR.win, HRSingle::kLength},       {HR.place, HRSingle::kLength},      {HR.bracketQuinella, HRSingle::kLength},
      {HR.quinella, HRPair::kLength},    {HR.wide, HRPair::kLength},         {HR.exacta, HRPair::kLength},
      {HR.trio, HRTrio::kLength},        {HR.trifecta, HRTrifecta::kLength}, {UM.pedigree, UMAncestor::kLength},
      {KS.gradedWins, GradedWin::kLength}, {CH.gradedWins, GradedWin::kLength},
      {KS.stats, StatsBlock::kLength},   {CH.stats, StatsBlock::kLength},    {TK.nominees, TKNominee::kLength},
      {KeibadouCard.workouts, KeibadouWorkout::kLength}, {KeibadouResult.workout, KeibadouWorkout::kLength},
      {TeamExchange.teamBlock, TeamEntry.block.width}, {TeamEntry.horses, TeamHorseCell.kLength},
      {TeamEntry.sires, TeamSireCell.kLength}, {TeamEntry.jockeys, TeamPersonCell.kLength},
      {TeamEntry.trainers, TeamPersonCell.kLength}, {IndexCache.races, IndexCacheBlock.kLength},
      {LegacyCard.courseRecord, CourseRecordBlock.kLength}, {LegacyResult.courseRecord, CourseRecordBlock.kLength},
      {LegacySpecialCard.courseRecord, CourseRecordBlock.kLength}, {LegacyHorse.pastRuns, LegacyPastRun.kLength},
      {LegacyHorse.olderRuns, RaceIndexEntry.kLength}, {LegacyCard.runners, LegacyRunner.kLength},
      {LegacyCardOverflow.runners, LegacyRunner.kLength}, {LegacySpecialCard.nominees, LegacyNominee.kLength},
      {LegacyResult.results, LegacyResultEntry.kLength}, {LegacyResultOverflow.results, LegacyResultEntry.kLength},
      {LegacyResultEntry.runner, LegacyRunner.kLength}, {LegacyResult.win, LegacySinglePay.kLength},
      {LegacyResult.place, LegacySinglePay.kLength}, {LegacyResult.bracketQuinella, LegacySinglePay.kLength},
      {LegacyResult.quinella, LegacyPairPay.kLength}, {LegacyResult.wide, LegacyPairPay.kLength},
      {LegacyPayout.exacta, LegacyPairPay.kLength}, {LegacyPayout.trio, LegacyTrioPay.kLength},
      {LegacyJockey.gradedWins, LegacyGradedWin.kLength}, {LegacyTrainer.gradedWins, LegacyGradedWin.kLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field.name));
    EXPECT_EQ(c.field.width, c.entryLength);
    if (c.field.count > 1) {
      EXPECT_EQ(c.field.stride, c.entryLength);
    }
  }
  // Field of an entry: the last trifecta popularity ends where the record's CR LF begins.
  const Field last = HR.trifecta.At(5, HRTrifectaEntry.popularity);
  EXPECT_EQ(last.offset + last.width, HR.kLength - 2);
  EXPECT_EQ(SE.cornerPosition.At(3).offset, 357u);
}

// The field covers bytes 4 to 6. A record of six bytes yields only "45", and one of four bytes
// yields nothing rather than an error.
TEST(RecordLayouts, ReadStaysInsideTheRecord) {
  const Field f{4, 3, "f"};
  struct Case {
    std::string record;
    std::string_view expected;
  } cases[] = {
      {"0123456789", "456"},  // whole
      {"012345", "45"},       // the record ends inside the field
      {"0123", ""},           // the record ends before the field
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.record, f), c.expected) << c.record;
}

// Dots mark the bytes Write must not touch. The span's size plays the record length, and the
// return value says whether the whole field fit.
TEST(RecordLayouts, WritePadsCutsAndStopsAtTheRecordsEnd) {
  const std::string fullBlank = J("　");
  const std::string kana = J("アイ");  // two two-byte characters
  struct Case {
    const char* what;
    std::size_t recordSize;  // of a 12-byte buffer; the rest must stay untouched
    std::string text;
    std::string pad;
    std::string expected;  // the whole buffer afterwards
    bool whole;
  } cases[] = {
      {"padded with blanks", 12, "ab", " ", "..ab    ....", true},
      {"cut to the width", 12, "abcdefgh", " ", "..abcdef....", true},
      {"full-width pad, odd rest ends in a blank", 12, "a", fullBlank, "..a" + fullBlank + fullBlank + " ....", true},
      {"a two-byte character is never split", 12, "abc" + kana, " ", "..abc" + kana.substr(0, 2) + " ....", true},
      {"short record: only what fits", 5, "abcdef", " ", "..abc.......", false},
      {"record ends before the field", 2, "abcdef", " ", "............", false},
  };
  // The field covers bytes 2 to 7. In the full-width case "a" takes one byte, two blanks take four
  // and the one byte left gets a half-width blank. In the kana case "abc" plus ア fill five bytes,
  // and イ cannot fit in the sixth.
  const Field f{2, 6, "f"};
  for (const Case& c : cases) {
    std::string buffer(12, '.');
    // Limiting the span, not the buffer, lets the test see that nothing past the record's end is
    // written.
    EXPECT_EQ(Write(std::span<char>(buffer.data(), c.recordSize), f, c.text, c.pad), c.whole) << c.what;
    EXPECT_EQ(buffer, c.expected) << c.what;
  }
}

// Each prize entry is written through At(i), and the first five lie back to back from offset 769
// at eight bytes each, the same offsets the earnings fixture fills.
TEST(RecordLayouts, WrittenFieldsReadBackByName) {
  std::string ra(layout::RA.kLength, ' ');
  Write(ra, layout::RA.grade, "E");
  for (std::size_t i = 0; i < layout::RA.prizesBefore.count; ++i) {
    Write(ra, layout::RA.prizesBefore.At(i), "0000000" + std::to_string(i));
  }
  EXPECT_EQ(Read(ra, layout::RA.grade), "E");
  EXPECT_EQ(ra.substr(769, 40), "0000000000000001000000020000000300000004");
}

}  // namespace
}  // namespace zk
