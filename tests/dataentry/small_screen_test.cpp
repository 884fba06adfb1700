// The main window with a school open on a small screen and on a large one:
// it fits the screen, and every panel in it (the data-entry frame on each of
// its tabs, the docked solution view, the side panel of each, the status
// bar) lies inside it at no less than its own minimum, with no caption or
// button text cut. A newcomer's first window, after "Nuevo horario" on a new
// start folder, gives the data-entry frame the width its forms ask for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "platform/core/dbf_format.h"
#include "platform/db_controls.h"
#include "platform/qt_text.h"
#include "shell/core/app_state.h"
#include "shell/main_window.h"
#include "support/main_window_fixture.h"
#include "support/screen_captures.h"
#include "support/showcase_school.h"
#include "support/temp_folder.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace {

// What a 1024 x 768 screen leaves a window: less the window's own frame
// (borders and title bar) and a desktop's panel or task bar.
const QSize PantallaPequena(1024 - 16, 768 - 100);
const QSize PantallaGrande(1600, 1000);

// Lets the layouts settle: a panel that grows asks its container to lay
// it out again only when its own new layout has run, one round later.
void Asentar() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The texts of the visible buttons and one-line labels under raiz that are
// wider than their widget: "name: text".
std::vector<std::string> TextosCortados(const QWidget* raiz) {
  std::vector<std::string> cortados;
  auto nombre = [](const QWidget* w, const QString& texto) {
    return (w->objectName() + QStringLiteral(": ") + texto).toStdString();
  };
  for (const QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty()) continue;
    const auto* herramienta = qobject_cast<const QToolButton*>(b);
    if (herramienta && herramienta->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
    if (b->width() < b->minimumSizeHint().width()) cortados.push_back(nombre(b, b->text()));
  }
  for (const QLabel* l : raiz->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
    const QString texto = l->text();
    if (texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('<'))) continue;
    QString mostrado = texto;
    mostrado.remove(QLatin1Char('&'));
    const int necesario = l->fontMetrics().horizontalAdvance(mostrado) + 2 * l->frameWidth() + 2 * l->margin() +
                          std::max(l->indent(), 0);
    if (l->contentsRect().width() + 2 * l->frameWidth() < necesario) cortados.push_back(nombre(l, texto));
  }
  return cortados;
}

