#include "support/rebuild_check.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/ring_walk.h"
#include "model/session_regeneration.h"
#include "model/solution_canonical.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"

namespace testsupport {

using namespace model;

namespace {

std::string Mostrar(const std::vector<PlacedLesson>& v) {
  std::string t;
  for (const auto& [linea, columna, celda, marco, grupo, banderas, claves] : v)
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
  for (auto& [linea, columna, celda, marco, grupo, banderas, claves] : v) columna = banderas = 0;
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
    // Each index below 2^16 (the format's tables are smaller).
    auto clave = [](int i) { return static_cast<long long>(static_cast<uint16_t>(i)); };
    v.emplace_back(x.Linea, conectada ? x.ColumnaConexion : -1, x.Celda, x.Marco, ObtenerGrupoSesion(x),
                   x.Estado & (SesFija | SesMarcada),
                   ((clave(x.NombreAsig) * 65536 + clave(x.Grupo)) * 65536 + clave(x.Profesor)) * 65536 +
                       clave(x.Aula));
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<ClockLesson> ClockLessons() {
  std::vector<ClockLesson> v;
  const int u = 2 - MediasHoras, dia = 2 * NumHoras;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!LineaDeSesionValida(x.Linea) || x.Celda < 0 || dia <= 0) continue;
    const int marco = x.Marco < NumMarcos ? x.Marco : 0;
    for (int c = x.Celda; c < x.Celda + x.Longitud; c += u) {
      // The minutes as the row's texts give them (a table just read may not
      // have them worked out yet).
      TFranjaMarco f = FranjasMarco[marco][c % dia];
      NormalizarFranja(f);
      v.emplace_back(x.Linea, c / dia, marco, f.MinutoInicio, f.MinutoInicio + f.MinutosDuracion,
                     ObtenerGrupoSesion(x), ObtenerProfesorSesion(x), ObtenerAulaSesion(x));
    }
  }
  std::sort(v.begin(), v.end());
  std::vector<ClockLesson> juntas;
  for (const ClockLesson& p : v) {
    if (!juntas.empty()) {
      auto& [linea, dia, marco, desde, hasta, grupo, profesor, aula] = juntas.back();
      const auto& [l, d, m, de, ha, g, pr, a] = p;
      if (l == linea && d == dia && m == marco && de == hasta && g == grupo && pr == profesor && a == aula) {
        hasta = ha;
        continue;
      }
    }
    juntas.push_back(p);
  }
  return juntas;
}

std::string MissingClockLessons(const std::vector<ClockLesson>& before, const std::vector<ClockLesson>& after) {
  std::vector<ClockLesson> faltan;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(faltan));
  std::string t;
  for (const auto& [linea, dia, marco, desde, hasta, grupo, profesor, aula] : faltan)
    t += " line " + std::to_string(linea) + " day " + std::to_string(dia) + " frame " + std::to_string(marco) + " " +
         std::to_string(desde) + "-" + std::to_string(hasta) + " group " + std::to_string(grupo) + " teacher " +
         std::to_string(profesor) + " room " + std::to_string(aula) + ";";
  return t;
}

::testing::AssertionResult CheckOnlyKeptOrTakenOff(const std::vector<PlacedLesson>& before,
                                                   const std::vector<PlacedLesson>& after) {
  std::vector<PlacedLesson> antes = SinColumnaNiBanderas(before);
  const std::vector<PlacedLesson> despues = SinColumnaNiBanderas(after);
  // Each lesson of after takes one of before: its own line's at its cell
  // first, then one with its keys.
  std::vector<char> tomada(antes.size(), 0);
  std::vector<const PlacedLesson*> porClaves;
  std::vector<PlacedLesson> nuevas;
  auto tomar = [&](const PlacedLesson& x, bool mismaLinea) {
    for (size_t i = 0; i < antes.size(); ++i) {
      const PlacedLesson& a = antes[i];
      if (tomada[i] || std::get<2>(a) != std::get<2>(x) || std::get<3>(a) != std::get<3>(x) ||
          std::get<4>(a) != std::get<4>(x))
        continue;
      if (mismaLinea ? std::get<0>(a) != std::get<0>(x) : std::get<6>(a) != std::get<6>(x)) continue;
      tomada[i] = 1;
      return true;
    }
    return false;
  };
  for (const PlacedLesson& x : despues)
    if (!tomar(x, true)) porClaves.push_back(&x);
  for (const PlacedLesson* x : porClaves)
    if (!tomar(*x, false)) nuevas.push_back(*x);
  if (nuevas.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the rebuild put lessons where neither their line nor a lesson alike "
                                          "stood, or in another group or time frame:"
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

bool DataPassTheRebuildsCheck() {
  CopiaSolucion copia;
  if (!copia.Tomar()) return false;
  auto* grabadora = dynamic_cast<platform::RecordingUi*>(&platform::ui());
  const size_t cajas = grabadora ? grabadora->boxes.size() : 0;
  const int r = RegenerarSesiones(false);
  copia.Restaurar();
  RecontarUsosAsigProf();
  if (grabadora) grabadora->boxes.resize(cajas);
  return r == 1;
}

LineChangeUndo::LineChangeUndo(int line) : line_(line), rows_(NumAsigProf), record_(LineasAsig[line]) {
  // The rows in use and a few after them, where a new row goes.
  teacherRows_.assign(AsigProfs, AsigProfs + std::min(NumAsigProf + 8, MaxAsigProf));
}

void LineChangeUndo::Room(int room) {
  room_ = room;
  capacities_.assign(std::begin(Aulas[room].Cuadro), std::end(Aulas[room].Cuadro));
}

void LineChangeUndo::Undo() {
  LineasAsig[line_] = record_;
  if (room_ >= 0) std::copy(capacities_.begin(), capacities_.end(), Aulas[room_].Cuadro);
  std::copy(teacherRows_.begin(), teacherRows_.end(), AsigProfs);
  NumAsigProf = rows_;
}

}  // namespace testsupport
