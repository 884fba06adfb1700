#pragma once
// A main window in a temporary start folder whose connection settings point
// at an FTP server and an HTTP stub started on 127.0.0.1 for the test, and
// whose registry gives the school the centre identifier "IES01". The FTP
// root holds the school's folder, another school's folder and "html".

#include <memory>
#include <string>

#include "support/main_window_fixture.h"
#include "support/net_servers.h"

namespace testsupport {

// The teachers' key of the attendance export in the connection settings.
inline constexpr const char* ClaveProfesoresDePrueba = "Q7&x";

class ServersTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rewrites the connection settings; a port of 0 stands for the server's.
  void WriteSettings(int ftpPort = 0, int httpPort = 0);
  void WriteCentre(const std::string& id);
  // Path of a file under the FTP root.
  std::string Remote(const std::string& path) const;

  std::unique_ptr<FtpTestServer> ftp;
  std::unique_ptr<HttpStub> http;
};

}  // namespace testsupport
