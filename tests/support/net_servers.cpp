/*
 * Starts local servers for network tests. FtpTestServer runs pyftpdlib as a child process asked
 * for port 0, and finds the real port by reading the server's announcement from its error output;
 * the destructor terminates it, then kills it. HttpStub binds a loopback socket to a port the
 * system picks. One thread accepts connections one at a time, splits each request into head and
 * body by Content-Length, and records it under the mutex. It answers with the next pair from the
 * queue the test fills through answer. The stop flag is read between 100 ms polls for connections
 * and between requests, so the destructor's join can wait out a client read's time-out.
 */
#include "support/net_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace testsupport {

namespace {

// How long a server may take to start, and a client to send a request.
constexpr int StartMs = 15000;
constexpr int ReadMs = 5000;

// Binds to port 0 on loopback so the system picks a free port, which getsockname then reads;
// returns the descriptor, or -1 with *port untouched.
int Listening(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  // Any failing step closes the socket before returning -1.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Reads more bytes into buffer; false on end, error or time-out.
bool ReadMore(int fd, std::string& buffer, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // Zero from poll is the time-out and a negative value an error; both give false.
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char chunk[4096];
  const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  // A zero from recv means the peer closed the connection.
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

}  // namespace

FtpTestServer::FtpTestServer(const std::string& root, const std::string& user, const std::string& password)
    : root_(root) {
  process_.setProgram(QStringLiteral("/usr/bin/python3"));
  // Port 0 lets the server pick a free port; the account gets write access to root.
  process_.setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-w"),
                         QStringLiteral("-d"), QString::fromStdString(root), QStringLiteral("-u"),
                         QString::fromStdString(user), QStringLiteral("-P"), QString::fromStdString(password)});
  process_.start();
  // When the process does not start, port_ stays 0.
  if (!process_.waitForStarted(StartMs)) return;
  // The server names its port on its error output once it listens.
  const QRegularExpression anuncio(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
  QByteArray salida;
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < StartMs && process_.state() == QProcess::Running) {
    // Waits up to 200 ms a round and keeps everything read so far, so an announcement split across
    // reads still matches.
    process_.waitForReadyRead(200);
    salida += process_.readAllStandardError();
    const auto m = anuncio.match(QString::fromUtf8(salida));
    if (m.hasMatch()) {
      port_ = m.captured(1).toInt();
      break;
    }
  }
}

FtpTestServer::~FtpTestServer() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  // The process has five seconds to end after terminate before it is killed.
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

std::string HttpRequest::header(const std::string& name) const {
  // Names are stored in lower case, so lowering the query makes the lookup case-insensitive; the
  // first match wins.
  for (const auto& [n, v] : headers)
    if (n == Lower(name)) return v;
  return {};
}

HttpStub::HttpStub() {
  listen_ = Listening(&port_);
  // With no listening socket there is no thread, and port() stays 0.
  if (listen_ >= 0) thread_ = std::thread([this] { serve(); });
}

HttpStub::~HttpStub() {
  // The flag is set before the join, so the serving loop and the request loop both see it and end.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) ::close(listen_);
}

void HttpStub::answer(const std::string& body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.emplace_back(body, status);
}

std::vector<HttpRequest> HttpStub::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void HttpStub::serve() {
  int connection = 0;
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 100 ms poll lets the loop see stop_ even when no client connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Connections are served one at a time; a second client waits until the first closes or falls
    // silent.
    handle(fd, ++connection);
    ::close(fd);
  }
}

void HttpStub::handle(int fd, int connection) {
  std::string buffer;
  // Requests on one connection, until the client closes it or falls silent.
  while (!stop_) {
    size_t fin;
    // Reads until the blank line that ends the head; on end of data or a time-out, the connection
    // is dropped.
    while ((fin = buffer.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(fd, buffer, ReadMs)) return;
    HttpRequest r;
    r.connection = connection;
    const std::string cabeza = buffer.substr(0, fin);
    size_t linea = cabeza.find("\r\n");
    const std::string primera = cabeza.substr(0, linea);
    // For "GET /x HTTP/1.1", e1 is 3 and e2 is 6, so the target is "/x"; a line with fewer than
    // two spaces drops the connection.
    const size_t e1 = primera.find(' '), e2 = primera.rfind(' ');
    if (e1 == std::string::npos || e2 <= e1) return;
    r.method = primera.substr(0, e1);
    r.target = primera.substr(e1 + 1, e2 - e1 - 1);
    while (linea != std::string::npos) {
      const size_t inicio = linea + 2;
      linea = cabeza.find("\r\n", inicio);
      const std::string h = cabeza.substr(inicio, linea == std::string::npos ? std::string::npos : linea - inicio);
      const size_t dos = h.find(':');
      // A header line with no colon is skipped.
      if (dos == std::string::npos) continue;
      std::string valor = h.substr(dos + 1);
      // Only leading spaces are removed from a value; trailing ones are kept.
      valor.erase(0, valor.find_first_not_of(' '));
      r.headers.emplace_back(Lower(h.substr(0, dos)), valor);
    }
    // An absent or unreadable Content-Length gives atol 0, so the body is empty.
    const size_t largo = static_cast<size_t>(std::atol(r.header("content-length").c_str()));
    // Drops the head and its four-byte "\r\n\r\n" terminator.
    buffer.erase(0, fin + 4);
    while (buffer.size() < largo)
      if (!ReadMore(fd, buffer, ReadMs)) return;
    r.body = buffer.substr(0, largo);
    // Bytes past this body stay in the buffer as the start of the next request on the connection.
    buffer.erase(0, largo);
    std::string cuerpo;
    int estado = 200;
    {
      // The request is recorded before its answer is taken, both under one lock.
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(r);
      if (!answers_.empty()) {
        std::tie(cuerpo, estado) = answers_.front();
        answers_.pop_front();
      }
    }
    // The reason phrase is always "Status", whatever the status number.
    const std::string respuesta = "HTTP/1.1 " + std::to_string(estado) +
                                  " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(cuerpo.size()) + "\r\n\r\n" + cuerpo;
    // MSG_NOSIGNAL keeps a client that has closed from raising SIGPIPE in the test process.
    if (::send(fd, respuesta.data(), respuesta.size(), MSG_NOSIGNAL) < 0) return;
  }
}

// Listens on a port the system picks and closes it at once, giving that port; 0 when listening
// fails.
int ClosedPort() {
  int port = 0;
  const int fd = Listening(&port);
  if (fd >= 0) ::close(fd);
  return port;
}

// Both spellings are set, since programs differ in which one they read.
void BypassProxies() {
  ::setenv("no_proxy", "*", 1);
  ::setenv("NO_PROXY", "*", 1);
}

}  // namespace testsupport
