// Forms: the modal driver, modal results, the close veto, keys, placement, window state,
// release, timers, menus, dialogs, exceptions of handlers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/system/shell.h"
#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

using testing::ModalDriver;

// A yes/no box in the manner of the program's own: two lines, はい (OK) and いいえ (Cancel,
// Esc), Y and N seen by the form first.
class TAskForm : public TForm {
 public:
  // The constructor builds the whole box, so a test need only construct it. The name "AskForm" is
  // what ModalDriver answers are matched against.
  explicit TAskForm(TComponent* owner = nullptr) : TForm(owner, "AskForm") {
    SetCaption(J("確認"));
    SetBorderStyle(bsSingle);
    // With KeyPreview on, the form's OnKeyDown sees Y and N before the focused control does.
    SetKeyPreview(true);
    SetClientSize(442, 82);
    Line1 = new TLabel(this, "M1Lbl");
    Line1->SetBounds(12, 10, 0, 0);
    Line1->SetCaption(J("データを削除します。"));
    Line2 = new TLabel(this, "M2Lbl");
    Line2->SetBounds(12, 34, 0, 0);
    Line2->SetCaption(J("よろしいですか？"));
    Hai = new TButton(this, "HaiBtn");
    Hai->SetCaption(J("はい"));
    Hai->SetBounds(295, 58, 70, 23);
    // Each button ends ShowModal with its ModalResult. Iie, as the Cancel button, is also pressed
    // by Esc.
    Hai->SetModalResult(mrOk);
    Iie = new TButton(this, "IieBtn");
    Iie->SetCaption(J("いいえ"));
    Iie->SetBounds(368, 58, 70, 23);
    Iie->SetModalResult(mrCancel);
    Iie->SetCancel(true);
    // Setting a ModalResult other than mrNone ends ShowModal with that result.
    OnKeyDown = [this](TObject*, int& key, TShiftState) {
      if (key == 'Y') SetModalResult(mrOk);
      if (key == 'N') SetModalResult(mrCancel);
    };
  }
  // The controls are owned by the form; tests reach them through these pointers or by name.
  TLabel* Line1;
  TLabel* Line2;
  TButton* Hai;
  TButton* Iie;
};

TEST(ModalDriver, AnswersByButtonKeyAndCloseButtonAndRecordsWhatWasShown) {
  struct Case {
    const char* how;
    std::function<void(testing::ModalAnswer&)> answer;
    TModalResult expected;
  } cases[] = {
      {"はい", [](auto& a) { a.Click("HaiBtn"); }, mrOk},
      {"いいえ", [](auto& a) { a.Click("IieBtn"); }, mrCancel},
      {"Esc presses the cancel button", [](auto& a) { a.Key(VK_ESCAPE); }, mrCancel},
      {"Y through key preview", [](auto& a) { a.Key('Y'); }, mrOk},
      {"N through key preview", [](auto& a) { a.Key('N'); }, mrCancel},
      {"the window's close button", [](auto& a) { a.CloseWindow(); }, mrCancel},
      {"a result", [](auto& a) { a.Result(mrYes); }, mrYes},
  };
  // Each case gets a fresh form and driver with one queued answer. It checks the result, that the
  // form is hidden and no longer modal, and what the driver recorded.
  for (const Case& c : cases) {
    TAskForm form;
    ModalDriver driver;
    // Queues one answer for the next modal window, which must be named AskForm.
    c.answer(driver.Answer("AskForm"));
    EXPECT_EQ(form.ShowModal(), c.expected) << c.how;
    EXPECT_FALSE(form.Visible()) << c.how;
    EXPECT_FALSE(form.Modal()) << c.how;
    // The driver records each modal window it answers: its caption, the label captions in order,
    // and its result.
    ASSERT_EQ(driver.Shown().size(), 1u);
    EXPECT_EQ(driver.Shown()[0].caption, J("確認"));
    EXPECT_EQ(driver.Shown()[0].texts,
              (std::vector<std::string>{J("データを削除します。"), J("よろしいですか？")}));
    EXPECT_EQ(driver.Shown()[0].result, c.expected);
  }
}

