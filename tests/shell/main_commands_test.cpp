// The main window's commands in its three states (no document; a document
// with the data-entry frame in front; a solution view in front), with the
// frame, the views, printing and generation plugged in as the program does:
// which entries are reachable and enabled, and what each does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "generation/engine/run_loops.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/modal.h"
#include "platform/report.h"
#include "platform/report_preview.h"
#include "platform/report_recording.h"
#include "printing/page_setup_form.h"
#include "printing/timetable_print.h"
#include "shell/core/app_state.h"
#include "services/document_flags.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"
#include "support/legacy_bytes.h"
#include "support/main_window_fixture.h"
#include "support/showcase_school.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

enum Estado { Inicio, Datos, Vista };
// Oculta: not reachable (its menu or tool panel is not shown); Inactiva:
// reachable and disabled; Activa: reachable and enabled.
enum Acceso { Oculta, Inactiva, Activa };

class MainCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(true);
    fuente_ = shell::FuenteGeneral;
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
  }
  void TearDown() override {
    programa.Stop();
    shell::FuenteGeneral = fuente_;
  }

  // The tiny school (or the showcase school) as the open document with its
  // sessions, the frame in front; with Vista a solution view opened and
  // activated on "Prof.".
  // retoque changes the school before it is opened.
  void Entrar(Estado estado, bool escaparate = false, const std::function<void()>& retoque = {}) {
    if (estado == Inicio) return;
    if (escaparate) {
      testsupport::BuildShowcaseSchool();
    } else {
      testsupport::BuildTinySchool();
      testsupport::FillDefaultPeriods();
    }
    if (retoque) retoque();
    model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
    testsupport::RemakeWorkingTables(*ventana);
    ASSERT_EQ(model::OrganizarLineas(), 1);
    ASSERT_EQ(model::CrearSesiones(), 1);
    testsupport::ShowAsDocument(*ventana, dir.file("horario.DAT"), estado == Vista);
  }

  dataentry::TMarcoDatos& Marco() { return *dataentry::MarcoDatos; }

  // The main window's own entry or control of that name (the frame and the
  // views have popup items of the same names).
  QObject* Principal(const char* nombre) const {
    for (QObject* o : testsupport::OwnObjects(*ventana, nombre))
      if (qobject_cast<QAction*>(o) || qobject_cast<QWidget*>(o)) return o;
    return nullptr;
  }

  Acceso AccesoDe(const char* nombre) const {
    QObject* o = Principal(nombre);
    if (!o) return Oculta;
    if (auto* a = qobject_cast<QAction*>(o)) {
      // The entry, then each menu that holds it up to the menu bar.
      bool visible = a->isVisible(), activa = a->isEnabled();
      for (QObject* p = a->parent(); p; p = p->parent()) {
        if (qobject_cast<QMenuBar*>(p)) break;
        if (auto* m = qobject_cast<QMenu*>(p)) {
          visible = visible && m->menuAction()->isVisible();
          activa = activa && m->menuAction()->isEnabled();
        }
      }
      return !visible ? Oculta : activa ? Activa : Inactiva;
    }
    // A tool control: its panel shown in the tool bar and itself not hidden.
    auto* w = static_cast<QWidget*>(o);
    QWidget* panel = w->parentWidget();
    if (!ventana->PanelBarraVisible(panel) || w->isHidden()) return Oculta;
    return w->isEnabled() ? Activa : Inactiva;
  }

  // Triggers an entry or clicks a button.
  void Ejecutar(const char* nombre) {
    QObject* o = Principal(nombre);
    ASSERT_NE(o, nullptr) << nombre;
    if (auto* a = qobject_cast<QAction*>(o))
      a->trigger();
    else if (auto* b = qobject_cast<QToolButton*>(o))
      b->click();
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  shell::TFuente fuente_;
};

