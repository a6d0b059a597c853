/*
 * Fetches a single document over HTTP or HTTPS and turns its body into plain text. TWebBrowser
 * keeps the results the caller reads: text, address and error. Its Impl owns the network manager,
 * the reply in flight, a single-shot deadline timer and the bytes received so far. Navigate starts
 * a request and connects the reply's signals to Read and Finished. Each path out of a fetch goes
 * through Drop, which detaches the reply, then through exactly one of Fail or the success branch
 * of Finished. Each of those sets the text and error and then raises one event.
 */
#include "platform/web/web_browser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace zk {

struct TWebBrowser::Impl {
  TWebBrowser& owner;
  QNetworkAccessManager manager;
  // QPointer becomes null by itself if the reply object is destroyed, so a null test here means
  // "no fetch in flight", which is also what Busy reports.
  QPointer<QNetworkReply> reply;
  QTimer deadline;
  QByteArray body;
  bool failed = false;
  std::string failure;

  explicit Impl(TWebBrowser& o) : owner(o) {
    deadline.setSingleShot(true);
    // Runs only while a fetch is active: Drop stops the timer before every other ending, so the
    // time-out cannot fire after a result.
    QObject::connect(&deadline, &QTimer::timeout, [this] { Fail("time-out"); });
  }

  // Ends the fetch in progress without an event.
  void Drop() {
    deadline.stop();
    // The reply is cleared and its signals cut before abort, because abort emits finished and that
    // must not reach Finished. deleteLater is used because Drop can run inside one of the reply's
    // own signal handlers.
    if (QNetworkReply* r = reply) {
      reply = nullptr;
      r->disconnect();
      r->abort();
      r->deleteLater();
    }
    body.clear();
  }

  void Fail(const std::string& why) {
    // Drop runs first so no further signal from the reply can raise a second event after this one.
    Drop();
    owner.text_.clear();
    owner.error_ = why;
    if (owner.OnNavigateError) owner.OnNavigateError(&owner, owner.url_);
  }

  void Read() {
    if (!reply) return;
    body += reply->readAll();
    // The limit is checked after each chunk. A body one byte over MaxBytes (8193 with the default
    // 8192) fails the whole fetch instead of being cut, and since Fail drops the reply, the later
    // finished signal is ignored.
    if (static_cast<std::size_t>(body.size()) > owner.MaxBytes) Fail("document too large");
  }

  void Finished() {
    QNetworkReply* r = reply;
    if (!r) return;
    // Collects the bytes that arrived together with finished; if they push the body over the
    // limit, Read has already failed the fetch and reply is null.
    Read();
    if (!reply) return;  // refused while reading
    if (r->error() != QNetworkReply::NoError) {
      Fail(r->errorString().toStdString());
      return;
    }
    const QString type = r->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    // The body is copied out before Drop, which clears it.
    const std::string document(body.constData(), static_cast<std::size_t>(body.size()));
    Drop();
    owner.text_ = DocumentBodyText(document, type.contains(QStringLiteral("html")));
    owner.error_.clear();
    if (owner.OnDocumentComplete) owner.OnDocumentComplete(&owner, owner.url_);
  }
};

TWebBrowser::TWebBrowser() : impl_(std::make_unique<Impl>(*this)) {}

// Drops the reply so its connected lambdas, which capture this, cannot run after destruction.
TWebBrowser::~TWebBrowser() { impl_->Drop(); }

void TWebBrowser::Navigate(std::string_view url) {
  // Cuts off any previous fetch before its signals can raise an event for an address that is no
  // longer current.
  impl_->Drop();
  url_ = std::string(url);
  const QUrl address(QString::fromStdString(url_));
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
    // This failure is raised inside Navigate, so OnNavigateError runs before Navigate returns.
    impl_->Fail("not an http or https address");
    return;
  }
  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Redirects that would lower security are not followed, and at most three are followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(3);
  QNetworkReply* reply = impl_->manager.get(request);
  impl_->reply = reply;
  QObject::connect(reply, &QNetworkReply::readyRead, [this] { impl_->Read(); });
  QObject::connect(reply, &QNetworkReply::finished, [this] { impl_->Finished(); });
  // The deadline counts from the start of the request and is not renewed as data arrives; a value
  // below 1 is raised to 1 ms.
  impl_->deadline.start(std::max(1, TimeoutMs));
}

void TWebBrowser::Stop() { impl_->Drop(); }

bool TWebBrowser::Busy() const { return impl_->reply != nullptr; }

namespace {

// Position of needle in haystack without ASCII case, or npos.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0) {
  // The start is clamped to the haystack's length, so a from past the end simply finds nothing.
  auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(std::min(from, haystack.size())),
                        haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                        });
  return it == haystack.end() ? std::string_view::npos
                              : static_cast<std::size_t>(it - haystack.begin());
}

}  // namespace

std::string DocumentBodyText(std::string_view document, bool isHtml) {
  if (!isHtml) return std::string(document);
  std::string_view body = document;
  // Only the part between the '>' closing the body tag and the following "</body" is kept. A
  // document with no body tag is read whole, and a body tag with no '>' leaves nothing.
  if (std::size_t open = FindNoCase(body, "<body"); open != std::string_view::npos) {
    const std::size_t start = body.find('>', open);
    body = start == std::string_view::npos ? std::string_view() : body.substr(start + 1);
    if (std::size_t close = FindNoCase(body, "</body"); close != std::string_view::npos) {
      body = body.substr(0, close);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < body.size();) {
    if (body.compare(i, 4, "<!--") == 0) {
      const std::size_t end = body.find("-->", i + 4);
      // An unterminated comment swallows the rest of the text.
      i = end == std::string_view::npos ? body.size() : end + 3;
    } else if (body[i] == '<') {
      const std::size_t end = body.find('>', i);
      const std::string_view tag = body.substr(i, end == std::string_view::npos ? body.size() - i : end - i);
      // Line-ending tags become line ends, so that "first line" keeps its meaning.
      if (FindNoCase(tag, "<br") == 0 || FindNoCase(tag, "<p") == 0 || FindNoCase(tag, "</p") == 0 ||
          FindNoCase(tag, "<div") == 0 || FindNoCase(tag, "</div") == 0) {
        text += '\n';
      }
      i = end == std::string_view::npos ? body.size() : end + 1;
    } else if (body[i] == '&') {
      static constexpr std::pair<std::string_view, char> kReferences[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
      bool read = false;
      for (const auto& [name, c] : kReferences) {
        if (body.compare(i, name.size(), name) == 0) {
          text += c;
          i += name.size();
          read = true;
          break;
        }
      }
      // An '&' that starts none of the listed references is kept as it is.
      if (!read) text += body[i++];
    } else {
      text += body[i++];
    }
  }
  // Leading blank lines of the markup do not count as the document's first line.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace zk