TEST(ModalDriver, EnterPressesTheFocusedButtonElseTheDefaultButton) {
  TAskForm form;
  form.Hai->SetDefault(true);
  auto* edit = new TEdit(&form, "Edit");
  edit->SetBounds(10, 60, 100, 20);
  ModalDriver driver;
  // Answers are taken in the order queued. In the first, focus is on the edit, so Enter presses
  // the default button Hai and gives mrOk. In the second, Iie has focus, so Enter presses it and
  // gives mrCancel.
  driver.Answer().Do([&](TForm&) { edit->SetFocus(); }).Key(VK_RETURN);
  driver.Answer().Do([&](TForm&) { form.Iie->SetFocus(); }).Key(VK_RETURN);
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(ModalDriver, FailsClearlyWhenAModalWindowIsNotAnswered) {
  TAskForm form;
  // With no driver, ShowModal reports a non-fatal failure, returns mrCancel and hides the form
  // again.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(form.ShowModal(), mrCancel), "opened with no answer queued");
  EXPECT_FALSE(form.Visible());
  {
    ModalDriver driver;
    // The braces end the driver's life before the next check.
    driver.Answer().Do([](TForm&) {});  // does not close it
    EXPECT_NONFATAL_FAILURE(form.ShowModal(), "stayed open after its answer");
  }
  // An answer queued for another form's name fails when this form opens.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalDriver driver;
        driver.Answer("OtherForm").Click("HaiBtn");
        form.ShowModal();
      },
      "expected modal 'OtherForm'");
  // An answer never used fails when the driver is destroyed at the end of its block.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalDriver driver;
        driver.Answer().Click("HaiBtn");
      },
      "never taken");
}

TEST(ModalDriver, NestedModalWindowsTakeTheAnswersInTheOrderTheyOpen) {
  // The screen is made large enough that keeping the inner form on screen does not move it.
  testing::SetScreenSize(1280, 1024);
  TAskForm outer;
  outer.SetBounds(300, 200, 600, 400);
  TAskForm inner;
  inner.SetName("InnerForm");
  inner.SetBounds(0, 0, 200, 100);
  // A dialog opened from a dialog centres on it.
  inner.OnShow = [&](TObject*) { inner.CenterOnActiveForm(); };
  TModalResult innerResult = mrNone;
  TPoint innerPlace;
  // Clicking Hai opens the inner modal form inside the outer one's handler, so the second queued
  // answer goes to the inner form.
  outer.Hai->OnClick = [&](TObject*) {
    innerResult = inner.ShowModal();
    innerPlace = Point(inner.Left(), inner.Top());
  };
  ModalDriver driver;
  driver.Answer("AskForm").Click("HaiBtn");
  driver.Answer("InnerForm").Key('N');
  EXPECT_EQ(outer.ShowModal(), mrOk);
  EXPECT_EQ(innerResult, mrCancel);
  EXPECT_EQ(driver.Pending(), 0);
  // The outer form, 600 by 400 at (300, 200), is centred on (600, 400). Half of the inner 200 by
  // 100 taken off that gives (500, 350).
  EXPECT_EQ(innerPlace, Point(300 + 300 - 100, 200 + 200 - 50));
}

TEST(CloseQuery, VetoKeepsAModalFormOpenUntilAllowed) {
  TAskForm form;
  bool allow = false;
  int queries = 0;
  std::vector<TCloseAction> closes;
  // Counts the queries and refuses until allow is set.
  form.OnCloseQuery = [&](TObject*, bool& canClose) {
    ++queries;
    canClose = allow;
  };
  form.OnClose = [&](TObject*, TCloseAction& action) { closes.push_back(action); };
  ModalDriver driver;
  // The first click is refused, and the Do step sees the form still open with its result taken
  // back. It then allows the close, and the second click closes the form.
  driver.Answer()
      .Click("HaiBtn")
      .Do([&](TForm& f) {
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.ModalResult(), mrNone);  // the veto took the result back
        allow = true;
      })
      .Click("HaiBtn");
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  // OnClose runs only for the close that was allowed, and its action is caHide.
  EXPECT_EQ(closes, (std::vector<TCloseAction>{caHide}));
}

