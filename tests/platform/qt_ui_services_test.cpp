// The Qt user-interface services, driven through their real dialogs.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QLocale>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>

#include "platform/modal.h"
#include "platform/qt_translation.h"
#include "platform/qt_ui_services.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

// Plays the user through a sequence of modal dialogs: each step gets the
// dialog shown and returns its result.
struct Usuario {
  // The scripted steps, run in order, one per dialog shown. dados counts the steps used, so a test
  // can check how many dialogs appeared.
  std::vector<std::function<int(QDialog&)>> pasos;
  size_t dados = 0;
  // While this object lives, the driver hands it each modal dialog the services open. A dialog
  // beyond the script fails the test and is rejected, so the service under test still returns.
  ScopedModalDriver driver{[this](QDialog& d) {
    if (dados >= pasos.size()) {
      ADD_FAILURE() << "an unexpected dialog: " << d.metaObject()->className();
      d.reject();
      return d.result();
    }
    return pasos[dados++](d);
  }};
};

int Elegir(QDialog& d, const QString& nombre) {
  // The step expects a file dialog. If it gets another kind, the test fails and the step rejects
  // the dialog.
  auto* dialogo = qobject_cast<QFileDialog*>(&d);
  if (!dialogo) {
    ADD_FAILURE() << "a file dialog was expected";
    return QDialog::Rejected;
  }
  // Typed into the name box, as a user does, once the dialog shows its folder.
  QCoreApplication::processEvents();
  // Only the name is typed. Any extension or folder comes from the request and the service, not
  // from this helper.
  dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nombre);
  static_cast<QDialog*>(dialogo)->accept();  // as the dialog's own button does
  return dialogo->result();
}

int Responder(QDialog& d, QMessageBox::StandardButton boton, QString* texto = nullptr) {
  auto* caja = qobject_cast<QMessageBox*>(&d);
  if (!caja) {
    ADD_FAILURE() << "a message box was expected";
    return QDialog::Rejected;
  }
  // The box's text is captured before the click, so the test can check what was asked.
  if (texto) *texto = caja->text();
  caja->button(boton)->click();
  return caja->result();
}

std::vector<QString> Textos(const QList<QAbstractButton*>& botones) {
  std::vector<QString> textos;
  for (QAbstractButton* b : botones) textos.push_back(b->text());
  // The texts are sorted, so the comparison does not depend on the order the box gives its
  // buttons.
  std::sort(textos.begin(), textos.end());
  return textos;
}

// A save dialog asks before replacing the file chosen, and only when it is
// there; a caller that asks itself about every file its save writes (a
// document and its settings file) gets the name as chosen, unasked.
TEST(QtUiServices, SaveDialogAsksBeforeReplacingTheFileChosenUnlessItsCallerAsks) {
  TempStartFolder dir;
  dir.write("victima.dat", "OTRO DOCUMENTO");
  QtUiServices servicios;
  FileDialogRequest pedido;
  pedido.save = true;
  pedido.folder = dir.path();
  // The filter is a description and a pattern joined by '|'.
  pedido.filter = "Archivos de datos (x.dat)|*.dat";
  // The default extension turns a bare "victima" into victima.dat, which exists, so the overwrite
  // question appears.
  pedido.defaultExtension = "dat";
  {
    SCOPED_TRACE("victima takes its extension and is there: asked about; No shows the dialog again");
    QString pregunta;
    Usuario u;
    u.pasos = {[](QDialog& d) { return Elegir(d, "victima"); },
               [&](QDialog& d) { return Responder(d, QMessageBox::No, &pregunta); },
               [](QDialog& d) {
                 d.reject();
                 return d.result();
               }};
    // The steps run as file dialog, question answered No, file dialog again, rejected. The result
    // is no file after three dialogs.
    EXPECT_EQ(servicios.fileDialog(pedido), std::nullopt);
    EXPECT_EQ(u.dados, 3u);
    EXPECT_TRUE(pregunta.contains(QStringLiteral("victima.dat"))) << pregunta.toStdString();
    EXPECT_EQ(dir.read("victima.dat"), "OTRO DOCUMENTO");
  }
  {
    SCOPED_TRACE("Yes gives the file chosen");
    Usuario u;
    u.pasos = {[](QDialog& d) { return Elegir(d, "victima.dat"); },
               [](QDialog& d) { return Responder(d, QMessageBox::Yes); }};
    EXPECT_EQ(servicios.fileDialog(pedido), dir.file("victima.dat"));
  }
  {
    SCOPED_TRACE("a new name: nothing asked");
    Usuario u;
    u.pasos = {[](QDialog& d) { return Elegir(d, "nuevo.dat"); }};
    EXPECT_EQ(servicios.fileDialog(pedido), dir.file("nuevo.dat"));
    EXPECT_EQ(u.dados, 1u);
  }
  {
    SCOPED_TRACE("the caller asks: nothing asked, the name as chosen");
    // This setting is left off for the remaining case, the last in this test.
    pedido.askBeforeReplacing = false;
    Usuario u;
    u.pasos = {[](QDialog& d) { return Elegir(d, "victima.dat"); }};
    EXPECT_EQ(servicios.fileDialog(pedido), dir.file("victima.dat"));
    EXPECT_EQ(u.dados, 1u);
  }
}