TEST_F(MainCommandsTest, EachEntryIsReachableAndEnabledInTheStatesItServes) {
  struct Caso {
    const char* nombre;
    Acceso inicio, datos, vista;
  } const casos[] = {
      // The menu without a document.
      {"MNuevosdatos0", Activa, Oculta, Oculta},
      {"MAbrirDatos0", Activa, Oculta, Oculta},
      {"MAbrirhorariodesdelanube0", Activa, Oculta, Oculta},
      {"MAsistenteEntrarDatos1", Activa, Oculta, Oculta},
      {"MAsistenteCombinarHorarios1", Activa, Oculta, Oculta},
      {"MImprimir0", Activa, Oculta, Oculta},
      {"MImportarDatos0", Activa, Oculta, Oculta},
      {"MSalir", Activa, Oculta, Oculta},
      {"MFuente0", Activa, Oculta, Oculta},
      {"MCopiaSeguridad0", Activa, Oculta, Oculta},
      {"MCambioIdioma0", Activa, Oculta, Oculta},
      {"MCambioTextosImpHorarios0", Activa, Oculta, Oculta},
      {"MConfigurarplantillas0", Activa, Oculta, Oculta},
      {"MContenidos0", Activa, Oculta, Oculta},
      {"MComoUsarAyuda0", Activa, Oculta, Oculta},
      {"MAcercaDe0", Activa, Oculta, Oculta},
      // The menu of an open document.
      {"MNuevosDatos", Oculta, Activa, Activa},
      {"MAbrirDatos", Oculta, Activa, Activa},
      {"MAbrirhorariodesdelanube", Oculta, Activa, Activa},
      {"MSalvarDatos", Oculta, Activa, Activa},
      {"MSalvarDatosComo", Oculta, Activa, Activa},
      {"MSalvarhorarioenlanube", Oculta, Activa, Activa},
      {"MAsistenteEntrarDatos2", Oculta, Activa, Activa},
      {"MAsistenteCombinarHorarios2", Oculta, Activa, Activa},
      {"MNuevaSol", Oculta, Activa, Activa},
      {"MSalvarestadoactual", Oculta, Activa, Activa},
      {"MRecuperarEstadosAnteriores", Oculta, Activa, Activa},
      {"MImprimir", Oculta, Activa, Activa},
      {"MImportarDatos", Oculta, Activa, Activa},
      {"MSalir1", Oculta, Activa, Activa},
      // Editar belongs to the frame, which enables its items by the grid
      // in front: here the subject lines, no row selected, nothing cut or
      // deleted yet.
      {"MCortar", Oculta, Inactiva, Oculta},
      {"MCopiar", Oculta, Inactiva, Oculta},
      {"MPegar", Oculta, Inactiva, Oculta},
      {"MBorrar", Oculta, Inactiva, Oculta},
      {"MInsertar", Oculta, Activa, Oculta},
      {"MSuprimirLinea", Oculta, Activa, Oculta},
      {"MRecuperarLinea", Oculta, Inactiva, Oculta},
      {"MFiltro", Oculta, Activa, Oculta},
      {"MBuscar", Oculta, Activa, Oculta},
      {"MEnviaraDepart", Oculta, Inactiva, Oculta},
      {"MDuplicarLinea", Oculta, Activa, Oculta},
      {"MParametrosGenerales", Oculta, Activa, Activa},
      {"MMarcoDatos", Oculta, Activa, Activa},
      {"MAsistenteGenerar", Oculta, Activa, Activa},
      {"MPonerTodas", Oculta, Activa, Activa},
      {"MPonerNoColocadas", Oculta, Activa, Activa},
      {"MPonerEditada", Oculta, Activa, Activa},
      {"MPonerActual", Oculta, Activa, Activa},
      {"MMoverNoCondic", Oculta, Activa, Activa},
      {"MMoverMarcadas", Oculta, Activa, Activa},
      {"MMoverEditada", Oculta, Activa, Activa},
      {"MMoverActual", Oculta, Activa, Activa},
      {"MReorganizarSistema", Oculta, Activa, Activa},
      {"MReorganizarAutomat", Oculta, Activa, Activa},
      {"MMarcoSoluciones", Oculta, Inactiva, Activa},  // once a view is open
      {"MExportar", Oculta, Inactiva, Activa},
      {"MHorarioAsignat", Oculta, Activa, Activa},
      {"MExportaraZelmoControl", Oculta, Activa, Activa},
      {"MFuente", Oculta, Activa, Activa},
      {"MCopiaSeguridad", Oculta, Activa, Activa},
      {"MCambioIdioma", Oculta, Activa, Activa},
      {"MCambioTextosImpHorarios", Oculta, Activa, Activa},
      {"MConfigurarplantillas", Oculta, Activa, Activa},
      {"MContenidos", Oculta, Activa, Activa},
      {"MComoUsarAyuda", Oculta, Activa, Activa},
      {"MAcercaDe", Oculta, Activa, Activa},
      // No recent file yet: the "Historia" items are hidden.
      {"MHist01", Oculta, Oculta, Oculta},
      {"MHist05", Oculta, Oculta, Oculta},
      {"MHist1", Oculta, Oculta, Oculta},
      {"MHist2", Oculta, Oculta, Oculta},
      {"MHist3", Oculta, Oculta, Oculta},
      {"MHist4", Oculta, Oculta, Oculta},
      {"MHist5", Oculta, Oculta, Oculta},
      // The tool bar.
      {"SpeedButton4", Activa, Activa, Activa},
      {"SpeedButton8", Activa, Activa, Activa},
      {"SpeedButtonCorta", Oculta, Inactiva, Oculta},
      {"SpeedButtonCopia", Oculta, Inactiva, Oculta},
      {"SpeedButtonPega", Oculta, Inactiva, Oculta},
      {"SpeedButtonBusca", Oculta, Activa, Oculta},
      {"SpeedButtonFiltro", Oculta, Activa, Oculta},
      {"CBSincro", Oculta, Activa, Oculta},
      {"OvcFontComboBox", Oculta, Activa, Oculta},
      {"OvcComboSizeFontBox", Oculta, Activa, Oculta},
      {"SpeedButton3", Oculta, Activa, Activa},
      {"SpeedButton5", Oculta, Activa, Activa},
      {"SpeedButton9", Oculta, Activa, Activa},
      {"SBLayout1", Oculta, Activa, Activa},
      {"SBLayout2", Oculta, Activa, Activa},
      {"SBLayout3", Oculta, Activa, Activa},
      {"SpeedButtonEditar", Oculta, Oculta, Activa},
      {"SpeedButtonCopiar", Oculta, Oculta, Activa},
      {"SpeedButtonQuitar", Oculta, Oculta, Activa},
      {"SpeedButtonPoner", Oculta, Oculta, Activa},
      {"SpeedButtonFijar", Oculta, Oculta, Activa},
      {"SpeedButtonfijartodo", Oculta, Oculta, Activa},
      {"SpeedButtonFijarhorario", Oculta, Oculta, Activa},
      {"SpeedButtonMarcar", Oculta, Oculta, Activa},
      {"SpeedButtonMarcartodo", Oculta, Oculta, Activa},
      {"SpeedButtonPermutar", Oculta, Oculta, Activa},
      {"SpeedButtonIntercambiar", Oculta, Oculta, Activa},
      {"SpeedButtonConfCelda", Oculta, Oculta, Activa},
      {"SpeedButtonCopiaClip", Oculta, Oculta, Activa},
  };
  // No recent file yet: "Historia" shows, disabled.
  auto* historia = ventana->findChild<QMenu*>(QStringLiteral("MHistoria0"));
  ASSERT_NE(historia, nullptr);
  EXPECT_FALSE(historia->menuAction()->isEnabled());
  for (Estado estado : {Inicio, Datos, Vista}) {
    Entrar(estado);
    for (const Caso& c : casos) {
      const Acceso esperado = estado == Inicio ? c.inicio : estado == Datos ? c.datos : c.vista;
      EXPECT_EQ(AccesoDe(c.nombre), esperado) << c.nombre << " in state " << estado;
    }
  }
}

