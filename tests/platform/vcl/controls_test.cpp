// Controls: which changes raise events, selections kept as items change,
// the page-change veto, texts in characters, label sizes.
#include <gtest/gtest.h>

#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

// A form shown on the offscreen screen, with a log of events.
class ControlsTest : public ::testing::Test {
 protected:
  // SetUp gives every test a shown 400 by 300 form, so the controls made on it have a window and
  // can take clicks, keys and focus.
  void SetUp() override {
    form_.SetClientSize(400, 300);
    form_.Show();
  }
  // Log returns a handler that appends `what` to log_ each time it fires. The order of entries in
  // log_ is the order in which the events were raised. The lambda captures this, so it may only
  // run while the fixture is alive.
  TNotifyEvent Log(const std::string& what) {
    return [this, what](TObject*) { log_.push_back(what); };
  }
  // The form owns every control a test makes with new on it, so tests never delete them; the
  // fixture's end frees them all.
  TForm form_;
  // All handlers made by Log share this log, and tests compare it whole to prove both which events
  // fired and in what order.
  std::vector<std::string> log_;
};

TEST_F(ControlsTest, CheckBoxesSetFromCodeRaiseNothingAndTheUsersClickRaisesOnClick) {
  auto* box = new TCheckBox(&form_, "GOkiniChk");
  box->SetBounds(10, 10, 120, 17);
  box->OnClick = Log("click");
  // It starts true, so the later check passes only if the mouse-down handler ran and saw the box
  // still unchecked.
  bool checkedAtMouseDown = true;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    checkedAtMouseDown = box->Checked();
    log_.push_back("down");
  };
  // Checking and then unchecking returns the box to its start state; the log being still empty
  // proves that neither change from code fired OnClick.
  box->SetChecked(true);
  box->SetChecked(false);
  EXPECT_TRUE(log_.empty());
  testing::Click(*box);
  EXPECT_TRUE(box->Checked());
  EXPECT_FALSE(checkedAtMouseDown);  // handled on mouse-down: the state before the click
  EXPECT_EQ(log_, (std::vector<std::string>{"down", "click"}));
}

TEST_F(ControlsTest, RadioButtonsClearTheirSiblingsAndRaiseOnClickOnlyWhenTheUserChecksOne) {
  auto* kantou = new TRadioButton(&form_, "KantouBtn");
  auto* kansai = new TRadioButton(&form_, "KansaiBtn");
  auto* panel = new TPanel(&form_);
  // Its parent is the panel, not the form, and radio buttons group by parent; so checking kansai
  // later must leave this one checked.
  auto* other = new TRadioButton(panel, "OtherBtn");  // another group
  kantou->SetBounds(10, 10, 80, 17);
  kansai->SetBounds(10, 30, 80, 17);
  kantou->OnClick = Log("kantou");
  kansai->OnClick = Log("kansai");
  // Order of the checks: kantou; then other, which is in another group, so kantou stays checked;
  // then kansai, which clears its sibling kantou.
  kantou->SetChecked(true);
  other->SetChecked(true);
  kansai->SetChecked(true);
  EXPECT_FALSE(kantou->Checked());
  EXPECT_TRUE(other->Checked());
  kansai->SetChecked(false);  // all clear is allowed from code
  EXPECT_FALSE(kansai->Checked());
  EXPECT_TRUE(log_.empty());
  // The first click checks kantou and logs once. The second click finds kantou already checked and
  // adds nothing, so the log ends with one entry.
  testing::Click(*kantou);
  testing::Click(*kantou);  // already checked: nothing more
  EXPECT_EQ(log_, (std::vector<std::string>{"kantou"}));
  EXPECT_TRUE(kantou->Checked());
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupReleaseEachOther) {
  std::vector<TSpeedButton*> buttons;
  // The three buttons sit at x 10, 40 and 70, each 28 wide, so each click hits a different one.
  // They share group index 1, which makes them one group in which only one button can be down.
  for (int i = 0; i < 3; ++i) {
    auto* b = new TSpeedButton(&form_);
    b->SetBounds(10 + 30 * i, 10, 28, 22);
    b->SetGroupIndex(1);
    b->OnClick = Log("b" + std::to_string(i));
    buttons.push_back(b);
  }
  // Pressing button 0 down from code fires no OnClick.
  buttons[0]->SetDown(true);
  EXPECT_TRUE(log_.empty());
  testing::Click(*buttons[2]);
  // Clicking a button that is already down still fires OnClick, which is why the log ends with b2
  // three times.
  testing::Click(*buttons[2]);  // stays down without AllowAllUp
  EXPECT_FALSE(buttons[0]->Down());
  EXPECT_TRUE(buttons[2]->Down());
  // With AllowAllUp, a click on the only button that is down releases it and leaves the group with
  // none down.
  buttons[2]->SetAllowAllUp(true);
  testing::Click(*buttons[2]);
  EXPECT_FALSE(buttons[2]->Down());
  EXPECT_EQ(log_, (std::vector<std::string>{"b2", "b2", "b2"}));
}

