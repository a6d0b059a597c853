/*
 * Runs the title window's short showing. Its first activation runs the start-up checks through
 * RunTitleChecks, with the window itself as their host. A 10 ms timer then repaints until a second
 * has passed since the checks began, and closes the window. The checks call back into the host
 * methods below: they clear the temp folder, read the version-check address from the settings,
 * fetch a document through WebForm's browser while pumping messages, and probe accumulated specs.
 * The results stay in findings_ for the caller.
 */
#include "app/forms/title_form.h"

#include "app/forms/web_form.h"
#include "core/forms/shell_components.h"
#include "core/state.h"
#include "import/update_runs.h"
#include "platform/system/clock.h"
#include "settings/settings.h"

namespace zk {

namespace {
// The title's showing time, counted from just before the checks run, so the time the checks take
// is part of it.
constexpr std::uint32_t kShownMs = 1000;
// The version file's wait, counted from the start of its fetch.
constexpr std::uint32_t kVersionWaitMs = 999;

// Milliseconds since start; a tick count that ran past its maximum restarts the count.
std::uint32_t Since(std::uint32_t& start) {
  // If the tick count has wrapped, start is moved to now and the result is 0. The elapsed time
  // restarts rather than becoming a huge unsigned difference.
  const std::uint32_t now = TickCount();
  if (now < start) start = now;
  return now - start;
}

TLabel* MakeLabel(TWinControl* parent, std::string_view name, std::string_view utf8, int height, int top) {
  auto* l = new TLabel(parent, name);
  l->Font().SetName(J("ＭＳ Ｐゴシック"));
  l->Font().SetHeight(height);
  l->SetCaption(J(utf8));
  l->SetTop(top);
  // Centring uses the label's width, so the caption must already be set.
  l->SetLeft((parent->ClientWidth() - l->Width()) / 2);
  return l;
}
}  // namespace

TTitleForm::TTitleForm(TComponent* owner) : TForm(owner, "TitleForm") {
  SetCaption(J("起動しています　少しお待ち下さい"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetClientSize(360, 190);
  SetColor(clWhite);
  TitleLbl = MakeLabel(this, "TitleLbl", "翠駆", -48, 24);
  TitleLbl->Font().SetStyle(fsBold);
  TitleLbl->Font().SetColor(clNavy);
  // Bold type widens the caption, so the title is centred again after the style change.
  TitleLbl->SetLeft((ClientWidth() - TitleLbl->Width()) / 2);
  NameLbl = MakeLabel(this, "NameLbl", "Ｚ ｅ ｒ ｋ ａ", -16, 96);
  NoticeLbl = MakeLabel(this, "NoticeLbl", "競馬の研究と予想のために　翠駆３開発チーム", -12, 150);
  Timer = new TTimer(this, "Timer");
  Timer->SetEnabled(false);
  Timer->SetInterval(10);
  Timer->OnTimer = Handler(this, &TTitleForm::TimerTimer);
  OnShow = Handler(this, &TTitleForm::FormShow);
  OnActivate = Handler(this, &TTitleForm::FormActivate);
}

void TTitleForm::FormShow(TObject*) {
  // The window is centred on the main window only when one exists and is not this window.
  if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
  KeepOnScreen();
}

void TTitleForm::FormActivate(TObject*) {
  // While the timer runs, further activations do nothing, so the checks are not started again.
  if (Timer->Enabled()) return;
  Repaint();
  Screen.SetCursor(crAppStart);
  TitleStartTick = TickCount();
  findings_ = RunTitleChecks(*this);
  Timer->SetEnabled(true);
}

void TTitleForm::TimerTimer(TObject*) {
  Repaint();
  // If the checks took more than kShownMs, the first tick already closes the window.
  if (Since(TitleStartTick) < kShownMs) return;
  Timer->SetEnabled(false);
  Screen.SetCursor(crDefault);
  Close();
}

void TTitleForm::ClearTempFolder() { ClearFolder(Core.TempFolder, false); }

std::string TTitleForm::VersionAddress() {
  const std::string& address = gSettings.VersionCheckAddress;
  const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
  return web ? address : std::string();
}

std::optional<std::string> TTitleForm::FetchDocument(const std::string& url) {
  if (!WebForm) return std::nullopt;
  // WebForm's browser handlers set these flags, so they are cleared before the fetch starts.
  WebState.WebDocumentComplete = false;
  WebState.WebNavigateFailed = false;
  std::uint32_t start = TickCount();
  WebForm->WebB.Navigate(url);
  // Messages are pumped so the browser's completion or error events can arrive. The loop stops on
  // either event or once more than kVersionWaitMs has passed.
  while (!WebState.WebDocumentComplete && !WebState.WebNavigateFailed && Since(start) <= kVersionWaitMs) {
    Application.ProcessMessages();
  }
  // A failed fetch and a timed-out fetch are handled alike: the browser is stopped and nothing is
  // returned. If a completion was recorded, it wins even when a failure was also flagged.
  if (!WebState.WebDocumentComplete) {
    WebForm->WebB.Stop();
    return std::nullopt;
  }
  return GetBrowserDocument(WebForm->WebB);
}

// The call is qualified because an unqualified name would find this member and call itself.
bool TTitleForm::ProbeAccumulatedSpecs(std::string_view specList) { return zk::ProbeAccumulatedSpecs(specList); }

}  // namespace zk