// A user goes from the data-entry frame to a solution view and back, by
// moving the focus: each window's menus and tools come back as its own state
// says.
// Alt and a letter reach one entry of an open menu: no two entries shown
// in one menu share their access key, in any state of the window.
TEST_F(MainCommandsTest, NoTwoEntriesOfAMenuShareAnAccessKey) {
  for (const Estado estado : {Inicio, Datos, Vista}) {
    SCOPED_TRACE(estado == Inicio ? "no document" : estado == Datos ? "the data-entry frame" : "a solution view");
    if (estado == Datos || estado == Vista) {
      programa.Stop();
      programa.PlugIn(true);
      ventana = programa.Start();
      ASSERT_NE(ventana, nullptr);
      ASSERT_NO_FATAL_FAILURE(Entrar(estado));
    }
    for (QMenu* menu : ventana->menuBar()->findChildren<QMenu*>()) {
      if (!menu->menuAction()->isVisible()) continue;
      std::map<QChar, QString> teclas;
      for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QString texto = a->text();
        for (qsizetype i = texto.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < texto.size();
             i = texto.indexOf(QLatin1Char('&'), i + 2)) {
          if (texto[i + 1] == QLatin1Char('&')) continue;
          const QChar tecla = texto[i + 1].toLower();
          EXPECT_FALSE(teclas.count(tecla)) << menu->title().toStdString() << ": \"" << texto.toStdString()
                                            << "\" and \"" << teclas[tecla].toStdString() << "\" share the key "
                                            << QString(tecla).toStdString();
          teclas[tecla] = texto;
          break;
        }
      }
    }
  }
}

