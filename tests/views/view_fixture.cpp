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

#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "generation/engine/manual_placement.h"
#include "generation/generation_entry.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/main_form.h"
#include "support/entity_tables.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/view_services.h"

namespace testsupport {

void PinLook() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

void ResetViewConfigs() {
  shell::FijarConfiguracionPorDefecto(false);
  for (shell::TConfigVista* c : {&shell::ConfigGrupo, &shell::ConfigGrupos, &shell::ConfigProfe,
                                 &shell::ConfigProfes, &shell::ConfigAula, &shell::ConfigAulas})
    for (shell::TFuente& f : c->Fuentes) {
      f.Nombre = "DejaVu Sans";
      if (f.Tamano <= 0) f.Tamano = 10;
    }
}

void SetPeriods(int marco, const std::vector<int>& inicio, const std::vector<int>& duracion) {
  auto poner = [](model::TFranjaMarco& f, int minuto, int dur) {
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d", minuto / 60, minuto % 60);
    std::memcpy(f.Inicio.Texto, t, 5);
    f.Inicio.Longitud = 5;
    const int n = std::snprintf(t, sizeof t, "%d", dur);
    std::memcpy(f.Duracion.Texto, t, static_cast<size_t>(n));
    f.Duracion.Longitud = static_cast<uint8_t>(n);
    f.MinutoInicio = minuto;
    f.MinutosDuracion = dur;
    f.Texto[0] = 0;
  };
  for (size_t h = 0; h < inicio.size() && 2 * h + 1 < model::FranjasPorMarco; ++h) {
    poner(model::FranjasMarco[marco][2 * h], inicio[h], duracion[h]);
    poner(model::FranjasMarco[marco][2 * h + 1], inicio[h] + duracion[h] / 2, duracion[h] - duracion[h] / 2);
  }
}

std::vector<int> RingsOfLine(int linea) {
  std::vector<int> anclas;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    if (model::Sesiones[s].Linea != linea) continue;
    const int a = model::BuscarPrimerMiembro(s);
    if (std::find(anclas.begin(), anclas.end(), a) == anclas.end()) anclas.push_back(a);
  }
  return anclas;
}

void ViewTest::School(bool dosMarcos) {
  BuildTinySchool();
  ResetViewConfigs();
  SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  if (dosMarcos) {
    model::DosMarcos = 1;
    model::Grupos[1].BANDAH = 1;
    SetPeriods(1, {510, 570, 630, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
  }
  const int colores[] = {0xF0D0A0, 0xA0D0F0, 0xA0F0C0, 0xD0A0F0, 0x80E0E0};
  for (int i = 0; i < model::NumNombresAsig; ++i) {
    model::NombresAsig[i].COLORFONDO = colores[i % 5];
    model::NombresAsig[i].COLORFUENT = 0;
  }
  ASSERT_TRUE(BuildSessionsFromLines());
}

void ViewTest::Place(int linea, int dia, int k, int anillo) {
  const int s = RingsOfLine(linea).at(anillo);
  model::ColocarSesion(s, model::CeldaDeDiaFranja(dia, k));
  ASSERT_EQ(model::Sesiones[s].Celda, model::CeldaDeDiaFranja(dia, k));
}

void ViewTest::Repaint() {
  view->ActualizarResumen();
  QApplication::processEvents();
}

void ViewTest::SetUp() {
  PinLook();
  std::filesystem::create_directories(platform::vtempFolder());
  modulo = std::make_unique<database::TModuloDatos>();
  database::CrearTablasTrabajo();
  views::Servicios = {};
  generation::EnlacesColocacion = {};
  views::GeometriaDe = nullptr;
  shell::ReorganizacionAutomatica = 0;
  shell::SesionesActualizadas = 1;
  database::HayErrores = 0;
}

void ViewTest::TearDown() {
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
    static int n = 0;
    img.save(QString::fromLocal8Bit(carpeta) + "/" + info->test_suite_name() + "_" + info->name() + "_" +
             QString::number(++n) + ".png");
  }
  return img;
}

views::TRect ViewTest::Box(int dia, int k, int kFin, int marco, int fila) {
  views::TRejillaHorario* r = view->RejillaActual;
  view->Adoptar();
  const shell::TConfigVista& c = *view->ConfigActual;
  const int s = views::PasoFranjas();
  if (views::VistaIndividual(view->TipoVista)) {
    const QRect celda = r->RectCelda(dia + 1, r->TopRow());
    const int origen = views::PosFranjas[0][views::FranjaBase(c) + (r->TopRow() - 1) * s];
    return {celda.left(), celda.top() + views::PosFranjas[marco][k] - origen, celda.left() + celda.width(),
            celda.top() + views::PosFranjas[marco][kFin] + views::LongFranjas[marco][kFin] - origen};
  }
  const QRect celda = r->RectCelda(r->LeftCol(), fila);
  const int origen = views::PosFranjas[0][(r->LeftCol() - 1) * s];
  const int i = views::IndicePosicion(*view, c, dia, k), i2 = views::IndicePosicion(*view, c, dia, kFin);
  return {celda.left() + views::PosFranjas[marco][i] - origen, celda.top(),
          celda.left() + views::PosFranjas[marco][i2] + views::LongFranjas[marco][i2] - origen,
          celda.top() + celda.height()};
}

QPoint ViewTest::PointIn(int dia, int k, int marco, int fila, int dy) {
  const views::TRect b = Box(dia, k, k, marco, fila);
  return QPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2 + dy);
}

namespace {
void Raton(QWidget* w, QEvent::Type tipo, QPoint p) {
  const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, botones, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}
}  // namespace

void ViewTest::Press(QPoint p) { Raton(view->RejillaActual->viewport(), QEvent::MouseButtonPress, p); }
void ViewTest::Release(QPoint p) { Raton(view->RejillaActual->viewport(), QEvent::MouseButtonRelease, p); }
void ViewTest::Drag(QPoint desde, QPoint hasta) {
  Press(desde);
  Raton(view->RejillaActual->viewport(), QEvent::MouseMove, hasta);
  Release(hasta);
  QApplication::processEvents();
}

}  // namespace testsupport
