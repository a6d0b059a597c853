/*
 * Drives every selection, drop-down and button of the analysis page's two condition sets from one
 * table of box designs, where a box's role decides what its selection does beyond colouring
 * itself. A handler looks up the box's design in kBoxes, colours the box, then refills the
 * distance boxes, moves a range's partner, or asks for free bounds or an end date, writing the
 * results into that set's AnalysisSetState. Analysis.AnalysisSkipSelect lets a caller that has
 * already placed a box's item make the next Select skip its dialog or follow-up. Core.UiReady is
 * cleared around programmatic changes so the events they raise run no handler, and the clear and
 * copy buttons go through Select so that state and colours stay in step.
 */
#include "analysis/forms/analysis_handlers.h"

#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_state.h"
#include "analysis/condition_items.h"
#include "analysis/condition_rules.h"
#include "analysis/forms/analysis_inputs.h"
#include "analysis/forms/pick_dialogs.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using Box = TComboBox* AnalysisSetControls::*;

// Background colours: white while a box is on its none item, pink while a condition is set, and a
// lighter pink while a box's list is open.
constexpr TColor kConditionOff = clWhite;
constexpr TColor kConditionOn = RGB(255, 208, 208);
constexpr TColor kConditionDropped = RGB(255, 224, 224);

// What a box's selection does beyond colouring itself.
enum class Role {
  kPlain,       // colour only
  kCourse,      // racecourse and course kind: the distance boxes are rebuilt
  kFrom,        // a range's from-box: the to-box may follow
  kTo,          // a range's to-box: may move the from-box
  kFreeFrom,    // a free-value pair's from-box
  kFreeTo,      // a free-value pair's to-box
  kJockeyMode,  // BKishuBox: coloured while a jockey is chosen
  kPedigree,    // BKettouBox: coloured while a breeding horse is chosen
  kYearEnd,     // BYearBox: the date dialog
  kFocusOnly,   // BDaysBox, BSubChakuBox: not coloured
  kSub,         // BSubBox: enables BSubChakuBox
};

// Names the pair of free bounds a box belongs to. Its value indexes FreeOf's table, so the order
// must match that table's rows.
enum class FreeValue { kNone, kCarried, kBody, kOdds };

// One row of kBoxes. partner is set only for ranges and free pairs. pair indexes the set's
// LastFromIndex and is kAnalysisRangePairCount where no last from-index is kept. rule is passed to
// ToBoxFollows and FromBoxFollows.
struct BoxDesign {
  Box box;
  Role role;
  Box partner = nullptr;  // the other box of a range
  AnalysisRangePair pair = kAnalysisRangePairCount;
  RangeRule rule = RangeRule::kPlain;
  FreeValue free = FreeValue::kNone;
};

