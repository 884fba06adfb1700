/*
 * Gives an FTP client built on a curl session, for plain file names in one folder of the server.
 * connect must succeed first, since every other operation refuses to run until connected_ is set.
 * Each operation clears error_, goes through prepare to set the login again, builds its URL from
 * folder_ and a name, and performs it, so error_ always describes the last call. Downloads go to a
 * temporary file and are renamed into place only when whole, and listings are gathered in memory
 * under MaxListing.
 */
#include "platform/core/ftp_client.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/curl_session.h"
#include "platform/core/files.h"

namespace platform {

namespace {

// A listing larger than this is not a folder of timetables.
constexpr size_t MaxListing = 4 * 1024 * 1024;

// The target of a download: written counts the bytes stored so far against limit, and overflow
// records that the limit, not the disk, stopped the transfer.
struct FileSink {
  std::FILE* file = nullptr;
  uint64_t written = 0;
  uint64_t limit = 0;
  bool overflow = false;
};

// A curl write callback: returning anything but n makes curl abort the transfer. With limit 100
// and written 90, a chunk of 20 gives 110 > 100, so none of it is stored and overflow is set.
size_t writeToFile(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<FileSink*>(target);
  const size_t n = size * count;
  if (sink->written + n > sink->limit) {
    sink->overflow = true;
    return 0;
  }
  if (std::fwrite(data, 1, n, sink->file) != n) return 0;
  sink->written += n;
  return n;
}

}  // namespace

// Splits a listing into lines on '\n', dropping a trailing '\r' and every empty line: "a\r\n\r\nb"
// gives {"a", "b"}.
std::vector<std::string> listingLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

FtpClient::FtpClient(FtpAccount account) : account_(std::move(account)) {}

FtpClient::~FtpClient() { quit(); }

// Accepts only a name that stays one component of the URL path: no empty name, ".", "..", control
// character, '/' or '\\'.
bool FtpClient::plainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

bool FtpClient::fail(NetFailure failure, const std::string& reason) {
  error_ = {failure, reason};
  return false;
}

// An empty name gives the folder's own URL ending in '/', which curl treats as a folder: that is
// what connect, changeFolder and list use.
std::string FtpClient::url(const std::string& name) const {
  std::string u = "ftp://" + urlHost(account_.host) + ":" + std::to_string(account_.port) + "/";
  if (!folder_.empty()) u += percentEncode(folder_) + "/";
  return u + percentEncode(name);
}

// Called before every transfer and before that transfer's own options are set: it checks the host
// and a port within 1..65535, creates the session the first time, and sets the protocol, login and
// passive mode again.
bool FtpClient::prepare() {
  if (!validHost(account_.host) || account_.port <= 0 || account_.port > 65535)
    return fail(NetFailure::BadHost, "the server setting is not valid");
  if (!session_) session_ = std::make_unique<CurlSession>();
  CURL* c = session_->prepare();
  if (!c) return fail(NetFailure::Failed, "no network handle");
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, account_.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, account_.password.c_str());
  // Passive mode: the client opens the data connections.
  curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
  return true;
}

