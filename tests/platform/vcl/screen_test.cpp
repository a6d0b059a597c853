// What the X server shows of a form, read back from the screen: after each change of a painted
// area the screen must come to show what the form paints; disabled controls look disabled; the
// folder dialog speaks Japanese; a window opened by a click stays in front through the second
// click of a double click; a window pulled onto the screen keeps its frame on it. The
// other tests of the layer run offscreen, where nothing reaches a screen; this one starts a
// virtual X server of its own, with a minimal window manager that frames windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/vcl/qt_access.h"
#include "platform/vcl/vcl.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace zk {
namespace {

constexpr TRect kSquare{40, 40, 120, 120};  // painted by OnPaint
constexpr int kProbeX = 80, kProbeY = 80;   // inside the square

// A form that paints a square in the colour it holds, with a button and an image beside it.
class TPaneForm : public TForm {
 public:
  TPaneForm() : TForm(nullptr, "PaneForm") {
    SetBorderStyle(bsSingle);
    SetClientSize(320, 200);
    SetBounds(60, 60, Width(), Height());
    Button = new TButton(this, "Btn");
    Button->SetBounds(200, 10, 80, 24);
    Image = new TImage(this, "Img");
    Image->SetBounds(200, 60, 80, 80);
    Image->Canvas().Brush().SetColor(clWhite);
    Image->Canvas().FillRect(TRect{0, 0, 80, 80});
    OnPaint = [this](TObject*) {
      Canvas().Brush().SetColor(SquareColour);
      Canvas().FillRect(kSquare);
    };
  }
  TButton* Button;
  TImage* Image;
  TColor SquareColour = clBlue;
};

// The screen's pixels of the form's client area, as the X server holds them.
QImage OnScreen(TForm& form) {
  QWidget* client = qt::ClientOf(form);
  const QPoint at = client->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), client->width(), client->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The client area as the form paints it.
QImage AsPainted(TForm& form) { return qt::ClientOf(form)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Handles events until done() holds, for at most two seconds.
bool EventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
    QThread::msleep(10);
  }
  return done();
}

bool ScreenShows(TForm& form, int x, int y, TColor colour) {
  return OnScreen(form).pixel(x, y) == qt::ToQColor(colour).rgb();
}

void ShowOnScreen(TPaneForm& form) {
  form.Show();
  QWindow* window = qt::WidgetOf(form)->windowHandle();
  ASSERT_TRUE(window);
  ASSERT_TRUE(EventsUntil([&] { return window->isExposed() && ScreenShows(form, kProbeX, kProbeY, clBlue); }))
      << "the form never reached the screen";
}

TEST(ScreenTest, RunsOnAnXDisplay) { EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }

TEST(ScreenTest, EveryChangeOfAPaintedAreaReachesTheScreen) {
  struct Case {
    const char* change;
    std::function<void(TPaneForm&)> apply;
    int x, y;  // a point of the client area that changes
    TColor shown;
  } cases[] = {
      {"Repaint after the painted content changed",
       [](TPaneForm& f) {
         f.SquareColour = clRed;
         f.Repaint();
       },
       kProbeX, kProbeY, clRed},
      {"Invalidate after the painted content changed",
       [](TPaneForm& f) {
         f.SquareColour = clLime;
         f.Invalidate();
       },
       kProbeX, kProbeY, clLime},
      {"Invalidate, then a small drawing on the form's canvas before the next paint",
       [](TPaneForm& f) {
         f.SquareColour = clFuchsia;
         f.Invalidate();
         f.Canvas().Brush().SetColor(clBlack);
         f.Canvas().FillRect(TRect{0, 0, 4, 4});
       },
       kProbeX, kProbeY, clFuchsia},
      {"drawing on the form's canvas outside OnPaint",
       [](TPaneForm& f) {
         f.Canvas().Brush().SetColor(clYellow);
         f.Canvas().FillRect(TRect{60, 60, 100, 100});
       },
       kProbeX, kProbeY, clYellow},
      {"drawing on an image's canvas",
       [](TPaneForm& f) {
         f.Image->Canvas().Brush().SetColor(clNavy);
         f.Image->Canvas().FillRect(TRect{0, 0, 80, 80});
       },
       240, 100, clNavy},
  };
  TPaneForm form;
  ShowOnScreen(form);
  for (const Case& c : cases) {
    c.apply(form);
    EXPECT_TRUE(EventsUntil([&] { return ScreenShows(form, c.x, c.y, c.shown); })) << c.change;
    EXPECT_TRUE(OnScreen(form) == AsPainted(form)) << c.change << ": the screen differs from the form's own picture";
  }
}