// The visible widgets under raiz that lay their children out smaller than
// their layout's minimum (a child cut at the edge): "name: width x height
// < minimum".
std::vector<std::string> CajasEstrechas(const QWidget* raiz) {
  std::vector<std::string> estrechas;
  for (const QWidget* w : raiz->findChildren<QWidget*>()) {
    // Qt's own parts (a scroll area's bar container) are left to Qt.
    if (!w->isVisible() || !w->layout() || !w->layout()->isEnabled() ||
        w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    const QSize minimo = w->layout()->totalMinimumSize();
    if (w->width() >= minimo.width() && w->height() >= minimo.height()) continue;
    estrechas.push_back(w->objectName().toStdString() + " [" + w->metaObject()->className() + "]: " +
                        std::to_string(w->width()) + "x" + std::to_string(w->height()) + " < " +
                        std::to_string(minimo.width()) + "x" + std::to_string(minimo.height()));
  }
  return estrechas;
}

std::string Unidos(const std::vector<std::string>& textos) {
  std::string r;
  for (const std::string& t : textos) r += t + "\n";
  return r;
}

// The side panel shown in the information panel, or null.
QWidget* PanelLateralVisible() {
  for (QWidget* p : {shell::FormPref, shell::FormColorNomAsg, shell::FormDistriConex, shell::FormInfoSesion})
    if (p && p->isVisible()) return p;
  return nullptr;
}

// Every panel of the window inside it, at no less than its own minimum;
// the side panel shown whole; no text cut anywhere in the window.
void EsperarPanelesEnteros(shell::TMainForm& ventana, const char* donde) {
  SCOPED_TRACE(donde);
  Asentar();
  const QRect dentro = ventana.rect();
  struct Parte {
    const char* nombre;
    QWidget* w;
  };
  const Parte partes[] = {{"PanelDat", ventana.PanelDat},      {"PanelSol", ventana.PanelSol},
                          {"PanelInfo", ventana.PanelInfo},    {"StatusLine", ventana.statusBar()},
                          {"MarcoDatos", shell::MarcoDatos},   {"MarcoSoluc", shell::MarcoSoluc},
                          {"SpeedBarInicio", ventana.SpeedBarInicio}};
  for (const Parte& p : partes) {
    ASSERT_NE(p.w, nullptr) << p.nombre;
    ASSERT_TRUE(p.w->isVisible()) << p.nombre;
    const QRect r(p.w->mapTo(&ventana, QPoint(0, 0)), p.w->size());
    EXPECT_TRUE(dentro.contains(r)) << p.nombre << " lies at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                    << r.height() << ", out of the window's " << dentro.width() << "x"
                                    << dentro.height();
    const QSize minimo = p.w->minimumSizeHint().expandedTo(p.w->minimumSize());
    EXPECT_GE(r.width(), minimo.width()) << p.nombre;
    EXPECT_GE(r.height(), minimo.height()) << p.nombre;
  }
  // The tool bar shows every button it holds: none is put away behind its
  // extension arrow.
  for (const QToolButton* b : ventana.SpeedBarInicio->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    EXPECT_FALSE(b->isVisible()) << "the tool bar's buttons do not fit it";
  if (QWidget* lateral = PanelLateralVisible()) {
    SCOPED_TRACE(lateral->objectName().toStdString());
    EXPECT_GE(lateral->width(), lateral->minimumSizeHint().width());
    EXPECT_GE(lateral->height(), lateral->minimumSizeHint().height());
    EXPECT_GE(ventana.PanelInfo->width(), lateral->sizeHint().width());
  }
  EXPECT_EQ(Unidos(TextosCortados(&ventana)), "");
  EXPECT_EQ(Unidos(CajasEstrechas(&ventana)), "");
}

// The showcase school generated, saved and opened as the user opens it in
// the real program, in a window of that size.
void AbrirInstituto(testsupport::RealProgram& programa, platform::ScopedRecordingUi& ui,
                    const testsupport::TempStartFolder& dir, QSize tamano, shell::TMainForm*& ventana) {
  programa.PlugIn(true);
  ventana = programa.Start();
  ASSERT_NE(ventana, nullptr);
  ASSERT_EQ(testsupport::GenerateShowcaseSchool(), 0);
  ventana->resize(tamano);
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, dir.file("instituto.DAT")));
  QApplication::processEvents();
}

// The school open in a window of the size the test is given.
class SmallScreen : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(AbrirInstituto(programa, ui, dir, GetParam(), ventana)); }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
};

// On a 1024 x 768 screen the window with a school open fits the screen,
// and at that size the data-entry frame on each of its tabs, the docked
// solution view and the side panel each tab shows are whole, and no text
// is cut. The same on a large screen.
TEST_P(SmallScreen, TheDataFrameOnEveryTabAndItsSidePanelAreWhole) {
  const QSize minimo = ventana->minimumSizeHint().expandedTo(ventana->minimumSize());
  EXPECT_LE(minimo.width(), PantallaPequena.width());
  EXPECT_LE(minimo.height(), PantallaPequena.height());
  EXPECT_EQ(ventana->size(), GetParam());
  // As the document opened, on the tab the frame shows first.
  EsperarPanelesEnteros(*ventana, "opened");
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  for (int i = 0; i < marco->PageControl->count(); ++i) {
    marco->PageControl->setCurrentIndex(i);
    EsperarPanelesEnteros(*ventana, marco->PageControl->tabText(i).toUtf8().constData());
  }
}

// A document with no settings file of its own (one made elsewhere, or whose
// settings were lost) opens with the settings' default width of the
// information panel, a sliver: the side panel it shows is widened all the
// same, whole. It was left at 50 pixels, its "Color" cut to "Colo".
TEST_P(SmallScreen, ADocumentWithoutItsSettingsFileShowsTheSidePanelWhole) {
  ASSERT_TRUE(std::filesystem::remove(dir.file("instituto.CFG")));
  ui->files.push_back(dir.file("instituto.DAT"));
  ventana->FileOpen();
  ASSERT_EQ(shell::ArchivoActual, dir.file("instituto.DAT"));
  ASSERT_NE(PanelLateralVisible(), nullptr);
  EsperarPanelesEnteros(*ventana, "opened without its settings");
}

