#include "app/forms/web_form.h"

#include "platform/system/state_resets.h"

namespace zk {

WebBrowserState WebState;
ZK_REGISTER_STATE(WebState, [] { WebState.Reset(); });

namespace {
// The version file is a line of text: a few kilobytes are plenty, and a slow site must not hold
// up the start.
constexpr std::size_t kMaxDocumentBytes = 4096;
constexpr int kFetchTimeoutMs = 1000;
}  // namespace

TWebForm::TWebForm(TComponent* owner) : TForm(owner, "WebForm") {
  SetCaption(J("「翠駆３」インターネットブラウザ"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetClientSize(811, 637);
  SetColor(clGreen);
  WebB.MaxBytes = kMaxDocumentBytes;
  WebB.TimeoutMs = kFetchTimeoutMs;
  WebB.OnDocumentComplete = [this](TWebBrowser* sender, const std::string& url) { WebBDocumentComplete(sender, url); };
  WebB.OnNavigateError = [](TWebBrowser*, const std::string&) { WebState.WebNavigateFailed = true; };
}

void TWebForm::WebBDocumentComplete(TWebBrowser*, const std::string& url) {
  WebState.WebLastUrl = url;
  WebState.WebDocumentComplete = true;
}

}  // namespace zk
