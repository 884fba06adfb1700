// The copy of a solution that a rebuild the user refuses, a failed rebuild
// and a cancelled structure edit put back: the sessions, their occupancy,
// the use counters, the derived line records and the connection grids come
// back as they were taken, whatever was written over them meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <tuple>
#include <vector>

#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;

namespace {

auto Campos(const TLineaAux& x) {
  return std::make_tuple(x.FilaTabla, x.FilaAsigProf, x.NumSesi, x.NumSesiCon, x.SesionesAsigGrupo, x.UnidadesCon,
                         std::vector<uint8_t>(std::begin(x.LongSesi), std::end(x.LongSesi)),
                         std::vector<uint8_t>(std::begin(x.PatronCon), std::end(x.PatronCon)), x.EnDistribucion,
                         x.Marco);
}

using CamposCelda = std::tuple<int, int, int, int, int, int, int, int, int>;

// The size and every cell (the summary row included) of connection k's grid.
std::tuple<int, int, std::vector<CamposCelda>> Rejilla(int k) {
  const TConexion& c = Conexiones[k];
  std::vector<CamposCelda> celdas;
  for (int i = 0; c.Rejilla && i < (c.Filas + 1) * c.Columnas; ++i) {
    const TCeldaConexion& x = c.Rejilla[i];
    celdas.emplace_back(x.Linea, x.Longitud, x.Ordinal, x.NumPartes, x.DesplBloque, x.Conexion, x.IdMultihora,
                        x.ValorTrabajo, x.Sesion);
  }
  return {c.Filas, c.Columnas, celdas};
}

// Every cell of every resource's occupancy, groups, teachers and rooms.
std::vector<int> Ocupacion() {
  std::vector<int> v;
  const auto anadir = [&v](TRecurso* tabla, int cuenta, int celdas) {
    for (int i = 0; i < cuenta; ++i)
      if (tabla[i].Id != SinValor && tabla[i].Ocupacion) {
        const int* o = PrepararOcupacion(&tabla[i]);
        v.insert(v.end(), o, o + celdas);
      }
  };
  anadir(Grupos, NumGrupos, NumMarcos * CeldasPorCapa);
  anadir(Profesores, NumProfesores, NumMarcos * CeldasPorCapa);
  anadir(Aulas, NumAulas, NumCapasAula * CeldasPorCapa);
  return v;
}

std::vector<int> CeldasOcupadas() {
  std::vector<int> v;
  for (int s = 0; s <= UltimaSesion; ++s) v.push_back(Sesiones[s].Celda);
  return v;
}

}  // namespace

// The copy holds the records of the lines counted when it was taken; a line
// added and prepared since gets back the empty record a line not prepared
// has.
TEST(OccupancySnapshotTest, ARestorePutsBackWhatPreparingAndPlacingWroteSinceTheCopy) {
  platform::ScopedRecordingUi ui;
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = 0;
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  RecontarUsosAsigProf();
  ASSERT_TRUE(testsupport::CheckUseCounters());
  ASSERT_GT(AsigProfs[f.filaAsigProf].Usos[0], 0);
  const int lineas = NumLineasAsig;
  std::vector<decltype(Campos(LineasAux[0]))> aux;
  for (int i = 0; i < lineas; ++i) aux.push_back(Campos(LineasAux[i]));
  const auto rejilla = Rejilla(f.conexionFlexible);
  ASSERT_FALSE(std::get<2>(rejilla).empty());
  const std::vector<int> celdas = CeldasOcupadas();
  CopiaSolucion copia;
  ASSERT_TRUE(copia.Tomar());

  // One more line, prepared with the others; a placed ring of every line
  // taken off; the flexible connection's grid laid out in another size; a
  // connection that had none given a grid.
  const int nueva = testsupport::AddLine({.asig = "MAT", .grupo = "1B", .prof = "PR2", .nhoras = "2", .sesi = "11"});
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(2, LineasAux[nueva].NumSesi);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda >= 0) QuitarSesion(s);
  TConexion& c = Conexiones[f.conexionFlexible];
  delete[] c.Rejilla;
  c.Rejilla = new TCeldaConexion[3]();
  c.Filas = 0;
  c.Columnas = 2;
  LineasAux[0].NumSesi = 77;
  const int sinUso = 9;
  ASSERT_EQ(nullptr, Conexiones[sinUso].Rejilla);
  Conexiones[sinUso].Rejilla = new TCeldaConexion[2]();
  Conexiones[sinUso].Tipo = 1;
  Conexiones[sinUso].Columnas = 1;

  copia.Restaurar();
  EXPECT_EQ(celdas, CeldasOcupadas());
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckUseCounters());
  for (int i = 0; i < lineas; ++i) EXPECT_EQ(aux[i], Campos(LineasAux[i])) << "line " << i;
  EXPECT_EQ(Campos(TLineaAux{}), Campos(LineasAux[nueva]));
  EXPECT_EQ(rejilla, Rejilla(f.conexionFlexible));
  EXPECT_EQ(nullptr, Conexiones[sinUso].Rejilla);
  EXPECT_EQ(0, Conexiones[sinUso].Tipo);
  EXPECT_EQ(0, Conexiones[sinUso].Columnas);
}

// The snapshots keep their storage for the ones after them: a second copy
// of the same school allocates nothing, and putting it back gives what it
// took, not what the storage held from the copy before; a copy taken
// again gives what it took the second time.
TEST(OccupancySnapshotTest, ALaterCopyReusesTheStorageAndPutsBackItsOwnContent) {
  platform::ScopedRecordingUi ui;
  testsupport::BuildFeaturesSchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  RecontarUsosAsigProf();
  {
    CopiaSolucion primera;
    ASSERT_TRUE(primera.Tomar());
  }
  const std::size_t asignada = InstantaneaOcupacion::MemoriaAsignada();
  auto quitar = [](int cada) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Celda >= 0 && s % cada == 0) QuitarSesion(s);
  };
  quitar(3);
  const std::vector<int> tomadas = CeldasOcupadas();
  CopiaSolucion segunda;
  ASSERT_TRUE(segunda.Tomar());
  EXPECT_EQ(asignada, InstantaneaOcupacion::MemoriaAsignada());
  quitar(1);
  segunda.Restaurar();
  EXPECT_EQ(tomadas, CeldasOcupadas());
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckUseCounters());

  quitar(2);
  const std::vector<int> otraVez = CeldasOcupadas();
  ASSERT_NE(tomadas, otraVez);
  ASSERT_TRUE(segunda.Tomar());
  quitar(1);
  segunda.Restaurar();
  EXPECT_EQ(otraVez, CeldasOcupadas());
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckUseCounters());
}

// The copy holds each occupancy up to its last taken cell: cells free when
// it was taken and taken since, past every cell taken then (rings placed
// over a timetable with none), are free again when it is put back.
TEST(OccupancySnapshotTest, CellsTakenSinceTheCopyPastTheLastTakenThenAreFreeAgain) {
  platform::ScopedRecordingUi ui;
  testsupport::BuildFeaturesSchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  RecontarUsosAsigProf();
  const std::vector<int> libre = Ocupacion();
  ASSERT_FALSE(libre.empty());
  CopiaSolucion copia;
  ASSERT_TRUE(copia.Tomar());
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  ASSERT_NE(libre, Ocupacion());
  copia.Restaurar();
  EXPECT_EQ(libre, Ocupacion());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}