// The session panel a click on a timetable cell shows, on each of its
// tabs, and the description of the session the click puts in the status
// bar: whole and readable.
TEST_P(SmallScreen, TheSessionPanelAndTheStatusBarAreWhole) {
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabProfe);
  QApplication::processEvents();
  views::TRejillaHorario* rejilla = vista->RejillaActual;
  ASSERT_NE(rejilla, nullptr);
  // A click on each cell of the teacher's timetable until one holds a
  // session, then the session panel's "Copiar": the session copied is
  // described in panel 2 of the status bar.
  QPushButton* copiar = nullptr;
  for (int fila = rejilla->TopRow(); fila <= rejilla->UltimaFilaVisible() && !copiar; ++fila)
    for (int col = 1; col <= rejilla->UltimaColumnaVisible() && !copiar; ++col) {
      QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(col, fila).center());
      QApplication::processEvents();
      auto* b = shell::FormInfoSesion ? shell::FormInfoSesion->findChild<QPushButton*>(QStringLiteral("BCopiar"))
                                      : nullptr;
      if (b && b->isEnabled()) copiar = b;
    }
  ASSERT_NE(copiar, nullptr);
  ASSERT_TRUE(shell::FormInfoSesion->isVisible());
  ui->statusTexts.clear();
  QTest::mouseClick(copiar, Qt::LeftButton);
  std::string descripcion;
  for (const auto& [panel, texto] : ui->statusTexts)
    if (panel == 2) descripcion = texto;
  ASSERT_FALSE(descripcion.empty());
  QLabel* estado = ventana->PanelEstado(2);
  estado->setText(platform::fromCp1252(descripcion));
  auto* pestanas = shell::FormInfoSesion->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pestanas, nullptr);
  for (int i = 0; i < pestanas->count(); ++i) {
    pestanas->setCurrentIndex(i);
    EsperarPanelesEnteros(*ventana, pestanas->tabText(i).toUtf8().constData());
  }
  EXPECT_GE(estado->contentsRect().width(), estado->fontMetrics().horizontalAdvance(estado->text()));
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreen, ::testing::Values(PantallaPequena, PantallaGrande),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "W" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace

namespace {

// Pictures of the window with the showcase school open, filling a screen of
// 1024 x 768 and one of 1600 x 1000, made on request under Xvfb
// (TESALUMA_CAPTURA names the picture; each gets the screen's size and what
// it shows as a suffix): the frame as opened with its subject colours, the
// teachers' tab with the preferences editor, the cross table of teachers,
// groups and subjects, the connections' tab with their layout, and the
// session panel after a click on a lesson.
TEST(SmallScreenPictures, DISABLED_OpenedSchool) {
  for (const QSize pantalla : {QSize(1024, 768), QSize(1600, 1000)}) {
    testsupport::TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    testsupport::RealProgram programa;
    shell::TMainForm* ventana = nullptr;
    ASSERT_NO_FATAL_FAILURE(AbrirInstituto(programa, ui, dir, pantalla, ventana));
    ventana->move(0, 0);
    const std::string tamano = "_" + std::to_string(pantalla.width());
    auto foto = [&](const char* que) {
      Asentar();
      testsupport::GuardarCaptura(ventana, (tamano + que).c_str());
    };
    foto("_abierto");
    auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
    ASSERT_NE(marco, nullptr);
    marco->PageControl->setCurrentWidget(marco->TabProfes);
    foto("_profesores");
    marco->PageControl->setCurrentWidget(marco->TabPGA);
    foto("_cruce");
    marco->PageControl->setCurrentWidget(marco->TabConex);
    foto("_conexiones");
    views::TMarcoSoluc* vista = views::VistaActual();
    ASSERT_NE(vista, nullptr);
    vista->PageControl->setCurrentWidget(vista->TabProfe);
    QApplication::processEvents();
    views::TRejillaHorario* rejilla = vista->RejillaActual;
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(2, rejilla->TopRow()).center());
    foto("_sesion");
  }
}

}  // namespace