TEST(CloseQuery, OnCloseCanRefuseOrFreeAndClosingTheMainFormEndsTheProgram) {
  // caNone refuses; caFree deletes the form once its handlers are done.
  bool destroyed = false;
  auto* form = CreateForm<TAskForm>();
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  TCloseAction answer = caNone;
  form->OnClose = [&](TObject*, TCloseAction& action) { action = answer; };
  form->Show();
  // OnClose answers caNone, so Close leaves the form visible.
  form->Close();
  EXPECT_TRUE(form->Visible());
  answer = caFree;
  // With caFree, Close inside a handler of the form does not delete it, even if messages are
  // processed there. The deletion waits until the handler returns.
  form->Hai->OnClick = [&](TObject*) {
    form->Close();
    Application.ProcessMessages();  // the form is still in its own handler
    EXPECT_FALSE(destroyed);
  };
  testing::Click(*form->Hai);
  Application.ProcessMessages();
  EXPECT_TRUE(destroyed);

  // The window's close button on a plain form asks too.
  TAskForm plain;
  bool vetoed = false;
  plain.OnCloseQuery = [&](TObject*, bool& canClose) {
    canClose = false;
    vetoed = true;
  };
  plain.Show();
  // The window's close button goes through OnCloseQuery, and the refusal keeps the form open.
  testing::CloseWindow(plain);
  EXPECT_TRUE(vetoed);
  EXPECT_TRUE(plain.Visible());

  // The main form: a veto keeps the program running, a close ends it.
  TAskForm main;
  // Closing the main form is what ends the program; a refused close of it does not.
  Application.SetMainForm(&main);
  bool saved = false;
  main.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = saved; };
  main.Show();
  main.Close();
  EXPECT_FALSE(Application.Terminated());
  saved = true;
  // The allowed close hides the form and sets Terminated.
  main.Close();
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(main.Visible());
}

TEST(Keys, KeyPreviewSeesKeysBeforeTheControlAndMayConsumeThem) {
  TForm form;
  auto* edit = new TEdit(&form, "Edit");
  form.Show();
  edit->SetFocus();
  std::vector<std::string> seen;
  form.OnKeyDown = [&](TObject*, int& key, TShiftState shift) {
    seen.push_back("form " + std::to_string(key) + (shift & ssCtrl ? "+ctrl" : ""));
    if (key == VK_F12) key = 0;
  };
  edit->OnKeyDown = [&](TObject*, int& key, TShiftState) { seen.push_back("edit " + std::to_string(key)); };

  // Without KeyPreview the form does not see the key. The edit gets 65 and types a lowercase "a".
  testing::PressKey(form, 'A');
  EXPECT_EQ(seen, (std::vector<std::string>{"edit 65"}));  // no preview yet
  seen.clear();
  form.SetKeyPreview(true);
  testing::PressKey(form, 'A');
  // The form now sees each key first. Setting Ctrl+F12 to 0 consumes it, so the edit never sees
  // 123.
  testing::PressKey(form, VK_F12, ssCtrl);
  EXPECT_EQ(seen, (std::vector<std::string>{"form 65", "edit 65", "form 123+ctrl"}));
  // Both presses of A reached the edit, each typing a lowercase letter.
  EXPECT_EQ(edit->Text(), "aa");
}

TEST(Keys, KeysTypedAheadCanBeDropped) {
  TForm form;
  auto* edit = new TEdit(&form);
  form.Show();
  edit->SetFocus();
  // QueueKey posts keys without processing them. CancelPendingKeys drops A and B, so only C is
  // typed.
  testing::QueueKey(*edit, 'A');
  testing::QueueKey(*edit, 'B');
  Application.CancelPendingKeys();
  Application.ProcessMessages();
  testing::QueueKey(*edit, 'C');
  Application.ProcessMessages();
  EXPECT_EQ(edit->Text(), "c");
}

