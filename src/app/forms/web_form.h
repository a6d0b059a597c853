#pragma once
// The hidden browser window "「翠駆３」インターネットブラウザ": one of the start-up windows, never
// shown; its browser WebB fetches the maker's version file for the title window. Scripts are
// never run and nothing is shown from the web.

#include <string>

#include "app/forms/app_state.h"
#include "platform/vcl/vcl.h"
#include "platform/web/web_browser.h"

namespace zk {

// The browser's program-wide state.
struct WebBrowserState {
  bool WebDocumentComplete = false;  // a document of WebB completed (cleared by its waiter)
  bool WebNavigateFailed = false;    // the fetch of WebB failed (cleared by its waiter)
  std::string WebLastUrl;            // address of the document that completed last
  void Reset() { *this = WebBrowserState{}; }
};
extern WebBrowserState WebState;

class TWebForm : public TForm {
 public:
  explicit TWebForm(TComponent* owner);
  TWebBrowser WebB;

 private:
  void WebBDocumentComplete(TWebBrowser* Sender, const std::string& url);
};

}  // namespace zk
