// zerka3-keyring: runs one job on the system keyring (QtKeychain) for KeychainSecretStore and
// ends. The job comes on standard input, the answer goes to standard output (the protocol is
// in keychain_secret_store.h). The program runs it as a separate process so that it can stop
// waiting at its deadline whatever the keyring service or the D-Bus library do.
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

void Answer(const std::string& status, const QByteArray& body) {
  std::fwrite(status.data(), 1, status.size(), stdout);
  std::fputc('\n', stdout);
  std::fwrite(body.constData(), 1, static_cast<std::size_t>(body.size()), stdout);
  std::fflush(stdout);
}

// The next line of the request (without its "\n"); false when there is none.
bool NextLine(const std::string& request, std::size_t& at, std::string& line) {
  const std::size_t end = request.find('\n', at);
  if (end == std::string::npos) return false;
  line = request.substr(at, end - at);
  at = end + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string request{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::size_t at = 0;
  std::string op, service, key;
  if (!NextLine(request, at, op) || !NextLine(request, at, service) || !NextLine(request, at, key)) {
    Answer("error", "malformed request");
    return 2;
  }
  const QString serviceName = QString::fromStdString(service);
  QKeychain::Job* job = nullptr;
  if (op == "get") {
    job = new QKeychain::ReadPasswordJob(serviceName, &app);
  } else if (op == "set") {
    auto* write = new QKeychain::WritePasswordJob(serviceName, &app);
    write->setBinaryData(QByteArray::fromStdString(request.substr(at)));
    job = write;
  } else if (op == "remove") {
    job = new QKeychain::DeletePasswordJob(serviceName, &app);
  } else {
    Answer("error", "unknown request");
    return 2;
  }
  job->setKey(QString::fromStdString(key));
  job->setInsecureFallback(false);
  job->setAutoDelete(false);
  QObject::connect(job, &QKeychain::Job::finished, &app, [&] {
    switch (job->error()) {
      case QKeychain::NoError: {
        auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job);
        Answer("ok", read ? read->binaryData() : QByteArray());
        break;
      }
      case QKeychain::EntryNotFound: Answer("notfound", {}); break;
      default: Answer("error", job->errorString().toUtf8()); break;
    }
    app.quit();
  });
  // Started from inside the event loop, so that an answer given at once still ends it.
  QTimer::singleShot(0, job, [job] { job->start(); });
  return app.exec();
}
