// Test main: a QApplication on the offscreen platform, so that form tests
// run without a display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shell/core/app_state.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // As at the program's start-up: the model reaches the validators and the
  // document writer through the interfaces it owns.
  shell::InstalarServiciosModelo();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
