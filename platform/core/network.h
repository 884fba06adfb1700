#pragma once
// What the FTP and HTTP clients share: how a failed exchange is reported,
// the check of a host name and the percent-encoding of URL values.
//
// The reasons given never hold the host, the account or the password: the
// servers the program talks to are settings that are not shown.

#include <string>
#include <string_view>

namespace platform {

enum class NetFailure {
  None,
  BadHost,      // the host setting is not a host name or address
  Unreachable,  // the host could not be resolved or reached
  Refused,      // the server refused the login or the command
  TooLarge,     // an answer or a file passed its size limit
  LocalFile,    // a local file could not be read or written
  Failed,       // any other failure of the exchange
};

struct NetError {
  NetFailure failure = NetFailure::None;
  // A short English reason (the library's text and the server's reply
  // code), for developers: the user is told in the program's own words.
  std::string reason;
  // The server's reply code (FTP or HTTP status); 0 when it gave none.
  long code = 0;
  explicit operator bool() const { return failure != NetFailure::None; }
};

// A host name (letters, digits, '-' and '.'), an IPv4 address, or an IPv6
// address in brackets or bare. Anything else could change what a URL means.
bool validHost(std::string_view host);

// The host as it goes into a URL (a bare IPv6 address gets brackets).
std::string urlHost(std::string_view host);

// Every byte but the unreserved ones (letters, digits, '-', '.', '_', '~')
// as %XX, so that a value can change nothing else of a URL.
std::string percentEncode(std::string_view value);

// Limits of every exchange, in seconds: to connect, and to go on without a
// single byte moving before the exchange is given up.
inline constexpr long NetConnectTimeout = 20;
inline constexpr long NetStallTimeout = 60;

}  // namespace platform