TEST(ScreenTest, RepaintReachesTheScreenBeforeItReturns) {
  TPaneForm form;
  ShowOnScreen(form);
  form.SquareColour = clRed;
  form.Repaint();
  EXPECT_TRUE(ScreenShows(form, kProbeX, kProbeY, clRed));
}

// Pixels of a control drawn in exactly this colour (glyph cores of a large bold text are).
int PixelsOf(TControl& control, TColor colour) {
  const QImage image = qt::WidgetOf(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = qt::ToQColor(colour).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted;
  }
  return count;
}

TEST(ScreenTest, DisabledControlsShowGreyTextWhateverTheirFontColour) {
  TForm form(nullptr, "ControlsForm");
  form.SetClientSize(400, 300);
  auto* list = new TListBox(&form, "Lst");
  list->Items().Add(J("１２３"));
  TControl* controls[] = {new TButton(&form, "Btn"), new TCheckBox(&form, "Chk"), new TRadioButton(&form, "Rdo"),
                          new TSpeedButton(&form, "Spd"), new TLabel(&form, "Lbl"), list};
  int top = 10;
  for (TControl* c : controls) {
    c->SetBounds(10, top, 120, 40);
    top += 45;
    c->Font().SetHeight(-20);
    c->Font().SetStyle(fsBold);
    if (auto* b = dynamic_cast<TButton*>(c)) b->SetCaption(J("交換"));
    if (auto* b = dynamic_cast<TCheckBox*>(c)) b->SetCaption(J("全場"));
    if (auto* b = dynamic_cast<TRadioButton*>(c)) b->SetCaption(J("障害"));
    if (auto* b = dynamic_cast<TSpeedButton*>(c)) b->SetCaption(J("全通り"));
    if (auto* b = dynamic_cast<TLabel*>(c)) b->SetCaption(J("クリア"));
  }
  form.Show();
  for (TColor colour : {clBlack, clRed}) {
    for (TControl* c : controls) {
      c->Font().SetColor(colour);
      EXPECT_GT(PixelsOf(*c, colour), 20) << c->Name() << " enabled shows its font's colour";
      c->SetEnabled(false);
      EXPECT_EQ(PixelsOf(*c, colour), 0) << c->Name() << " disabled";
      EXPECT_GT(PixelsOf(*c, clGrayText), 20) << c->Name() << " disabled";
      c->SetEnabled(true);
      EXPECT_GT(PixelsOf(*c, colour), 20) << c->Name() << " enabled again";
    }
  }
}

TEST(ScreenTest, TheFolderDialogListsFoldersInJapanese) {
  testing::TempFolder temp;
  const QString folder = QString::fromStdString(temp.str());
  ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("JraData")));
  const QDateTime changed = QFileInfo(folder + QStringLiteral("/JraData")).lastModified();
  QString type, date;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
      if (view->model() == nullptr || view->model()->columnCount(view->rootIndex()) < 4) continue;
      EventsUntil([&] { return view->model()->rowCount(view->rootIndex()) > 0; });
      const QModelIndex row = view->model()->index(0, 0, view->rootIndex());
      type = row.siblingAtColumn(2).data().toString();
      date = row.siblingAtColumn(3).data().toString();
    }
    dialog->reject();
  });
  TFolderDialog dialog(nullptr);
  dialog.SetDirectory(temp.str());
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(type.toStdString(), "フォルダ");
  EXPECT_EQ(date.toStdString(),
            QLocale(QLocale::Japanese, QLocale::Japan).toString(changed, QLocale::ShortFormat).toStdString());
}

