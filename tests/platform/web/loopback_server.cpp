/*
 * Serves one fixed HTTP reply on a loopback port the system picks. Each accepted socket gets a
 * read handler that counts a request once its headers have ended, then either writes the stored
 * reply and closes or, when silent, leaves the connection open. Reply and StaySilent change the
 * shared state those handlers read, so they apply to requests that arrive later. Every socket
 * accepted is kept and aborted when the server is destroyed.
 */
#include "loopback_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace zk::testing {

// State shared by the server and every socket handler through a raw pointer captured in the
// lambdas; open holds each accepted socket so the destructor can abort it.
struct LoopbackServer::Impl {
  QTcpServer server;
  std::string reply;
  bool silent = false;
  int requests = 0;
  std::vector<QTcpSocket*> open;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  // Port 0 lets the system choose a free port; Url reads the chosen number back through
  // serverPort.
  impl_->server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&impl_->server, &QTcpServer::newConnection, [impl = impl_.get()] {
    // One newConnection signal can stand for several pending sockets, so the loop takes them all.
    while (QTcpSocket* socket = impl->server.nextPendingConnection()) {
      impl->open.push_back(socket);
      QObject::connect(socket, &QTcpSocket::readyRead, [impl, socket] {
        const QByteArray request = socket->readAll();
        // A request counts only when the data read in this call holds the blank line that ends the
        // headers.
        if (!request.contains("\r\n\r\n")) return;
        ++impl->requests;
        // Silent: the request is counted but never answered, so the client can only end the fetch
        // by its own timeout.
        if (impl->silent) return;
        socket->write(impl->reply.data(), static_cast<qint64>(impl->reply.size()));
        socket->disconnectFromHost();
      });
    }
  });
}

LoopbackServer::~LoopbackServer() {
  for (QTcpSocket* s : impl_->open) s->abort();
}

void LoopbackServer::Reply(std::string contentType, std::string body) {
  impl_->silent = false;
  // Content-Length is the byte size of body, e.g. "abc" gives "Content-Length: 3".
  impl_->reply = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void LoopbackServer::StaySilent() { impl_->silent = true; }

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->server.serverPort()) + "/" + path;
}

int LoopbackServer::Requests() const { return impl_->requests; }

// Binds a free loopback port, reads its number and closes the listener, so the address returned
// has nothing listening on it.
std::string LoopbackServer::RefusingUrl() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return "http://127.0.0.1:" + std::to_string(port) + "/zerka3/zerka3version.txt";
}

}  // namespace zk::testing
