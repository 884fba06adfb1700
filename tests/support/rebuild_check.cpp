#include "support/rebuild_check.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/ring_walk.h"
#include "model/session_regeneration.h"
#include "model/solution_canonical.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"

namespace testsupport {

using namespace model;

namespace {

std::string Mostrar(const std::vector<PlacedLesson>& v) {
  std::string t;
  for (const auto& [linea, columna, celda, marco, grupo, banderas] : v)
    t += " " + std::to_string(linea) + "/" + std::to_string(columna) + "@" + std::to_string(celda) + " frame " +
         std::to_string(marco) + " group " + std::to_string(grupo) + " flags " + std::to_string(banderas) + ";";
  return t;
}

// The lessons of a that b lacks, and those of b that a lacks.
std::string Diferencia(const std::vector<PlacedLesson>& a, const std::vector<PlacedLesson>& b) {
  std::vector<PlacedLesson> faltan, sobran;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(faltan));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(sobran));
  return "\n  line/column@cell before:" + Mostrar(faltan) + "\n  after:" + Mostrar(sobran);
}

// A lesson without its connection column and flags.
std::vector<PlacedLesson> SinColumnaNiBanderas(std::vector<PlacedLesson> v) {
  for (auto& [linea, columna, celda, marco, grupo, banderas] : v) columna = banderas = 0;
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

std::vector<PlacedLesson> PlacedLessons() {
  std::vector<PlacedLesson> v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!LineaDeSesionValida(x.Linea) || x.Celda < 0) continue;
    const bool conectada = x.NCon != SinValor || x.NConFlex != SinValor;
    v.emplace_back(x.Linea, conectada ? x.ColumnaConexion : -1, x.Celda, x.Marco, ObtenerGrupoSesion(x),
                   x.Estado & (SesFija | SesMarcada));
  }
  std::sort(v.begin(), v.end());
  return v;
}

::testing::AssertionResult CheckOnlyKeptOrTakenOff(const std::vector<PlacedLesson>& before,
                                                   const std::vector<PlacedLesson>& after) {
  const std::vector<PlacedLesson> antes = SinColumnaNiBanderas(before), despues = SinColumnaNiBanderas(after);
  if (std::includes(antes.begin(), antes.end(), despues.begin(), despues.end()))
    return ::testing::AssertionSuccess();
  std::vector<PlacedLesson> nuevas;
  std::set_difference(despues.begin(), despues.end(), antes.begin(), antes.end(), std::back_inserter(nuevas));
  return ::testing::AssertionFailure() << "the rebuild put lessons where their line did not stand, or in another "
                                          "group or time frame:"
                                       << Mostrar(nuevas);
}

::testing::AssertionResult CheckRebuildsMoveNothing(bool dataAsBuilt) {
  const std::vector<PlacedLesson> antes = PlacedLessons();
  CopiaSolucion copia;
  if (!copia.Tomar()) return ::testing::AssertionFailure() << "no memory for the copy";
  auto* grabadora = dynamic_cast<platform::RecordingUi*>(&platform::ui());
  const size_t cajas = grabadora ? grabadora->boxes.size() : 0;
  const std::string solucion = SolucionCanonica();
  const int primera = RegenerarSesiones(false);
  const std::vector<PlacedLesson> reconstruidas = PlacedLessons();
  // A first rebuild that gave the sessions back as they were (in whatever
  // record order) leaves the second one the same sessions over the same
  // data: it would repeat the first.
  const bool repetida = primera == 1 && SolucionCanonica() == solucion;
  const int segunda = primera == 1 && !repetida ? RegenerarSesiones(false) : primera;
  const std::vector<PlacedLesson> otra = repetida ? reconstruidas : PlacedLessons();
  copia.Restaurar();
  RecontarUsosAsigProf();
  if (grabadora) grabadora->boxes.resize(cajas);
  if (primera != 1 || segunda != 1) return ::testing::AssertionFailure() << "a rebuild failed";
  if (dataAsBuilt && reconstruidas != antes)
    return ::testing::AssertionFailure() << "a rebuild over the data as the timetable was built from them would "
                                            "change it"
                                         << Diferencia(antes, reconstruidas);
  if (!dataAsBuilt)
    if (auto r = CheckOnlyKeptOrTakenOff(antes, reconstruidas); !r) return r;
  if (otra != reconstruidas)
    return ::testing::AssertionFailure() << "a second rebuild over the data as the first left them would move lessons"
                                         << Diferencia(reconstruidas, otra);
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