TEST_F(MainCommandsTest, BackInTheFrameAfterAViewTheFramesMenusAndToolsComeBack) {
  const char* const delMarco[] = {"MCortar",      "MCopiar",        "MPegar",          "MBorrar",
                                  "MInsertar",    "MSuprimirLinea", "MRecuperarLinea", "MFiltro",
                                  "MBuscar",      "MEnviaraDepart", "MDuplicarLinea",  "SpeedButtonCorta",
                                  "SpeedButtonCopia", "SpeedButtonPega", "SpeedButtonBusca", "SpeedButtonFiltro",
                                  "CBSincro"};
  const char* const deLaVista[] = {"SpeedButtonEditar", "SpeedButtonQuitar", "SpeedButtonPoner"};
  auto accesos = [&](const auto& nombres) {
    std::vector<Acceso> v;
    for (const char* n : nombres) v.push_back(AccesoDe(n));
    return v;
  };
  Entrar(Datos);
  ventana->show();
  QApplication::setActiveWindow(ventana);
  Marco().DBGridAsig->setFocus();
  QApplication::processEvents();
  const std::vector<Acceso> enMarco = accesos(delMarco);
  ASSERT_EQ(enMarco.front(), Inactiva);
  ventana->AbrirMarcoSoluc();
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    vista->PageControl->setCurrentWidget(vista->TabProfe);
    vista->DrawGridProf->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(accesos(delMarco), std::vector<Acceso>(std::size(delMarco), Oculta));
    EXPECT_EQ(accesos(deLaVista), std::vector<Acceso>(std::size(deLaVista), Activa));
    Marco().DBGridAsig->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(accesos(delMarco), enMarco);
    EXPECT_EQ(accesos(deLaVista), std::vector<Acceso>(std::size(deLaVista), Oculta));
  }
  // A further view floats in a window of its own. Whichever way the user
  // comes back from it (a click in the frame, the main window activated
  // again, the view closed), the frame's menus and tools are back.
  ventana->AbrirMarcoSoluc();
  auto* flotante = dynamic_cast<views::TMarcoSoluc*>(shell::ListaMarcoSoluc[1]);
  ASSERT_NE(flotante, nullptr);
  ASSERT_TRUE(flotante->isWindow());
  const std::function<void()> regresos[] = {
      [&] {
        QApplication::setActiveWindow(ventana);
        Marco().DBGridAsig->setFocus();
      },
      [&] { QApplication::setActiveWindow(ventana); },
      [&] {
        flotante->close();
        QApplication::setActiveWindow(ventana);
      },
  };
  for (size_t r = 0; r < std::size(regresos); ++r) {
    SCOPED_TRACE(r);
    QApplication::setActiveWindow(flotante);
    flotante->PageControl->setCurrentWidget(flotante->TabProfe);
    flotante->DrawGridProf->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(flotante->DrawGridProf->hasFocus());
    EXPECT_EQ(accesos(delMarco), std::vector<Acceso>(std::size(delMarco), Oculta));
    EXPECT_EQ(accesos(deLaVista), std::vector<Acceso>(std::size(deLaVista), Activa));
    regresos[r]();
    QApplication::processEvents();
    ASSERT_TRUE(Marco().DBGridAsig->hasFocus());
    EXPECT_EQ(accesos(delMarco), enMarco);
    EXPECT_EQ(accesos(deLaVista), std::vector<Acceso>(std::size(deLaVista), Oculta));
  }
}

TEST_F(MainCommandsTest, EachEntryOpensItsDialogOrStartsItsRun) {
  struct Caso {
    Estado estado;
    const char* nombre;
    const char* dialogo;  // the first modal dialog shown
    const char* modo;     // the generation mode, when it starts a run
  } const casos[] = {
      {Inicio, "MAcercaDe0", "FormAcercade", nullptr},
      {Inicio, "MCopiaSeguridad0", "FormRespaldo", nullptr},
      {Inicio, "MCambioIdioma0", "FormCambioIdioma2", nullptr},
      {Inicio, "MCambioTextosImpHorarios0", "FormCambioIdioma", nullptr},
      {Inicio, "MConfigurarplantillas0", "MarcoPlanti", nullptr},
      {Inicio, "MFuente0", "FontDialog", nullptr},
      {Inicio, "MAsistenteCombinarHorarios1", "FormAsistenteFundirHorarios", nullptr},
      {Datos, "MParametrosGenerales", "FormParaGen", nullptr},
      {Datos, "MRecuperarEstadosAnteriores", "FormEstados", nullptr},
      {Datos, "MExportaraZelmoControl", "FormExportarZelmoControl", nullptr},
      {Datos, "MAsistenteGenerar", "FormAsistenteGenerar", nullptr},
      {Datos, "MPonerTodas", "FormGenerar", "PonerTodas"},
      {Vista, "MPonerNoColocadas", "FormGenerar", "PonerNoColocadas"},
      {Vista, "MPonerEditada", "FormGenerar", "PonerEditada"},
      {Vista, "MMoverNoCondic", "FormGenerar", "MoverNoCondic"},
      {Vista, "MMoverMarcadas", "FormGenerar", "MoverMarcadas"},
      {Vista, "MMoverEditada", "FormGenerar", "MoverEditada"},
      {Vista, "SpeedButtonConfCelda", "FormConfCelda", nullptr},
  };
  std::vector<std::string> dialogos;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    dialogos.push_back(d.objectName().toStdString());
    return static_cast<int>(QDialog::Rejected);
  });
  Estado actual = Inicio;
  for (const Caso& c : casos) {
    if (c.estado != Inicio && c.estado != actual) Entrar(c.estado);
    actual = c.estado;
    // Every run below starts from the document's own session.
    model::SesionEditada = 0;
    dialogos.clear();
    generation::ModoGeneracion.clear();
    Ejecutar(c.nombre);
    ASSERT_FALSE(dialogos.empty()) << c.nombre;
    EXPECT_EQ(dialogos.front(), c.dialogo) << c.nombre;
    if (c.modo) EXPECT_EQ(generation::ModoGeneracion, c.modo) << c.nombre;
  }
}