namespace {

// The program started on a new start folder (no settings file), its
// window of that size, and "Nuevo horario" pressed as a newcomer does.
shell::TMainForm* NuevoHorarioEnCarpetaNueva(testsupport::RealProgram& programa, QSize tamano) {
  programa.PlugIn(true);
  shell::TMainForm* ventana = programa.Start();
  if (!ventana) return nullptr;
  ventana->resize(tamano);
  ventana->show();
  Asentar();
  if (auto* nuevo = qobject_cast<QToolButton*>(testsupport::OwnObjects(*ventana, "SpeedButton4").value(0)))
    QTest::mouseClick(nuevo, Qt::LeftButton);
  Asentar();
  return shell::MarcoDatos ? ventana : nullptr;
}

// The frame's teachers' form, its tab chosen: how far it scrolls sideways
// (0: shown whole).
int DesplazamientoFormProfes(const shell::TMainForm& ventana) {
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  if (!marco) return -1;
  marco->PageControl->setCurrentWidget(marco->TabProfes);
  Asentar();
  auto* franja = marco->findChild<QScrollArea*>(QStringLiteral("Draw3D1Scroll"));
  if (!franja) return -1;
  const int desplazamiento = franja->horizontalScrollBar()->isVisible() ? franja->horizontalScrollBar()->maximum() : 0;
  EXPECT_EQ(desplazamiento, 0) << "the teachers' form scrolls in a frame " << ventana.PanelDat->width()
                               << " wide beside a side panel " << ventana.PanelInfo->width() << " wide";
  return desplazamiento;
}

// A newcomer's first window, at the size of the screen it fills: after
// "Nuevo horario" the data-entry frame has the width its teachers' form
// needs: the form shows every field without scrolling sideways, and a click
// where a field shows lands in that field, so what is typed goes where the
// user sees it. The side panel beside it keeps what its preferences editor
// needs and no more than the frame. The frame was given 500 pixels and the
// side panel the rest: the form scrolled sideways by half its width, its
// last fields out of sight.
class FirstWindow : public ::testing::TestWithParam<QSize> {};

TEST_P(FirstWindow, NewTimetableGivesTheDataFrameTheRoomOfItsTeachersForm) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = NuevoHorarioEnCarpetaNueva(programa, GetParam());
  ASSERT_NE(ventana, nullptr);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(DesplazamientoFormProfes(*ventana), 0);
  EXPECT_LE(ventana->PanelInfo->width(), ventana->PanelDat->width());
  EsperarPanelesEnteros(*ventana, "Nuevo horario");

  // A click where each field of the form shows lands in it; the name typed
  // after a click on its field is the teacher's name.
  for (QLineEdit* campo : {marco->wwDBEditNumProf, marco->wwDBEditAbrevProf, marco->wwDBEditNomProf,
                           marco->wwDBEditMaxHProf, marco->wwDBEditMinHProf}) {
    const QPoint centro = campo->mapTo(ventana, campo->rect().center());
    EXPECT_EQ(ventana->childAt(centro), campo) << campo->objectName().toStdString();
  }
  const QPoint nombre = marco->wwDBEditNomProf->mapTo(ventana, marco->wwDBEditNomProf->rect().center());
  if (QWidget* bajo = ventana->childAt(nombre)) {
    QTest::mouseClick(bajo, Qt::LeftButton, {}, bajo->mapFrom(ventana, nombre));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ana"));
  }
  EXPECT_EQ(marco->wwDBEditNomProf->text(), QStringLiteral("Ana"));
}

