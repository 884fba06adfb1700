/*
 * Drives a CurlSession for HTTP requests. prepare checks the account's host and port and the
 * target path, creates the session on first use, and sets the URL, allowed protocol and user agent
 * on the handle it gets back. connectOnly and post each call prepare first and report through
 * error_. Because prepare clears error_, error() describes only the latest request.
 */
#include "platform/core/http_client.h"

#include "platform/core/curl_session.h"

namespace platform {

HttpClient::HttpClient(HttpAccount account) : account_(std::move(account)) {}

HttpClient::~HttpClient() = default;

bool HttpClient::prepare(const std::string& target) {
  error_ = {};
  // Ports outside 1 to 65535 are refused before any session or handle is created.
  if (!validHost(account_.host) || account_.port <= 0 || account_.port > 65535) {
    error_ = {NetFailure::BadHost, "the server setting is not valid"};
    return false;
  }
  if (target.empty() || target.front() != '/') {
    error_ = {NetFailure::Failed, "the request path is not valid"};
    return false;
  }
  if (!session_) session_ = std::make_unique<CurlSession>();
  CURL* c = session_->prepare();
  if (!c) {
    error_ = {NetFailure::Failed, "no network handle"};
    return false;
  }
  const std::string url = "http://" + urlHost(account_.host) + ":" + std::to_string(account_.port) + target;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Only plain http is allowed for this transfer, whatever the URL or a later step might name.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
  if (!account_.agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, account_.agent.c_str());
  return true;
}

bool HttpClient::connectOnly() {
  if (!prepare("/")) return false;
  curl_easy_setopt(session_->handle(), CURLOPT_CONNECT_ONLY, 1L);
  const bool ok = session_->perform(error_);
  // The connection was only a test: nothing else goes over it.
  session_->close();
  return ok;
}

std::optional<HttpResponse> HttpClient::post(const std::string& target, const std::vector<std::string>& headers,
                                             size_t maxBody) {
  if (!prepare(target)) return std::nullopt;
  CURL* c = session_->handle();
  // The session's handle outlives this call, so its pointer to the header list is reset after
  // perform before the list is freed.
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  CurlSink sink;
  sink.limit = maxBody;
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // An empty POSTFIELDS of size 0 sends a POST without a body, instead of libcurl reading one
  // through its read callback.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  // The account goes to the server only when it asks for one, in the
  // strongest scheme it offers.
  curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
  curl_easy_setopt(c, CURLOPT_USERNAME, account_.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, account_.password.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &curlCollect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const bool ok = session_->perform(error_);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(list);
  if (!ok) {
    // When the sink's overflow flag is set, perform's failure is reported as TooLarge instead of
    // its own reason.
    if (sink.overflow) error_ = {NetFailure::TooLarge, "the answer is too large"};
    return std::nullopt;
  }
  HttpResponse response;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  // An error status comes with the server's own page, not the service's
  // answer.
  if (response.status < 200 || response.status > 299) {
    error_ = {NetFailure::Refused, "the server answered with status " + std::to_string(response.status),
              response.status};
    return std::nullopt;
  }
  response.body = std::move(sink.data);
  return response;
}

}  // namespace platform