// Clears folder_ first, so a new connection starts at the root. NOBODY on the root URL logs in and
// reaches the folder without transferring anything.
bool FtpClient::connect() {
  error_ = {};
  connected_ = false;
  folder_.clear();
  if (!prepare()) return false;
  CURL* c = session_->handle();
  const std::string root = url("");
  curl_easy_setopt(c, CURLOPT_URL, root.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (!session_->perform(error_)) return false;
  connected_ = true;
  return true;
}

// folder_ is set before prepare and url because url reads it; if the server refuses the folder,
// the previous one is restored, so a failed change leaves the client where it was. An empty folder
// goes back to the root.
bool FtpClient::changeFolder(const std::string& folder) {
  error_ = {};
  if (!connected_) return fail(NetFailure::Failed, "not connected");
  if (!folder.empty() && !plainName(folder)) return fail(NetFailure::Refused, "the folder name is not valid");
  const std::string previous = folder_;
  folder_ = folder;
  if (!prepare()) return false;
  CURL* c = session_->handle();
  const std::string target = url("");
  curl_easy_setopt(c, CURLOPT_URL, target.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (!session_->perform(error_)) {
    folder_ = previous;
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> FtpClient::list() {
  error_ = {};
  if (!connected_) {
    fail(NetFailure::Failed, "not connected");
    return std::nullopt;
  }
  if (!prepare()) return std::nullopt;
  CURL* c = session_->handle();
  const std::string target = url("");
  CurlSink sink;
  sink.limit = MaxListing;
  curl_easy_setopt(c, CURLOPT_URL, target.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &curlCollect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // When the sink stopped at MaxListing, its overflow replaces curl's error with TooLarge.
  if (!session_->perform(error_)) {
    if (sink.overflow) error_ = {NetFailure::TooLarge, "the listing is too large"};
    return std::nullopt;
  }
  return listingLines(sink.data);
}

// The size taken from the open file is passed as the upload's length. The file is closed whether
// or not the upload succeeded.
bool FtpClient::store(const std::string& localPath, const std::string& remoteName) {
  error_ = {};
  if (!connected_) return fail(NetFailure::Failed, "not connected");
  if (!plainName(remoteName)) return fail(NetFailure::Refused, "the file name is not valid");
  std::FILE* file = std::fopen(localPath.c_str(), "rb");
  if (!file) return fail(NetFailure::LocalFile, std::string("cannot read the local file: ") + std::strerror(errno));
  struct stat st {};
  ::fstat(fileno(file), &st);
  bool ok = prepare();
  if (ok) {
    CURL* c = session_->handle();
    const std::string target = url(remoteName);
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READDATA, file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    ok = session_->perform(error_);
  }
  std::fclose(file);
  return ok;
}

bool FtpClient::retrieve(const std::string& remoteName, const std::string& localPath, uint64_t maxBytes) {
  error_ = {};
  if (!connected_) return fail(NetFailure::Failed, "not connected");
  if (!plainName(remoteName)) return fail(NetFailure::Refused, "the file name is not valid");
  std::string folder = folderOf(localPath);
  if (folder.empty()) folder = ".";
  // The temporary file lies in the same folder as localPath, so the final rename stays on one file
  // system and replaces the old file in a single step. A failed or oversized download never
  // touches localPath.
  std::string temporary = joinPath(folder, "." + fileNameOf(localPath) + ".XXXXXX");
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(NetFailure::LocalFile, std::string("cannot create the local file: ") + std::strerror(errno));
  FileSink sink;
  sink.file = ::fdopen(fd, "wb");
  sink.limit = maxBytes;
  bool ok = sink.file && prepare();
  if (ok) {
    CURL* c = session_->handle();
    const std::string target = url(remoteName);
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    ok = session_->perform(error_);
    if (!ok && sink.overflow) error_ = {NetFailure::TooLarge, "the file is too large"};
  } else if (!sink.file) {
    ::close(fd);
    fail(NetFailure::LocalFile, "cannot write the local file");
  }
  // fclose flushes the last buffered bytes, so its failure means an incomplete file. It is
  // reported only when nothing failed before, so the earlier reason is kept.
  if (sink.file && std::fclose(sink.file) != 0 && ok) ok = fail(NetFailure::LocalFile, "cannot write the local file");
  if (ok && ::rename(temporary.c_str(), localPath.c_str()) != 0)
    ok = fail(NetFailure::LocalFile, std::string("cannot write the local file: ") + std::strerror(errno));
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

// Deletes a file through a DELE command sent as a quote command before an empty transfer of the
// folder.
bool FtpClient::remove(const std::string& remoteName) {
  error_ = {};
  if (!connected_) return fail(NetFailure::Failed, "not connected");
  if (!plainName(remoteName)) return fail(NetFailure::Refused, "the file name is not valid");
  if (!prepare()) return false;
  CURL* c = session_->handle();
  const std::string target = url("");
  // A command sent before the transfer runs before the folder change, so it
  // names the file from the root.
  const std::string command = "DELE /" + (folder_.empty() ? std::string() : folder_ + "/") + remoteName;
  curl_slist* commands = curl_slist_append(nullptr, command.c_str());
  curl_easy_setopt(c, CURLOPT_URL, target.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_QUOTE, commands);
  const bool ok = session_->perform(error_);
  // The quote list is detached from the handle before it is freed, so a later transfer on the same
  // handle never sends it again.
  curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(commands);
  return ok;
}

// Closes and drops the session. After this, connect is needed before any other call. The
// destructor calls it too.
void FtpClient::quit() {
  if (session_) session_->close();
  session_.reset();
  connected_ = false;
}

}  // namespace platform