// The language dialog and the printed-timetable texts dialog, alike in
// their names, are each titled by the command that opens it.
TEST_F(MainCommandsTest, TheLanguageAndPrintedTextsDialogsAreTitledByTheirCommands) {
  for (const char* nombre : {"MCambioIdioma0", "MCambioTextosImpHorarios0"}) {
    QString titulo;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      titulo = d.windowTitle();
      return static_cast<int>(QDialog::Rejected);
    });
    Ejecutar(nombre);
    const QAction* entrada = ventana->findChild<QAction*>(QString::fromLatin1(nombre));
    ASSERT_NE(entrada, nullptr) << nombre;
    EXPECT_EQ(titulo.toStdString(), entrada->text().remove(QLatin1Char('&')).toStdString()) << nombre;
  }
}

TEST_F(MainCommandsTest, PrintingFollowsTheWindowWhoseToolsAreShown) {
  Entrar(Datos);
  ventana->show();
  std::vector<std::string> dialogos;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    dialogos.push_back(d.objectName().toStdString());
    return static_cast<int>(QDialog::Rejected);
  });
  // The frame on "Profes." asks about the subject list; No prints the
  // plain teacher list (its page set-up, cancelled here).
  Marco().PageControl->setCurrentWidget(Marco().TabProfes);
  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  Ejecutar("MImprimir");
  ASSERT_EQ(ui->boxes.size(), 1u) << ui->boxes.back().text;
  EXPECT_NE(ui->boxes[0].text.find("asignaturas"), std::string::npos);
  EXPECT_EQ(dialogos, std::vector<std::string>{"FormConfImp"});

  // With a view in front the frame stays on screen beside it, yet the
  // print is the view's: the timetable printout's selection, no question.
  ventana->AbrirMarcoSoluc();
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabProfe);
  vista->FormActivate();
  ASSERT_TRUE(Marco().isVisible());
  dialogos.clear();
  ui->boxes.clear();
  Ejecutar("SpeedButton9");
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_EQ(dialogos, std::vector<std::string>{"FormSelecImprimir"});

  // A click on a data tab, the focus in the view, brings the frame's tools
  // back, and "Imprimir" prints the tab's report again.
  Marco().PageControl->setCurrentWidget(Marco().TabAsig);
  // The window active, as the user's is.
  ventana->activateWindow();
  QApplication::setActiveWindow(ventana);
  vista->PageControl->tabBar()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(ventana->PanelBarraVisible(ventana->PanelSBSoluc));
  QTabBar* pestanas = Marco().PageControl->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(Marco().PageControl->indexOf(Marco().TabProfes)).center());
  QApplication::processEvents();
  EXPECT_EQ(Marco().PestanaActiva(), Marco().TabProfes);
  EXPECT_TRUE(ventana->PanelBarraVisible(ventana->PanelSBDatos));
  EXPECT_FALSE(ventana->PanelBarraVisible(ventana->PanelSBSoluc));
  dialogos.clear();
  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  Ejecutar("MImprimir");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("asignaturas"), std::string::npos);
  EXPECT_EQ(dialogos, std::vector<std::string>{"FormConfImp"});
  ASSERT_TRUE(vista->isVisible());
  ui->boxes.clear();

  // Without a document nothing is printed.
  shell::ValidacionActiva = 0;
  ventana->CerrarVentanas();
  ventana->InstalarMenuDatos(false);
  for (QWidget* p : {ventana->PanelSBDatos, ventana->PanelSBGuardar, ventana->PanelSBSoluc})
    ventana->MostrarPanelBarra(p, false);
  dialogos.clear();
  Ejecutar("MImprimir0");
  EXPECT_TRUE(dialogos.empty());
  EXPECT_TRUE(ui->boxes.empty());
}