TEST(Placement, CentresOnTheHostAndPullsOntoTheScreen) {
  testing::SetScreenSize(1024, 768);
  struct Case {
    TRect host;
    TPoint expected;
  } cases[] = {
      {Bounds(100, 100, 400, 300), {200, 200}},    // centred
      {Bounds(101, 101, 401, 301), {201, 201}},    // halves rounded toward zero
      {Bounds(900, 700, 300, 200), {824, 668}},    // pushed back from right and bottom
      {Bounds(-300, -200, 200, 100), {0, 0}},      // and from left and top
  };
  // Worked cases for the 200 by 100 dialog. A 400 by 300 host at (100, 100) has its centre at
  // (300, 250), less half the dialog gives (200, 200). A 401 by 301 host has halves 200 and 150
  // and gives (201, 201). For the host at (900, 700) the dialog is pulled back to 1024 - 200 = 824
  // and 768 - 100 = 668.
  TForm host;
  TForm dialog;
  dialog.SetBorderStyle(bsDialog);
  dialog.SetBounds(0, 0, 200, 100);
  for (const Case& c : cases) {
    host.SetBounds(c.host.Left, c.host.Top, c.host.Width(), c.host.Height());
    dialog.CenterOn(host);
    dialog.KeepOnScreen();
    EXPECT_EQ(Point(dialog.Left(), dialog.Top()), c.expected) << c.host.Left;
    EXPECT_EQ(dialog.Width(), 200);
  }
  // Taller than the screen: top 0.
  dialog.SetBounds(0, 500, 200, 900);
  // A dialog 900 high cannot fit on the 768-high screen; its top is kept at 0.
  dialog.KeepOnScreen();
  EXPECT_EQ(dialog.Top(), 0);
}

TEST(Forms, ClientSizeMenuAndOuterSize) {
  TForm form;
  form.SetBorderStyle(bsSingle);
  // The client size excludes the borders and the menu bar, so the outer Height exceeds 674.
  form.SetClientSize(1008, 674);
  auto* menu = new TMainMenu(&form, "MainMenu");
  auto* settei = new TMenuItem(menu->Items(), "SetteiMnu");
  settei->SetCaption(J("設定"));
  auto* kakushu = new TMenuItem(settei, "KakushuMnu");
  kakushu->SetCaption(J("各種設定"));
  auto* sep = new TMenuItem(settei);
  // A caption of "-" makes the item a separator.
  sep->SetCaption("-");
  int clicks = 0;
  kakushu->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, kakushu);
    ++clicks;
  };
  EXPECT_EQ(form.ClientWidth(), 1008);
  EXPECT_EQ(form.ClientHeight(), 674);  // the menu bar comes on top of the client area
  EXPECT_GT(form.Height(), 674);
  EXPECT_TRUE(sep->IsSeparator());
  EXPECT_EQ(testing::ShownText(*sep), "");  // a line, no "-" drawn on it
  EXPECT_EQ(testing::ShownText(*kakushu), J("各種設定"));
  EXPECT_EQ(menu->Items()->Find(J("設定")), settei);
  // Click runs OnClick with the item as sender. A disabled item's Click does nothing, so the count
  // stays at 1.
  kakushu->Click();
  kakushu->SetEnabled(false);
  kakushu->Click();
  EXPECT_EQ(clicks, 1);
  // Controls lie in the client area below the menu.
  auto* panel = new TPanel(&form);
  panel->SetBounds(0, 0, 10, 10);
  // The panel's origin equals the form's client origin, so the client area starts below the menu
  // bar.
  EXPECT_EQ(panel->ClientToScreen({0, 0}), form.ClientToScreen({0, 0}));
}

TEST(Forms, WindowStateChangeReachesOnResizeWithTheStateBeforeIt) {
  TForm form;
  form.Show();
  std::vector<TWindowState> seen;
  // OnResize runs before WindowState is updated. It sees wsNormal while minimizing and wsMinimized
  // while restoring.
  form.OnResize = [&](TObject*) { seen.push_back(form.WindowState()); };
  form.SetWindowState(wsMinimized);
  form.SetWindowState(wsNormal);
  EXPECT_EQ(seen, (std::vector<TWindowState>{wsNormal, wsMinimized}));
  EXPECT_EQ(form.WindowState(), wsNormal);
}

TEST(Forms, ActivationOfAnotherFormRaisesDeactivateAndActivate) {
  TForm a;
  TForm b;
  std::vector<std::string> log;
  a.OnActivate = [&](TObject*) { log.push_back("a+"); };
  a.OnDeactivate = [&](TObject*) { log.push_back("a-"); };
  b.OnActivate = [&](TObject*) { log.push_back("b+"); };
  a.Show();
  // Earlier activations may also be logged, so only the last three entries are compared.
  testing::ProcessEventsFor(50);
  b.Show();
  testing::ProcessEventsFor(50);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"a+", "a-", "b+"}));
  EXPECT_EQ(Screen.ActiveForm(), &b);
}

