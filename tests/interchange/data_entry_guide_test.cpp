// The data-entry guide driven from the main window's "Entrada de datos":
// one visible, active tab of the data-entry frame per step, the window
// without menu and tool bar meanwhile, both given back by Cerrar, and the
// guide kept on screen when dragged.
#include "dataentry/data_entry_guide.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "services/document_flags.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "support/help_sections.h"
#include "support/main_window_fixture.h"
#include "support/showcase_school.h"
#include "support/small_schools.h"

using interchange::TFormAsistenteEntrarDatos;

namespace {

const std::vector<std::string> TodasLasPestanas = {"TabNomAsg", "TabProfes",  "TabGrupos", "TabAulas",
                                                   "TabDepart", "TabPGA",     "TabAsig",   "TabAsigProf",
                                                   "TabConex",  "TabResPref", "TabComent"};

class DataEntryGuideTest : public testsupport::MainWindowTest {
 protected:
  // The data module comes first and goes last, as in the program.
  void SetUp() override {
    datos = std::make_unique<database::TDataMod>();
    MainWindowTest::SetUp();
    shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
    // On screen, as a user has it: the frame activates when it gets the focus.
    form->resize(1200, 800);
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    datos.reset();
  }

  // Triggers "Entrada de datos" of the menu shown and returns the guide.
  TFormAsistenteEntrarDatos* Abrir() {
    QAction* accion = form->findChild<QAction*>(form->MenuDatosInstalado() ? QStringLiteral("MAsistenteEntrarDatos2")
                                                                           : QStringLiteral("MAsistenteEntrarDatos1"));
    EXPECT_TRUE(accion && accion->isEnabled() && accion->isVisible());
    if (!accion) return nullptr;
    accion->trigger();
    QApplication::processEvents();
    return form->findChild<TFormAsistenteEntrarDatos*>();
  }

  // Opens the tiny school as the current document, with its windows and
  // every tab the general options can show.
  void AbrirDocumento() {
    testsupport::BuildTinySchool();
    shell::VistaPrGrAs = 1;
    model::ProfIndeterminado = 1;
    shell::HorarioCargado = 1;
    form->CrearTablasTrabajo();
    form->AbrirMarcoDatos(0);
    form->AbrirMarcoSoluc();
    QApplication::processEvents();
  }