using C = AnalysisSetControls;
// A box missing from this table gets no handlers from ConnectAnalysisPage and is ignored by
// AnalysisBoxSelected. The to-boxes of plain ranges such as distance are kPlain, so only the
// rotation and previous-finish to-boxes can move their from-box. The odds pair has no
// LastFromIndex slot.
const BoxDesign kBoxes[] = {
    {&C::BKeibajouBox, Role::kCourse},
    {&C::BCourseBox, Role::kCourse},
    {&C::BKyoriBoxA, Role::kFrom, &C::BKyoriBoxB, kDistancePair},
    {&C::BKyoriBoxB, Role::kPlain},
    {&C::BMawariBox, Role::kPlain},
    {&C::BBabaBox, Role::kPlain},
    {&C::BBareiBox, Role::kPlain},
    {&C::BClassBox, Role::kPlain},
    {&C::BPaceBox, Role::kPlain},
    {&C::BTousuuBoxA, Role::kPlain},
    {&C::BTousuuBoxB, Role::kPlain},
    {&C::BKisetsuBox, Role::kPlain},
    {&C::BUSeibetsuBox, Role::kPlain},
    {&C::BUBareiBox, Role::kPlain},
    {&C::BKinryouBoxA, Role::kFreeFrom, &C::BKinryouBoxB, kCarriedWeightPair, RangeRule::kFreeValue, FreeValue::kCarried},
    {&C::BKinryouBoxB, Role::kFreeTo, &C::BKinryouBoxA, kCarriedWeightPair, RangeRule::kFreeValue, FreeValue::kCarried},
    {&C::BTaijuuBoxA, Role::kFreeFrom, &C::BTaijuuBoxB, kBodyWeightPair, RangeRule::kFreeValue, FreeValue::kBody},
    {&C::BTaijuuBoxB, Role::kFreeTo, &C::BTaijuuBoxA, kBodyWeightPair, RangeRule::kFreeValue, FreeValue::kBody},
    {&C::BZerYosouBox, Role::kPlain},
    {&C::BNinYosouBox, Role::kPlain},
    {&C::BUmabanBoxA, Role::kFrom, &C::BUmabanBoxB, kHorseNumberPair},
    {&C::BUmabanBoxB, Role::kPlain},
    {&C::BNinkiBoxA, Role::kFrom, &C::BNinkiBoxB, kPopularityPair},
    {&C::BNinkiBoxB, Role::kPlain},
    {&C::BOddsBoxA, Role::kFreeFrom, &C::BOddsBoxB, kAnalysisRangePairCount, RangeRule::kFreeValue, FreeValue::kOdds},
    {&C::BOddsBoxB, Role::kFreeTo, &C::BOddsBoxA, kAnalysisRangePairCount, RangeRule::kFreeValue, FreeValue::kOdds},
    {&C::BRotationBoxA, Role::kFrom, &C::BRotationBoxB, kRotationPair, RangeRule::kRotation},
    {&C::BRotationBoxB, Role::kTo, &C::BRotationBoxA, kRotationPair, RangeRule::kRotation},
    {&C::BKyakuBox, Role::kPlain},
    {&C::BKishuBox, Role::kJockeyMode},
    {&C::BKettouBox, Role::kPedigree},
    {&C::BZChakuBoxA, Role::kFrom, &C::BZChakuBoxB, kPrevFinishPair, RangeRule::kPrevFinish},
    {&C::BZChakuBoxB, Role::kTo, &C::BZChakuBoxA, kPrevFinishPair, RangeRule::kPrevFinish},
    {&C::BZNinkiBoxA, Role::kFrom, &C::BZNinkiBoxB, kPrevPopularityPair},
    {&C::BZNinkiBoxB, Role::kPlain},
    {&C::BZKyakuBox, Role::kPlain},
    {&C::BZCourseBox, Role::kPlain},
    {&C::BZKyoriBoxA, Role::kFrom, &C::BZKyoriBoxB, kPrevDistancePair},
    {&C::BZKyoriBoxB, Role::kPlain},
    {&C::BZBabaBox, Role::kPlain},
    {&C::BZBareiBox, Role::kPlain},
    {&C::BZClassBox, Role::kPlain},
    {&C::BYearBox, Role::kYearEnd},
    {&C::BDaysBox, Role::kFocusOnly},
    {&C::BSubBox, Role::kSub},
    {&C::BSubChakuBox, Role::kFocusOnly},
};

// Searches linearly, comparing the control pointer held in set c; returns nullptr for a box not in
// the table.
const BoxDesign* DesignOf(const AnalysisSetControls& c, const TComboBox* box) {
  for (const BoxDesign& d : kBoxes) {
    if (c.*d.box == box) return &d;
  }
  return nullptr;
}

bool IsFreePair(const BoxDesign& d) { return d.free != FreeValue::kNone; }

// A box's none item: the last, or the last but one before a free item.
int NoneItem(const BoxDesign& d, TComboBox* box) {
  // Example: a plain box with 10 items has its none item at 9; a free-pair box with 10 items has
  // its none item at 8 and its free item at 9.
  return box->Items().Count() - (IsFreePair(d) ? 2 : 1);
}
// -1 for boxes that have no free item.
int FreeItem(const BoxDesign& d, TComboBox* box) { return IsFreePair(d) ? box->Items().Count() - 1 : -1; }

// Sets the on or off colour and repaints at once, so the change shows even during a longer
// handler.
void Paint(TWinControl* control, bool on) {
  control->SetColor(on ? kConditionOn : kConditionOff);
  control->Repaint();
}

// Skipped when the button cannot take focus, for example while it is hidden or disabled.
void FocusAnalyse(const AnalysisSetControls& c) {
  if (c.BunsekiBtn->CanFocus()) c.BunsekiBtn->SetFocus();
}

// The colour of a box by its state.
void Colour(const AnalysisSetControls& c, int set, const BoxDesign& d) {
  TComboBox* box = c.*d.box;
  const AnalysisSetState& s = Analysis.Set(set);
  switch (d.role) {
    // The jockey and pedigree boxes show whether a pick is held in the state, not which item they
    // are on.
    case Role::kJockeyMode: Paint(box, !s.AnalysisJockeyCode.empty()); break;
    case Role::kPedigree: Paint(box, !s.AnalysisBreedingNo.empty()); break;
    // These boxes keep whatever colour they have.
    case Role::kYearEnd:
    case Role::kFocusOnly:
    case Role::kSub: break;
    // Every other box is on whenever it is off its none item.
    default: Paint(box, box->ItemIndex() != NoneItem(d, box)); break;
  }
}

// ---- Free values --------------------------------------------------------------------------------