TEST_F(ControlsTest, ComboBoxUserPickRaisesDropDownCloseUpAndSelect) {
  auto* box = new TComboBox(&form_, "SeirekiBox");
  box->SetStyle(csDropDownList);
  for (const char* y : {"2007", "2006", "2005"}) box->Items().Add(y);
  EXPECT_EQ(box->ItemIndex(), -1);  // adding items chooses none
  box->OnDropDown = Log("dropdown");
  box->OnCloseUp = Log("closeup");
  box->OnSelect = Log("select");
  box->OnChange = Log("change");
  // SetItemIndex from code updates Text but fires none of the four events.
  box->SetItemIndex(1);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(box->Text(), "2006");
  // ChooseItem acts as the user: it opens the list, picks item 2 and closes the list. While
  // OnSelect is set, OnChange is not raised.
  testing::ChooseItem(*box, 2);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(box->Text(), "2005");
  EXPECT_EQ(log_, (std::vector<std::string>{"dropdown", "closeup", "select"}));
  // Without OnSelect the pick raises OnChange.
  box->OnSelect = nullptr;
  log_.clear();
  testing::ChooseItem(*box, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"dropdown", "closeup", "change"}));
}

TEST_F(ControlsTest, ComboBoxSelectionFollowsItemChanges) {
  auto* box = new TComboBox(&form_);
  box->SetStyle(csDropDownList);
  box->Items().Assign(std::vector<std::string>{"a", "b", "c"});
  box->SetItemIndex(1);
  // Inserting ahead of the selection shifts its index from 1 to 2, so the selection stays on "b".
  box->Items().Insert(0, "z");
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(box->Text(), "b");
  // Deleting index 0 moves the selection back to 1.
  box->Items().Delete(0);
  EXPECT_EQ(box->ItemIndex(), 1);
  // Renaming the selected item changes Text as well, because Text shows the item at ItemIndex.
  box->Items().Put(1, "B");
  EXPECT_EQ(box->Text(), "B");
  // Deleting the selected item leaves nothing selected; the selection does not move to a
  // neighbour.
  box->Items().Delete(1);
  EXPECT_EQ(box->ItemIndex(), -1);
  box->SetItemIndex(0);
  // Clearing the items also empties Text in a drop-down list.
  box->Items().Clear();
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), "");
  // An editable box keeps typed text.
  auto* edit = new TComboBox(&form_);
  // No style is set on this box, so its text is typed into rather than picked.
  edit->OnChange = Log("change");
  // After the typing and the Add together the log holds two OnChange entries. The Add changes
  // neither the typed Text nor ItemIndex.
  testing::TypeText(*edit, J("馬名"));
  edit->Items().Add("x");
  EXPECT_EQ(edit->Text(), J("馬名"));
  EXPECT_EQ(edit->ItemIndex(), -1);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ControlsTest, ListBoxMultiSelectTogglesWithEachClick) {
  auto* list = new TListBox(&form_, "WakuLst1");
  list->SetBounds(10, 10, 100, 150);
  // Rows are 16 pixels high, which clickItem relies on.
  list->SetItemHeight(16);
  for (int b = 1; b <= 8; ++b) list->Items().Add(std::to_string(b));
  list->SetMultiSelect(true);
  list->SetExtendedSelect(false);
  list->OnClick = Log("click");
  // Click positions: item 1 lands at y 28 and item 4 at y 76, eight pixels into the row, so each
  // click falls well inside its row.
  auto clickItem = [&](int i) { testing::ClickAt(*list, 20, 4 + i * 16 + 8); };
  // With MultiSelect on and ExtendedSelect off, each click toggles only the clicked item: item 1
  // goes on, item 4 goes on, item 1 goes off. The caret stays on the last item clicked.
  clickItem(1);
  clickItem(4);
  clickItem(1);
  EXPECT_FALSE(list->Selected(1));
  EXPECT_TRUE(list->Selected(4));
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_EQ(list->ItemIndex(), 1);  // the caret
  EXPECT_EQ(log_.size(), 3u);
  // Selecting and clearing from code change the selection but leave the log at the three clicks.
  list->SetSelected(7, true);
  list->ClearSelection();
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_EQ(log_.size(), 3u);  // code raises nothing
}

