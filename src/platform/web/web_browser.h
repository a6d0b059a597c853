#pragma once
// The program's hidden browser. It fetches one document at a time over HTTP or HTTPS and hands
// its text to the program; it runs no script and shows nothing. A fetch is bounded: at most
// MaxBytes of body (a longer document is refused, not cut) and TimeoutMs from the start of the
// request. The answer arrives while the caller processes window messages
// (Application.ProcessMessages), through OnDocumentComplete or OnNavigateError.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class TWebBrowser {
 public:
  TWebBrowser();
  ~TWebBrowser();
  TWebBrowser(const TWebBrowser&) = delete;
  TWebBrowser& operator=(const TWebBrowser&) = delete;

  // Starts fetching url (an http:// or https:// address; anything else fails at once). A fetch
  // still running is abandoned. Nothing is read from or written to a cache.
  void Navigate(std::string_view url);
  // Abandons the fetch in progress, if any (no event follows).
  void Stop();
  bool Busy() const;

  // The text of the document that completed last: the body's text with tags removed for an
  // HTML page, else the text as sent; bytes as sent (the program reads ASCII from it).
  const std::string& DocumentText() const { return text_; }
  const std::string& LocationURL() const { return url_; }
  // Why the last fetch failed ("" after a success).
  const std::string& LastError() const { return error_; }

  std::size_t MaxBytes = 8192;
  int TimeoutMs = 3000;

  std::function<void(TWebBrowser* sender, const std::string& url)> OnDocumentComplete;
  std::function<void(TWebBrowser* sender, const std::string& url)> OnNavigateError;

  struct Impl;

 private:
  friend struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string text_;
  std::string url_;
  std::string error_;
};

// The text of a page as the program reads it: for an HTML document the text of its body, with
// tags and comments removed and character references for &amp; &lt; &gt; &quot; &nbsp; read;
// any other text as it is.
std::string DocumentBodyText(std::string_view document, bool isHtml);

// The document of the browser's current page: its text.
inline const std::string& GetBrowserDocument(const TWebBrowser& browser) { return browser.DocumentText(); }

}  // namespace zk
