/*
 * Checks host settings, builds the host part of a URL, percent-encodes URL values, and drives one
 * reusable libcurl easy handle per CurlSession. Building a session initialises libcurl for the
 * process once. prepare() must come before perform(): it creates or resets the handle and sets the
 * timeouts, and perform() fails with "no network handle" while there is none. perform() runs the
 * exchange and turns libcurl's code into a NetError. curlCollect is a write callback that appends
 * each chunk to a CurlSink until its limit.
 */
#include "platform/core/network.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/curl_session.h"

namespace platform {

namespace {

// Checks characters only, not the grouping: at least one colon, and nothing but hex digits, colons
// and dots (the dots allow an embedded IPv4 tail), so "::1" passes and a host name with a colon
// fails on its letters.
bool ipv6Literal(std::string_view s) {
  if (s.empty() || s.find(':') == std::string_view::npos) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
  });
}

// call_once keeps libcurl's global initialisation to one call, even when sessions are built on
// several threads.
void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// "[::1]" is judged by its inside "::1". An IPv4 address passes the name rule as digits and dots.
// A name starting with '-' or '.', or longer than 253 bytes, is refused.
bool validHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    return ipv6Literal(host.substr(1, host.size() - 2));
  if (ipv6Literal(host)) return true;
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  });
}

std::string urlHost(std::string_view host) {
  // "::1" becomes "[::1]"; an already bracketed address fails ipv6Literal on its '[' and is
  // returned unchanged.
  if (ipv6Literal(host)) return "[" + std::string(host) + "]";
  return std::string(host);
}

std::string percentEncode(std::string_view value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Each byte becomes at most three, so this reserve is the worst case.
  out.reserve(value.size() * 3);
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // The high nibble comes first: '/' (0x2F) gives 2 and 15, so "%2F".
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

CurlSession::CurlSession() { initialiseCurl(); }

CurlSession::~CurlSession() { close(); }

// Resetting instead of recreating reuses the handle and its connection; a reset clears every
// option, so the options below are set on every call. Returns null only when the handle cannot be
// created.
CURL* CurlSession::prepare() {
  if (!curl_)
    curl_ = curl_easy_init();
  else
    curl_easy_reset(curl_);  // keeps the open connection
  if (!curl_) return nullptr;
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, NetConnectTimeout);
  // With a limit of 1 byte a second held for NetStallTimeout seconds, an exchange is given up
  // after 60 seconds in which no byte moved.
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, NetStallTimeout);
  curl_easy_setopt(curl_, CURLOPT_FTP_RESPONSE_TIMEOUT, NetStallTimeout);
  return curl_;
}

void CurlSession::close() {
  if (curl_) curl_easy_cleanup(curl_);
  curl_ = nullptr;
}

bool CurlSession::perform(NetError& error) {
  error = {};
  if (!curl_) {
    error = {NetFailure::Failed, "no network handle"};
    return false;
  }
  const CURLcode code = curl_easy_perform(curl_);
  if (code == CURLE_OK) return true;
  long reply = 0;
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply);
  curl_off_t connectTime = 0;
  curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connectTime);
  // libcurl's own error buffer names the host: only its generic text is kept.
  error.reason = curl_easy_strerror(code);
  // A reply of 550 gives a reason ending in " (550)" and a code of 550.
  if (reply > 0) error.reason += " (" + std::to_string(reply) + ")";
  error.code = reply > 0 ? reply : 0;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      error.failure = NetFailure::Unreachable;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      // A timeout with no connect time never reached the server; after connecting it is a stall.
      error.failure = connectTime == 0 ? NetFailure::Unreachable : NetFailure::Failed;
      break;
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
      error.failure = NetFailure::Refused;
      break;
    default:
      error.failure = NetFailure::Failed;
      break;
  }
  return false;
}

// n is the chunk's size. With a limit of 100, 90 bytes held and a chunk of 20, nothing is appended
// and overflow tells the caller that the size limit ended the exchange.
size_t curlCollect(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<CurlSink*>(target);
  const size_t n = size * count;
  if (sink->data.size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the exchange with a write error
  }
  sink->data.append(data, n);
  return n;
}

}  // namespace platform
