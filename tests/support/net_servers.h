#pragma once
// Servers that network tests start on 127.0.0.1 and stop when they go out
// of scope: an FTP server (Debian's pyftpdlib, run by /usr/bin/python3) over
// a temporary folder, and a small HTTP server in a thread of the test that
// records the requests and answers each with the next scripted text.

#include <QProcess>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FtpTestServer {
 public:
  // Serves root (which must exist) to one account with write access.
  FtpTestServer(const std::string& root, const std::string& user, const std::string& password);
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  // 0 when the server did not start.
  int port() const { return port_; }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  QProcess process_;
  int port_ = 0;
};

struct HttpRequest {
  std::string method, target;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  int connection = 0;  // the accepted connection it came on, from 1
  std::string header(const std::string& name) const;  // "" when absent
};

class HttpStub {
 public:
  HttpStub();
  ~HttpStub();
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  int port() const { return port_; }
  // The bodies of the next answers with their status, in order; with none
  // left the answer is an empty body with status 200.
  void answer(const std::string& body, int status = 200);
  std::vector<HttpRequest> requests() const;

 private:
  void serve();
  void handle(int fd, int connection);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::deque<std::pair<std::string, int>> answers_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

// A port of 127.0.0.1 on which nothing listens (one just closed).
int ClosedPort();

// Makes libcurl bypass any proxy of the environment for the whole test
// program (the servers are local).
void BypassProxies();

}  // namespace testsupport
