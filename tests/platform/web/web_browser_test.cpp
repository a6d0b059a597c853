// The hidden browser: a document fetched over HTTP from a server on the loopback interface,
// its body text, and every way a fetch can fail without hanging or cutting a document.

#include <gtest/gtest.h>

#include <chrono>

#include "loopback_server.h"
#include "platform/vcl/forms.h"
#include "platform/web/web_browser.h"

namespace zk {
namespace {

// Which of the two browser events fired, and the address the completion reported; both flags false
// means the time limit ran out.
struct Outcome {
  bool complete = false;
  bool failed = false;
  std::string url;
};

// Navigates and processes messages until the browser answers (at most limit).
Outcome Fetch(TWebBrowser& browser, const std::string& url, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  Outcome out;
  // The handlers capture out by reference and are replaced on each call, so a second Fetch on the
  // same browser reports only its own events.
  browser.OnDocumentComplete = [&](TWebBrowser*, const std::string& u) {
    out.complete = true;
    out.url = u;
  };
  browser.OnNavigateError = [&](TWebBrowser*, const std::string&) { out.failed = true; };
  browser.Navigate(url);
  // A steady-clock deadline, so the wait is not affected by changes to the wall clock.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!out.complete && !out.failed && std::chrono::steady_clock::now() < end) Application.ProcessMessages();
  return out;
}

TEST(WebBrowser, ReadsATextDocumentAndTheBodyTextOfAPage) {
  testing::LoopbackServer server;
  TWebBrowser browser;
  server.Reply("text/plain", "Zerka3-169\r\nsecond line\r\n");
  Outcome o = Fetch(browser, server.Url("zerka3/zerka3version.txt"));
  ASSERT_TRUE(o.complete) << browser.LastError();
  EXPECT_EQ(o.url, server.Url("zerka3/zerka3version.txt"));
  // The text document comes back exactly as served, CR LF line ends included.
  EXPECT_EQ(GetBrowserDocument(browser), "Zerka3-169\r\nsecond line\r\n");

  server.Reply("text/html; charset=utf-8",
               "<html><head><title>x</title><script>close()</script></head>\n<body>\n"
               "<p>Zerka3-170 &amp; more</p><!-- <p>Zerka3-999</p> --><div>next</div></body></html>");
  o = Fetch(browser, server.Url("index.html"));
  ASSERT_TRUE(o.complete);
  // The page text leaves out the title, script and comment, decodes the entity, and turns the
  // paragraph and div ends into line breaks.
  EXPECT_EQ(browser.DocumentText(), "Zerka3-170 & more\n\nnext\n");
  // Both fetches went to the same server, so the count covers the text document and the page.
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_FALSE(browser.Busy());
}

TEST(WebBrowser, FailsCleanlyOnOversizedSilentRefusedAndForeignAddresses) {
  testing::LoopbackServer server;
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // gives the address
    std::chrono::milliseconds within;
  } cases[] = {
      {"a document over the size limit",
       [&] {
         // A body of more than 20000 bytes, against the MaxBytes of 4096 set below.
         server.Reply("text/plain", "Zerka3-169\r\n" + std::string(20000, 'x'));
         return server.Url("big.txt");
       },
       std::chrono::milliseconds(2000)},
      {"a server that never answers",
       [&] {
         // The silent server has to be given up after TimeoutMs (500 ms), well within the 2000 ms
         // allowed.
         server.StaySilent();
         return server.Url("silent.txt");
       },
       std::chrono::milliseconds(2000)},
      {"a refused connection", [] { return testing::LoopbackServer::RefusingUrl(); }, std::chrono::milliseconds(2000)},
      {"a file address", [] { return std::string("file:///etc/passwd"); }, std::chrono::milliseconds(50)},
      {"no address at all", [] { return std::string("zerka3version.txt"); }, std::chrono::milliseconds(50)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh browser for each case, so no document or error from an earlier case carries over.
    TWebBrowser browser;
    browser.MaxBytes = 4096;
    browser.TimeoutMs = 500;
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = Fetch(browser, k.prepare());
    EXPECT_TRUE(o.failed);
    EXPECT_FALSE(o.complete);
    // The file address and the address without a scheme must fail within 50 ms, that is, without
    // waiting on any network.
    EXPECT_LT(std::chrono::steady_clock::now() - start, k.within);
    EXPECT_TRUE(browser.DocumentText().empty());
    EXPECT_FALSE(browser.LastError().empty());
    EXPECT_FALSE(browser.Busy());
  }
}

// Stop comes right after Navigate, and 300 ms of message processing gives a late completion time
// to arrive; none may be raised.
TEST(WebBrowser, AFetchAbandonedByAnotherRaisesNothing) {
  testing::LoopbackServer server;
  server.Reply("text/plain", "Zerka3-169");
  TWebBrowser browser;
  int events = 0;
  browser.OnDocumentComplete = [&](TWebBrowser*, const std::string&) { ++events; };
  browser.Navigate(server.Url("a.txt"));
  browser.Stop();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) Application.ProcessMessages();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(browser.Busy());
}

}  // namespace
}  // namespace zk