TEST(Timer, FiresWhileEnabledAndNeverInsideItsOwnHandler) {
  TForm form;
  auto* timer = new TTimer(&form);
  timer->SetInterval(5);
  int fired = 0;
  int depth = 0;
  int maxDepth = 0;
  // The handler runs events itself. A maximum depth of 1 shows the timer never fires again inside
  // its own handler.
  timer->OnTimer = [&](TObject*) {
    ++fired;
    maxDepth = std::max(maxDepth, ++depth);
    testing::ProcessEventsFor(15);  // long work that keeps the program responsive
    --depth;
  };
  // A loaded machine may hold the process back for a while: wait up to two seconds for the second firing.
  for (int waited = 0; fired < 2 && waited < 2000; waited += 20) testing::ProcessEventsFor(20);
  EXPECT_GE(fired, 2);
  EXPECT_EQ(maxDepth, 1);
  // Once disabled, the timer fires no more during 40 further units of event processing.
  timer->SetEnabled(false);
  int before = fired;
  testing::ProcessEventsFor(40);
  EXPECT_EQ(fired, before);
}

TEST(Application, AnExceptionInAHandlerBecomesAMessageAndTheProgramGoesOn) {
  const TNotifyEvent fail = [](TObject*) { throw EFOpenError("Cannot open file \"x.dat\"."); };
  struct Case {
    const char* how;
    std::function<void(TAskForm&)> raise;
  } cases[] = {
      {"a click",
       [&](TAskForm& form) {
         form.Hai->OnClick = fail;
         testing::Click(*form.Hai);
       }},
      {"Esc pressing the cancel button",
       [&](TAskForm& form) {
         form.Iie->OnClick = fail;
         testing::PressKey(form, VK_ESCAPE);
       }},
      {"a released form's OnDestroy",
       [&](TAskForm&) {
         // A released form's OnDestroy runs when messages are processed after Release, and its
         // exception also becomes a message.
         auto* released = CreateForm<TAskForm>();
         released->OnDestroy = fail;
         released->Release();
         Application.ProcessMessages();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TAskForm form;
    form.Show();
    ModalDriver driver;
    // Answers the message box that the exception turns into. The driver records it with kind
    // "message" and the exception's text.
    driver.Answer().Result(IDOK);
    c.raise(form);
    ASSERT_EQ(driver.Shown().size(), 1u);
    EXPECT_EQ(driver.Shown()[0].kind, "message");
    EXPECT_EQ(driver.Shown()[0].texts[0], "Cannot open file \"x.dat\".");
  }
}

TEST(Dialogs, FileFolderPrintAndMessageBoxesGoThroughTheDriver) {
  TForm form;
  auto* save = new TSaveDialog(&form, "SaveDlg");
  save->SetDefaultExt("bmp");
  auto* folder = new TFolderDialog(&form);
  auto* print = new TPrintDialog(&form);
  ModalDriver driver;
  // Seven answers queued in order: two saves, a cancelled save, a folder, a confirmed print, a
  // cancelled print and a message box.
  driver.Answer().FileName("/tmp/" + J("新聞"));
  driver.Answer().FileName("/tmp/report.txt");
  driver.Answer().Cancel();
  driver.Answer().Folder("/tmp/export");
  driver.Answer().Confirm();
  driver.Answer().Cancel();
  driver.Answer().Result(IDNO);
  ASSERT_TRUE(save->Execute());
  // The default extension is added to a name that has none.
  EXPECT_EQ(save->FileName(), "/tmp/" + J("新聞") + ".bmp");  // the default extension added
  ASSERT_TRUE(save->Execute());
  EXPECT_EQ(save->FileName(), "/tmp/report.txt");
  EXPECT_EQ(save->Files(), std::vector<std::string>{"/tmp/report.txt"});
  EXPECT_FALSE(save->Execute());
  // A cancel keeps the last FileName but empties Files.
  EXPECT_EQ(save->FileName(), "/tmp/report.txt");
  EXPECT_TRUE(save->Files().empty());  // a cancelled choice chooses nothing
  ASSERT_TRUE(folder->Execute());
  EXPECT_EQ(folder->Directory(), "/tmp/export");
  EXPECT_TRUE(print->Execute());
  EXPECT_FALSE(print->Execute());
  EXPECT_EQ(Application.MessageBox(J("上書きしますか？"), J("翠駆３"), MB_YESNO), IDNO);
  // Index 6 is the seventh window shown, the message box.
  EXPECT_EQ(driver.Shown()[6].texts, (std::vector<std::string>{J("上書きしますか？")}));
}

TEST(Shell, OpeningFilesAndAddressesIsRecordedUnderTest) {
  // Under test, ShellOpen returns true and records each target in call order for ShellOpened.
  EXPECT_TRUE(ShellOpen("https://example.org/"));
  EXPECT_TRUE(ShellOpen("/opt/zerka3/Homepage.html"));
  EXPECT_EQ(testing::ShellOpened(),
            (std::vector<std::string>{"https://example.org/", "/opt/zerka3/Homepage.html"}));
}

TEST(Screen, CursorOverridesAndRestores) {
  EXPECT_EQ(Screen.Cursor(), crDefault);
  // Setting the hourglass twice and the default once restores the default, so the settings are not
  // counted.
  Screen.SetCursor(crHourGlass);
  Screen.SetCursor(crHourGlass);
  EXPECT_EQ(Screen.Cursor(), crHourGlass);
  Screen.SetCursor(crDefault);
  EXPECT_EQ(Screen.Cursor(), crDefault);
  Screen.SetCursorPos({120, 80});
  EXPECT_EQ(Screen.CursorPos(), Point(120, 80));
  EXPECT_FALSE(Application.MouseButtonDown(mbLeft));
}

class TCreatedForm : public TForm {
 public:
  explicit TCreatedForm(TComponent* owner) : TForm(owner, "CreatedForm") {
    // OnCreate records the control count when it fires. The button is added after this line, so a
    // count of 1 shows OnCreate runs after the constructor has finished.
    OnCreate = [this](TObject*) { createdWith = ControlCount(); };
    new TButton(this, "OkBtn");
  }
  int createdWith = -1;
};

TEST(Forms, CreateFormRaisesOnCreateOnceTheConstructorBuiltTheComponents) {
  ASSERT_EQ(Application.MainForm(), nullptr);
  TCreatedForm* form = nullptr;
  // The first form made through the application becomes the main form, owned by Application.
  // Deleting it clears MainForm.
  Application.CreateForm(form);
  EXPECT_EQ(form->createdWith, 1);
  EXPECT_EQ(Application.MainForm(), form);
  EXPECT_EQ(form->Owner(), &Application);
  // CreateForm with no owner also raises OnCreate once.
  auto* once = CreateForm<TCreatedForm>(nullptr);
  EXPECT_EQ(once->createdWith, 1);
  delete once;
  delete form;
  EXPECT_EQ(Application.MainForm(), nullptr);
}

class TCountedForm : public TForm {
 public:
  explicit TCountedForm(TComponent* owner) : TForm(owner, "CountedForm") { ++alive; }
  ~TCountedForm() override { --alive; }
  // Counts live instances, so the Reset test can see that its forms were deleted.
  static inline int alive = 0;
};

TEST(Forms, ApplicationResetDeletesItsFormsAndStartsAgain) {
  TCountedForm* form = nullptr;
  Application.CreateForm(form);
  ASSERT_EQ(TCountedForm::alive, 1);
  Application.SetTitle("other");
  Application.SetHintPause(50);
  Application.OnException = [](const std::exception&) {};
  Application.Terminate();

  // Reset deletes the forms the application owns. It restores the title, the hint pause of 500, no
  // OnException and not Terminated.
  Application.Reset();
  EXPECT_EQ(TCountedForm::alive, 0);
  EXPECT_EQ(Application.ComponentCount(), 0);
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_FALSE(Application.Terminated());
  EXPECT_EQ(Application.Title(), "");
  EXPECT_EQ(Application.HintPause(), 500);
  EXPECT_FALSE(Application.OnException);

  // The application works on: the next form made is the main form again.
  TCreatedForm* next = nullptr;
  Application.CreateForm(next);
  EXPECT_EQ(Application.MainForm(), next);
  delete next;
}

TEST(Menus, ARightClickPopsUpTheControlsMenuAndItemsRunTheirHandlers) {
  TForm form;
  form.SetClientSize(200, 100);
  auto* popup = new TPopupMenu(&form, "CardMnu");
  auto* item = new TMenuItem(popup->Items(), "CopyMnu");
  item->SetCaption(J("コピー"));
  auto* image = new TImage(&form, "GosouImg");
  image->SetBounds(0, 0, 100, 100);
  image->SetPopupMenu(popup);
  int popups = 0;
  TObject* clicked = nullptr;
  popup->OnPopup = [&](TObject*) { ++popups; };
  item->OnClick = [&](TObject* sender) { clicked = sender; };
  form.Show();
  // A right click on the image shows its popup menu, raises OnPopup once and records the image as
  // PopupComponent.
  testing::ClickAt(*image, 10, 10, mbRight);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(popup->PopupComponent(), image);
  item->Click();
  EXPECT_EQ(clicked, item);
}

TEST(Components, OwnersDeleteWhatTheyOwnAndNamesFindComponents) {
  auto form = std::make_unique<TForm>();
  auto* panel = new TPanel(form.get(), "Pnl");
  auto* label = new TLabel(panel, "InnerLbl");
  auto* timer = new TTimer(form.get(), "Tmr");
  // FindComponent also finds the label, whose owner is the panel rather than the form.
  EXPECT_EQ(form->FindComponent("InnerLbl"), label);
  EXPECT_EQ(form->Find<TTimer>("Tmr"), timer);
  // Find<T> also checks the type: "Tmr" is no TLabel, so the result is null.
  EXPECT_EQ(form->Find<TLabel>("Tmr"), nullptr);
  EXPECT_EQ(label->ParentForm(), form.get());
  // Deleting a control removes it from its parent and from name lookup.
  delete label;
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_EQ(form->FindComponent("InnerLbl"), nullptr);
  form.reset();  // deletes the panel and the timer without touching freed memory
}

TEST(Printer, PagesGoToAPdfAndTextLinesBreakIntoPages) {
  TPrinter& printer = Printer();
  std::string pdf = testing::TempDir() + "/lines.pdf";
  printer.SetOutputFile(pdf);
  ASSERT_GT(printer.PageWidth(), 3000);  // A4 at 600 dpi
  TCanvasRecording rec;
  TPrinterText channel(printer);
  // The text channel writes line after line onto the printer's canvas. The recording captures each
  // text drawn, with its rectangle.
  channel.Open();
  printer.Canvas().SetRecording(&rec);
  printer.Canvas().Font().SetName(J("ＭＳ ゴシック"));
  printer.Canvas().Font().SetSize(10);
  int lineHeight = printer.Canvas().TextHeight("Ag");
  // perPage lines fit on a page, so three more lines spill onto page 2.
  int perPage = printer.PageHeight() / lineHeight;
  for (int i = 0; i < perPage + 3; ++i) channel.WriteLine(J("　予想") + std::to_string(i));
  EXPECT_EQ(printer.PageNumber(), 2);
  channel.Close();
  printer.Canvas().SetRecording(nullptr);
  // A 10-point line is about 10/72 inch high at the printer's resolution.
  EXPECT_NEAR(lineHeight, 10.0 / 72 * printer.PixelsPerInch(), lineHeight * 0.5);
  auto texts = rec.Texts();
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(perPage + 3));
  // The second line starts one line height down. Line perPage is the first line of page 2 and
  // starts again at the top.
  EXPECT_EQ(texts[1]->rect.Top, lineHeight);
  EXPECT_EQ(texts[static_cast<std::size_t>(perPage)]->rect.Top, 0);  // the first line of page 2
  // Reads the first four bytes of the output file to check for the PDF header.
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  printer.SetOutputFile(testing::TempDir() + "/printed.pdf");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The standard dialogs Qt draws itself (saving a file, printing) speak the program's language.
TEST(Application, QtsOwnDialogTextsAreJapanese) {
  const struct {
    const char* context;
    const char* english;
    const char* japanese;
  } texts[] = {{"QFileDialog", "Look in:", "アドレス:"},
               {"QFileDialog", "&Save", "保存(&S)"},
               {"QPrintDialog", "Print to File (PDF)", "PDF ファイルに出力"},
               {"QPlatformTheme", "Cancel", "キャンセル"}};
  // Each row gives Qt's context, its English text and the expected Japanese. The result of
  // QtDialogText is converted from CP932 to UTF-8 before the comparison.
  for (const auto& t : texts) {
    EXPECT_EQ(Cp932ToUtf8(testing::QtDialogText(t.context, t.english)), t.japanese) << t.english;
  }
}

}  // namespace
}  // namespace zk