// Ctrl+P prints the report of the frame's tab, as "Imprimir" does. On the
// connections tab, while a line has an error, opening the Archivos menu
// (the menu bar takes the focus while its menu is open) leaves the frame on
// its tab: the tab's commit used to run, and the line check it makes brought
// "Asignaturas" forward, so that "Imprimir" printed the lines.
TEST_F(MainCommandsTest, OpeningAMenuKeepsTheTabAndEachTabPrintsItsReport) {
  // MAT of 1A and LEN of 1B in connection 1.
  Entrar(Datos, false, [] {
    for (int l : {0, 6}) {
      model::LineasAsig[l].NCON = 1;
      std::strcpy(model::LineasAsig[l].SESICON, "1111");
    }
  });
  ventana->show();
  QApplication::setActiveWindow(ventana);
  QString titulo;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      c->BOK->click();
      return c->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d))
      for (const platform::RecordedPage& pagina : p->report().document().pages)
        for (const platform::RecordedItem& i : pagina.items)
          if (i.element == QLatin1String("LabelTitulo") && titulo.isEmpty()) titulo = i.text;
    return static_cast<int>(QDialog::Accepted);
  });
  const auto esperar = [] {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  };
  const std::pair<QWidget*, const char*> pestanas[] = {{Marco().TabNomAsg, "Lista de nombres de asignaturas"},
                                                        {Marco().TabAsig, "Lista de asignaturas"},
                                                        {Marco().TabConex, "Conexiones"}};
  for (const auto& [pestana, esperado] : pestanas) {
    SCOPED_TRACE(esperado);
    Marco().PageControl->setCurrentWidget(pestana);
    esperar();
    titulo.clear();
    QApplication::setActiveWindow(ventana);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(titulo, QString::fromUtf8(esperado));
  }

  // A line whose teacher does not exist; the lines are checked as the
  // user leaves "Asignaturas" for "Conex.".
  Marco().PageControl->setCurrentWidget(Marco().TabAsig);
  esperar();
  database::TModuloDatos& m = *database::ModuloDatos;
  m.TablaAsig.first();
  m.TablaAsig.edit();
  m.TablaAsig.setText("PROF", "PRX");
  m.TablaAsig.post();
  Marco().PageControl->setCurrentWidget(Marco().TabConex);
  esperar();
  ASSERT_TRUE(database::HayErroresAsig);
  ASSERT_EQ(Marco().PestanaActiva(), Marco().TabConex);
  Marco().DBGridConex->setFocus();
  esperar();
  // A click opens the Archivos menu. On X11 the menu bar takes the focus
  // when it is clicked; the offscreen platform leaves it where it was, so
  // the test moves it as X11 does.
  QMenuBar* barra = ventana->menuBar();
  QMenu* archivos = ventana->findChild<QMenu*>(QStringLiteral("MArchivos"));
  ASSERT_TRUE(archivos);
  barra->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(archivos->menuAction()).center());
  esperar();
  ASSERT_TRUE(archivos->isVisible());
  EXPECT_EQ(Marco().PestanaActiva(), Marco().TabConex);
  titulo.clear();
  QAction* imprimir = ventana->findChild<QAction*>(QStringLiteral("MImprimir"));
  QTest::mouseClick(archivos, Qt::LeftButton, {}, archivos->actionGeometry(imprimir).center());
  esperar();
  EXPECT_EQ(titulo, QString::fromUtf8("Conexiones"));
  EXPECT_EQ(Marco().PestanaActiva(), Marco().TabConex);
}