// A document saved in the window's own layout opens in a narrower window
// laid out for that window: the width worked out for the wider one would
// leave the frame too narrow. A width the user set by moving the division
// is the user's: saved with the document and given back as it was.
TEST(FirstWindowLayout, TheWindowsOwnLayoutFitsEachWindowAndTheUsersWidthIsKept) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = NuevoHorarioEnCarpetaNueva(programa, QSize(1920, 1080));
  ASSERT_NE(ventana, nullptr);
  EXPECT_EQ(DesplazamientoFormProfes(*ventana), 0);

  ventana->resize(1280, 800);
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, dir.file("nuevo.DAT")));
  EXPECT_EQ(DesplazamientoFormProfes(*ventana), 0);

  // The user moves the division 200 pixels to the left: the side panel
  // grows by that.
  const int antes = ventana->PanelInfo->width();
  QWidget* division = ventana->SplitVert->handle(1);
  const QPoint centro = division->rect().center();
  QTest::mousePress(division, Qt::LeftButton, {}, centro);
  QTest::mouseMove(division, centro - QPoint(200, 0));
  QTest::mouseRelease(division, Qt::LeftButton, {}, centro - QPoint(200, 0));
  Asentar();
  const int puesto = ventana->PanelInfo->width();
  ASSERT_EQ(puesto, antes + 200);
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, dir.file("nuevo.DAT")));
  Asentar();
  EXPECT_EQ(ventana->PanelInfo->width(), puesto);

  // "Datos" (the frame alone) brings the window's own layout back.
  auto* datos = qobject_cast<QAction*>(testsupport::OwnObjects(*ventana, "MMarcoDatos").value(0));
  ASSERT_NE(datos, nullptr);
  datos->trigger();
  Asentar();
  EXPECT_EQ(DesplazamientoFormProfes(*ventana), 0);
  EXPECT_EQ(ventana->PanelInfo->width(), antes);
}

// In a new document the teachers', groups' and rooms' forms are empty: the
// first value typed into one of their fields makes the record and stays in
// that field, and the next field typed after it keeps its value too. The
// record was made with its proposed number and abbreviation, and the value
// typed was dropped: "ANA" typed as the abbreviation showed "10".
TEST(FirstWindowTyping, TheFirstValueTypedIntoAnEmptyFormStaysInItsField) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = NuevoHorarioEnCarpetaNueva(programa, QSize(1600, 1000));
  ASSERT_NE(ventana, nullptr);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  database::TDataMod& m = *database::DataMod;
  struct Caso {
    QWidget* pestana;
    platform::DbEdit* primero;
    const char* campoPrimero;
    const char* valorPrimero;
    platform::DbEdit* segundo;
    const char* campoSegundo;
    platform::DbfCursor* tabla;
  } const casos[] = {
      {marco->TabProfes, marco->wwDBEditAbrevProf, "ABREV", "ANA", marco->wwDBEditNomProf, "NOMBRE", &m.TablaProf},
      {marco->TabGrupos, marco->wwDBEditAbrevGrup, "ABREV", "1ESO-A", marco->wwDBEditDescGrup, "DESCRIP",
       &m.TablaGrup},
      {marco->TabAulas, marco->wwDBEditNomAula, "NOMBRE", "Laboratorio", marco->wwDBEditAbrevAula, "ABREV",
       &m.TablaAula},
  };
  // A click where the field shows, the text typed; the next click leaves it.
  auto teclear = [&](platform::DbEdit* campo, const char* texto) {
    QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, QString::fromLatin1(texto));
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campoPrimero);
    marco->PageControl->setCurrentWidget(c.pestana);
    Asentar();
    const int antes = c.tabla->recordCount();
    teclear(c.primero, c.valorPrimero);
    teclear(c.segundo, "X9");
    Asentar();
    EXPECT_EQ(c.primero->text().toStdString(), c.valorPrimero);
    EXPECT_EQ(c.segundo->text().toStdString(), "X9");
    QTest::mouseClick(c.primero, Qt::LeftButton, {}, c.primero->rect().center());
    Asentar();
    EXPECT_EQ(c.tabla->recordCount(), antes + 1);
    EXPECT_EQ(platform::trimRight(c.tabla->text(c.campoPrimero)), c.valorPrimero);
    EXPECT_EQ(platform::trimRight(c.tabla->text(c.campoSegundo)), "X9");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWindow,
                         ::testing::Values(QSize(1280, 800), QSize(1600, 1000), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "W" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
