#include "support/rebuild_check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/rebuild_matching.h"
#include "model/ring_walk.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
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

std::vector<std::string> LessonsNamed(const std::string& text, bool* cut) {
  std::vector<std::string> v;
  if (cut) *cut = false;
  for (size_t p = 0; p < text.size();) {
    const size_t fin = std::min(text.find('\n', p), text.size());
    if (text.compare(p, 3, " - ") == 0) v.push_back(text.substr(p, fin - p));
    if (cut && text.compare(p, 6, "... y ") == 0) *cut = true;
    p = fin + 1;
  }
  std::sort(v.begin(), v.end());
  return v;
}

BeforeRebuild TakeBeforeRebuild() {
  BeforeRebuild b;
  if (UltimaSesion >= 0) b.sessions.assign(Sesiones, Sesiones + UltimaSesion + 1);
  for (int l = 0; l < std::min(NumLineasAsig, MaxLineasAsig); ++l)
    b.lineSubjects.push_back(LineasAsig[l].Id != SinValor ? LineasAsig[l].IndNombreAsig : SinValor);
  b.unit = 2 - MediasHoras;
  return b;
}

namespace {

bool Colocado(const TSesion& x) { return LineaDeSesionValida(x.Linea) && x.Celda >= 0; }

// A placed record's place as the counts of what was taken off see it.
using Sitio = std::tuple<int, int, int>;  // effective group, time frame, cell
Sitio SitioDe(const TSesion& x) { return {ObtenerGrupoSesion(x), x.Marco, x.Celda}; }

std::string Describir(const TSesion& x) {
  return "line " + std::to_string(x.Linea) + " subject " + std::to_string(x.NombreAsig) + " group " +
         std::to_string(ObtenerGrupoSesion(x)) + " teacher " + std::to_string(x.Profesor) + " room " +
         std::to_string(x.Aula) + " frame " + std::to_string(x.Marco) + " cell " + std::to_string(x.Celda) +
         " length " + std::to_string(x.Longitud) + " member " + std::to_string(x.Ordinal) + "/" +
         std::to_string(x.NumPartes);
}

// The lesson an old record belongs to as the warning names it: its
// session's first member, described as it stood.
std::string NombreDe(const BeforeRebuild& b, const TSesion& o) {
  const TSesion* primero = &o;
  if (o.Ordinal != 0) {
    primero = nullptr;
    for (const TSesion& x : b.sessions)
      if (x.Linea == o.Linea && x.IdMultihora == o.IdMultihora && x.Ordinal == 0 &&
          x.Celda == o.Celda - o.Ordinal * o.Longitud)
        primero = &x;
  }
  return primero ? LeccionEnMensaje(*primero, b.unit) : std::string();
}

// Whether the unplaced ring of new session s fits with s where old record o
// stood, with o's chosen teacher and room for the ring's indeterminate
// ones, as the placing judge sees it; nothing is changed.
bool CabeDondeEstaba(int s, const TSesion& o, int unidad) {
  const int celda = o.Celda - (Sesiones[s].DesplBloque + Sesiones[s].Ordinal) * unidad;
  if (celda < 0) return false;
  std::vector<std::tuple<int, int, int>> elegidos;
  RecorrerAnillo(s, [&](int m) {
    TSesion& x = Sesiones[m];
    elegidos.emplace_back(m, x.ProfesorElegido, x.AulaElegida);
    if (x.Profesor == Variable && o.Profesor == Variable) x.ProfesorElegido = o.ProfesorElegido;
    if (x.Aula == Variable && o.Aula == Variable) x.AulaElegida = o.AulaElegida;
    return true;
  });
  // A session of an indeterminate teacher with none chosen is never placed.
  bool falta = false;
  RecorrerAnillo(s, [&](int m) {
    falta = falta || (LineaDeSesionValida(Sesiones[m].Linea) && FaltaProfesor(Sesiones[m]));
    return true;
  });
  const bool cabe = !falta && AnilloCabe(s, celda);
  for (const auto& [m, profesor, aula] : elegidos) {
    Sesiones[m].ProfesorElegido = profesor;
    Sesiones[m].AulaElegida = aula;
  }
  return cabe;
}

// Whether new member m, of a lesson of as many members, may keep old
// record j's lesson (b.sessions[j]): a lesson of several units is kept
// whole or not at all. A fixed block keeps its layout: on its own line a
// record of it goes only to a ring of as many members as its own (a block
// laid out otherwise is another block, whose lessons go); on another line,
// where its keys went, to any.
bool PuedeTomar(int m, size_t j, const BeforeRebuild& b) {
  const TSesion& x = Sesiones[m];
  const TSesion& y = b.sessions[j];
  if (x.NumPartes != y.NumPartes) return false;
  if (y.NCon == SinValor || x.Linea != y.Linea) return true;
  int nuevos = 0, viejos = 0;
  RecorrerAnillo(m, [&](int) { return ++nuevos < 1000; });
  for (size_t k = j;;) {
    ++viejos;
    const int sig = b.sessions[k].Siguiente;
    if (sig < 0 || static_cast<size_t>(sig) >= b.sessions.size() || static_cast<size_t>(sig) == j || viejos >= 1000)
      break;
    k = static_cast<size_t>(sig);
  }
  return nuevos == viejos;
}

// Whether every other real member of the ring of new session s, placed
// where s would stand at old record o's cell, would keep a lesson the
// rebuild took off: each member takes an old record of its own, other than
// o, at its cell, that the rebuild's table of preferences lets it keep, and
// no place gets back more records than it lost. A ring with a member no
// such record admits would put a lesson where its group held none, or of a
// subject it did not have there, or one more lesson than its group had
// there: the rebuild may leave it unplaced.
bool OtrosMiembrosJustificados(int s, size_t indiceO, const BeforeRebuild& b, std::map<Sitio, int> cuenta) {
  const TSesion& o = b.sessions[indiceO];
  const int celda = o.Celda - (Sesiones[s].DesplBloque + Sesiones[s].Ordinal) * b.unit;
  --cuenta[SitioDe(o)];
  // For each other member, the old records that may stand for it.
  std::vector<std::vector<size_t>> candidatos;
  bool todos = true;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    if (m == s || !LineaDeSesionValida(x.Linea)) return true;
    const int celdaM = celda + (x.DesplBloque + x.Ordinal) * b.unit;
    std::vector<size_t> v;
    for (size_t j = 0; j < b.sessions.size(); ++j) {
      const TSesion& y = b.sessions[j];
      if (j != indiceO && Colocado(y) && y.Celda == celdaM && AsignacionAnillos::FilaDeMiembro(x, y, false) != 0 &&
          PuedeTomar(m, j, b))
        v.push_back(j);
    }
    todos = !v.empty();
    candidatos.push_back(std::move(v));
    return todos;
  });
  if (!todos) return false;
  // A ring has few members: try every way of giving each its own record.
  std::vector<bool> usado(b.sessions.size(), false);
  std::function<bool(size_t)> asignar = [&](size_t k) {
    if (k == candidatos.size()) return true;
    for (size_t j : candidatos[k]) {
      int& c = cuenta[SitioDe(b.sessions[j])];
      if (usado[j] || c <= 0) continue;
      usado[j] = true;
      --c;
      const bool bien = asignar(k + 1);
      ++c;
      usado[j] = false;
      if (bien) return true;
    }
    return false;
  };
  return asignar(0);
}

}  // namespace