TEST_F(MainCommandsTest, TheFontEntriesAndCombosSetTheGeneralFontOfTheGrids) {
  Entrar(Vista);
  views::TMarcoSoluc* vista = views::VistaActual();
  const QString familia = QApplication::font().family();
  auto puntos = [](const QWidget* w) { return w->font().pointSize(); };

  // The font dialog starts from the general font; its choice goes into the
  // general font, the combos and the grids of both windows.
  shell::FuenteGeneral.Tamano = 9;
  int vistos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* f = qobject_cast<QFontDialog*>(&d);
    if (!f) return static_cast<int>(QDialog::Rejected);
    ++vistos;
    EXPECT_EQ(f->currentFont().pointSize(), 9);
    QFont elegida(familia);
    elegida.setPointSize(15);
    f->setCurrentFont(elegida);
    return static_cast<int>(QDialog::Accepted);
  });
  Ejecutar("MFuente");
  EXPECT_EQ(vistos, 1);
  EXPECT_EQ(shell::FuenteGeneral.Tamano, 15);
  EXPECT_EQ(ventana->OvcComboSizeFontBox->currentText(), QStringLiteral("15"));
  EXPECT_EQ(puntos(Marco().DBGridAsig), 15);
  EXPECT_EQ(puntos(Marco().DBGridProfesDepart), 15);
  EXPECT_EQ(Marco().DBGridNomAsg->horizontalHeader()->font().pointSize(), 15);
  EXPECT_EQ(puntos(Marco().MemoComent), 15);
  EXPECT_EQ(puntos(vista->DBGridSinColocar), 15);
  EXPECT_EQ(puntos(vista->DBGridAulasDisp), 15);

  // The size combo: leading digits set the size, other text leaves it; the
  // grids follow in every case.
  struct Caso {
    const char* texto;
    int tamano;
  } const casos[] = {{"12pt", 12}, {"abc", 12}, {"", 12}, {"11", 11}, {"0", 11}};
  for (const Caso& c : casos) {
    ventana->OvcComboSizeFontBox->setCurrentText(QString::fromLatin1(c.texto));
    EXPECT_EQ(shell::FuenteGeneral.Tamano, c.tamano) << c.texto;
    EXPECT_EQ(puntos(Marco().DBGridConex), c.tamano) << c.texto;
  }
  // The font combo sets the family.
  const QStringList familias = QFontDatabase::families();
  ASSERT_FALSE(familias.isEmpty());
  const QString otra = familias.back();
  ventana->OvcFontComboBox->setCurrentFont(QFont(otra));
  const QString elegida = ventana->OvcFontComboBox->currentFont().family();
  EXPECT_EQ(QString::fromStdString(shell::FuenteGeneral.Nombre), elegida);
  EXPECT_EQ(Marco().DBGridAsig->font().family(), elegida);

  // The printed-texts dialog and the cell designer apply the general font
  // again when they close.
  shell::FuenteGeneral.Tamano = 13;
  Ejecutar("MCambioTextosImpHorarios");
  EXPECT_EQ(puntos(Marco().DBGridAsig), 13);
  EXPECT_EQ(puntos(vista->DBGridColocadas), 13);
  shell::FuenteGeneral.Tamano = 10;
  Ejecutar("SpeedButtonConfCelda");
  EXPECT_EQ(puntos(Marco().DBGridAsig), 10);
}

TEST_F(MainCommandsTest, AutomaticReorganisationShowsAndStoresItsSettingInItsCheckMark) {
  auto* entrada = qobject_cast<QAction*>(Principal("MReorganizarAutomat"));
  ASSERT_NE(entrada, nullptr);
  // A document whose settings say 0 shows the entry unticked; a new
  // document starts with it on.
  shell::ReorganizacionAutomatica = 0;
  testsupport::WriteTinyDocument(dir.file("x.DAT"));
  shell::ReorganizacionAutomatica = 1;
  ui->files.push_back(dir.file("x.DAT"));
  ventana->FileOpen();
  ASSERT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  EXPECT_EQ(shell::ReorganizacionAutomatica, 0);
  EXPECT_FALSE(entrada->isChecked());
  ventana->FileNew();
  EXPECT_EQ(shell::ReorganizacionAutomatica, 1);
  EXPECT_TRUE(entrada->isChecked());
  // The entry turns the mark and the setting off and on again.
  for (const bool marcada : {false, true}) {
    Ejecutar("MReorganizarAutomat");
    EXPECT_EQ(entrada->isChecked(), marcada);
    EXPECT_EQ(shell::ReorganizacionAutomatica, marcada ? 1 : 0);
  }
}

// A new document after an old version's file is a document of this
// version. It kept the old file's version, by which its sessions never
// stood as their data build them (every edit rebuilt them), and after a
// file older than "E" its multi-hour cells were read as that format's.
TEST_F(MainCommandsTest, ANewDocumentAfterAnOldVersionsFileIsOfThisVersion) {
  const testsupport::LegacySample muestra;  // version "G"
  dir.write("ESC.DAT", testsupport::AssembleLegacyData(muestra));
  ui->files.push_back(dir.file("ESC.DAT"));
  ventana->FileOpen();
  ASSERT_EQ(shell::ArchivoActual, dir.file("ESC.DAT"));
  ASSERT_EQ(shell::VersionHorario, 'G');
  // Not saved in this version when asked.
  ui->answers = {platform::Answer::No};
  ventana->FileNew();
  ui->answers.clear();
  ASSERT_NE(shell::ArchivoActual, dir.file("ESC.DAT"));
  // The version its sessions are judged by is that of the header it will
  // be written with, this program's.
  EXPECT_EQ(shell::VersionHorario, shell::MarcaFormato[8]);
  EXPECT_EQ(shell::VersionHorario, shell::CabeceraActual[8]);
}