TEST_F(ControlsTest, ListBoxSingleSelectionAndItemIndex) {
  auto* list = new TListBox(&form_);
  list->SetBounds(10, 10, 100, 100);
  // Assign fills the list and selects nothing.
  list->Items().Assign(std::vector<std::string>{J("東京"), J("中山"), J("阪神")});
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_TRUE(list->Selected(2));
  // Deleting item 0 shifts the selected item from 2 to 1.
  list->Items().Delete(0);
  EXPECT_EQ(list->ItemIndex(), 1);
  // Setting -1 clears the single selection.
  list->SetItemIndex(-1);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(0);
  // Clearing the items resets the selection to -1.
  list->Items().Clear();
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ControlsTest, EditLimitsCharactersAndRaisesOnChangeForCodeAndTyping) {
  auto* edit = new TEdit(&form_, "KKishumeiEdit");
  // MaxLength counts characters, so typing four characters keeps only the first three.
  edit->SetMaxLength(3);
  edit->OnChange = Log("change");
  edit->SetFocus();
  testing::TypeText(*edit, J("武豊騎手"));
  EXPECT_EQ(edit->Text(), J("武豊騎"));  // three characters, six bytes
  edit->SetText("");
  // OnChange fires for code changes as well as typing: after the typing and SetText("") the log
  // holds four entries.
  EXPECT_EQ(log_.size(), 4u);
  // With Shift the key types a capital "A"; without it, as in the Keys tests, 'A' types "a".
  testing::PressKey(*edit, 'A', ssShift);
  EXPECT_EQ(edit->Text(), "A");
  // What OnChange throws for a change the program made comes out of that change.
  edit->OnChange = [](TObject*) { throw EFOpenError("x.dat"); };
  // The exception reaches the caller of SetText, yet Text already reads "B". The new text is
  // therefore stored before OnChange runs.
  EXPECT_THROW(edit->SetText("B"), EFOpenError);
  EXPECT_EQ(edit->Text(), "B");
}

TEST_F(ControlsTest, MemoLinesReachTheWidgetAndTypingComesBack) {
  auto* memo = new TMemo(&form_, "BufferMemo");
  memo->SetBounds(10, 10, 300, 200);
  // Even while the memo is hidden, each added line raises OnChange, 500 times in all.
  memo->Hide();
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  for (int i = 0; i < 500; ++i) memo->Lines().Add(J("結果") + std::to_string(i));
  EXPECT_EQ(changes, 500);
  memo->Show();
  // A line added after showing joins the earlier ones: 501 lines.
  memo->Lines().Add("tail");
  EXPECT_EQ(memo->Lines().Count(), 501);
  // Text joins lines with CR LF. Its start is therefore the first line, a CR LF and the beginning
  // of the second line.
  EXPECT_EQ(memo->Text().substr(0, 9), J("結果") + "0\r\n" + J("結"));
  memo->SetText("one\r\ntwo");
  memo->SetFocus();
  // Seven is the end of "one\ntwo", although SetText used CR LF. The position therefore counts a
  // line break as one character.
  memo->SetSelStart(7);  // end of the text ("one\ntwo")
  testing::TypeText(*memo, J("３"));
  // The typed character is appended to the last line, where the caret was.
  EXPECT_EQ(memo->Lines().Lines(), (std::vector<std::string>{"one", "two" + J("３")}));
}

