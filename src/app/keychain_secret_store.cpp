#include "app/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace zk {

KeychainSecretStore::KeychainSecretStore(std::string service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {}

SecretResult KeychainSecretStore::Get(std::string_view name) { return Run(Op::Get, name, {}); }

SecretResult KeychainSecretStore::Set(std::string_view name, std::string_view value) {
  return Run(Op::Set, name, value);
}

SecretResult KeychainSecretStore::Remove(std::string_view name) { return Run(Op::Remove, name, {}); }

SecretResult KeychainSecretStore::Run(Op op, std::string_view name, std::string_view value) {
  if (!silentReason_.empty()) return {SecretStatus::Unavailable, {}, silentReason_};
  if (QCoreApplication::instance() == nullptr) {
    return {SecretStatus::Unavailable, {}, "the system keyring needs a running application"};
  }

  QString service = QString::fromStdString(service_);
  QKeychain::Job* job = nullptr;
  switch (op) {
    case Op::Get: job = new QKeychain::ReadPasswordJob(service); break;
    case Op::Set: {
      auto* write = new QKeychain::WritePasswordJob(service);
      write->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
      job = write;
      break;
    }
    case Op::Remove: job = new QKeychain::DeletePasswordJob(service); break;
  }
  job->setKey(QString::fromStdString(std::string(name)));
  job->setInsecureFallback(false);
  job->setAutoDelete(false);

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeout_);
  job->start();
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (!finished) {
    // The job may still be talking to the service: let it delete itself when it ends.
    job->setAutoDelete(true);
    silentReason_ = "the system keyring did not answer within " +
                    std::to_string(timeout_.count()) + " ms";
    return {SecretStatus::Unavailable, {}, silentReason_};
  }

  std::unique_ptr<QKeychain::Job> done(job);
  switch (job->error()) {
    case QKeychain::NoError: {
      SecretResult ok;
      if (op == Op::Get) {
        QByteArray data = static_cast<QKeychain::ReadPasswordJob*>(job)->binaryData();
        ok.Value.assign(data.constData(), static_cast<std::size_t>(data.size()));
      }
      return ok;
    }
    case QKeychain::EntryNotFound:
      return {op == Op::Remove ? SecretStatus::Ok : SecretStatus::NotFound, {}, {}};
    default:
      return {SecretStatus::Unavailable, {},
              "system keyring: " + job->errorString().toStdString()};
  }
}

}  // namespace zk
