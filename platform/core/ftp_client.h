#pragma once
// An FTP client in passive mode: log in, change to a folder below the
// server's root, list it in detail, store, retrieve and delete files, quit.
// Each step reports failure through error(); the connection stays open
// between steps until quit() or destruction.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/network.h"

namespace platform {

class CurlSession;

struct FtpAccount {
  std::string host;
  int port = 21;
  std::string user;
  std::string password;
};

// The lines of a listing as the server sent it: split at line feeds, a
// carriage return before one dropped, empty lines left out.
std::vector<std::string> listingLines(const std::string& text);

class FtpClient {
 public:
  explicit FtpClient(FtpAccount account);
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // Connects and logs in.
  bool connect();
  bool connected() const { return connected_; }
  // Changes to a folder of the root ("" is the root itself); the folder must
  // exist. A name holding '/', '\', control characters or "." / ".." is
  // refused without asking the server.
  bool changeFolder(const std::string& folder);
  const std::string& folder() const { return folder_; }

  // The server's detailed listing of the current folder, one entry a line
  // (listingLines).
  std::optional<std::vector<std::string>> list();
  // Stores a local file under a name in the current folder, replacing it.
  bool store(const std::string& localPath, const std::string& remoteName);
  // Retrieves a file of the current folder into a local file, replacing it
  // only once the whole file has arrived; more than maxBytes is refused.
  bool retrieve(const std::string& remoteName, const std::string& localPath, uint64_t maxBytes);
  // Deletes a file of the current folder.
  bool remove(const std::string& remoteName);
  // Closes the connection (QUIT).
  void quit();

  const NetError& error() const { return error_; }

  // Whether a name may be a single path segment on the server.
  static bool plainName(const std::string& name);

 private:
  std::string url(const std::string& name) const;
  bool fail(NetFailure failure, const std::string& reason);
  bool prepare();

  FtpAccount account_;
  std::unique_ptr<CurlSession> session_;
  std::string folder_;
  bool connected_ = false;
  NetError error_;
};

}  // namespace platform
