// The solution view as a form: its tabs and the entity tables they follow,
// the navigators and the search, the keyboard cursor, the summary, the
// popup menus, and the view inside the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "database/core/error_table.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/modal.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/main_window_fixture.h"
#include "support/showcase_school.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/entity_navigator.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

namespace {

using namespace testsupport;

// Adds nothing to ViewTest, so the tests below get their own suite name while sharing its set-up
// and its view member.
class SolutionViewTest : public ViewTest {};

TEST_F(SolutionViewTest, TheIndeterminateRowIsNeverShownAndNotListed) {
  School();
  // With the "*" rows ordered first, entity 0 still shows PR1, so the current index counts only
  // listed teachers.
  OpenView(true);  // "*" rows first in number order
  EXPECT_EQ(view->EntidadActual, 0);
  EXPECT_EQ(view->DBTAbrevProf->text(), "PR1");
  // Stepping back from the first teacher does not land on the indeterminate row; the view stays on
  // PR1.
  view->wwDBNavigatorProf->Anterior();  // onto "*": back on PR1
  EXPECT_EQ(view->DBTAbrevProf->text(), "PR1");
  ShowTab(view->TabProfes);
  // Four teachers are listed in their own order 0..3, so the "*" row takes no place in
  // OrdenRecursos.
  EXPECT_EQ(views::NumOrdenRecursos, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(views::OrdenRecursos[i], i);
  ShowTab(view->TabGrupos);
  // Showing the groups tab rebuilds the same shared order list for the two groups and points
  // TablaEntidad at the group table.
  EXPECT_EQ(views::NumOrdenRecursos, 2);
  EXPECT_EQ(view->TablaEntidad, model::Grupos);
}

TEST_F(SolutionViewTest, NavigatorAndSearchMoveTheTimetableShown) {
  School();
  OpenView();
  view->wwDBNavigatorProf->Siguiente();
  EXPECT_EQ(view->EntidadActual, 1);
  // The mark remembers teacher 1; Ultimo moves to 3, the last of the four listed teachers, and
  // IrAMarca brings the view back to 1.
  view->wwDBNavigatorProf->Marcar();
  view->wwDBNavigatorProf->Ultimo();
  EXPECT_EQ(view->EntidadActual, 3);
  view->wwDBNavigatorProf->IrAMarca();
  EXPECT_EQ(view->EntidadActual, 1);
  EXPECT_EQ(view->wwDBNavigatorProf->Boton(2)->toolTip(), "Profesor anterior");
  EXPECT_EQ(view->wwDBNavigatorAula->Boton(5)->toolTip(), QString::fromUtf8("Úlatima aula"));

  QString titulo;
  // Answers the search dialog that button 8 opens: it records the caption and types "pr3" in lower
  // case, so the match on PR3 (index 2) shows the search ignores case.
  platform::ScopedModalDriver driver([&](QDialog& d) {
    titulo = d.windowTitle();
    d.findChild<QLineEdit*>(QStringLiteral("EdBuscar"))->setText(QStringLiteral("pr3"));
    return int(QDialog::Accepted);
  });
  view->wwDBNavigatorProf->Boton(8)->click();
  EXPECT_EQ(titulo, "Lista de profesores");  // the caption the report labels give
  EXPECT_EQ(view->EntidadActual, 2);
  EXPECT_EQ(view->DBTProf->text(), "PR3");
}

TEST_F(SolutionViewTest, TheSummaryFollowsTheEntityShown) {
  School();
  // One MAT1A session is placed on day 0 at period 0, so PR1's summary counts 1 placed and 7
  // unplaced, eight sessions in all.
  Place(MAT1A, 0, 0);
  OpenView();
  EXPECT_EQ(view->TextoResumen, QString::fromLatin1("Profesor: PR1\nPuestas: 1    Sin poner: 7 \n"
                                                    "Huecos: 0    Reasig : 0 \nPermanencia: 1 "));
  ShowTab(view->TabGrupo);
  // On the group tab the summary names 1A and counts the same single placed session.
  EXPECT_TRUE(view->TextoResumen.startsWith("Grupo: 1A\nPuestas: 1 "));
}

TEST_F(SolutionViewTest, TheFrameBoxesOfTheRoomTabShowOnlyWithTwoFrames) {
  for (bool dos : {false, true}) {
    School(dos);
    OpenView();
    ShowTab(view->TabAula);
    // The room tab's frame boxes follow the school's shape: hidden with one frame, shown with two.
    EXPECT_EQ(view->CBVerMarco0Aula->isVisible(), dos);
    EXPECT_EQ(view->LVerMarcosAula->isVisible(), dos);
    ShowTab(view->TabProfe);
    // Once the teacher tab is shown, the room tab's box is hidden with its tab, whatever the
    // frames.
    EXPECT_FALSE(view->CBVerMarco1Aula->isVisible());
    // Dropped so the next pass builds a fresh view over the school of its own shape.
    view.reset();
  }
}

TEST_F(SolutionViewTest, PopupItemsAreEnabledOnlyWithTheirCommand) {
  School();
  OpenView();
  // Marks a solution as present; the popup's enabled states are worked out against it.
  model::HaySolucion = 1;
  // Recomputes every item's enabled state as the menu does when it opens.
  view->PopupMenuSolPopup();
  // The editor commands are the view's own; the others wait for theirs.
  for (QAction* a : view->PopupMenuSol->actions())
    EXPECT_EQ(a->isEnabled(), a->property("conComando").toBool()) << a->objectName().toStdString();
  EXPECT_TRUE(view->Item("MFijar")->isEnabled());
  EXPECT_TRUE(view->Item("MPermutar")->isEnabled());
  EXPECT_TRUE(view->Item("MEditar")->isEnabled());
  // Without the generation service the move to generation waits for it.
  EXPECT_FALSE(view->Item("MMoverGenerar")->isEnabled());
  int llamadas = 0;
  // Attaching a command lets the next popup enable the item, and triggering it runs the lambda.
  view->FijarComando("MMoverGenerar", [&] { ++llamadas; });
  view->PopupMenuSolPopup();
  EXPECT_TRUE(view->Item("MMoverGenerar")->isEnabled());
  // With data errors, generation and fixing are disabled while copying stays available.
  database::HayErrores = 1;
  view->PopupMenuSolPopup();
  EXPECT_FALSE(view->Item("MMoverGenerar")->isEnabled());
  EXPECT_FALSE(view->Item("MFijar")->isEnabled());
  EXPECT_TRUE(view->Item("MCopiar")->isEnabled());
  // Cleared before the last popup so MMoverGenerar is enabled again and its trigger reaches the
  // command.
  database::HayErrores = 0;
  EXPECT_EQ(view->Item("MFijar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
  EXPECT_EQ(view->Item("MQuitar")->text(), "&Cortar (Quitar)");
  view->PopupMenuSolPopup();
  view->Item("MMoverGenerar")->trigger();
  EXPECT_EQ(llamadas, 1);
}

TEST_F(SolutionViewTest, TheKeyboardMovesTheCursor) {
  School();
  Place(LEN1A, 1, 2);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  views::TRejillaHorario* r = view->RejillaActual;
  // Column 1 row 1 is day 0's first period; Right moves to day 1 and Down to the next row, period
  // 2, because periods count in half-hour units (2 per hour).
  r->FijarCeldaActual(1, 1);
  for (int tecla : {Qt::Key_Right, Qt::Key_Down}) {
    QKeyEvent pulsar(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(r, &pulsar);
    QKeyEvent soltar(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(r, &soltar);
  }
  const shell::TConfigVista& c = shell::ConfigGrupo;
  EXPECT_EQ(c.DiaCursor, 1);
  EXPECT_EQ(c.FranjaCursor, 2);
  // The cursor lands on LEN1A's placed session, its ring's first member, which also becomes the
  // current session.
  EXPECT_EQ(c.SesionCursor, RingsOfLine(LEN1A)[0]);
  EXPECT_EQ(model::SesionActual, RingsOfLine(LEN1A)[0]);
}

// The view inside the main window.
class ViewInMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The look is pinned before the base set-up creates the main window.
    PinLook();
    MainWindowTest::SetUp();
    modulo = std::make_unique<database::TModuloDatos>();
    // Cleared so that only what InstalarVistas sets is in place for these tests.
    views::Servicios = {};
    views::InstalarVistas();
    // The data-entry frame fills the entity tables when it opens.
    shell::Fabricas.MarcoDatos = [](shell::TVentanaPrincipal&, int) -> QWidget* {
      FillEntityTables();
      return new QWidget;
    };
  }
  void TearDown() override {
    // The window's documents are closed while the data module still exists; the module goes after.
    Close();
    modulo.reset();
    MainWindowTest::TearDown();
  }
  std::unique_ptr<database::TModuloDatos> modulo;
};

TEST_F(ViewInMainWindowTest, OpeningAGeneratedDocumentShowsItsTimetables) {
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  const std::string ruta = dir.file("instituto.DAT");
  shell::FijarArchivoActual(ruta);
  // The generated school is saved to disk so that FileOpen below can read it back.
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  ResetDocumentState();
  // The first teacher's first placed session.
  int sesion = -1;
  // Scans in record order and stops at the first placed session whose teacher index is 0.
  for (int s = 0; s <= model::UltimaSesion && sesion < 0; ++s)
    if (model::Sesiones[s].Celda >= 0 && model::Sesiones[s].Profesor == 0) sesion = s;
  ASSERT_GE(sesion, 0);
  const int celda = model::Sesiones[sesion].Celda;
  // A fresh start: nothing in memory, nothing to save.
  model::VaciarSolucion(1);
  ResetDocumentState();

  // The path the open dialog returns when FileOpen asks for a file.
  ui->files.push_back(ruta);
  form->FileOpen();
  auto* vista = qobject_cast<views::TMarcoSoluc*>(shell::ListaMarcoSoluc[0]);
  ASSERT_NE(vista, nullptr);
  EXPECT_EQ(shell::MarcoSoluc, vista);
  EXPECT_EQ(vista->DBTAbrevProf->text(), "AGL");
  EXPECT_EQ(vista->DBTProf->text(), QString::fromUtf8("Ana García López"));
  form->resize(1200, 800);
  form->show();
  // The panel is made tall and events are processed so the grid is laid out; a grab over 400
  // pixels high reaches the session's period.
  form->FijarAltoPanelSol(600);
  QApplication::processEvents();
  // The session's box, painted in its subject's colour.
  views::TRejillaHorario* r = vista->RejillaActual;
  const QImage img = r->viewport()->grab().toImage();
  ASSERT_GT(img.height(), 400);
  const int k = model::FranjaDeCelda(celda), dia = model::DiaDeCelda(celda);
  // Column dia + 1 because column 0 holds the hour labels; y is the period's offset from the first
  // period.
  const QRect columna = r->RectCelda(dia + 1, r->TopRow());
  const int y = columna.top() + views::PosFranjas[0][k] - views::PosFranjas[0][0];
  const int bgr = model::NombresAsig[model::Sesiones[sesion].NombreAsig].COLORFONDO;
  // COLORFONDO holds red in its low byte: a value of 0x0000FF gives QColor(255, 0, 0).
  EXPECT_EQ(img.pixelColor(columna.left() + 58, y + 18), QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16));
  form->hide();
}

TEST_F(ViewInMainWindowTest, ClosingTheCurrentFloatingViewLeavesNoCurrentView) {
  BuildTinySchool();
  form->AbrirMarcoSoluc();
  // The second view goes in slot 1 as a window of its own and becomes current.
  form->AbrirMarcoSoluc();
  auto* flotante = qobject_cast<views::TMarcoSoluc*>(shell::ListaMarcoSoluc[1]);
  ASSERT_NE(flotante, nullptr);
  EXPECT_TRUE(flotante->isWindow());
  EXPECT_EQ(shell::MarcoSoluc, flotante);
  flotante->close();
  QApplication::processEvents();
  // Flushes deferred deletions so the closed view is gone before the checks.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shell::MarcoSoluc, nullptr);
  EXPECT_EQ(shell::ListaMarcoSoluc[1], nullptr);
  // Slot 1's use count drops to 0 while the view in slot 0 stays open.
  EXPECT_EQ(form->MarcosSolucEnUso[1], 0);
  EXPECT_NE(shell::ListaMarcoSoluc[0], nullptr);
}

}  // namespace