struct FreeDesign {
  // The caption and unit of a free-value dialog, and the state fields that its low and high bounds
  // are written to.
  const char* caption;
  const char* unit;
  std::int32_t AnalysisSetState::*low;
  std::int32_t AnalysisSetState::*high;
};

const FreeDesign& FreeOf(FreeValue v) {
  // Indexed by FreeValue; the kNone row is empty and has null fields, so it must never be used to
  // write bounds.
  static const FreeDesign designs[] = {
      {"", "", nullptr, nullptr},
      {"負担重量の入力", "㌔", &AnalysisSetState::AnalysisFreeCarriedLow, &AnalysisSetState::AnalysisFreeCarriedHigh},
      {"馬体重の入力", "㌔", &AnalysisSetState::AnalysisFreeBodyLow, &AnalysisSetState::AnalysisFreeBodyHigh},
      {"単勝オッズの入力", "倍", &AnalysisSetState::AnalysisFreeOddsLow, &AnalysisSetState::AnalysisFreeOddsHigh},
  };
  return designs[static_cast<int>(v)];
}

// Asks the free bounds of a pair; fromDesign is the pair's from-box.
void AskFreeValue(AnalysisSetControls& c, int set, const BoxDesign& fromDesign) {
  const FreeDesign& fd = FreeOf(fromDesign.free);
  TComboBox* from = c.*fromDesign.box;
  TComboBox* to = c.*fromDesign.partner;
  // entry is empty when the dialog was closed without OK.
  const std::optional<FreeValueEntry> entry = AskFreeValues(fd.caption, fd.unit, *from);
  AnalysisSetState& s = Analysis.Set(set);
  // place: a cancel or a bound of 0 puts the box back on its none item, uncoloured. Otherwise the
  // free item (none + 1) is rewritten to the typed text plus the unit, selected and coloured.
  auto place = [&](TComboBox* box, std::int32_t bound, const std::string& typed) {
    const int none = NoneItem(fromDesign, box);
    if (!entry || bound == 0) {
      box->SetItemIndex(none);
      Paint(box, false);
      return;
    }
    box->Items().Put(none + 1, typed + J(fd.unit));
    box->SetItemIndex(none + 1);
    Paint(box, true);
  };
  // On a cancel the state keeps its earlier bounds; only the boxes are reset.
  if (entry) {
    s.*fd.low = entry->Bounds.Low;
    s.*fd.high = entry->Bounds.High;
  }
  // Example: with Low 52 and High 0, the from-box shows the typed low text with ㌔ and is coloured,
  // while the to-box goes back to its none item.
  place(from, entry ? entry->Bounds.Low : 0, entry ? entry->LowText : std::string());
  place(to, entry ? entry->Bounds.High : 0, entry ? entry->HighText : std::string());
}

// ---- The period end box ---------------------------------------------------------------------------

void YearEndSelected(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  AnalysisSetState& s = Analysis.Set(set);
  // CopyUpperConditions sets this flag before selecting a copied item, so no dialog opens; the
  // flag is consumed here.
  if (Analysis.AnalysisSkipSelect) {
    Analysis.AnalysisSkipSelect = false;
    FocusAnalyse(c);
    return;
  }
  const int daysToYearStart = 3;  // "年の始めまで"
  if (c.BYearBox->ItemIndex() == 1) c.BDaysBox->SetItemIndex(daysToYearStart);
  if (c.BYearBox->ItemIndex() == 2) {
    // The dialog opens on the end date held before.
    const std::optional<std::string> date = AskEndDate(s.AnalysisEndDate, *c.BYearBox);
    if (date) {
      s.AnalysisEndDate = *date;
      // Item 2 now shows the chosen date; YearEndDroppedDown puts the list's own text back.
      c.BYearBox->Items().Put(2, EndDateBoxText(*date));
      c.BYearBox->SetItemIndex(2);
      // Only the upper set moves its days box after a date is chosen.
      if (set == 1) c.BDaysBox->SetItemIndex(daysToYearStart);
    } else {
      // A cancel drops the date and falls back to item 0.
      s.AnalysisEndDate.clear();
      c.BYearBox->SetItemIndex(0);
    }
  }
  FocusAnalyse(c);
}

// Opening the list while a date is shown restores item 2's list text and returns to item 0, so
// picking item 2 again opens the dialog afresh.
void YearEndDroppedDown(AnalysisSetControls& c) {
  if (c.BYearBox->ItemIndex() != 2) return;
  c.BYearBox->Items().Put(2, AnalysisListItems(AnalysisList::YearEnd)[2]);
  c.BYearBox->SetItemIndex(0);
  c.BYearBox->Repaint();
}

// ---- The selection handler -------------------------------------------------------------------------

