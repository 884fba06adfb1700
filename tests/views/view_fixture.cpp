/*
 * Implements the fixture behind the solution-view tests. SetUp pins one look, makes the temporary
 * folder, a fresh data module and working tables, and clears the global hooks. School then builds
 * the tiny school and its sessions, and OpenView builds the view from that data, so both must come
 * before any geometry or mouse helper. Box turns slot positions into pixel rectangles on the
 * current grid, and the mouse helpers send synthetic events to that grid's viewport. RunViewTest
 * also pins the search seed for its test and restores it in TearDown.
 */
#include "views/view_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "editors/core/data_validation.h"
#include "generation/core/run_start.h"
#include "generation/engine/manual_placement.h"
#include "generation/generation_entry.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/view_services.h"

namespace testsupport {

void PinLook() {
  // The static flag makes the application-wide style, palette and font get set once per process,
  // however many tests call this.
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The style's own standard palette replaces whatever palette the platform theme installed, so
  // colours read from grabs don't depend on the machine.
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

void ResetViewConfigs() {
  shell::FijarConfiguracionPorDefecto(false);
  for (shell::TConfigVista* c : {&shell::ConfigGrupo, &shell::ConfigGrupos, &shell::ConfigProfe,
                                 &shell::ConfigProfes, &shell::ConfigAula, &shell::ConfigAulas})
    for (shell::TFuente& f : c->Fuentes) {
      f.Nombre = "DejaVu Sans";
      // Sizes from the defaults stay as they are; a size of 0 or less becomes 10.
      if (f.Tamano <= 0) f.Tamano = 10;
    }
}

void ViewTest::School(bool dosMarcos) {
  // ASSERT_TRUE below only returns from School on failure, not from the calling test; the test
  // goes on with half-built sessions.
  BuildTinySchool();
  ResetViewConfigs();
  SetTinyTimetableLook(dosMarcos);
  ASSERT_TRUE(BuildSessionsFromLines());
}

void ViewTest::Place(int linea, int dia, int k, int anillo) {
  // at() throws std::out_of_range for a ring the line doesn't have. The assertion then checks the
  // session really sits at the cell, so a refused placement fails here and not in a later pixel
  // check.
  const int s = RingsOfLine(linea).at(anillo);
  model::ColocarSesion(s, model::CeldaDeDiaFranja(dia, k));
  ASSERT_EQ(model::Sesiones[s].Celda, model::CeldaDeDiaFranja(dia, k));
}

void ViewTest::Repaint() {
  view->ActualizarResumen();
  // Processing events lets the repaint the summary update queued happen before the test reads
  // pixels.
  QApplication::processEvents();
}

void RunViewTest::SetUp() {
  ViewTest::SetUp();
  editors::ValidacionActiva = 0;
  shell::VersionHorario = 'R';
  semillaPrevia_ = generation::SemillaEntrada;
  // A seed function returning 11 every time makes each generation run pick the same choices; the
  // previous function is kept so TearDown can restore it.
  generation::SemillaEntrada = [] { return 11u; };
}

void RunViewTest::TearDown() {
  // Restored in reverse order of SetUp, with the base teardown last.
  generation::SemillaEntrada = semillaPrevia_;
  editors::ValidacionActiva = 1;
  ViewTest::TearDown();
}

void ViewTest::SetUp() {
  PinLook();
  std::filesystem::create_directories(platform::vtempFolder());
  modulo = std::make_unique<database::TModuloDatos>();
  database::CrearTablasTrabajo();
  // Hooks and flags are process globals, so each is reset here; otherwise callbacks installed by
  // an earlier test would still be called.
  views::Servicios = {};
  generation::EnlacesColocacion = {};
  views::GeometriaDe = nullptr;
  shell::ReorganizacionAutomatica = 0;
  shell::SesionesActualizadas = 1;
  database::HayErrores = 0;
}

void ViewTest::TearDown() {
  // The view goes first, then the data module it was built over.
  view.reset();
  modulo.reset();
  views::Servicios = {};
  generation::EnlacesColocacion = {};
  generation::EnlacesGeneracion.PonerGenerarActual = nullptr;
  generation::EnlacesGeneracion.MoverGenerarActual = nullptr;
  generation::EnlacesGeneracion.MostrarCambios = nullptr;
  views::GeometriaDe = nullptr;
  shell::MarcoSoluc = nullptr;
}

views::TMarcoSoluc* ViewTest::OpenView(bool filasAsterisco) {
  // The entity tables are filled before the view is constructed; processing events lets the first
  // show and layout finish before a test grabs or clicks.
  FillEntityTables(filasAsterisco);
  view = std::make_unique<views::TMarcoSoluc>();
  view->resize(1100, 760);
  view->show();
  QApplication::processEvents();
  return view.get();
}

void ViewTest::ShowTab(QWidget* tab) {
  view->PageControl->setCurrentWidget(tab);
  QApplication::processEvents();
}

void ViewTest::GoToEntity(int clase, const char* abrev) {
  // Class 1 is teachers, 2 groups, anything else rooms. The loop stops at the first ABREV match;
  // with no match the cursor is left at eof.
  platform::DbfCursor* t = clase == 1 ? view->TablaProf.get() : clase == 2 ? view->TablaGrup.get() : view->TablaAula.get();
  for (t->first(); !t->eof(); t->next())
    if (t->text("ABREV") == abrev) break;
  QApplication::processEvents();
}

QImage ViewTest::Grab(views::TRejillaHorario* r) {
  if (!r) r = view->RejillaActual;
  QApplication::processEvents();
  QImage img = r->viewport()->grab().toImage();
  // TESALUMA_CAPTURAS names a folder that keeps every grab, to look at.
  if (const char* carpeta = std::getenv("TESALUMA_CAPTURAS")) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The counter is shared by all tests in the process, so file names never repeat even when one
    // test grabs several times.
    static int n = 0;
    img.save(QString::fromLocal8Bit(carpeta) + "/" + info->test_suite_name() + "_" + info->name() + "_" +
             QString::number(++n) + ".png");
  }
  return img;
}

views::TRect ViewTest::Box(int dia, int k, int kFin, int marco, int fila) {
  views::TRejillaHorario* r = view->RejillaActual;
  // Adoptar runs first so ConfigActual and the geometry match the grid being measured.
  view->Adoptar();
  const shell::TConfigVista& c = *view->ConfigActual;
  const int s = views::PasoFranjas();
  if (views::VistaIndividual(view->TipoVista)) {
    // Single grids: column dia + 1 holds day dia. Positions are taken relative to the slot at the
    // top visible row, so a scrolled grid still maps right. If slot k starts 40 px after that
    // origin and kFin ends 120 px after it, the box spans celda.top() + 40 to celda.top() + 120.
    const QRect celda = r->RectCelda(dia + 1, r->TopRow());
    const int origen = views::PosFranjas[0][views::FranjaBase(c) + (r->TopRow() - 1) * s];
    return {celda.left(), celda.top() + views::PosFranjas[marco][k] - origen, celda.left() + celda.width(),
            celda.top() + views::PosFranjas[marco][kFin] + views::LongFranjas[marco][kFin] - origen};
  }
  // All-entity grids run slots along the row, so the same arithmetic is done horizontally from the
  // leftmost visible column.
  const QRect celda = r->RectCelda(r->LeftCol(), fila);
  const int origen = views::PosFranjas[0][(r->LeftCol() - 1) * s];
  const int i = views::IndicePosicion(*view, c, dia, k), i2 = views::IndicePosicion(*view, c, dia, kFin);
  return {celda.left() + views::PosFranjas[marco][i] - origen, celda.top(),
          celda.left() + views::PosFranjas[marco][i2] + views::LongFranjas[marco][i2] - origen,
          celda.top() + celda.height()};
}

QPoint ViewTest::PointIn(int dia, int k, int marco, int fila, int dy) {
  const views::TRect b = Box(dia, k, k, marco, fila);
  // Integer division takes the centre, rounding down; dy then moves the point vertically inside
  // the box.
  return QPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2 + dy);
}

namespace {
void Raton(QWidget* w, QEvent::Type tipo, QPoint p) {
  // A release carries no held buttons, while press and move carry the left button; sendEvent
  // delivers the event before returning.
  const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, botones, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}
}  // namespace

void ViewTest::Press(QPoint p) { Raton(view->RejillaActual->viewport(), QEvent::MouseButtonPress, p); }
void ViewTest::Release(QPoint p) { Raton(view->RejillaActual->viewport(), QEvent::MouseButtonRelease, p); }
void ViewTest::Drag(QPoint desde, QPoint hasta) {
  Press(desde);
  // A single move event lies between press and release, so the drag is seen as one jump.
  Raton(view->RejillaActual->viewport(), QEvent::MouseMove, hasta);
  Release(hasta);
  QApplication::processEvents();
}

}  // namespace testsupport
