#include "printing/print_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "database/core/working_tables.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace testsupport {

void SetPrintPeriods(int marco, const std::vector<int>& inicio, const std::vector<int>& duracion) {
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

std::vector<int> RingAnchors(int linea) {
  std::vector<int> anclas;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    if (model::Sesiones[s].Linea != linea) continue;
    const int a = model::BuscarPrimerMiembro(s);
    if (std::find(anclas.begin(), anclas.end(), a) == anclas.end()) anclas.push_back(a);
  }
  return anclas;
}

QStringList TextsOf(const platform::RecordedPage& page, const QString& elemento) {
  QStringList t;
  for (const platform::RecordedItem& i : page.items)
    if (i.kind == platform::RecordedItem::Kind::Text && i.element.startsWith(elemento)) t << i.text;
  return t;
}

void PrintTest::SetUp() {
  std::filesystem::create_directories(platform::vtempFolder());
  modulo = std::make_unique<database::TModuloDatos>();
  database::CrearTablasTrabajo();
  shell::ReorganizacionAutomatica = 0;
  printing::SeleccionHorario = printing::TSeleccionImpresion{};
  printing::SeleccionHorario.Ancho = 210;
  printing::SeleccionHorario.Alto = 297;
  printing::SeleccionHorario.Columnas = 1;
  printing::SeleccionHorario.MargenIzquierdo = printing::SeleccionHorario.MargenSuperior =
      printing::SeleccionHorario.MargenDerecho = printing::SeleccionHorario.MargenInferior = 10;
}

void PrintTest::TearDown() {
  informe.reset();
  tabla.reset();
  modulo.reset();
}

void PrintTest::TinySchool(bool dosMarcos) {
  BuildTinySchool();
  shell::FijarConfiguracionPorDefecto(false);
  SetPrintPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  if (dosMarcos) {
    model::DosMarcos = 1;
    model::Grupos[1].BANDAH = 1;
    SetPrintPeriods(1, {510, 570, 630, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
  }
  const int colores[] = {0xF0D0A0, 0xA0D0F0, 0xA0F0C0, 0xD0A0F0, 0x80E0E0};
  for (int i = 0; i < model::NumNombresAsig; ++i) {
    model::NombresAsig[i].COLORFONDO = colores[i % 5];
    model::NombresAsig[i].ESTILOFOND = 0;
    model::NombresAsig[i].COLORFUENT = 0x800000;
  }
  ASSERT_TRUE(BuildSessionsFromLines());
}

void PrintTest::Place(int linea, int dia, int k, int anillo) {
  const int s = RingAnchors(linea).at(static_cast<size_t>(anillo));
  model::ColocarSesion(s, model::CeldaDeDiaFranja(dia, k));
  ASSERT_EQ(model::Sesiones[s].Celda, model::CeldaDeDiaFranja(dia, k));
}

printing::TFormHorario& PrintTest::Printout(int tipo, bool asteriscos) {
  FillEntityTables(asteriscos);
  informe.reset();
  tabla = std::make_unique<platform::DbfCursor>(modulo->Database,
                                                tipo == 1 ? "PROF.DBF" : tipo == 2 ? "GRUP.DBF" : "AULA.DBF");
  tabla->setIndexName("N");
  tabla->open();
  shell::TConfigVista& c = tipo == 1 ? shell::ConfigProfe : tipo == 2 ? shell::ConfigGrupo : shell::ConfigAula;
  informe = std::make_unique<printing::TFormHorario>(tipo, c, *tabla);
  informe->PrepararPagina();
  return *informe;
}

platform::ReportDocument PrintTest::Run() { return informe->QR.run(); }

}  // namespace testsupport