void Select(DatabasePages& f, int set, const BoxDesign& d) {
  // Colours the box first, then runs its role's follow-up. kCourse and kYearEnd return early
  // because each hands the focus back on its own path.
  AnalysisSetControls& c = f.AnalysisSet(set);
  AnalysisSetState& s = Analysis.Set(set);
  TComboBox* box = c.*d.box;
  Colour(c, set, d);
  switch (d.role) {
    case Role::kPlain:
    case Role::kJockeyMode:
    case Role::kPedigree:
    case Role::kFocusOnly: break;
    case Role::kCourse: {
      FocusAnalyse(c);
      // UiReady is cleared while the choices are refilled, so the selection events raised by
      // filling the boxes run no handler. The previous value is put back rather than 1.
      const std::uint8_t ready = Core.UiReady;
      Core.UiReady = 0;
      FillAnalysisChoices(f, set, c.BKyoriBoxA->ItemIndex(), c.BKyoriBoxB->ItemIndex());
      Core.UiReady = ready;
      return;
    }
    // BSubChakuBox is usable only while BSubBox is off item 0.
    case Role::kSub: c.BSubChakuBox->SetEnabled(box->ItemIndex() != 0); break;
    case Role::kYearEnd: YearEndSelected(f, set); return;
    case Role::kFrom: {
      TComboBox* to = c.*d.partner;
      // ToBoxFollows decides from the rule, both indices, the last from-index and the to-box's
      // none item whether the to-box moves and to which index. When it moves, the to-box's own
      // Select runs so that its colour and follow-ups happen too.
      const std::optional<int> follow = ToBoxFollows(d.rule, box->ItemIndex(), to->ItemIndex(),
                                                     s.LastFromIndex[d.pair], NoneItem(d, to));
      if (follow) {
        to->SetItemIndex(*follow);
        Select(f, set, *DesignOf(c, to));
      }
      // Stored after the check, so the next check sees the from-index that was held before this
      // pick.
      s.LastFromIndex[d.pair] = box->ItemIndex();
      break;
    }
    case Role::kTo: {
      TComboBox* from = c.*d.partner;
      // For rotation, the from-box's full Select runs, which can in turn call ToBoxFollows for
      // this box. For other rules the from-box is only coloured.
      if (const std::optional<int> follow = FromBoxFollows(d.rule, from->ItemIndex(), box->ItemIndex())) {
        from->SetItemIndex(*follow);
        if (d.rule == RangeRule::kRotation) {
          Select(f, set, *DesignOf(c, from));
        } else {
          Paint(from, true);
        }
      }
      break;
    }
    case Role::kFreeFrom: {
      // A skip set by the caller, such as the copy or this pair's own from-box, is consumed here
      // and nothing else follows.
      if (Analysis.AnalysisSkipSelect) {
        Analysis.AnalysisSkipSelect = false;
        break;
      }
      TComboBox* to = c.*d.partner;
      // The odds pair has no LastFromIndex slot, so only the two weight pairs let the to-box
      // follow.
      if (d.pair != kAnalysisRangePairCount) {
        if (ToBoxFollows(d.rule, box->ItemIndex(), to->ItemIndex(), s.LastFromIndex[d.pair], NoneItem(d, to),
                         FreeItem(d, to))) {
          // The to-box takes the same index, and the skip flag makes its Select colour it and stop
          // there, so the values are not asked a second time.
          to->SetItemIndex(box->ItemIndex());
          Analysis.AnalysisSkipSelect = true;
          Select(f, set, *DesignOf(c, to));
        }
        s.LastFromIndex[d.pair] = box->ItemIndex();
      }
      // Picking the free item puts the to-box on its free item too, then asks for both bounds.
      if (box->ItemIndex() == FreeItem(d, box)) {
        to->SetItemIndex(FreeItem(d, to));
        Paint(to, true);
        AskFreeValue(c, set, d);
      }
      break;
    }
    case Role::kFreeTo: {
      if (Analysis.AnalysisSkipSelect) {
        Analysis.AnalysisSkipSelect = false;
        break;
      }
      // The values are asked through the from-box's design, because AskFreeValue reads the
      // FreeDesign and partner from the from-box's row.
      if (box->ItemIndex() == FreeItem(d, box)) {
        TComboBox* from = c.*d.partner;
        from->SetItemIndex(FreeItem(d, from));
        Paint(from, true);
        AskFreeValue(c, set, *DesignOf(c, from));
      }
      break;
    }
  }
  FocusAnalyse(c);
}

