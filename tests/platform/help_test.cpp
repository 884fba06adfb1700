// Help contexts on widgets, F1 and the help buttons, the page that takes
// the browser to a section, and the help pages refreshed in a start folder.
#include <filesystem>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/help.h"
#include "platform/core/ui_services.h"
#include "platform/help.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempStartFolder;

// Records the contexts the help is opened at, for one test.
class HelpRecorder {
 public:
  HelpRecorder() {
    platform::setHelpHandler([this](int context) { contexts.push_back(context); });
    platform::installHelpKey();
  }
  ~HelpRecorder() { platform::setHelpHandler({}); }
  std::vector<int> contexts;
};

// A form with a context, a panel with its own, and a dialog owned by the
// form that has none.
struct Forms {
  QWidget form;
  QWidget* panel = new QWidget(&form);
  QLineEdit* inPanel = new QLineEdit(panel);
  QLineEdit* inForm = new QLineEdit(&form);
  QPushButton* help = new QPushButton(QStringLiteral("Ayuda"), &form);
  QDialog* dialog = new QDialog(&form);
  QLineEdit* inDialog = new QLineEdit(dialog);
  Forms() {
    platform::setHelpContext(&form, 1115);
    platform::setHelpContext(panel, 1074);
    platform::makeHelpButton(help);
  }
};

TEST(Help, TheContextIsTheWidgetsOwnElseTheNearestHoldersUpToItsWindow) {
  Forms f;
  const std::pair<QWidget*, int> casos[] = {
      {&f.form, 1115}, {f.panel, 1074}, {f.inPanel, 1074}, {f.inForm, 1115}, {f.help, 1115},
      // A dialog is a window of its own: its owner's context is not its.
      {f.dialog, 0}, {f.inDialog, 0}};
  for (const auto& [widget, context] : casos) EXPECT_EQ(platform::helpContextOf(widget), context);
  platform::setHelpContext(f.panel, 0);
  EXPECT_EQ(platform::helpContextOf(f.inPanel), 1115);
}

TEST(Help, F1AndTheHelpButtonOpenTheContextOfWhereTheyStart) {
  HelpRecorder recorder;
  Forms f;
  QTest::keyClick(f.inPanel, Qt::Key_F1);
  QTest::keyClick(f.inForm, Qt::Key_F1);
  QTest::keyClick(f.inDialog, Qt::Key_F1);
  f.help->click();
  EXPECT_EQ(recorder.contexts, (std::vector<int>{1074, 1115, 0, 1115}));
  // Other keys, and F1 with a modifier, are the widgets' own.
  QTest::keyClick(f.inForm, Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(f.inForm, Qt::Key_F2);
  QTest::keyClicks(f.inForm, QStringLiteral("ab"));
  EXPECT_EQ(recorder.contexts.size(), 4u);
  EXPECT_EQ(f.inForm->text(), QStringLiteral("ab"));
}

TEST(Help, TheSectionPageForwardsTheBrowserToTheSection) {
  TempStartFolder dir;
  dir.write("Mi ayuda\".html", "<html></html>");
  const auto page = platform::writeSectionPage(dir.file("Mi ayuda\".html"), platform::helpSection(1064));
  ASSERT_TRUE(page);
  EXPECT_EQ(platform::folderOf(*page), dir.path());
  const std::string text = dir.read(platform::fileNameOf(*page));
  // The name is percent-encoded: no quote or space leaves the attribute.
  EXPECT_NE(text.find("content=\"0; url=Mi%20ayuda%22.html#1064\""), std::string::npos) << text;
  EXPECT_NE(text.find("href=\"Mi%20ayuda%22.html#1064\""), std::string::npos) << text;
  // Written again for the next section, in place.
  ASSERT_EQ(platform::writeSectionPage(dir.file("Mi ayuda\".html"), "3"), page);
  EXPECT_NE(dir.read(platform::fileNameOf(*page)).find("#3\""), std::string::npos);
  EXPECT_FALSE(platform::writeSectionPage(dir.file("missing/Vantel.html"), "3"));
}

TEST(Help, TheRecordedServicesKeepTheFileAndItsSection) {
  platform::ScopedRecordingUi ui;
  platform::ui().showHelp("/a/Vantel.html", "");
  platform::ui().showHelp("/a/Vantel.html", "1115");
  EXPECT_EQ(ui->helpTopics, (std::vector<std::string>{"/a/Vantel.html", "/a/Vantel.html#1115"}));
}

TEST(Folders, TheHelpPagesOfANewerProgramReplaceThoseOfAStartFolderMadeBefore) {
  TempStartFolder tmp;
  tmp.write("shipped/Vantel.html", "new");
  tmp.write("shipped/ayuda/estilo.css", "new css");
  tmp.write("shipped/ayuda/nueva.png", "png");
  tmp.write("shipped/Castellano.IDI", "shipped");
  tmp.write("start/VANTEL.HTML", "old");  // another case: replaced in place
  tmp.write("start/Ayuda/estilo.css", "old css");
  tmp.write("start/Castellano.IDI", "the user's");
  ASSERT_TRUE(platform::prepareStartFolder(tmp.file("start"), tmp.file("shipped")));
  EXPECT_EQ(tmp.read("start/VANTEL.HTML"), "old");  // seeding keeps what is there
  // A shipped folder the start folder has in another case is seeded there.
  EXPECT_EQ(tmp.read("start/Ayuda/nueva.png"), "png");
  EXPECT_FALSE(platform::folderExists(tmp.file("start/ayuda")));

  ASSERT_TRUE(platform::refreshShippedFiles(tmp.file("start"), tmp.file("shipped"),
                                            {"vantel.html", "ayuda", "YEDRA.html"}));
  EXPECT_EQ(tmp.read("start/VANTEL.HTML"), "new");
  EXPECT_FALSE(platform::fileExists(tmp.file("start/Vantel.html")));
  EXPECT_EQ(tmp.read("start/Ayuda/estilo.css"), "new css");
  EXPECT_EQ(tmp.read("start/Castellano.IDI"), "the user's");  // not named: the user's
  EXPECT_FALSE(platform::findExistingNoCase(tmp.file("start"), "YEDRA.html"));  // not shipped

  // A page far larger than the shipped one (a sparse file of a terabyte) is
  // replaced without being read.
  std::filesystem::resize_file(tmp.file("start/Ayuda/estilo.css"), uint64_t{1} << 40);
  ASSERT_TRUE(platform::refreshShippedFiles(tmp.file("start"), tmp.file("shipped"), {"ayuda"}));
  EXPECT_EQ(tmp.read("start/Ayuda/estilo.css"), "new css");
}

}  // namespace