::testing::AssertionResult CheckRebuildFollowsTheRule(const BeforeRebuild& before, size_t firstBox) {
  // (i) where the placed records stand.
  std::map<std::tuple<int, int, int>, std::vector<int>> asignaturasAntes;  // group, frame, cell: subjects
  std::map<Sitio, int> cuenta;  // records of before less records of after
  for (const TSesion& o : before.sessions) {
    if (!Colocado(o)) continue;
    ++cuenta[SitioDe(o)];
    for (int c = o.Celda; c < o.Celda + o.Longitud; ++c)
      asignaturasAntes[{ObtenerGrupoSesion(o), o.Marco, c}].push_back(o.NombreAsig);
  }
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Colocado(x)) continue;
    --cuenta[SitioDe(x)];
    const bool asignaturaCambiada =
        static_cast<size_t>(x.Linea) >= before.lineSubjects.size() ||
        before.lineSubjects[static_cast<size_t>(x.Linea)] != LineasAsig[x.Linea].IndNombreAsig;
    for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) {
      const auto a = asignaturasAntes.find({ObtenerGrupoSesion(x), x.Marco, c});
      if (a == asignaturasAntes.end())
        return ::testing::AssertionFailure() << "(i) a lesson stands where its group and time frame held none: "
                                             << Describir(x);
      if (!asignaturaCambiada && std::find(a->second.begin(), a->second.end(), x.NombreAsig) == a->second.end())
        return ::testing::AssertionFailure()
               << "(i) a lesson stands where its group held only other subjects: " << Describir(x);
    }
  }

  // (ii) a record taken off whose lesson a new session still free could
  // have kept.
  std::vector<std::string> permitidos, exigidos;
  for (size_t io = 0; io < before.sessions.size(); ++io) {
    const TSesion& o = before.sessions[io];
    if (!Colocado(o) || cuenta[SitioDe(o)] <= 0) continue;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!LineaDeSesionValida(x.Linea) || x.Celda >= 0 || x.Longitud != o.Longitud || x.Ordinal != o.Ordinal ||
          x.NumPartes != o.NumPartes || x.NombreAsig != o.NombreAsig || x.Grupo != o.Grupo)
        continue;
      if (x.Linea != o.Linea && (x.Profesor != o.Profesor || x.Aula != o.Aula)) continue;
      if (!PuedeTomar(s, io, before)) continue;
      if (OtrosMiembrosJustificados(s, io, before, cuenta) && CabeDondeEstaba(s, o, before.unit))
        return ::testing::AssertionFailure() << "(ii) a lesson was taken off while a session with its keys stays "
                                                "unplaced and fits where it stood: "
                                             << Describir(o) << "; free: " << Describir(x) << " (session " << s
                                             << ")";
    }
  }

  // (iii) what the warning names: the lessons of the records taken off,
  // those of a place that lost every record it had without fail.
  std::map<Sitio, int> antesEn;
  for (const TSesion& o : before.sessions)
    if (Colocado(o)) ++antesEn[SitioDe(o)];
  for (const TSesion& o : before.sessions) {
    if (!Colocado(o) || cuenta[SitioDe(o)] <= 0) continue;
    std::string n = NombreDe(before, o);
    if (n.empty()) continue;
    permitidos.push_back(n);
    if (cuenta[SitioDe(o)] >= antesEn[SitioDe(o)]) exigidos.push_back(n);
  }
  const bool quitadas = std::any_of(cuenta.begin(), cuenta.end(), [](const auto& c) { return c.second > 0; });
  std::vector<std::string> nombradas;
  bool acotada = false;
  size_t avisos = 0;
  if (auto* grabadora = dynamic_cast<platform::RecordingUi*>(&platform::ui()))
    for (size_t k = firstBox; k < grabadora->boxes.size(); ++k) {
      const std::string& texto = grabadora->boxes[k].text;
      if (texto.find("debido a los cambios efectuados en los datos") == std::string::npos) continue;
      ++avisos;
      bool cortada = false;
      for (std::string& n : LessonsNamed(texto, &cortada)) nombradas.push_back(std::move(n));
      acotada = acotada || cortada;
    }
  if (quitadas != (avisos > 0))
    return ::testing::AssertionFailure() << "(iii) " << (quitadas ? "lessons were taken off with no warning"
                                                                  : "a warning with no lesson taken off")
                                         << ":" << ::testing::PrintToString(permitidos);
  for (const std::string& n : nombradas)
    if (std::find(permitidos.begin(), permitidos.end(), n) == permitidos.end())
      return ::testing::AssertionFailure() << "(iii) the warning names a lesson not taken off:" << n
                                           << "\n  taken off:" << ::testing::PrintToString(permitidos);
  if (!acotada)
    for (const std::string& n : exigidos)
      if (std::find(nombradas.begin(), nombradas.end(), n) == nombradas.end())
        return ::testing::AssertionFailure() << "(iii) the warning does not name a lesson taken off:" << n
                                             << "\n  named:" << ::testing::PrintToString(nombradas);

  // (iv)
  if (auto r = CheckRebuildsMoveNothing(true); !r) return ::testing::AssertionFailure() << "(iv) " << r.message();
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