TEST_F(ControlsTest, LabelAutoSizeIsReadBackAndRightAlignedLabelsKeepTheirRightEdge) {
  auto* label = new TLabel(&form_, "NameLbl1");
  label->SetLeft(10);
  label->SetCaption("AB");
  // The width of "AB" serves as a baseline for the longer caption.
  int narrow = label->Width();
  label->SetCaption(J("ダウンロード中データ…"));
  // An auto-sized label re-measures on each caption change; the long caption makes it more than
  // four times as wide.
  EXPECT_GT(label->Width(), 4 * narrow);
  int normal = label->Width();
  // Enlarging the font re-measures the caption at once: the width grows by more than half and the
  // height reaches at least 24.
  label->Font().SetHeight(-24);
  EXPECT_GT(label->Width(), normal * 3 / 2);
  EXPECT_GE(label->Height(), 24);

  auto* right = new TLabel(&form_);
  // A right-justified auto-sized label grows to the left. Its right edge (Left + Width) stays put
  // while Left drops below 100.
  right->SetAlignment(taRightJustify);
  right->SetBounds(100, 10, 50, 13);
  right->SetCaption("1");
  int edge = right->Left() + right->Width();
  right->SetCaption("1,234,567,890");
  EXPECT_EQ(right->Left() + right->Width(), edge);
  EXPECT_LT(right->Left(), 100);

  // The width is saved so the next lines can show that SetBounds cannot shrink it.
  int big = label->Width();
  label->SetBounds(10, 40, 5, 5);  // the size of an auto-sized label is its text's
  EXPECT_EQ(label->Width(), big);

  auto* fixed = new TLabel(&form_);
  // Without AutoSize, the width set by SetBounds holds against a caption far too long for it.
  fixed->SetAutoSize(false);
  fixed->SetBounds(0, 0, 30, 13);
  fixed->SetCaption(J("とても長いキャプション"));
  EXPECT_EQ(fixed->Width(), 30);
}

TEST_F(ControlsTest, ParentFontReachesChildrenUntilTheyChangeTheirOwn) {
  auto* panel = new TPanel(&form_);
  auto* a = new TLabel(panel);
  auto* b = new TLabel(panel);
  // Changing b's own font colour turns ParentFont off for b, so the form's later font changes do
  // not reach it.
  b->Font().SetColor(clWhite);
  // The form's font change passes through the panel to a, whose ParentFont is still on.
  form_.Font().SetName(J("ＭＳ ゴシック"));
  form_.Font().SetHeight(-16);
  EXPECT_EQ(a->Font().Name(), J("ＭＳ ゴシック"));
  EXPECT_EQ(a->Font().Height(), -16);
  EXPECT_TRUE(a->ParentFont());
  EXPECT_FALSE(b->ParentFont());
  // b keeps its font as it was before the form's change: height -12, size 9.
  EXPECT_EQ(b->Font().Height(), -12);
  EXPECT_EQ(b->Font().Size(), 9);
}

