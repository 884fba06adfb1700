#pragma once
// An HTTP client for a web service: a check that the host takes a
// connection, and POST requests without a body whose answers are read up to
// a limit. Consecutive requests share one connection where the server keeps
// it open. The account's credentials are sent only when the server asks for
// them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/network.h"

namespace platform {

class CurlSession;

struct HttpAccount {
  std::string host;
  int port = 80;
  std::string user;
  std::string password;
  std::string agent;
};

struct HttpResponse {
  long status = 0;
  std::string body;
};

class HttpClient {
 public:
  explicit HttpClient(HttpAccount account);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Opens a connection to the host and port and sends nothing.
  bool connectOnly();
  // POST to target (a path beginning with '/', with its query already
  // encoded) with the given header lines and an empty body. The answer of
  // more than maxBody bytes is refused, and so is one whose status is not a
  // success (2xx).
  std::optional<HttpResponse> post(const std::string& target, const std::vector<std::string>& headers,
                                   size_t maxBody);

  const NetError& error() const { return error_; }

 private:
  bool prepare(const std::string& target);

  HttpAccount account_;
  std::unique_ptr<CurlSession> session_;
  NetError error_;
};

}  // namespace platform
