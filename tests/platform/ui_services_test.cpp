#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "support/modal_watch.h"

using namespace platform;

TEST(UiServices, RecordingServicesAnswerFromTheScriptAndRecordEverything) {
  // Before any installation the silent services answer with the safe choice.
  EXPECT_EQ(ui().messageBox("q", "c", MessageIcon::Question, Buttons::YesNoCancel), Answer::Cancel);

  ScopedRecordingUi rec;
  rec->answers = {Answer::Yes};
  rec->files = {std::string("/tmp/a.DAT"), std::nullopt};
  EXPECT_EQ(ui().messageBox("info", "Informaci\xF3n", MessageIcon::Information, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(ui().messageBox("save?", "Advertencia", MessageIcon::Question, Buttons::YesNo), Answer::Yes);
  EXPECT_EQ(ui().messageBox("again?", "Advertencia", MessageIcon::Question, Buttons::YesNo), Answer::No);
  EXPECT_EQ(ui().fileDialog({}), std::optional<std::string>("/tmp/a.DAT"));
  EXPECT_EQ(ui().fileDialog({}), std::nullopt);
  ui().setStatusText(0, " - Trabajando . . .");
  ui().setBusyCursor(true);
  ui().setProgress(3, 10);
  ui().processEvents();
  ui().playSound("eureka.wav");

  ASSERT_EQ(rec->boxes.size(), 3u);
  EXPECT_EQ(rec->boxes[0].caption, "Informaci\xF3n");
  EXPECT_EQ(rec->unscriptedBoxes(), 1);
  EXPECT_EQ(rec->panels[0], " - Trabajando . . .");
  EXPECT_TRUE(rec->busy);
  EXPECT_EQ(rec->progressPosition, 3);
  EXPECT_EQ(rec->eventPasses, 1);
  EXPECT_EQ(rec->sounds, std::vector<std::string>{"eureka.wav"});
}

TEST(UiServices, ModalDialogsCanBeDrivenByTests) {
  QDialog dialog;
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("BOk");
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  ScopedModalDriver driver([](QDialog& d) {
    EXPECT_TRUE(d.isVisible());
    d.findChild<QPushButton*>("BOk")->click();
    return d.result();
  });
  EXPECT_EQ(execModal(dialog), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

// A dialog whose own exec() hands itself to execModal, with no driver: it
// opens once, through QDialog's loop, instead of going round its override
// until the stack runs out.
TEST(UiServices, AnExecOverrideThatComesBackToExecModalOpensOnce) {
  struct Vuelta : QDialog {
    int vueltas = 0;
    int exec() override {
      ++vueltas;
      return execModal(*this);
    }
  } dialog;
  dialog.setObjectName("Vuelta");
  testsupport::ModalWatch watch;
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(watch.shown, std::vector<std::string>{"Vuelta"});
  EXPECT_EQ(dialog.vueltas, 2);  // the call, and execModal's one call of exec()
}
