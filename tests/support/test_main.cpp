// Test main: a QApplication on the offscreen platform, so that form tests
// run without a display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shell/core/app_state.h"

// The leak check at exit under this compiler's sanitizer runtime can take a
// heap block for an old C library's thread-local header and crash while
// reading it (the test passed, the program aborts). It then leaves the
// dynamic thread-local blocks alone; ASAN_OPTIONS still adds to this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // As at the program's start-up: the model reaches the validators and the
  // document writer through the interfaces it owns.
  shell::InstalarServiciosModelo();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
