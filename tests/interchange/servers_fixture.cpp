/*
 * Sets up tests whose main window reaches a local FTP server and HTTP stub. SetUp builds the FTP
 * root with the school's folder, another school's folder holding one file, and "html". It then
 * starts both servers and asserts they got a port. Only after that does it write the connection
 * settings and the centre "IES01". WriteSettings and WriteCentre can be called again to point the
 * window elsewhere.
 */
#include "servers_fixture.h"

#include <filesystem>

#include "platform/core/files.h"

namespace testsupport {

void ServersTest::SetUp() {
  MainWindowTest::SetUp();
  BypassProxies();
  for (const char* folder : {"ftp/IES01", "ftp/OTRO", "ftp/html"}) std::filesystem::create_directories(dir.file(folder));
  dir.write("ftp/OTRO/ajeno.zip", "de otro centro");
  ftp = std::make_unique<FtpTestServer>(dir.file("ftp"), "usuario", "secreto");
  // A failed ASSERT leaves SetUp at once, before WriteSettings would read a port of 0.
  ASSERT_NE(ftp->port(), 0) << "the FTP test server did not start";
  http = std::make_unique<HttpStub>();
  ASSERT_NE(http->port(), 0);
  // This must follow both servers' start: zero arguments fall back to ftp->port() and
  // http->port().
  WriteSettings();
  WriteCentre("IES01");
}

void ServersTest::TearDown() {
  // The window's teardown runs first, so both servers are still up while it closes.
  MainWindowTest::TearDown();
  ftp.reset();
  http.reset();
}

void ServersTest::WriteSettings(int ftpPort, int httpPort) {
  // For example, WriteSettings(2121) writes 2121 for FTP and keeps the stub's own port for HTTP.
  const std::string f = std::to_string(ftpPort ? ftpPort : ftp->port());
  const std::string h = std::to_string(httpPort ? httpPort : http->port());
  // Both sections name the same host, ports and credentials, with CRLF line ends.
  dir.write("Conexiones.ini", "[Nube]\r\nHost=127.0.0.1\r\nPuertoFTP=" + f +
                                  "\r\nUsuarioFTP=usuario\r\nClaveFTP=secreto\r\nPuertoHTTP=" + h +
                                  "\r\n[Servicio]\r\nHost=127.0.0.1\r\nPuertoHTTP=" + h +
                                  "\r\nHostFTP=127.0.0.1\r\nPuertoFTP=" + f +
                                  "\r\nUsuarioFTP=usuario\r\nClaveFTP=secreto\r\nClaveProfesores=" + ClaveProfesoresDePrueba +
                                  "\r\n");
}

void ServersTest::WriteCentre(const std::string& id) { dir.write("registro.ini", "[Brelixon]\r\nIdCentro=" + id + "\r\n"); }

std::string ServersTest::Remote(const std::string& path) const { return dir.file("ftp/" + path); }

}  // namespace testsupport