  // Presses Cerrar and lets the guide go.
  void Cerrar(TFormAsistenteEntrarDatos* guia) {
    QPointer<TFormAsistenteEntrarDatos> vigilada(guia);
    QTest::mouseClick(guia->BCerrar, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
  }

  static dataentry::TMarcoDatos& Marco() { return *dataentry::MarcoDatos; }

  // The frame's tabs whose buttons show.
  static std::vector<std::string> Visibles() {
    std::vector<std::string> v;
    QTabWidget* p = Marco().PageControl;
    for (int i = 0; i < p->count(); ++i)
      if (p->isTabVisible(i)) v.push_back(p->widget(i)->objectName().toStdString());
    return v;
  }
  static std::string Activa() { return Marco().PageControl->currentWidget()->objectName().toStdString(); }

  std::unique_ptr<database::TDataMod> datos;

  bool MenuYBarra() const { return !form->menuBar()->isHidden() && !form->SpeedBarInicio->isHidden(); }
};

TEST_F(DataEntryGuideTest, EachStepShowsOnlyItsTabAndCerrarGivesEverythingBack) {
  // One instruction comes from the language file.
  dir.write("Castellano.IDI", "[AsistenteEntrarDatos]\r\nLTextoConex=Revise las conexiones\\ny sus sesiones.\r\n");
  shell::AbrirArchivoIdioma();
  const std::string ayuda = testsupport::CopiarAyuda("Vantel.html", dir.path());
  const std::set<std::string> secciones = testsupport::SeccionesAyuda("Vantel.html");

  // From the start menu: a new document, then the guide over it.
  TFormAsistenteEntrarDatos* guia = Abrir();
  ASSERT_NE(guia, nullptr);
  EXPECT_EQ(shell::HorarioCargado, 1);
  EXPECT_EQ(shell::NombreActual, "anonimo");
  EXPECT_NE(Boxes().find("ANONIMO.DAT"), std::string::npos);
  EXPECT_TRUE(guia->isVisible());
  EXPECT_TRUE(guia->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Visibles(), std::vector<std::string>({"TabNomAsg"}));
  // The title and the button captions fit their controls.
  EXPECT_LE(guia->LTitulo->sizeHint().width(), guia->LTitulo->width());
  for (QPushButton* b : {guia->BAnterior, guia->BSiguiente, guia->BAyuda, guia->BCerrar}) {
    const int texto = b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&')));
    EXPECT_LE(texto + 8, b->width()) << b->objectName().toStdString();
  }

  // While the guide is open: the data only, no menu, no tool bar.
  EXPECT_TRUE(form->menuBar()->isHidden());
  EXPECT_TRUE(form->SpeedBarInicio->isHidden());
  EXPECT_EQ(form->AltoPanelSolActual(), 0);

  guia->BAnterior->click();  // nothing before step 1
  EXPECT_EQ(guia->PasoAsistente, 1);

  struct Paso {
    const char* pestana;
    int ayuda;
    const char* texto;  // checked where given
  };
  const Paso pasos[] = {
      {"TabNomAsg", 1032, "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar."},
      {"TabProfes", 1033, nullptr},
      {"TabGrupos", 1034, nullptr},
      {"TabAulas", 1035, nullptr},
      {"TabDepart", 1036,
       "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles"},
      {"TabAsig", 1038, "Escriba una línea para cada asignatura de cada grupo."},
      {"TabConex", 1040, "Revise las conexiones \ny sus sesiones."},
      {"TabProfes", 1033, "Revise las horas de todos los profesores, comprobando las sumas."},
      {"TabGrupos", 1034, nullptr},
      {"TabAulas", 1035, "Revise las horas de todas las aulas, comprobando las sumas."},
  };
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i + 1);
    if (i > 0) QTest::mouseClick(guia->BSiguiente, Qt::LeftButton);
    EXPECT_EQ(guia->PasoAsistente, i + 1);
    EXPECT_EQ(Visibles(), std::vector<std::string>({pasos[i].pestana}));
    EXPECT_EQ(Activa(), pasos[i].pestana);
    EXPECT_EQ(platform::helpContextOf(guia), pasos[i].ayuda);
    // Ayuda opens the help of the step, which the help file has.
    guia->BAyuda->click();
    EXPECT_EQ(ui->helpTopics.back(), ayuda + "#" + std::to_string(pasos[i].ayuda));
    EXPECT_TRUE(secciones.count(std::to_string(pasos[i].ayuda)));
    if (pasos[i].texto) {
      EXPECT_EQ(guia->LTexto->text(), QString::fromUtf8(pasos[i].texto));
    }
    EXPECT_TRUE(form->menuBar()->isHidden());
  }
  guia->BSiguiente->click();  // nothing after step 10
  EXPECT_EQ(guia->PasoAsistente, 10);
  EXPECT_EQ(Activa(), "TabAulas");

  // Back one step, then close.
  guia->BAnterior->click();
  EXPECT_EQ(Activa(), "TabGrupos");
  Cerrar(guia);
  EXPECT_EQ(form->findChild<TFormAsistenteEntrarDatos*>(), nullptr);
  // A new document's options hide the cross table and the teacher-subject
  // rows: they stay hidden.
  std::vector<std::string> esperadas = TodasLasPestanas;
  std::erase(esperadas, "TabPGA");
  std::erase(esperadas, "TabAsigProf");
  EXPECT_EQ(Visibles(), esperadas);
  EXPECT_EQ(Activa(), "TabGrupos");
  EXPECT_TRUE(MenuYBarra());
  EXPECT_TRUE(form->MenuDatosInstalado());
  EXPECT_GT(form->AltoPanelSolActual(), 0);  // data and solution
}

TEST_F(DataEntryGuideTest, TheDataMenuKeepsTheOpenDocumentAndCerrarRestoresAllElevenTabs) {
  AbrirDocumento();
  ASSERT_EQ(Visibles(), TodasLasPestanas);
  const int profesores = model::NumProfesores;
  QWidget* marco = shell::MarcoDatos;

  TFormAsistenteEntrarDatos* guia = Abrir();
  ASSERT_NE(guia, nullptr);
  // No new document: the same frame over the same data.
  EXPECT_EQ(shell::MarcoDatos, marco);
  EXPECT_EQ(model::NumProfesores, profesores);
  EXPECT_EQ(Visibles(), std::vector<std::string>({"TabNomAsg"}));
  guia->BSiguiente->click();
  guia->BSiguiente->click();
  EXPECT_EQ(Visibles(), std::vector<std::string>({"TabGrupos"}));

  Cerrar(guia);
  EXPECT_EQ(Visibles(), TodasLasPestanas);
  EXPECT_EQ(Activa(), "TabGrupos");
  EXPECT_TRUE(MenuYBarra());
  EXPECT_TRUE(form->MenuDatosInstalado());
  shell::VistaPrGrAs = 0;
  model::ProfIndeterminado = 0;
}