TEST(QtUiServices, MessageTextsArePlainText) {
  QtUiServices servicios;
  // The bytes \xC1 and \xED reach the box as Á and í, so the std::string is taken as Latin-1. The
  // markup must show as literal text.
  const std::string texto = "<b>MATEM\xC1TICAS</b> <img src=\"x.png\"> <a href=\"http://x\">aqu\xED</a>";
  Usuario u;
  u.pasos = {[](QDialog& d) {
    auto* caja = qobject_cast<QMessageBox*>(&d);
    EXPECT_EQ(caja->textFormat(), Qt::PlainText);
    EXPECT_EQ(caja->text(), QStringLiteral("<b>MATEMÁTICAS</b> <img src=\"x.png\"> <a href=\"http://x\">aquí</a>"));
    // The inner label is checked too, since its own format decides how the text is drawn.
    const auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    EXPECT_TRUE(etiqueta && etiqueta->textFormat() == Qt::PlainText);
    caja->button(QMessageBox::Ok)->click();
    return caja->result();
  }};
  EXPECT_EQ(servicios.messageBox(texto, "Atenci\xF3n", MessageIcon::Exclamation, Buttons::Ok), Answer::Ok);
}

TEST(QtUiServices, QtsOwnButtonsAndDialogsSpeakTheProgramsLanguage) {
  ASSERT_TRUE(installQtTranslation("es"));
  // A failed install returns false and leaves the earlier translation in place. The checks below
  // rely on that.
  EXPECT_FALSE(installQtTranslation("xx"));  // the Spanish one stays
  QtUiServices servicios;
  TempStartFolder dir;
  Usuario u;
  u.pasos = {[](QDialog& d) {
               auto* caja = qobject_cast<QMessageBox*>(&d);
               // The Spanish texts include the '&' accelerator markers of Qt's own buttons.
               EXPECT_EQ(Textos(caja->buttons()), (std::vector<QString>{"&No", "&Sí", "Cancelar"}));
               caja->button(QMessageBox::Cancel)->click();
               return caja->result();
             },
             [](QDialog& d) {
               auto* dialogo = qobject_cast<QFileDialog*>(&d);
               const auto* buscar = dialogo->findChild<QLabel*>(QStringLiteral("lookInLabel"));
               EXPECT_TRUE(buscar && buscar->text() == QStringLiteral("Ver en:"));
               const auto* botones = dialogo->findChild<QDialogButtonBox*>();
               // A request with default fields gives an open dialog, whose accept button reads
               // "&Abrir".
               EXPECT_TRUE(botones && Textos(botones->buttons()) == (std::vector<QString>{"&Abrir", "Cancelar"}));
               dialogo->reject();
               return dialogo->result();
             }};
  EXPECT_EQ(servicios.messageBox("\xBFSalvar?", "Advertencia", MessageIcon::Question, Buttons::YesNoCancel),
            Answer::Cancel);
  FileDialogRequest pedido;
  pedido.folder = dir.path();
  EXPECT_EQ(servicios.fileDialog(pedido), std::nullopt);
  EXPECT_EQ(u.dados, 2u);
}

// A user who opens a file dialog in a folder with a subfolder and a data
// file: every text of the list is in the program's language (the type of a
// folder, the size, the date with its month), and the columns are as wide
// as what they show.
TEST(QtUiServices, TheFileDialogsListSpeaksTheProgramsLanguageInColumnsThatFit) {
  // Puts the default QLocale saved at entry back when the test ends, even on an early return, so
  // later tests start with the same locale.
  struct RestoreLocale {
    QLocale locale;
    ~RestoreLocale() { QLocale::setDefault(locale); }
  } restore{QLocale()};
  ASSERT_TRUE(installQtTranslation("es"));
  QtUiServices servicios;
  TempStartFolder dir;
  std::filesystem::create_directories(dir.file("Horarios"));
  dir.write("centro.dat", std::string(2048, 'x'));
  const QFileInfo dato(QString::fromStdString(dir.file("centro.dat")));
  Usuario u;
  u.pasos = {[&](QDialog& d) {
    auto* dialogo = qobject_cast<QFileDialog*>(&d);
    // Detail mode is needed for the tree view with size, type and date columns.
    dialogo->setViewMode(QFileDialog::Detail);
    auto* arbol = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_TRUE(arbol);
    if (!arbol) return static_cast<int>(QDialog::Rejected);
    QAbstractItemModel* lista = arbol->model();
    // The file system model fills in the background. The test waits up to ten seconds for both
    // entries, the folder and the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista->rowCount(arbol->rootIndex()) == 2; }, 10000));
    std::map<QString, QStringList> filas;
    for (int r = 0; r < lista->rowCount(arbol->rootIndex()); ++r) {
      QStringList fila;
      for (int c = 0; c < 4; ++c) fila << lista->index(r, c, arbol->rootIndex()).data().toString();
      // Rows are keyed by their name column, so the checks do not depend on sort order.
      filas[fila.front()] = fila;
    }
    // The expected size and date come from a Spanish locale, so the test checks the language
    // without fixing a format.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    EXPECT_EQ(filas[QStringLiteral("Horarios")].value(2), QStringLiteral("Carpeta"));
    EXPECT_EQ(filas[QStringLiteral("centro.dat")].value(1), es.formattedDataSize(2048));
    EXPECT_EQ(filas[QStringLiteral("centro.dat")].value(3), es.toString(dato.lastModified(), QLocale::ShortFormat));
    // An entry whose type was not found would show the untranslated "unknown".
    EXPECT_NE(filas[QStringLiteral("centro.dat")].value(2), QStringLiteral("unknown"));
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(arbol->header()->sectionResizeMode(c), QHeaderView::ResizeToContents) << c;
    dialogo->reject();
    return dialogo->result();
  }};
  FileDialogRequest pedido;
  pedido.folder = dir.path();
  EXPECT_EQ(servicios.fileDialog(pedido), std::nullopt);
  EXPECT_EQ(u.dados, 1u);
}

}  // namespace