// Gives an opening list the lighter colour. The year box instead restores its item, and focus-only
// and sub boxes are left alone.
void DroppedDown(AnalysisSetControls& c, const BoxDesign& d) {
  TComboBox* box = c.*d.box;
  if (d.role == Role::kYearEnd) {
    YearEndDroppedDown(c);
    return;
  }
  if (d.role == Role::kFocusOnly || d.role == Role::kSub) return;
  if (IsFreePair(d) && box->ItemIndex() == FreeItem(d, box)) {
    // Opening the list of a free range drops its values: both boxes back on "全て".
    TComboBox* other = c.*d.partner;
    for (TComboBox* b : {box, other}) {
      // Both free items go back to ［任意］ and both boxes to their none item. The state's bounds are
      // not touched, and the other box is painted off while this one takes the dropped colour
      // below.
      b->Items().Put(FreeItem(d, b), J("［任意］"));
      b->SetItemIndex(NoneItem(d, b));
    }
    Paint(other, false);
  }
  box->SetColor(kConditionDropped);
  box->Repaint();
}

// Puts a box on its none item and runs its handler.
void ResetBox(DatabasePages& f, int set, Box member) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  const BoxDesign& d = *DesignOf(c, c.*member);
  (c.*member)->SetItemIndex(NoneItem(d, c.*member));
  Select(f, set, d);
}

// Resets in list order, each through the full Select, so the follow-ups of an earlier box happen
// before later boxes are reset.
void ResetBoxes(DatabasePages& f, int set, std::initializer_list<Box> boxes) {
  for (Box b : boxes) ResetBox(f, set, b);
}

// ---- The pick buttons ---------------------------------------------------------------------------------

// The short name of a jockey or trainer from its record; "（不明）" when it is not found.
std::string ShortName(bool jockey, const std::string& code) {
  // FindJockeyRecord or FindTrainerRecord fills path and returns the record's offset, which is
  // negative when nothing is found. The short name is then read from that offset plus the layout
  // field's offset, for the field's width.
  std::string path;
  const std::int64_t at = jockey ? FindJockeyRecord(Core.TodayDate, code, path)
                                 : FindTrainerRecord(Core.TodayDate, code, path);
  if (at < 0) return J("（不明）");
  const Field& field = jockey ? layout::KS.shortName : layout::CH.shortName;
  return ReadFileBytes(path, at + static_cast<std::int64_t>(field.offset), field.width);
}

// Where one pick button's result goes: the state code, the edit that shows it, an optional mode
// box coloured with it, the edit's text when nothing is picked, and how many leading bytes of the
// picked code are kept.
struct PickTarget {
  std::string AnalysisSetState::*code;
  TEdit* AnalysisSetControls::*edit;
  TComboBox* AnalysisSetControls::*mode;  // null: none
  const char* noneText;
  std::size_t codeLength;
};

// Jockey and trainer codes keep 5 bytes; breeding numbers keep 10.
const PickTarget kJockeyTarget{&AnalysisSetState::AnalysisJockeyCode, &C::BKishuEdit, &C::BKishuBox, "（全騎手）", 5};
const PickTarget kPrevJockeyTarget{&AnalysisSetState::AnalysisPrevJockeyCode, &C::BZKishuEdit, nullptr, "（全騎手）", 5};
const PickTarget kTrainerTarget{&AnalysisSetState::AnalysisTrainerCode, &C::BChouEdit, nullptr, "（全調教師）", 5};
const PickTarget kBreedingTarget{&AnalysisSetState::AnalysisBreedingNo, &C::BKettouEdit, &C::BKettouBox,
                                 "（全種牡馬・繁殖牝馬）", 10};

// Takes a pick (or its absence) into a set's condition and shows it.
void TakePick(AnalysisSetControls& c, int set, const PickTarget& t, const std::optional<PickedMember>& picked,
              bool person, bool jockey) {
  AnalysisSetState& s = Analysis.Set(set);
  TEdit* edit = c.*t.edit;
  // A cancelled pick clears the code and shows the target's none text.
  if (!picked) {
    (s.*t.code).clear();
    edit->SetText(J(t.noneText));
  } else {
    // Only the first codeLength bytes of the picked code are kept.
    s.*t.code = std::string(LeftBytes(picked->Code, t.codeLength));
    // Jockeys and trainers show the short name read from their record by the kept code; breeding
    // horses show the name the dialog returned.
    edit->SetText(TrimFixedName(person ? ShortName(jockey, s.*t.code) : picked->Name));
  }
  Paint(edit, picked.has_value());
  // Only the jockey and breeding targets have a mode box.
  if (t.mode) Paint(c.*t.mode, picked.has_value());
}

// Behaves exactly like a cancelled pick.
void ClearPick(AnalysisSetControls& c, int set, const PickTarget& t) { TakePick(c, set, t, std::nullopt, false, false); }