TEST_F(ControlsTest, PageChangeByTheUserAsksOnChangingWhichMayRefuse) {
  auto* pages = new TPageControl(&form_, "MainPage");
  pages->SetBounds(0, 0, 400, 300);
  std::vector<TTabSheet*> sheets;
  // Sheets made with pages as their owner become pages 0, 1 and 2, with the first one active.
  for (const char* caption : {"出馬表", "１日予想", "収支"}) {
    auto* sheet = new TTabSheet(pages);
    sheet->SetCaption(J(caption));
    sheets.push_back(sheet);
  }
  bool allow = false;
  std::vector<int> changingFrom;
  // Records the active index at the moment OnChanging is asked, and vetoes or allows the change
  // through allow.
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    changingFrom.push_back(pages->ActivePageIndex());
    allowChange = allow;
  };
  pages->OnChange = Log("change");

  // While allow is false, the user's tab choice is refused: page 0 stays active and OnChange does
  // not fire.
  testing::SelectTab(*pages, 1);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_TRUE(log_.empty());
  allow = true;
  // Now allowed. OnChanging is asked again while page 0 is still active, and then OnChange fires
  // once.
  testing::SelectTab(*pages, 2);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(changingFrom, (std::vector<int>{0, 0}));  // asked while the old page was active
  EXPECT_EQ(log_, (std::vector<std::string>{"change"}));

  pages->SetActivePage(sheets[1]);  // from code: no events
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(changingFrom.size(), 2u);
  // A control on a page lies inside the page.
  auto* button = new TButton(sheets[1]);
  button->SetBounds(5, 5, 50, 20);
  // The button's origin lies more than five pixels below the page control's client origin: its own
  // offset of 5, plus the tab row above the sheet.
  EXPECT_GT(button->ClientToScreen({0, 0}).Y, pages->ClientToScreen({0, 0}).Y + 5);
  EXPECT_TRUE(button->Showing());
}

TEST(PageControl, APageHasItsClientSizeBeforeTheWindowIsShown) {
  TForm form;
  form.SetClientSize(400, 300);
  auto* pages = new TPageControl(&form, "MainPage");
  // The first sheet exists before the page control gets its size and the second is made after;
  // both must end up with the same client size.
  auto* first = new TTabSheet(pages);
  pages->SetBounds(0, 0, 400, 300);
  auto* second = new TTabSheet(pages);  // added after the page control got its size
  for (TTabSheet* sheet : {first, second}) {
    // The client width must be within 10 pixels below 400. The client height must be within the
    // tab row plus 10 below 300: with a tab height of 20, for example, between 271 and 280.
    EXPECT_GT(sheet->ClientWidth(), 390);
    EXPECT_LE(sheet->ClientWidth(), 400);
    EXPECT_GT(sheet->ClientHeight(), 300 - pages->TabHeight() - 10);
    EXPECT_LE(sheet->ClientHeight(), 300 - pages->TabHeight());
  }
  pages->SetBounds(0, 0, 300, 200);  // a later change reaches the pages at once too
  EXPECT_LE(first->ClientWidth(), 300);
  EXPECT_GT(first->ClientWidth(), 290);
  EXPECT_LE(second->ClientHeight(), 200 - pages->TabHeight());
  EXPECT_GT(second->ClientHeight(), 200 - pages->TabHeight() - 10);
  // The sizes are saved before showing; showing the window and running events must not change
  // them.
  const int width = first->ClientWidth(), height = first->ClientHeight();
  form.Show();
  testing::ProcessEventsFor(20);
  EXPECT_EQ(first->ClientWidth(), width);
  EXPECT_EQ(first->ClientHeight(), height);
  EXPECT_EQ(second->ClientWidth(), first->ClientWidth());
  EXPECT_EQ(first->ClientHeight(), second->ClientHeight());
}

TEST_F(ControlsTest, RadioGroupMakesButtonsFromItems) {
  auto* group = new TRadioGroup(&form_, "HouhouGrp");
  group->SetBounds(10, 10, 200, 90);
  group->Items().Add(J("プリンタで印刷"));
  group->Items().Add(J("テキストファイル"));
  group->Items().Add("CSV");
  // Setting ItemIndex from code checks button 0 without raising OnClick.
  group->SetItemIndex(0);
  group->OnClick = Log("click");
  EXPECT_TRUE(group->Button(0)->Checked());
  // Clicking button 2 moves ItemIndex, unchecks button 0 and raises the group's OnClick once.
  testing::Click(*group->Button(2));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_FALSE(group->Button(0)->Checked());
  EXPECT_EQ(log_, (std::vector<std::string>{"click"}));
}

