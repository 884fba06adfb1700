#pragma once
// The libcurl handle behind the FTP and HTTP clients (used by their sources
// only). One handle keeps its connection open between exchanges, so the
// steps of one action (log in, change folder, list, store) share one
// connection, as an FTP session does; destroying it closes the connection
// (an FTP connection with QUIT).

#include <curl/curl.h>

#include <string>

#include "platform/core/network.h"

namespace platform {

class CurlSession {
 public:
  CurlSession();
  ~CurlSession();
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  // The handle with every option back at its default but the ones every
  // exchange takes: time limits and no signals. Null when
  // libcurl could not make a handle.
  CURL* prepare();
  CURL* handle() const { return curl_; }
  // Closes the connection.
  void close();

  // Runs the exchange prepared on the handle. On failure fills error.
  bool perform(NetError& error);

 private:
  CURL* curl_ = nullptr;
};

// A callback target that collects an answer up to a limit.
struct CurlSink {
  std::string data;
  size_t limit = 0;
  bool overflow = false;
};
size_t curlCollect(char* data, size_t size, size_t count, void* sink);

}  // namespace platform