// Binds a box's handlers.
void ConnectBox(DatabasePages& f, int set, const BoxDesign& d) {
  // The handlers capture f and d by reference, so the page must outlive them; d refers to a row of
  // the static kBoxes.
  TComboBox* box = f.AnalysisSet(set).*d.box;
  // A pick, by mouse or keyboard, raises the selection once; the list's closing only repaints
  // the box's colour (it is lighter while dropped down) and hands the focus back.
  box->OnSelect = [&f, set, box](TObject*) {
    // Goes through AnalysisBoxSelected, which looks the design up again from the box.
    if (Core.UiReady) AnalysisBoxSelected(f, set, box);
  };
  box->OnCloseUp = [&f, set, &d](TObject*) {
    if (!Core.UiReady) return;
    Colour(f.AnalysisSet(set), set, d);
    // The year box is left to the focus hand-back in YearEndSelected.
    if (d.role != Role::kYearEnd) FocusAnalyse(f.AnalysisSet(set));
  };
  box->OnDropDown = [&f, set, box](TObject*) {
    if (Core.UiReady) AnalysisBoxDroppedDown(f, set, box);
  };
}

// Runs a button's work with the ready flag cleared, so that nothing else starts meanwhile.
template <class Fn>
void WhileBusy(Fn&& fn) {
  // Does nothing while already busy. The Restore guard sets the flag back to 1 even when fn exits
  // by an exception.
  if (!Core.UiReady) return;
  Core.UiReady = 0;
  struct Restore {
    ~Restore() { Core.UiReady = 1; }
  } restore;
  fn();
}

}  // namespace

// Boxes not in kBoxes are ignored.
void AnalysisBoxSelected(DatabasePages& f, int set, TComboBox* box) {
  if (const BoxDesign* d = DesignOf(f.AnalysisSet(set), box)) Select(f, set, *d);
}

void AnalysisBoxDroppedDown(DatabasePages& f, int set, TComboBox* box) {
  if (const BoxDesign* d = DesignOf(f.AnalysisSet(set), box)) DroppedDown(f.AnalysisSet(set), *d);
}

// The focus is moved before the dialog opens, so it is already on 分析 when the dialog closes.
void PickAnalysisJockey(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  FocusAnalyse(c);
  TakePick(c, set, kJockeyTarget,
           PickJockey({J("騎手を選択"), J("騎手を選択できます。"), 12}), true, true);
}

void PickAnalysisPrevJockey(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  FocusAnalyse(c);
  TakePick(c, set, kPrevJockeyTarget,
           PickJockey({J("前走騎手を選択"), J("騎手を選択できます。"), 12}), true, true);
}

void PickAnalysisTrainer(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  FocusAnalyse(c);
  TakePick(c, set, kTrainerTarget, PickTrainer({J("調教師を選択"), J("調教師を選択できます。"), 0}), true, false);
}

void PickAnalysisBreedingHorse(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  FocusAnalyse(c);
  // The pedigree position chosen decides which breeding horses are listed.
  const int position = c.BKettouBox->ItemIndex();
  // Position 0 lists kind 1 (種牡馬), position 1 lists kind 2 (繁殖牝馬), and any other position lists
  // kind 0 (繁殖馬); kWhat is indexed by kind.
  const int kind = position == 0 ? 1 : position == 1 ? 2 : 0;
  static const char* const kWhat[] = {"繁殖馬", "種牡馬", "繁殖牝馬"};
  const std::string what = J(kWhat[kind]);
  const PickDialogTexts texts{what + J("を選択"),
                              J("リストを２回クリックすると") + what + J("を選択できます。"), kind == 2 ? -19 : -7};
  TakePick(c, set, kBreedingTarget, PickBreedingHorse(kind, texts), false, false);
}

// The course boxes come first; their kCourse Select refills the distance boxes before those are
// reset.
void ClearRaceGroupA(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BKeibajouBox, &C::BCourseBox, &C::BKyoriBoxA, &C::BKyoriBoxB, &C::BMawariBox,
                      &C::BBabaBox, &C::BBareiBox, &C::BClassBox});
}

void ClearRaceGroupB(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BPaceBox, &C::BTousuuBoxA, &C::BTousuuBoxB, &C::BKisetsuBox});
  // The race name edit is not a combo box, so it is cleared and painted directly.
  TEdit* name = f.AnalysisSet(set).BRaceNameEdit;
  name->SetText("");
  Paint(name, false);
}

void ClearRunnerGroupA(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BUSeibetsuBox, &C::BUBareiBox, &C::BKinryouBoxA, &C::BKinryouBoxB, &C::BTaijuuBoxA,
                      &C::BTaijuuBoxB, &C::BZerYosouBox, &C::BNinYosouBox});
}

void ClearRunnerGroupB(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BUmabanBoxA, &C::BUmabanBoxB, &C::BNinkiBoxA, &C::BNinkiBoxB, &C::BOddsBoxA,
                      &C::BOddsBoxB, &C::BRotationBoxA, &C::BRotationBoxB});
}

