// The message, yes/no and choice boxes as the program's code reaches them: ShowMessageLines,
// AskYesNo and AskChoice answered by keys, buttons and the close box; their layout, placement
// and showing flags.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core_forms_fixture.h"

namespace zk {
namespace {

using testing::ModalAnswer;
using testing::ModalDriver;

using AnswerStep = std::function<void(ModalAnswer&)>;

// Every test starts from the fixture's newly created boxes and reset dialog state, so flags and
// focus left by one test cannot affect the next.
class MessageBoxes : public CoreFormsTest {};

TEST_F(MessageBoxes, YesNoAnswersByKeysButtonsAndTheCloseBox) {
  // AskYesNo answers 1 for yes and 2 for no. defaultYes goes into ConfirmDefaultYes and decides
  // which button holds the focus, and so what Enter gives. Y, N, Esc and the close box give the
  // same answer whichever button is focused.
  struct Case {
    const char* how;
    int defaultYes;
    AnswerStep answer;
    int expected;
  } cases[] = {
      {"Y", 1, [](auto& a) { a.Key('Y'); }, 1},
      {"N", 1, [](auto& a) { a.Key('N'); }, 2},
      {"Enter on はい, the default", 1, [](auto& a) { a.Key(VK_RETURN); }, 1},
      {"Enter on いいえ when ConfirmDefaultYes is 0", 0, [](auto& a) { a.Key(VK_RETURN); }, 2},
      {"Y even when いいえ has the focus", 0, [](auto& a) { a.Key('Y'); }, 1},
      {"Esc", 1, [](auto& a) { a.Key(VK_ESCAPE); }, 2},
      {"the close box", 1, [](auto& a) { a.CloseWindow(); }, 2},
      {"はい clicked", 0, [](auto& a) { a.Click("HaiBtn"); }, 1},
      {"いいえ clicked", 1, [](auto& a) { a.Click("IieBtn"); }, 2},
  };
  for (const Case& c : cases) {
    Dialogs.ConfirmDefaultYes = static_cast<std::uint8_t>(c.defaultYes);
    // Three lines are set but AskYesNo is asked to show two, so the third label must come out
    // blank.
    SetMessageLines({J("データを削除します。"), J("よろしいですか？"), J("前の行")});
    ModalDriver driver;
    ModalAnswer& a = driver.Answer("KakuninForm");
    // The Do step runs while the box is up and before the answer step, so it sees the showing flag
    // set and the default button focused.
    a.Do([&](TForm&) {
      EXPECT_EQ(Dialogs.YesNoBoxShowing, 1) << c.how;
      EXPECT_EQ(KakuninForm->ActiveControl(), c.defaultYes ? KakuninForm->HaiBtn : KakuninForm->IieBtn)
          << c.how;
    });
    c.answer(a);
    EXPECT_EQ(AskYesNo(2), c.expected) << c.how;
    // The showing flag must be cleared on every way of closing, not only on a button click.
    EXPECT_EQ(Dialogs.YesNoBoxShowing, 0) << c.how;
    ASSERT_EQ(driver.Shown().size(), 1u);
    const std::vector<std::string>& texts = driver.Shown()[0].texts;
    // The recorded texts are the box's ten line labels in order, filled or not.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(driver.Shown()[0].caption, J("確認"));
    EXPECT_EQ(texts[0], J("データを削除します。"));
    EXPECT_EQ(texts[1], J("よろしいですか？"));
    EXPECT_EQ(texts[2], "") << "a line above n is not shown, whatever it holds";
  }
}

TEST_F(MessageBoxes, YesNoBoxHasAMinimiseButtonOnlyWhenTheCallerAsks) {
  // The order 1 then 0 proves the flag is read at each showing: a minimise button added once must
  // be taken away again.
  for (int minimisable : {1, 0}) {
    Dialogs.YesNoMinimizeButton = static_cast<std::uint8_t>(minimisable);
    SetMessageLines({J("中断しますか？")});
    ModalDriver driver;
    driver.Answer("KakuninForm")
        .Do([&](TForm& box) { EXPECT_EQ((box.BorderIcons() & biMinimize) != 0, minimisable == 1); })
        .Key('N');
    EXPECT_EQ(AskYesNo(1), 2);
  }
}

TEST_F(MessageBoxes, ChoiceWithThreeLinesTwoButtonsSecondDefaultYIsOneNIsNothing) {
  // AskChoice gets three lines, two buttons and button 2 as default. As the cases show, Y answers
  // 1, N leaves the box open, and Esc or the close box give 0.
  struct Case {
    const char* how;
    AnswerStep answer;
    int expected;
  } cases[] = {
      {"Enter presses the focused button 2", [](auto& a) { a.Key(VK_RETURN); }, 2},
      {"Y gives its answer", [](auto& a) { a.Key('Y'); }, 1},
      {"N does nothing, then Esc cancels",
       [](auto& a) {
         // ModalResult still mrNone after N proves the key was ignored rather than treated as a
         // cancel.
         a.Key('N').Do([](TForm& f) { EXPECT_EQ(f.ModalResult(), mrNone); }).Key(VK_ESCAPE);
       },
       0},
      {"Esc", [](auto& a) { a.Key(VK_ESCAPE); }, 0},
      {"the close box", [](auto& a) { a.CloseWindow(); }, 0},
      {"button 1 clicked", [](auto& a) { a.Click("S1Btn"); }, 1},
  };
  for (const Case& c : cases) {
    SetMessageLines({J("一行目"), J("二行目"), J("三行目"), J("四行目")});
    // Five captions are set, but only the first two buttons may be visible.
    SetChoiceCaptions({J("上書き"), J("追加"), J("三"), J("四"), J("五")});
    // DialogAnswer is preset to 7 so the later check proves AskChoice stores its result there,
    // including 0 on a cancel.
    Dialogs.DialogAnswer = 7;
    ModalDriver driver;
    ModalAnswer& a = driver.Answer("SelectForm");
    a.Do([&](TForm&) {
      EXPECT_EQ(Dialogs.ChoiceBoxShowing, 1);
      // SBtn is indexed from 1, so SBtn[2] is the second button, the default passed to AskChoice.
      EXPECT_EQ(SelectForm->ActiveControl(), SelectForm->SBtn[2]) << c.how;
      EXPECT_TRUE(SelectForm->SBtn[1]->Visible());
      EXPECT_TRUE(SelectForm->SBtn[2]->Visible());
      for (int k = 3; k <= 5; ++k) EXPECT_FALSE(SelectForm->SBtn[static_cast<std::size_t>(k)]->Visible());
    });
    c.answer(a);
    EXPECT_EQ(AskChoice(3, 2, 2, 1, 0), c.expected) << c.how;
    EXPECT_EQ(Dialogs.DialogAnswer, c.expected) << c.how;
    EXPECT_EQ(Dialogs.ChoiceBoxShowing, 0);
    ASSERT_EQ(driver.Shown().size(), 1u);
    const std::vector<std::string>& texts = driver.Shown()[0].texts;  // the eight line labels
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[2], J("三行目"));
    // A fourth message line exists but only three are asked for, so its label stays empty.
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(testing::TextOf(*SelectForm->SBtn[1]), J("上書き"));
    EXPECT_EQ(testing::TextOf(*SelectForm->SBtn[2]), J("追加"));
  }
}

TEST_F(MessageBoxes, ChoiceButtonsStandRightToLeftAndEachAnswersItsNumber) {
  SetChoiceCaptions({J("一"), J("二"), J("三"), J("四"), J("五")});
  SetMessageLines({J("どれにしますか")});
  for (int k = 1; k <= 5; ++k) {
    // Buttons step 72 pixels leftward from 364: button 1 at 364, button 3 at 220, button 5 at 76,
    // so button 1 stands rightmost.
    EXPECT_EQ(SelectForm->SBtn[static_cast<std::size_t>(k)]->Left(), 364 - 72 * (k - 1));
    ModalDriver driver;
    driver.Answer("SelectForm").Click("S" + std::to_string(k) + "Btn");
    EXPECT_EQ(AskChoice(1, 5, 9, 0, 0), k);  // default 9 names no button: button 1 focused
    EXPECT_EQ(SelectForm->ActiveControl(), SelectForm->SBtn[1]);
  }
  // A default that names a hidden button focuses button 1 as well.
  ModalDriver driver;
  driver.Answer("SelectForm").Key(VK_RETURN);
  // Enter presses whichever button has the focus, here button 1, so the answer is 1.
  EXPECT_EQ(AskChoice(1, 2, 4, 0, 0), 1);
}

TEST_F(MessageBoxes, MessageBoxClosesByEnterEscYAndTheCloseBox) {
  // The message box has a single TojiruBtn; each of these four inputs must close it, and no answer
  // value is checked.
  const AnswerStep answers[] = {
      [](auto& a) { a.Key(VK_RETURN); },
      [](auto& a) { a.Key(VK_ESCAPE); },
      [](auto& a) { a.Key('Y'); },
      [](auto& a) { a.CloseWindow(); },
  };
  for (const AnswerStep& answer : answers) {
    ModalDriver driver;
    ModalAnswer& a = driver.Answer("PrintForm");
    a.Do([](TForm&) {
      EXPECT_EQ(Dialogs.MessageBoxShowing, 1);
      EXPECT_EQ(PrintForm->ActiveControl(), PrintForm->TojiruBtn);
    });
    answer(a);
    ShowLines({J("取り込みが終わりました。")});
    EXPECT_EQ(Dialogs.MessageBoxShowing, 0);
    ASSERT_EQ(driver.Shown().size(), 1u);
    EXPECT_EQ(driver.Shown()[0].caption, J("翠駆３"));
    EXPECT_EQ(driver.Shown()[0].texts[0], J("取り込みが終わりました。"));
  }
}

TEST_F(MessageBoxes, HeightAndButtonTopFollowTheNumberOfLines) {
  // Each line adds 24 pixels. Client height is 24n+37 for the message box, 24n+38 for yes/no and
  // 24n+41 for the choice box; the button top is 24n+10, 24n+10 and 24n+11. For example, ten
  // message lines give a height of 277 with the button at 250.
  struct Case {
    BoxKind kind;
    int lines;
    int clientHeight;
    int buttonTop;
  } cases[] = {
      {BoxKind::kMessage, 1, 61, 34},  {BoxKind::kMessage, 10, 277, 250},
      {BoxKind::kYesNo, 1, 62, 34},    {BoxKind::kYesNo, 3, 110, 82},
      {BoxKind::kChoice, 1, 65, 35},   {BoxKind::kChoice, 8, 233, 203},
      {BoxKind::kMessage, 12, 325, 298},  // more lines than labels: taller all the same
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines(static_cast<std::size_t>(c.lines), J("行"));
    SetMessageLines(lines);
    // One caption is enough, since each choice box here is asked for a single button.
    SetChoiceCaptions({J("はい")});
    TForm* box = nullptr;
    TButton* button = nullptr;
    ModalDriver driver;
    switch (c.kind) {
      case BoxKind::kMessage:
        box = PrintForm, button = PrintForm->TojiruBtn;
        driver.Answer("PrintForm").Key(VK_RETURN);
        ShowMessageLines(c.lines);
        break;
      case BoxKind::kYesNo:
        box = KakuninForm, button = KakuninForm->IieBtn;
        driver.Answer("KakuninForm").Key(VK_RETURN);
        AskYesNo(c.lines);
        break;
      case BoxKind::kChoice:
        box = SelectForm, button = SelectForm->SBtn[1];
        driver.Answer("SelectForm").Key(VK_RETURN);
        AskChoice(c.lines, 1, 1, 0, 0);
        break;
    }
    // All three boxes keep a 442-pixel client width whatever the number of lines.
    EXPECT_EQ(box->ClientWidth(), 442) << c.lines;
    EXPECT_EQ(box->ClientHeight(), c.clientHeight) << box->Name() << " " << c.lines;
    EXPECT_EQ(button->Top(), c.buttonTop) << box->Name() << " " << c.lines;
  }
}

TEST_F(MessageBoxes, ALineWiderThanTheBoxGoesOnOverTheNextLines) {
  // The runs of W and M make the path far wider than one label can hold.
  const std::string path = "/home/WWWWWWWW/build/release/bin/MMMMMMMMMMMMMMMMMMMM/Zerka3-ini.dat";
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool wraps;
  } cases[] = {
      {"lines that fit stay as they are", {J("一行目"), J("二行目")}, false},
      {"a long Japanese line", {J("今回は初期設定で起動し、設定の変更はこのファイルに保存しません。次回の起動も初期設定です。"), J("次")}, true},
      {"a long path", {"cannot open " + path + ": Permission denied"}, true},
      {"a text without a break", {std::string(200, 'W')}, true},
      {"more text than labels", std::vector<std::string>(10, std::string(120, 'm')), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetMessageLines(c.lines);
    std::vector<std::string> labels;
    int height = 0;
    ModalDriver driver;
    driver.Answer("PrintForm")
        .Do([&](TForm& box) {
          // MLbl is indexed 1 to 10; empty labels are skipped, so only the labels the wrapped text
          // filled are counted.
          for (std::size_t k = 1; k <= 10; ++k) {
            TLabel* label = PrintForm->MLbl[k];
            if (label->Caption().empty()) continue;
            labels.push_back(label->Caption());
            // Each label must end at least its own left margin short of the right edge, so the
            // text stays inside the box with equal margins.
            EXPECT_LE(label->Left() + label->Width(), box.ClientWidth() - label->Left()) << k;
          }
          height = box.ClientHeight();
        })
        .Key(VK_RETURN);
    ShowMessageLines(static_cast<int>(c.lines.size()));
    // Height follows the labels actually filled, not the number of lines passed: 24 per label plus
    // 37, the same rule as for unwrapped lines.
    EXPECT_EQ(height, static_cast<int>(labels.size()) * 24 + 37);
    if (!c.wraps) {
      EXPECT_EQ(labels, c.lines);
    }
    // Wrapping must fill at least one label more than there are lines, capped at the ten labels.
    ASSERT_GE(labels.size(), std::min<std::size_t>(10, c.lines.size() + (c.wraps ? 1 : 0)));
    // What the labels show is the text, but for the blanks where a line was broken.
    auto withoutBlanks = [](std::string text) {
      // A break may drop the blank where the line was split, so blanks are removed before the
      // texts are compared.
      std::erase(text, ' ');
      return text;
    };
    std::string given, shown;
    for (const std::string& line : c.lines) given += withoutBlanks(line);
    for (const std::string& label : labels) shown += withoutBlanks(label);
    // When all ten labels are filled, text beyond them is cut, so only a prefix of the given text
    // is required.
    if (labels.size() < 10) {
      EXPECT_EQ(shown, given) << "nothing is lost";
    } else {
      EXPECT_EQ(given.rfind(shown, 0), 0u) << "what is shown is the start of the text";
    }
  }
}

TEST_F(MessageBoxes, CentredOnTheActiveWindowElseTheMainWindowAndKeptOnTheScreen) {
  testing::SetScreenSize(1024, 768);
  SetMessageLines({J("一行")});
  TSize box;  // outer size of the box, frame included
  auto placeOf = [&](int lines) {
    TPoint place;
    ModalDriver driver;
    driver.Answer("PrintForm")
        .Do([&](TForm& f) {
          place = Point(f.Left(), f.Top());
          box = TSize{f.Width(), f.Height()};
        })
        .Key(VK_RETURN);
    ShowMessageLines(lines);
    return place;
  };
  main->SetBounds(100, 100, 800, 600);
  TPoint place = placeOf(1);
  // A main window of 800x600 at (100,100) has its centre at (500,400); the box's top-left lies
  // half its outer size up and left of that.
  EXPECT_EQ(place, Point(100 + 400 - box.cx / 2, 100 + 300 - box.cy / 2));
  // The outer width includes the frame, so it is at least the 442-pixel client width.
  EXPECT_GE(box.cx, 442);
  // Centred on this window the box would cross the right and bottom edges of the 1024x768 screen,
  // so it is moved back until it touches them.
  main->SetBounds(900, 700, 300, 200);  // pushed back from the right and bottom edges
  place = placeOf(1);
  EXPECT_EQ(place, Point(1024 - box.cx, 768 - box.cy));
  // Centring here would give negative coordinates, and both are raised to 0.
  main->SetBounds(-400, -300, 200, 100);  // and from the left and top
  EXPECT_EQ(placeOf(1), Point(0, 0));
  // Taller than the screen: top 0.
  testing::SetScreenSize(1024, 200);
  SetMessageLines(std::vector<std::string>(10, J("行")));
  // Aligning the bottom would push the top above the screen, so the top edge takes precedence.
  EXPECT_EQ(placeOf(10).Y, 0);

  // An active window other than the main window is the host.
  testing::SetScreenSize(1024, 768);
  TForm other(nullptr, "OtherForm");
  other.SetBounds(500, 400, 300, 200);
  other.Show();
  // Events are processed so the platform can make the shown form the active one before the check.
  testing::ProcessEventsFor(50);
  ASSERT_EQ(Screen.ActiveForm(), &other);
  place = placeOf(1);
  // The same centring rule applies, now measured against the active form's bounds instead of the
  // main window's.
  EXPECT_EQ(place, Point(other.Left() + other.Width() / 2 - box.cx / 2,
                         other.Top() + other.Height() / 2 - box.cy / 2));
}

TEST_F(MessageBoxes, ProgramActivationBringsBackAShowingBox) {
  ModalDriver driver;
  driver.Answer("PrintForm")
      .Do([](TForm& box) {
        // While the box is up it is minimised and the cursor set to busy. Activation must then
        // restore the box to normal, keep it visible and put the default cursor back.
        box.SetWindowState(wsMinimized);
        Screen.SetCursor(crHourGlass);
        HandleApplicationActivate();
        EXPECT_EQ(box.WindowState(), wsNormal);
        EXPECT_TRUE(box.Visible());
        EXPECT_EQ(Screen.Cursor(), crDefault);
      })
      .Key(VK_RETURN);
  ShowLines({J("お知らせ")});
  // Once closed, activation leaves the box alone.
  HandleApplicationActivate();
  EXPECT_FALSE(PrintForm->Visible());
}

TEST_F(MessageBoxes, MinimisingTheYesNoBoxMinimisesTheProgramOnceItHasBeenPainted) {
  // A bet window registered in Family and flagged open is expected to follow the program's
  // minimise and restore along with the main window.
  auto* bet = CreateForm<TForm>(nullptr, "KaimeForm");
  bet->Show();
  Family.KaimeForm = bet;
  WindowFlags.BetWindowOpen = 1;
  main->Show();
  EXPECT_EQ(Dialogs.YesNoResizeGuard, 1);  // from creation
  KakuninForm->SetBorderIcons(biSystemMenu | biMinimize);  // as the import window's pause asks

  ModalDriver driver;
  driver.Answer("KakuninForm")
      .Do([&](TForm& box) {
        // Before its first paint the box's resizes are its own layout: nothing happens.
        Dialogs.YesNoResizeGuard = 1;
        box.SetWindowState(wsMinimized);
        EXPECT_EQ(main->WindowState(), wsNormal);
        box.SetWindowState(wsNormal);
        box.Repaint();
        testing::PixelAt(box, 1, 1);  // the offscreen platform paints when the picture is taken
        // The first paint clears YesNoResizeGuard. From then on, minimising the box minimises both
        // the main window and the open bet window, and restoring the box restores both.
        EXPECT_EQ(Dialogs.YesNoResizeGuard, 0);
        box.SetWindowState(wsMinimized);
        EXPECT_EQ(main->WindowState(), wsMinimized);
        EXPECT_EQ(bet->WindowState(), wsMinimized);
        box.SetWindowState(wsNormal);
        EXPECT_EQ(main->WindowState(), wsNormal);
        EXPECT_EQ(bet->WindowState(), wsNormal);
      })
      .Key('Y');
  // This form of AskYesNo takes the lines directly, so no SetMessageLines call is needed.
  EXPECT_EQ(AskYesNo({J("中断しますか？")}), 1);
  EXPECT_EQ(Dialogs.YesNoResizeGuard, 1);  // set again by the close
  delete bet;
}

TEST_F(MessageBoxes, SnapshotsShowWhiteBoldTextOnGreen) {
  // ZERKA_SNAPSHOT_DIR keeps the pictures for a look; otherwise they go to the test's folder.
  const char* keep = std::getenv("ZERKA_SNAPSHOT_DIR");
  const std::string dir = keep ? keep : testing::TempDir();
  SetMessageLines({J("■■■ 取り込みが終わりました。"), J("レース数 1,234")});
  SetChoiceCaptions({J("上書き"), J("追加"), J("やめる")});
  auto check = [&](TForm& box, const std::string& file) {
    testing::SavePng(box, dir + "/" + file);
    // The point (3,3) lies outside every label, so it must show the green background.
    EXPECT_EQ(testing::PixelAt(box, 3, 3), clGreen) << file;
    // The middle of the first full-width block is white.
    EXPECT_EQ(testing::PixelAt(box, 12 + 8, 10 + 9), clWhite) << file;
    // A point 30 pixels left of x 436 and 15 above the bottom falls on the box's button, which
    // must be drawn in something other than the background green.
    EXPECT_NE(testing::PixelAt(box, 436 - 30, box.ClientHeight() - 15), clGreen) << file << " button";
  };
  // Each answer is tied to a form name, and each of the three calls below shows one box, so every
  // snapshot is taken while its own box is up.
  ModalDriver driver;
  driver.Answer("PrintForm").Do([&](TForm& f) { check(f, "message_box.png"); }).Key(VK_RETURN);
  driver.Answer("KakuninForm").Do([&](TForm& f) { check(f, "yes_no_box.png"); }).Key('Y');
  driver.Answer("SelectForm").Do([&](TForm& f) { check(f, "choice_box.png"); }).Key(VK_ESCAPE);
  ShowMessageLines(2);
  AskYesNo(2);
  AskChoice(2, 3, 1, 0, 0);
}

}  // namespace
}  // namespace zk
