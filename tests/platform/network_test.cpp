/*
 * Tests the network helpers and the FTP and HTTP clients against local test servers. It covers
 * percent encoding, host validation, file modes for private files, and FTP store, list, retrieve
 * and delete in a folder. It also covers HTTP POST with answer-size limits and status handling.
 * Each networked test calls BypassProxies before it connects. The FtpClientTest fixture starts an
 * FTP server rooted at a temporary folder that holds one CENTRO subfolder. Failures are read
 * through error(), which carries a failure kind, a numeric code and a reason text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/ftp_client.h"
#include "platform/core/http_client.h"
#include "platform/core/network.h"
#include "support/net_servers.h"
#include "support/temp_folder.h"

namespace {

using platform::NetFailure;

// Letters, digits and "_-.~" pass through. Every other byte becomes % plus two uppercase hex
// digits, including bytes above 0x7F and control characters: "\xF1\r\n" gives "%F1%0D%0A".
TEST(Network, PercentEncodingLeavesOnlyUnreservedBytes) {
  EXPECT_EQ(platform::percentEncode("IES_01-a.b~"), "IES_01-a.b~");
  EXPECT_EQ(platform::percentEncode("a b&c=d?e/f#g%"), "a%20b%26c%3Dd%3Fe%2Ff%23g%25");
  EXPECT_EQ(platform::percentEncode("\xF1\r\n"), "%F1%0D%0A");
}

TEST(Network, HostSettingMustBeAHost) {
  // Accepted: IPv4 addresses, names, and IPv6 bare or in brackets. Refused: anything empty, or
  // with user info, a path, a port, a leading hyphen, a space or a query.
  for (const char* ok : {"127.0.0.1", "nube.example.com", "::1", "[::1]", "a-b"}) EXPECT_TRUE(platform::validHost(ok)) << ok;
  for (const char* bad : {"", "user@host", "host/path", "host:21", "-x", "a b", "host?x"})
    EXPECT_FALSE(platform::validHost(bad)) << bad;
  // urlHost puts brackets around a bare IPv6 address so it can stand in a URL.
  EXPECT_EQ(platform::urlHost("::1"), "[::1]");
}

TEST(Network, PrivateFilesAreMadeAndNarrowed) {
  testsupport::TempStartFolder dir;
  // A missing file is created with mode 0600. An existing 0644 file is narrowed to 0600 with its
  // content kept.
  ASSERT_TRUE(platform::makeFilePrivate(dir.file("nuevo.ini")));
  EXPECT_EQ(dir.mode("nuevo.ini"), 0600u);
  dir.write("viejo.ini", "x=1");
  ::chmod(dir.file("viejo.ini").c_str(), 0644);
  ASSERT_TRUE(platform::makeFilePrivate(dir.file("viejo.ini")));
  EXPECT_EQ(dir.mode("viejo.ini"), 0600u);
  EXPECT_EQ(dir.read("viejo.ini"), "x=1");
  // A rewrite keeps the narrow mode.
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("viejo.ini"), "x=2"));
  EXPECT_EQ(dir.mode("viejo.ini"), 0600u);
}

class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::BypassProxies();
    std::filesystem::create_directories(dir.file("raiz/CENTRO"));
    server = std::make_unique<testsupport::FtpTestServer>(dir.file("raiz"), "usuario", "secreto");
    // A port of 0 means the server did not start. Failing here stops the test before a client
    // tries to connect.
    ASSERT_NE(server->port(), 0) << "the FTP test server did not start";
  }
  // The default password is the one the server was started with. Passing another one exercises the
  // refused login.
  platform::FtpAccount Account(const char* password = "secreto") const {
    return {"127.0.0.1", server->port(), "usuario", password};
  }
  testsupport::TempStartFolder dir;
  std::unique_ptr<testsupport::FtpTestServer> server;
};

TEST_F(FtpClientTest, StoresListsRetrievesAndDeletesInAFolder) {
  platform::FtpClient ftp(Account());
  ASSERT_TRUE(ftp.connect()) << ftp.error().reason;
  ASSERT_TRUE(ftp.changeFolder("CENTRO")) << ftp.error().reason;
  // The nine bytes include an embedded NUL. Comparing the server's copy byte for byte shows the
  // transfer does not stop at or alter it.
  dir.write("local.zip", std::string("zip\0bytes", 9));
  ASSERT_TRUE(ftp.store(dir.file("local.zip"), "remoto.zip")) << ftp.error().reason;
  EXPECT_EQ(dir.read("raiz/CENTRO/remoto.zip"), std::string("zip\0bytes", 9));

  const auto listing = ftp.list();
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->size(), 1u);
  // Only the end of the listing line is checked: a space, then the name. The other fields the
  // server puts first are left alone.
  EXPECT_EQ(listing->front().substr(listing->front().size() - 11), " remoto.zip");

  // The third argument is a byte limit. The 9-byte file passes under 100 and is refused under 4.
  ASSERT_TRUE(ftp.retrieve("remoto.zip", dir.file("bajado.zip"), 100));
  EXPECT_EQ(dir.read("bajado.zip"), std::string("zip\0bytes", 9));
  // Too large: refused, and the previous local file stays.
  EXPECT_FALSE(ftp.retrieve("remoto.zip", dir.file("bajado.zip"), 4));
  EXPECT_EQ(ftp.error().failure, NetFailure::TooLarge);
  EXPECT_EQ(dir.read("bajado.zip"), std::string("zip\0bytes", 9));

  ASSERT_TRUE(ftp.remove("remoto.zip")) << ftp.error().reason;
  EXPECT_FALSE(platform::fileExists(dir.file("raiz/CENTRO/remoto.zip")));
  // The file is already gone, so a second remove is a refusal from the server.
  EXPECT_FALSE(ftp.remove("remoto.zip"));
  EXPECT_EQ(ftp.error().failure, NetFailure::Refused);
}

TEST_F(FtpClientTest, FailuresSayWhatWentWrongWithoutTheServer) {
  {
    platform::FtpClient ftp(Account("otra"));
    EXPECT_FALSE(ftp.connect());
    EXPECT_EQ(ftp.error().failure, NetFailure::Refused);
    // 530 is the FTP reply to a refused login. It is kept as the code, and the reason must not
    // expose the host address.
    EXPECT_EQ(ftp.error().code, 530);
    EXPECT_EQ(ftp.error().reason.find("127.0.0.1"), std::string::npos) << ftp.error().reason;
  }
  {
    platform::FtpClient ftp(Account());
    ASSERT_TRUE(ftp.connect());
    EXPECT_FALSE(ftp.changeFolder("NOEXISTE"));
    EXPECT_EQ(ftp.error().failure, NetFailure::Refused);
    // Each of these names would leave the folder or carry a second command, and every one fails in
    // both changeFolder and remove.
    for (const char* name : {"..", ".", "a/b", "a\\b", "a\r\nDELE x"}) {
      EXPECT_FALSE(ftp.changeFolder(name)) << name;
      EXPECT_FALSE(ftp.remove(name)) << name;
    }
    // A local file that cannot be read or written is no failure of the server.
    EXPECT_FALSE(ftp.store(dir.file("no-existe.zip"), "x.zip"));
    EXPECT_EQ(ftp.error().failure, NetFailure::LocalFile);
    EXPECT_EQ(ftp.error().code, 0);
  }
  {
    // ClosedPort gives a port with no listener, so connect fails as Unreachable, again without the
    // address in the reason.
    platform::FtpClient ftp({"127.0.0.1", testsupport::ClosedPort(), "usuario", "secreto"});
    EXPECT_FALSE(ftp.connect());
    EXPECT_EQ(ftp.error().failure, NetFailure::Unreachable);
    EXPECT_EQ(ftp.error().reason.find("127.0.0.1"), std::string::npos) << ftp.error().reason;
  }
  {
    platform::FtpClient ftp({"host/../x", 21, "usuario", "secreto"});
    EXPECT_FALSE(ftp.connect());
    // A host with a slash fails as BadHost, a kind of its own apart from Unreachable.
    EXPECT_EQ(ftp.error().failure, NetFailure::BadHost);
  }
}

TEST(HttpClient, PostsWithoutBodyAndReadsTheAnswer) {
  testsupport::BypassProxies();
  testsupport::HttpStub stub;
  // The stub serves queued answers in order, one per request.
  stub.answer("  hola\r\n");
  stub.answer(std::string(100, 'x'));
  platform::HttpClient http({"127.0.0.1", stub.port(), "u", "p", "Agente"});
  // The 50 is a byte limit on the answer body. The first answer is 8 bytes and comes back verbatim
  // with its spaces and CRLF. The second is 100 bytes and is refused as TooLarge.
  const auto r = http.post("/a?b=c%20d", {"Content-Type: application/x-www-form-urlencoded"}, 50);
  ASSERT_TRUE(r) << http.error().reason;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "  hola\r\n");
  EXPECT_FALSE(http.post("/otra", {}, 50));
  EXPECT_EQ(http.error().failure, NetFailure::TooLarge);

  const auto requests = stub.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/a?b=c%20d");
  // The stub records each request. Header names are looked up in lower case, and a missing header
  // reads as empty.
  EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].header("content-length"), "0");
  EXPECT_EQ(requests[0].header("user-agent"), "Agente");
  // The account is not sent to a server that does not ask for it.
  EXPECT_EQ(requests[0].header("authorization"), "");
  EXPECT_EQ(requests[0].body, "");

  platform::HttpClient closed({"127.0.0.1", testsupport::ClosedPort(), "u", "p", "Agente"});
  // connectOnly reports reachability without sending a request, as the unchanged count of 2 below
  // shows.
  EXPECT_FALSE(closed.connectOnly());
  EXPECT_EQ(closed.error().failure, NetFailure::Unreachable);
  EXPECT_FALSE(closed.post("/x", {}, 10));
  EXPECT_EQ(closed.error().failure, NetFailure::Unreachable);
  platform::HttpClient open({"127.0.0.1", stub.port(), "u", "p", "Agente"});
  EXPECT_TRUE(open.connectOnly());
  EXPECT_EQ(stub.requests().size(), 2u);
}

// An answer whose status is not a success is the server's error page, not
// the service's answer: a failure that keeps the status as its code.
TEST(HttpClient, AnErrorStatusIsARefusalWithItsCode) {
  testsupport::BypassProxies();
  testsupport::HttpStub stub;
  platform::HttpClient http({"127.0.0.1", stub.port(), "u", "p", "Agente"});
  // Redirects and client and server errors all fail as Refused with the HTTP status as the code. A
  // 201 afterwards is a success, so success is not limited to 200.
  for (const int status : {301, 404, 500, 503}) {
    SCOPED_TRACE(status);
    stub.answer("Not the answer", status);
    EXPECT_FALSE(http.post("/x", {}, 50));
    EXPECT_EQ(http.error().failure, NetFailure::Refused);
    EXPECT_EQ(http.error().code, status);
  }
  stub.answer("ok", 201);
  const auto r = http.post("/x", {}, 50);
  ASSERT_TRUE(r) << http.error().reason;
  EXPECT_EQ(r->status, 201);
}

}  // namespace