// The picks are cleared before their mode boxes go to item 0, because Colour paints those boxes by
// whether the state code is empty.
void ClearRunnerGroupC(DatabasePages& f, int set) {
  AnalysisSetControls& c = f.AnalysisSet(set);
  ResetBox(f, set, &C::BKyakuBox);
  ClearPick(c, set, kJockeyTarget);
  c.BKishuBox->SetItemIndex(0);
  Select(f, set, *DesignOf(c, c.BKishuBox));
  ClearPick(c, set, kTrainerTarget);
  ClearPick(c, set, kBreedingTarget);
  c.BKettouBox->SetItemIndex(0);
  Select(f, set, *DesignOf(c, c.BKettouBox));
}

void ClearPrevRunGroupA(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BZChakuBoxA, &C::BZChakuBoxB, &C::BZNinkiBoxA, &C::BZNinkiBoxB, &C::BZKyakuBox});
  ClearPick(f.AnalysisSet(set), set, kPrevJockeyTarget);
}

void ClearPrevRunGroupB(DatabasePages& f, int set) {
  ResetBoxes(f, set, {&C::BZCourseBox, &C::BZKyoriBoxA, &C::BZKyoriBoxB, &C::BZBabaBox, &C::BZBareiBox,
                      &C::BZClassBox});
}

// Copies set 1 into set 2 in page order, running set 2's Select for each box so that its colours
// and follow-ups match.
void CopyUpperConditions(DatabasePages& f) {
  AnalysisSetControls& up = f.AnalysisSet(1);
  AnalysisSetControls& low = f.AnalysisSet(2);
  AnalysisSetState& su = Analysis.Set(1);
  AnalysisSetState& sl = Analysis.Set(2);
  FocusAnalyse(low);
  // boxes copies the index and runs the full Select, so range follow-ups in set 2 fire just as
  // they would for a pick by the user.
  auto boxes = [&](std::initializer_list<Box> list) {
    for (Box b : list) {
      (low.*b)->SetItemIndex((up.*b)->ItemIndex());
      Select(f, 2, *DesignOf(low, low.*b));
    }
  };
  auto text = [](TEdit* from, TEdit* to) {
    to->SetText(from->Text());
    to->SetColor(from->Color());
    to->Repaint();
  };
  // A free-value box: its free item's text, its bound and its index, coloured only.
  auto freeBox = [&](Box b, std::int32_t AnalysisSetState::*bound) {
    TComboBox* u = up.*b;
    TComboBox* l = low.*b;
    // The free item is taken as the upper box's last item and written at the same index below.
    const int last = u->Items().Count() - 1;
    l->Items().Put(last, u->Items()[last]);
    sl.*bound = su.*bound;
    l->SetItemIndex(u->ItemIndex());
    // With the skip flag set, the box's Select only colours it. A from-box consumes the flag at
    // its check, so the to-box copy that follows runs on its own.
    Analysis.AnalysisSkipSelect = true;
    Select(f, 2, *DesignOf(low, l));
  };
  using S = AnalysisSetState;
  boxes({&C::BKeibajouBox, &C::BCourseBox, &C::BKyoriBoxA, &C::BKyoriBoxB, &C::BMawariBox, &C::BBabaBox,
         &C::BBareiBox, &C::BClassBox, &C::BPaceBox, &C::BTousuuBoxA, &C::BTousuuBoxB, &C::BKisetsuBox});
  text(up.BRaceNameEdit, low.BRaceNameEdit);
  boxes({&C::BUSeibetsuBox, &C::BUBareiBox});
  freeBox(&C::BKinryouBoxA, &S::AnalysisFreeCarriedLow);
  freeBox(&C::BKinryouBoxB, &S::AnalysisFreeCarriedHigh);
  freeBox(&C::BTaijuuBoxA, &S::AnalysisFreeBodyLow);
  freeBox(&C::BTaijuuBoxB, &S::AnalysisFreeBodyHigh);
  boxes({&C::BZerYosouBox, &C::BNinYosouBox, &C::BUmabanBoxA, &C::BUmabanBoxB, &C::BNinkiBoxA, &C::BNinkiBoxB});
  freeBox(&C::BOddsBoxA, &S::AnalysisFreeOddsLow);
  freeBox(&C::BOddsBoxB, &S::AnalysisFreeOddsHigh);
  boxes({&C::BRotationBoxA, &C::BRotationBoxB, &C::BKyakuBox});
  text(up.BKishuEdit, low.BKishuEdit);
  // The code is copied before the mode box's Select so that Colour sees it; the breeding number is
  // copied the same way before BKettouBox.
  sl.AnalysisJockeyCode = su.AnalysisJockeyCode;
  boxes({&C::BKishuBox});
  text(up.BChouEdit, low.BChouEdit);
  sl.AnalysisTrainerCode = su.AnalysisTrainerCode;
  sl.AnalysisBreedingNo = su.AnalysisBreedingNo;
  boxes({&C::BKettouBox});
  text(up.BKettouEdit, low.BKettouEdit);
  boxes({&C::BZChakuBoxA, &C::BZChakuBoxB, &C::BZNinkiBoxA, &C::BZNinkiBoxB, &C::BZKyakuBox});
  text(up.BZKishuEdit, low.BZKishuEdit);
  sl.AnalysisPrevJockeyCode = su.AnalysisPrevJockeyCode;
  boxes({&C::BZCourseBox, &C::BZKyoriBoxA, &C::BZKyoriBoxB, &C::BZBabaBox, &C::BZBareiBox, &C::BZClassBox});
  // The period's end: the date item's text and index, without asking.
  low.BYearBox->Items().Put(2, up.BYearBox->Items()[2]);
  low.BYearBox->SetItemIndex(up.BYearBox->ItemIndex());
  // The skip makes YearEndSelected only hand the focus back; the end date is copied after it.
  Analysis.AnalysisSkipSelect = true;
  Select(f, 2, *DesignOf(low, low.BYearBox));
  sl.AnalysisEndDate = su.AnalysisEndDate;
  boxes({&C::BDaysBox, &C::BSubBox, &C::BSubChakuBox});
}