TEST_F(DataEntryGuideTest, WhatIsTypedInAStepIsStoredWhenTheGuideMovesOn) {
  TFormAsistenteEntrarDatos* guia = Abrir();
  ASSERT_NE(guia, nullptr);
  const int nombres = model::NumNombresAsig;
  // A new subject typed into the grid and not yet posted, as when the user
  // goes from the grid straight to the guide's button.
  database::TDataMod& m = *database::DataMod;
  ASSERT_TRUE(m.TablaNomAsg.append());
  m.TablaNomAsg.setText("ABREV", "LAT");
  m.TablaNomAsg.setText("NOMBRE", "Latin");
  QTest::mouseClick(guia->BSiguiente, Qt::LeftButton);
  EXPECT_EQ(m.TablaNomAsg.state(), platform::DbfState::Browse);
  ASSERT_EQ(model::NumNombresAsig, nombres + 1);
  EXPECT_STREQ(model::NombresAsig[nombres].ABREV, "LAT");
  // The lists the later steps choose from know it.
  bool enLista = false;
  for (m.TablaNomAsgList.first(); !m.TablaNomAsgList.eof(); m.TablaNomAsgList.next())
    enLista = enLista || m.TablaNomAsgList.text("ABREV") == "LAT";
  EXPECT_TRUE(enLista);
  Cerrar(guia);
}

TEST_F(DataEntryGuideTest, TheGuideStartsAtTheBottomRightAndStaysOnScreenWhenDragged) {
  TFormAsistenteEntrarDatos* guia = Abrir();
  ASSERT_NE(guia, nullptr);
  const QRect pantalla = guia->screen()->geometry();
  const QPoint inicio(pantalla.right() + 1 - guia->width() - 10, pantalla.bottom() + 1 - 150);
  EXPECT_EQ(guia->pos(), inicio);

  struct Caso {
    QWidget* agarre;
    QPoint desplazamiento;
    QPoint destino;
  };
  const QPoint esquina(pantalla.right() + 1 - guia->width(), pantalla.bottom() + 1 - guia->height());
  const Caso casos[] = {
      {guia->LTitulo, QPoint(-30, -20), inicio + QPoint(-30, -20)},
      {guia->LTexto, QPoint(5000, 5000), esquina},                // past the bottom right corner
      {guia->Draw3D1, QPoint(-9000, -9000), pantalla.topLeft()},  // past the top left
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.agarre->objectName().toStdString());
    const QPoint desde(4, 4);
    const QPoint antes = guia->pos();
    QTest::mousePress(c.agarre, Qt::LeftButton, {}, desde);
    EXPECT_EQ(guia->pos(), antes);  // nothing moves before the release
    QTest::mouseRelease(c.agarre, Qt::LeftButton, {}, desde + c.desplazamiento);
    EXPECT_EQ(guia->pos(), c.destino);
  }
  Cerrar(guia);
}

// A picture of the screen while the guide is on its step of subject lines,
// over the showcase school, made on request (disabled by default): run under
// Xvfb (QT_QPA_PLATFORM=xcb, screen 1400x900) with TESALUMA_CAPTURA naming
// the picture to write and the options --gtest_also_run_disabled_tests
// --gtest_filter='*DISABLED_Screenshot*'.
// The main window and the guide are painted where they stand on the screen.
TEST_F(DataEntryGuideTest, DISABLED_ScreenshotOnTheShowcaseSchool) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  testsupport::BuildShowcaseSchool();
  model::PrepararDatos();
  shell::HorarioCargado = 1;
  form->CrearTablasTrabajo();
  form->AbrirMarcoDatos(0);
  form->AbrirMarcoSoluc();
  form->move(0, 0);
  form->resize(1400, 860);
  QApplication::processEvents();
  TFormAsistenteEntrarDatos* guia = Abrir();
  ASSERT_NE(guia, nullptr);
  for (int i = 1; i < 6; ++i) guia->BSiguiente->click();
  QApplication::processEvents();

  const QRect pantalla = guia->screen()->geometry();
  QImage imagen(pantalla.size(), QImage::Format_RGB32);
  imagen.fill(Qt::darkGray);
  {
    QPainter p(&imagen);
    p.drawPixmap(form->frameGeometry().topLeft() - pantalla.topLeft(), form->grab());
    p.drawPixmap(guia->pos() - pantalla.topLeft(), guia->grab());
  }
  ASSERT_TRUE(imagen.save(QString::fromLocal8Bit(ruta)));
  Cerrar(guia);
}

}  // namespace