// White captions on a green ground, as the program's windows have them: the mark of a checked
// radio button or check box still shows dark in its white box.
TEST_F(ControlsTest, MarksOfCheckedButtonsShowUnderWhiteCaptions) {
  form_.SetColor(clGreen);
  auto* group = new TRadioGroup(&form_, "HouhouGrp");
  group->Font().SetColor(clWhite);
  group->SetBounds(10, 10, 200, 90);
  group->Items().Add(J("プリンタで印刷"));
  group->Items().Add(J("テキストファイル"));
  group->SetItemIndex(0);
  auto* box = new TCheckBox(&form_, "MarkChk");
  box->Font().SetColor(clWhite);
  box->SetBounds(10, 110, 200, 20);
  box->SetCaption(J("集計する"));
  box->SetChecked(true);
  // Events are processed so the controls are painted before their pixels are read.
  testing::ProcessEventsFor(20);
  // Dark pixels in the part of a button where its box is drawn.
  auto darkPixels = [](TControl& c) {
    int dark = 0;
    for (int x = 0; x < 18; ++x) {
      for (int y = 0; y < c.Height(); ++y) {
        const TColor p = testing::PixelAt(c, x, y);
        // Weighs the low, middle and high bytes of the colour by 299, 587 and 114 thousandths. A
        // grey of 60 in each byte gives luma 60 and counts as dark; 100 in each does not.
        const int luma = (299 * (p & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * ((p >> 16) & 0xFF)) / 1000;
        if (luma < 80) ++dark;
      }
    }
    return dark;
  };
  // The checked button 0 shows its dark mark, so it has more dark pixels than the unchecked button
  // 1.
  EXPECT_GT(darkPixels(*group->Button(0)), darkPixels(*group->Button(1)));
  const int checked = darkPixels(*box);
  // Unchecking the box and repainting it must lower its count.
  box->SetChecked(false);
  testing::ProcessEventsFor(20);
  EXPECT_GT(checked, darkPixels(*box));
  EXPECT_EQ(group->Button(0)->Font().Color(), clWhite);  // the caption stays white
}

TEST_F(ControlsTest, ScrollAndProgressBarsKeepTheirRange) {
  auto* bar = new TProgressBar(&form_, "DownloadBar");
  bar->SetMax(1000000);
  // In integer division 1000000 / 3 is 333333, and doubled that gives 666666.
  bar->SetPosition(1000000 / 3 * 2);
  EXPECT_EQ(bar->Position(), 666666);
  // A position beyond Max is clamped to Max.
  bar->SetPosition(2000000);
  EXPECT_EQ(bar->Position(), 1000000);
  auto* scroll = new TScrollBar(&form_);
  scroll->OnChange = Log("change");
  // With the range ending at 10, SetPosition(20) is clamped to 10. The two calls leave two
  // OnChange entries.
  scroll->SetParams(5, 0, 10);
  scroll->SetPosition(20);
  EXPECT_EQ(scroll->Position(), 10);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ControlsTest, ClicksOnPanelsAndLabelsAndHoverEvents) {
  auto* panel = new TPanel(&form_, "BameiPnl");
  panel->SetBounds(20, 20, 100, 40);
  auto* label = new TLabel(panel, "BameiLbl");
  // The size is given as 0 by 0; the auto-sized caption sets the real size.
  label->SetBounds(5, 5, 0, 0);
  label->SetCaption(J("ディープインパクト"));
  panel->OnClick = Log("panel");
  label->OnClick = Log("label");
  label->OnDblClick = Log("label dbl");
  std::vector<TPoint> moves;
  panel->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.push_back({x, y}); };
  // A click on the label raises only the label's OnClick, not the panel's beneath it.
  testing::Click(*label);
  testing::ClickAt(*panel, 90, 30);
  // A press on the panel followed by a release elsewhere on the form adds nothing to the log.
  testing::MouseDownAt(*panel, 90, 30);
  testing::MouseUpAt(form_, 300, 200);  // released elsewhere: no click
  // The double click logs "label" and then "label dbl": its first press raises OnClick as well.
  testing::DoubleClickAt(*label, 3, 3);
  testing::MouseMoveTo(*panel, 60, 35);
  EXPECT_EQ(log_, (std::vector<std::string>{"label", "panel", "label", "label dbl"}));
  // Only the explicit move is recorded, in panel coordinates. The earlier clicks on the panel
  // raised no OnMouseMove.
  EXPECT_EQ(moves, (std::vector<TPoint>{{60, 35}}));
}

}  // namespace
}  // namespace zk