void ClearAnalysisSelectionGuard() { Analysis.AnalysisSkipSelect = false; }

void ConnectAnalysisPage(DatabasePages& f) {
  using Group = void (*)(DatabasePages&, int);
  // Indexed by clear-button number 1 to 7; slot 0 is unused.
  static constexpr Group kGroups[8] = {nullptr,           &ClearRaceGroupA,   &ClearRaceGroupB,
                                       &ClearRunnerGroupA, &ClearRunnerGroupB, &ClearRunnerGroupC,
                                       &ClearPrevRunGroupA, &ClearPrevRunGroupB};
  for (int set = 1; set <= 2; ++set) {
    AnalysisSetControls& c = f.AnalysisSet(set);
    for (const BoxDesign& d : kBoxes) ConnectBox(f, set, d);
    for (int g = 1; g <= 7; ++g) {
      // Each click clears its one group while the busy flag is held.
      c.BClearBtn[static_cast<std::size_t>(g)]->OnClick = [&f, set, g](TObject*) {
        if (!Core.UiReady) return;
        FocusAnalyse(f.AnalysisSet(set));
        WhileBusy([&] { kGroups[g](f, set); });
      };
    }
    c.BRAllClearBtn->OnClick = [&f, set](TObject*) {
      WhileBusy([&] {
        ClearRaceGroupA(f, set);
        ClearRaceGroupB(f, set);
      });
    };
    c.BUAllClearBtn->OnClick = [&f, set](TObject*) {
      WhileBusy([&] {
        // Groups 3 to 7 are the three runner groups and the two previous-run groups.
        for (int g = 3; g <= 7; ++g) kGroups[g](f, set);
      });
    };
    // Coloured whenever the edit holds any text.
    c.BRaceNameEdit->OnChange = [&c](TObject*) { Paint(c.BRaceNameEdit, !c.BRaceNameEdit->Text().empty()); };
    c.BRaceNameClearBtn->OnClick = [&c](TObject*) {
      if (!Core.UiReady) return;
      c.BRaceNameEdit->SetText("");
      Paint(c.BRaceNameEdit, false);
      c.BRaceNameEdit->SetFocus();
    };
    for (TCheckBox* check : {c.BRaceChk, c.BUmaChk}) {
      // A click always leaves the check box checked.
      check->OnClick = [&c, check](TObject*) {
        check->SetChecked(true);
        if (Core.UiReady) FocusAnalyse(c);
      };
    }
    // pick wraps a pick function so that it runs only while the UI is ready.
    auto pick = [&f, set](void (*fn)(DatabasePages&, int)) {
      return [&f, set, fn](TObject*) {
        if (Core.UiReady) fn(f, set);
      };
    };
    c.BKishuBtn->OnClick = pick(&PickAnalysisJockey);
    c.BZKishuBtn->OnClick = pick(&PickAnalysisPrevJockey);
    c.BChouBtn->OnClick = pick(&PickAnalysisTrainer);
    c.BKettouBtn->OnClick = pick(&PickAnalysisBreedingHorse);
  }
  // Copies set 1 into set 2 while the busy flag is held.
  f.DoujouBtn->OnClick = [&f](TObject*) { WhileBusy([&] { CopyUpperConditions(f); }); };
}

}  // namespace zk