TEST_F(MainCommandsTest, TheClipboardButtonHandsTheCurrentViewToTheCopy) {
  Entrar(Vista);
  std::vector<QWidget*> copiadas;
  shell::Fabricas.CopiarPortapapeles = [&copiadas](QWidget* vista) { copiadas.push_back(vista); };
  Ejecutar("SpeedButtonCopiaClip");
  EXPECT_EQ(copiadas, std::vector<QWidget*>{views::VistaActual()});
  // Without a view nothing is copied.
  ventana->CerrarMarcosSoluc();
  Ejecutar("SpeedButtonCopiaClip");
  EXPECT_EQ(copiadas.size(), 1u);
}

TEST_F(MainCommandsTest, HelpOpensItsPageOrSaysThatThereIsNone) {
  Ejecutar("MContenidos0");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("ayuda"), std::string::npos);
  EXPECT_TRUE(ui->helpTopics.empty());

  // The pages are found in the start folder in any case.
  dir.write("vantel.HTML", "<html></html>");
  dir.write("ComoUsarAyuda.html", "<html></html>");
  Ejecutar("MContenidos0");
  Ejecutar("MComoUsarAyuda0");
  EXPECT_EQ(ui->helpTopics, (std::vector<std::string>{dir.file("vantel.HTML"), dir.file("ComoUsarAyuda.html")}));
  EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(MainCommandsTest, TheViewsToolButtonsRunTheCurrentViewsCommandsWhileItHasThem) {
  Entrar(Vista);
  views::TMarcoSoluc* vista = views::VistaActual();
  std::vector<std::string> corridos;
  for (const char* item : {"MEditar", "MEditar2", "MPermutar", "MCopiar", "MCopiar1"})
    vista->FijarComando(item, [&corridos, item] { corridos.push_back(item); });
  ventana->ActualizarBotonesSoluc();
  auto* permutar = qobject_cast<QToolButton*>(Principal("SpeedButtonPermutar"));
  auto* editar = qobject_cast<QToolButton*>(Principal("SpeedButtonEditar"));
  ASSERT_TRUE(permutar && editar);
  EXPECT_TRUE(permutar->isEnabled());
  EXPECT_TRUE(editar->isEnabled());
  // The buttons act whatever the view's popup item shows: here a disabled one.
  vista->Item("MPermutar")->setEnabled(false);
  permutar->click();
  editar->click();
  Ejecutar("SpeedButtonCopiar");
  // On a report page the edit and copy buttons act on its current row.
  vista->PageControl->setCurrentWidget(vista->TabSinColocar);
  editar->click();
  Ejecutar("SpeedButtonCopiar");
  EXPECT_EQ(corridos, (std::vector<std::string>{"MPermutar", "MEditar", "MCopiar", "MEditar2", "MCopiar1"}));

  // Without a view the buttons do nothing.
  ventana->CerrarMarcosSoluc();
  corridos.clear();
  permutar->click();
  EXPECT_TRUE(corridos.empty());
}

// Pictures of the menus open in the three states, on request under Xvfb:
// TESALUMA_CAPTURA=<file>.png and --gtest_also_run_disabled_tests.
TEST_F(MainCommandsTest, DISABLED_MenuScreenshots) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the pictures to write";
  ventana->resize(1200, 720);
  ventana->move(0, 0);
  ventana->show();
  for (Estado estado : {Inicio, Datos, Vista}) {
    Entrar(estado, true);
    ventana->FormActivate();
    for (QAction* a : ventana->menuBar()->actions()) {
      QMenu* menu = a->menu();
      if (!menu || !a->isVisible()) continue;
      ventana->menuBar()->setActiveAction(a);
      for (int i = 0; i < 10; ++i) QApplication::processEvents();
      // A submenu open too where the menu has one.
      for (QAction* e : menu->actions())
        if (e->menu() && e->isVisible() && e->menu()->objectName() != QLatin1String("MHistoria0") &&
            e->menu()->objectName() != QLatin1String("MHistoria")) {
          menu->setActiveAction(e);
          e->menu()->popup(menu->mapToGlobal(menu->actionGeometry(e).topRight()));
          break;
        }
      for (int i = 0; i < 10; ++i) QApplication::processEvents();
      QString nombre = QString::fromLocal8Bit(ruta);
      nombre.replace(QStringLiteral(".png"),
                     QStringLiteral("_%1_%2.png").arg(estado).arg(menu->objectName()));
      EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).copy(0, 0, 1200, 720).save(nombre));
      for (QAction* e : menu->actions())
        if (e->menu()) e->menu()->hide();
      menu->hide();
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
  }
}

}  // namespace
