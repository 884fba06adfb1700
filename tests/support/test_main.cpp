// Test main: a QApplication on the offscreen platform, so that form tests
// run without a display.
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/model_services.h"
#include "platform/guarded_application.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's thread tracer reads the dynamic TLS blocks of the
// libraries Qt loads as plugins; with the image plugins loaded it meets a
// block of garbage bounds and crashes after every test has passed. Without
// following __tls_get_addr it scans static TLS only: a leak held through a
// plugin's dynamic TLS alone would be reported, never hidden. The
// environment's ASAN_OPTIONS still add to or override this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The programs' application: an exception an event handler lets out goes
  // to the report the main window installs, and ends the test program while
  // none is installed.
  platform::GuardedApplication app(argc, argv);
  // As at the program's start-up: the model reaches the validators and the
  // document writer through the interfaces it owns.
  shell::InstalarServiciosModelo();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