// A left-button event at a point of the control, delivered as the windowing system would.
void SendMouse(TControl& control, QEvent::Type type, Qt::MouseButtons held) {
  QWidget* widget = qt::WidgetOf(control);
  const QPointF at(10, 10);
  QMouseEvent event(type, at, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(ScreenTest, AWindowTheFirstClickOfADoubleClickOpenedStaysInFrontAfterTheSecond) {
  TForm main(nullptr, "MainLike");
  main.SetBounds(100, 100, 600, 500);
  auto* names = new TImage(&main, "NamesImg");
  names->SetBounds(10, 10, 100, 300);
  TForm detail(nullptr, "Detail"), other(nullptr, "Other");
  detail.SetBounds(300, 150, 300, 200);
  other.SetBounds(350, 200, 300, 200);
  names->OnClick = [&](TObject*) {
    detail.Show();
    detail.BringToFront();
  };
  main.Show();
  main.BringToFront();
  ASSERT_TRUE(EventsUntil([&] { return main.Active(); }));

  for (bool doubleClickOpensAnother : {false, true}) {
    names->OnDblClick = [&](TObject*) {
      if (!doubleClickOpensAnother) return;
      other.Show();
      other.BringToFront();
    };
    SendMouse(*names, QEvent::MouseButtonPress, Qt::LeftButton);
    SendMouse(*names, QEvent::MouseButtonRelease, Qt::NoButton);
    ASSERT_TRUE(EventsUntil([&] { return detail.Active(); }));
    main.BringToFront();  // what a window manager does at the second press on the main window
    ASSERT_TRUE(EventsUntil([&] { return main.Active(); }));
    SendMouse(*names, QEvent::MouseButtonDblClick, Qt::LeftButton);
    SendMouse(*names, QEvent::MouseButtonRelease, Qt::NoButton);
    TForm& front = doubleClickOpensAnother ? other : detail;
    EXPECT_TRUE(EventsUntil([&] { return front.Active(); })) << front.Name();
    detail.Hide();
    other.Hide();
    main.BringToFront();
    ASSERT_TRUE(EventsUntil([&] { return main.Active(); }));
  }
}

constexpr int kTitleBar = 20;  // the test's window manager's

TEST(ScreenTest, AWindowPulledOntoTheScreenBeforeItsFirstShowingKeepsItsFrameOnTheScreen) {
  TForm main(nullptr, "MainLike");
  main.SetBounds(100, 100, 600, 400);
  main.Show();
  ASSERT_TRUE(EventsUntil([&] { return main.Height() == main.ClientHeight() + kTitleBar; }))
      << "the main window got no frame";
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (TBorderStyle style : {bsSingle, bsSizeable}) {
    TForm detail(nullptr, "Detail");
    detail.SetBorderStyle(style);
    detail.SetClientSize(500, 400);
    detail.SetBounds(screen.width() - 300, screen.height() - 200, detail.Width(), detail.Height());
    detail.OnShow = [&](TObject*) { detail.KeepOnScreen(); };
    detail.Show();
    ASSERT_TRUE(EventsUntil([&] { return detail.Height() == detail.ClientHeight() + kTitleBar; }));
    // The window comes to rest in the screen's corner (on the way Qt may see it a moment elsewhere).
    EventsUntil([&] { return qt::WidgetOf(detail)->frameGeometry().bottomRight() == screen.bottomRight(); });
    const QRect frame = qt::WidgetOf(detail)->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << style << ": " << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height();
    EXPECT_EQ(frame.bottom(), screen.bottom()) << style;
    EXPECT_EQ(frame.right(), screen.right()) << style;
  }
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zk::testing::VirtualXServer server;
  if (!server.Start() || !server.StartWindowManager(zk::kTitleBar)) {
    std::fprintf(stderr, "%s\n", server.error().c_str());
    return 1;
  }
  zk::Application.Initialize(argc, argv);
  const int result = RUN_ALL_TESTS();
  zk::Application.Finalize();
  return result;
}
