// A long random sequence of what a user does to a generated timetable by
// hand, through the functions the views, the information panel and the
// generation dialog call: paste, drag, cut, fix and mark, rotation, the
// exchange of bands and of teachers, the panel's reassignment, split,
// "Poner no colocadas", "Mover marcadas", "Poner desplazadas" after the
// change viewer's answer, a column of a flexible connection taken off by
// hand, the rebuild after a change of the data or over unchanged data, and
// the structure editor's insertion and deletion of a day or an hour through
// its dialog, followed by what the parameters dialog does after it
// (AjustarHorasVistas). The change viewer and the room question are
// answered at random through the modal helper. Over small schools with a
// connection, a flexible connection, an indeterminate-teacher line, a
// two-room line, two lines alike in subject, group, teacher and room and a
// cut, in five shapes (plain, two frames, half hours,
// both, and both with a second flexible connection of half-hour lengths
// across the frames). Every school has period tables; in half-hour mode
// each hour is split into two halves of its own time.
//
// After every step: the occupancy checker, every placed member on its
// ring's day (placing writes no cell past it), no group, teacher or room in
// two places at once by the clock times of the period tables (across the
// frames too), each frame's periods in order, the use counters, every
// line's sessions all there once; a refused or impossible change leaves
// every session as it was; a ring taken off without the viewer shown, or
// not listed for "Poner desplazadas", is a fault. A rebuild over unchanged
// data gives every session back as it was (its solution's canonical form
// unchanged) and says nothing, also with the records in another order,
// each ring's members reversed; the structure editor moves every placed
// session with its day and hour and takes off only the rings that lay in a
// deleted hour or day. A change of a line's teacher is sometimes left
// unrebuilt for a later step (a run, a structure edit, the look at the
// views before a save); a structure edit cancelled at its question leaves
// it so. Every other step, the exchange of teachers and the panel's
// reassignment over the lines of the connections included, leaves the
// timetable as its data build it: a rebuild over the data as they are
// then moves no session, changes no lesson's group or time frame and drops
// no flag, and a second rebuild over the data as the first left them moves
// nothing (both are made aside and undone, so that the sequence goes on
// from what the step left). Over data changed and not rebuilt yet, and in
// the views' rebuild over changed data, a rebuild keeps every lesson on its
// line at its cell, in its group and frame, or takes it off. An
// exchange of teachers over a connection rebuilds the sessions itself and
// asks before the lessons that then lose their place go, naming them; its
// question is answered by turns. Every 150 steps (40 in the school
// whose room two frames share) the document is saved and opened again,
// with its settings file or, every other time, without it, and must come
// back as it was (without the settings file the default period times hold;
// a ring those times make clash may be taken off).
//
// Before each save, and after every step with TESALUMA_PROCESO_NUEVO=1, a
// new process reads the document, prepares its data in full and rebuilds,
// and finds what it holds unchanged.
//
// TESALUMA_SEMILLA_OPERACIONES sets the seed (added to the shape's number),
// TESALUMA_PASOS_OPERACIONES the steps per shape.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "editors/core/data_validation.h"
#include "generation/change_viewer.h"
#include "generation/core/run_start.h"
#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/manual_placement.h"
#include "generation/engine/run_loops.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/solution_canonical.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "shell/structure_form.h"
#include "support/fresh_process.h"
#include "support/frame_rooms.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/rebuild_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/drag_moves.h"
#include "views/core/reassignment.h"
#include "views/core/session_exchange.h"
#include "views/core/view_state.h"
#include "views/room_choice.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

constexpr int PasosPorForma = 2000;  // six shapes: 12,000 steps
// The school with a room that two frames share is saved and opened again
// more often: what placing lets in there, opening must keep.
int PasosEntreGuardados(FeaturesVariant v) { return v == FeaturesVariant::TwoFramesRoomOfTwo ? 40 : 150; }

uint32_t Semilla(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_OPERACIONES");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 4901u) + static_cast<uint32_t>(v);
}
int Pasos() {
  const char* s = std::getenv("TESALUMA_PASOS_OPERACIONES");
  return s ? std::atoi(s) : PasosPorForma;
}

bool Real(int s) { return s >= 0 && s <= UltimaSesion && LineaDeSesionValida(Sesiones[s].Linea); }

// The anchors of the placed (or unplaced) rings.
std::vector<int> Anillos(bool colocados) {
  std::vector<int> r;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Real(s) && BuscarPrimerMiembro(s) == s && (CeldaDeAnillo(s) >= 0) == colocados) r.push_back(s);
  return r;
}

// What every operation must keep, or give back when it is refused.
struct TEstado {
  int celda;
  uint8_t banderas;
  int aulaElegida;  // of a several-room member
  bool operator==(const TEstado&) const = default;
};
std::vector<TEstado> Foto() {
  std::vector<TEstado> f;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    // A gap of a flexible connection (a member of no line) is never placed:
    // the user never sees or moves it, and its flags follow whichever
    // operation last walked its ring.
    f.push_back({x.Celda, static_cast<uint8_t>(Real(s) ? x.Estado & (SesFija | SesMarcada) : 0),
                 x.Aula == Variable && x.Celda >= 0 ? x.AulaElegida : -1});
  }
  return f;
}

// The sessions whose cell, flags or room differ, for a failure's message.
std::string Diferencias(const std::vector<TEstado>& antes, const std::vector<TEstado>& despues) {
  std::string t;
  for (size_t i = 0; i < antes.size() && i < despues.size(); ++i)
    if (!(antes[i] == despues[i]))
      t += "session " + std::to_string(i) + ": cell " + std::to_string(antes[i].celda) + " -> " +
           std::to_string(despues[i].celda) + ", flags " + std::to_string(antes[i].banderas) + " -> " +
           std::to_string(despues[i].banderas) + ", room " + std::to_string(antes[i].aulaElegida) + " -> " +
           std::to_string(despues[i].aulaElegida) + (Real(static_cast<int>(i)) ? "" : " (not of a line)") + "\n";
  return t;
}

// The placement of every session, known by its line and, in a connection,
// by its grid column: a rebuild may order the rings anew. celda gives the
// cell each session is expected at.
using Colocaciones = std::vector<std::tuple<int, int, int>>;
template <class Celda>
Colocaciones ColocacionesDe(Celda celda) {
  Colocaciones v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (!Real(s)) continue;
    const TSesion& x = Sesiones[s];
    v.emplace_back(x.Linea, x.NCon != SinValor || x.NConFlex != SinValor ? x.ColumnaConexion : -1, celda(s));
  }
  std::sort(v.begin(), v.end());
  return v;
}

// Whether the placements now are those expected (entries with cell -2
// stand for none), each of the rings cut in two (partidas, their other
// entries -2) either at its place or taken off.
bool Cuadran(const Colocaciones& ahora, const Colocaciones& esperadas, const Colocaciones& partidas) {
  std::vector<std::tuple<int, int, int>> quedan = ahora;
  auto quitar = [&](const std::tuple<int, int, int>& x) {
    auto it = std::find(quedan.begin(), quedan.end(), x);
    if (it == quedan.end()) return false;
    quedan.erase(it);
    return true;
  };
  for (const auto& x : esperadas)
    if (std::get<2>(x) != -2 && !quitar(x)) return false;
  for (const auto& [linea, columna, celda] : partidas)
    if (celda != -2 && !quitar({linea, columna, celda}) && !quitar({linea, columna, NoColocada})) return false;
  return quedan.empty();
}

std::string Mostrar(const Colocaciones& v) {
  std::string t;
  for (const auto& [linea, columna, celda] : v)
    if (celda != -2) t += " " + std::to_string(linea) + "/" + std::to_string(columna) + "@" + std::to_string(celda);
  return t;
}

// The placed members by line and cell, sorted.
std::vector<std::pair<int, int>> MiembrosColocados() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Real(s) && Sesiones[s].Celda >= 0) v.emplace_back(Sesiones[s].Linea, Sesiones[s].Celda);
  std::sort(v.begin(), v.end());
  return v;
}

// Every ring closes, and every line has its hours in its sessions.
::testing::AssertionResult LineasEnteras() {
  std::vector<int> horas(static_cast<size_t>(MaxLineasAsig), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    int m = s, pasos = 0;
    do {
      m = Sesiones[m].Siguiente;
    } while (m != s && m >= 0 && m <= UltimaSesion && ++pasos <= UltimaSesion + 1);
    if (m != s) return ::testing::AssertionFailure() << "the ring of " << s << " does not close";
    if (Real(s)) horas[static_cast<size_t>(Sesiones[s].Linea)] += Sesiones[s].Longitud;
  }
  for (int l = 0; l < NumLineasAsig; ++l)
    if (LineasAsig[l].Id != SinValor && horas[static_cast<size_t>(l)] != ConvertirHora(LineasAsig[l].NHORAS))
      return ::testing::AssertionFailure() << "line " << l << " has " << horas[static_cast<size_t>(l)]
                                           << " half hours in its sessions, " << LineasAsig[l].NHORAS << " hours";
  return ::testing::AssertionSuccess();
}

class Operaciones {
 public:
  Operaciones(const testsupport::FeaturesSchool& f, int gemela, uint32_t semilla) : f_(f), azar_(semilla) {
    sueltas_ = f.tiny.lineas;
    sueltas_.push_back(gemela);
    for (int l : {f.lineaIndeterminada, f.lineaVariasAulas}) sueltas_.push_back(l);
    for (int l : f.lineasMedias) sueltas_.push_back(l);
    conexionesFlexibles_ = {f.conexionFlexible};
    if (!f.lineasFlexibleMedias.empty()) conexionesFlexibles_.push_back(f.conexionFlexibleMedias);
  }

  int Numero(int n) { return n <= 0 ? 0 : static_cast<int>(azar_() % static_cast<uint32_t>(n)); }
  template <class T>
  const T& Uno(const std::vector<T>& v) {
    return v[static_cast<size_t>(Numero(static_cast<int>(v.size())))];
  }

  // The dialogs a step shows, answered at random.
  int Dialogo(QDialog& d) {
    auto pulsar = [&](QPushButton* b) {
      b->click();
      return d.result();
    };
    if (auto* v = qobject_cast<generation::TFormVerCambios*>(&d)) {
      ++visores;
      std::vector<QPushButton*> botones{v->BNoPoner};
      for (QPushButton* b : {v->BPoner, v->BPonerDesplazadas})
        if (b->isVisibleTo(v)) botones.push_back(b);
      return pulsar(Uno(botones));
    }
    if (auto* a = qobject_cast<views::TFormSelecAula*>(&d)) {
      const int k = Numero(4);
      if (k == 0 || !a->BOK->isVisibleTo(a)) return pulsar(a->BCancelar);
      a->CBCualquiera->setChecked(k == 1);
      if (k > 1 && a->CBAula->count() > 0) a->CBAula->setCurrentIndex(Numero(a->CBAula->count()));
      return pulsar(a->BOK);
    }
    ADD_FAILURE() << "an unexpected dialog: " << d.objectName().toStdString();
    return 0;
  }

  // One step; returns what it did. manual: a change by hand whose answer is
  // in respuesta (2 refused or impossible) and whose own ring is propio.
  std::string Paso() {
    manual = false;
    respuesta = 0;
    propio = -1;
    visores = 0;
    reconstruida = false;
    reconstruidaConCambios = false;
    preguntada = false;
    sinAviso = false;
    fallo.clear();
    const int k = Numero(100);
    // (Runs and rebuilds are the slow steps; the sequence of the engine's
    // operations takes them much more often.)
    if (k < 20) return Pegar();
    if (k < 36) return Arrastrar();
    if (k < 47) return Cortar();
    if (k < 56) return Marcar();
    if (k < 65) return Permutar();
    if (k < 74) return Bandas();
    if (k < 79) return IntercambioProfesores();
    if (k < 87) return Reasignar();
    if (k < 89) return Disgregar();
    if (k < 93) return Generar();
    if (k < 95) return ColumnaFlexible();
    if (k < 98) return Regenerar();
    return Estructura();
  }

  // "Poner desplazadas (Generar)": the generation dialog's Generar in that mode.
  void PonerDesplazadas() {
    generation::PrepararEntrada("PonerDesplazadas");
    generation::EstadoGeneracion = generation::GenEnMarcha;
    datosCambiados = false;
    if (generation::PrepararRegeneracion() != 1) return;
    generation::SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(generation::BuclePonerDesplazadas, 3);
  }

  bool manual = false;
  int respuesta = 0;
  int propio = -1;
  int visores = 0;
  // The step rebuilt the sessions (an exchange of teachers over a
  // connection): the records stand in another order, and the rings the
  // rebuild took off were named in its question (preguntada) rather than
  // in the viewer.
  bool reconstruida = false;
  bool preguntada = false;
  // The step was the views' rebuild over changed data.
  bool reconstruidaConCambios = false;
  // A step that must show no message (a rebuild over unchanged data, a
  // structure change), and what a step found wrong.
  bool sinAviso = false;
  std::string fallo;
  // The data changed since the sessions were last rebuilt (an exchange of
  // teachers changes the lines' teachers): the next rebuild is over changed
  // data, and may lay a flexible connection out anew.
  bool datosCambiados = false;

 private:
  // A member of a placed ring, with the frame its group's timetable shows.
  int MiembroColocado() {
    const std::vector<int> puestos = Anillos(true);
    if (puestos.empty()) return -1;
    std::vector<int> miembros;
    RecorrerAnillo(Uno(puestos), [&](int m) {
      if (Real(m) && Sesiones[m].Celda >= 0 && ObtenerGrupoSesion(Sesiones[m]) >= 0) miembros.push_back(m);
      return true;
    });
    if (miembros.empty()) return -1;
    const int m = Uno(miembros);
    MarcoMostrado = Sesiones[m].Marco;
    return m;
  }
  int CeldaAzar() { return Numero(NumDias * NumHoras * 2) & (MediasHoras ? ~0 : ~1); }

  std::string Pegar() {
    // Mostly an unplaced ring; a placed one brings another of its line.
    const std::vector<int> libres = Anillos(false);
    int s = -1;
    if (!libres.empty() && Numero(5) > 0) s = Uno(libres);
    if (s < 0 && (s = MiembroColocado()) < 0) return "paste: nothing";
    const int celda = CeldaAzar();
    int dia = DiaDeCelda(celda), franja = FranjaDeCelda(celda);
    // As the view's Pegar: the copied member lands on the cursor cell.
    const int e = (Sesiones[s].DesplBloque + Sesiones[s].Ordinal) * (2 - MediasHoras);
    if (e > 0 && franja - e >= 0) franja -= e;
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    SesionEditada = SesionCopiada = s;
    TextoCopiado.Celda = -1;
    manual = true;
    respuesta = generation::PegarSesion(dia, franja);
    if (respuesta != 2 && respuesta != 1 && AccederSesion(SesionCopiada))
      EXPECT_GE(CeldaDeAnillo(SesionCopiada), 0) << "a paste reported as made left its ring unplaced";
    propio = SesionCopiada;
    return "paste " + std::to_string(s) + " at " + std::to_string(dia) + "," + std::to_string(franja) + " -> " +
           std::to_string(respuesta);
  }

  std::string Arrastrar() {
    const int m = MiembroColocado();
    if (m < 0) return "drag: nothing";
    views::EntidadOrigen = ObtenerGrupoSesion(Sesiones[m]);
    views::DiaOrigen = DiaDeCelda(Sesiones[m].Celda);
    views::FranjaOrigen = FranjaDeCelda(Sesiones[m].Celda);
    views::AgarrarCelda(Grupos);
    const int celda = CeldaAzar();
    manual = true;
    bool lanzada = false;
    respuesta = views::MoverAgarrado(
        Grupos, DiaDeCelda(celda), FranjaDeCelda(celda), [](int d, int f) { return generation::PegarSesion(d, f); },
        [&](const char*) { lanzada = true; });
    if (lanzada) respuesta = 6;
    return "drag " + std::to_string(m) + " to " + std::to_string(celda) + " -> " + std::to_string(respuesta);
  }

  std::string Cortar() {
    const int m = MiembroColocado();
    if (m < 0) return "cut: nothing";
    propio = m;
    if (Numero(2)) {
      QuitarSesionCelda(Grupos, ObtenerGrupoSesion(Sesiones[m]), DiaDeCelda(Sesiones[m].Celda),
                        FranjaDeCelda(Sesiones[m].Celda), -1);
      return "cut the cell of " + std::to_string(m);
    }
    // Cortar with the information panel's session current.
    QuitarSesion(m);
    RecontarUsosAsigProf();
    return "cut the current " + std::to_string(m);
  }

  std::string Marcar() {
    const int m = MiembroColocado();
    if (m < 0) return "fix: nothing";
    const int g = ObtenerGrupoSesion(Sesiones[m]);
    const int dia = DiaDeCelda(Sesiones[m].Celda), franja = FranjaDeCelda(Sesiones[m].Celda);
    switch (Numero(5)) {
      case 0: AlternarFija(Grupos, g, dia, franja); return "fix " + std::to_string(m);
      case 1: AlternarMarcada(Grupos, g, dia, franja); return "mark " + std::to_string(m);
      case 2: FijarTodo(Grupos, g, dia, franja); return "fix all of group " + std::to_string(g);
      case 3: MarcarTodo(Grupos, g, dia, franja); return "mark all of group " + std::to_string(g);
      default: AlternarMarcada(Grupos, g, dia, franja); return "mark " + std::to_string(m);
    }
  }

  std::string Permutar() {
    std::string que = "rotate";
    for (int i = 2 + Numero(3); i > 0; --i) {
      const int m = MiembroColocado();
      if (m < 0) break;
      views::MarcarPermutacion(m, Sesiones[m].Celda);
      que += " " + std::to_string(m);
    }
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    manual = true;
    respuesta = views::Permutar(generation::EnlacesColocacion.MostrarCambiosMovimiento);
    return que + " -> " + std::to_string(respuesta);
  }

  std::string Abrev(const TRecurso* tabla, int n) { return AbrevEntidad(tabla, n, Numero(n)); }

  std::string Bandas() {
    views::TBandas b;
    const bool dias = Numero(2), horas = !dias || Numero(2);
    if (dias) b.dia1 = Numero(NumDias), b.dia2 = Numero(NumDias);
    if (horas) b.hora1 = Numero(NumHoras), b.hora2 = Numero(NumHoras);
    if (Numero(3) == 0) b.prof = Abrev(model::Profesores, NumProfesores);
    if (Numero(2)) b.grupo = Abrev(Grupos, NumGrupos);
    if (Numero(6) == 0) b.aula = Abrev(Aulas, NumAulas);
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    manual = true;
    respuesta = views::IntercambiarBandas(b, generation::EnlacesColocacion.MostrarCambiosMovimiento);
    if (respuesta < 0) respuesta = 0;
    return "bands " + std::to_string(b.dia1) + "," + std::to_string(b.hora1) + " with " + std::to_string(b.dia2) +
           "," + std::to_string(b.hora2) + " for " + b.prof + " " + b.grupo + " " + b.aula + " -> " +
           std::to_string(respuesta);
  }

  std::string IntercambioProfesores() {
    std::vector<int> lineas;
    for (int l = 0; l < NumLineasAsig; ++l)
      if (LineasAsig[l].Id != SinValor && IndiceValido(LineasAsig[l].IndProfesor)) lineas.push_back(l);
    const int a = Uno(lineas), c = Uno(lineas);
    if (LineasAsig[a].IndProfesor == LineasAsig[c].IndProfesor) return "teachers: the same";
    auto texto = [](int l) {
      const TLineaAsig& x = LineasAsig[l];
      return views::TLineaTexto{std::string(NombresAsig[x.IndNombreAsig].ABREV), x.GRUP, x.PROF};
    };
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    manual = true;
    // A question before lessons lose their place, answered by turns
    // (without a draw of the sequence).
    auto* grabadora = dynamic_cast<platform::RecordingUi*>(&platform::ui());
    const bool aceptar = (a + c + NumDias) % 2 == 0;
    if (grabadora) grabadora->answers.push_back(aceptar ? platform::Answer::Ok : platform::Answer::Cancel);
    respuesta = views::IntercambiarProfesores(texto(a), texto(c), generation::EnlacesColocacion.MostrarCambiosMovimiento);
    if (respuesta < 0) respuesta = 0;
    std::string que = "teachers of lines " + std::to_string(a) + " and " + std::to_string(c) + " -> " + std::to_string(respuesta);
    if (grabadora) {
      for (const auto& caja : grabadora->boxes)
        if (caja.buttons == platform::Buttons::OkCancel) {
          preguntada = true;
          que += aceptar ? ", asked, Aceptar" : ", asked, Cancelar";
        }
      grabadora->answers.clear();
    }
    // Over a connection the exchange kept rebuilds the sessions.
    for (int s = 0; s <= UltimaSesion && respuesta != 2; ++s)
      if ((Sesiones[s].Linea == a || Sesiones[s].Linea == c) &&
          (Sesiones[s].NCon != SinValor || Sesiones[s].NConFlex != SinValor))
        reconstruida = true;
    return que;
  }

  // The panel's reassignment combos (and Copiar) on a ring, placed or not.
  std::string Reasignar() {
    const std::vector<int> todos = Anillos(Numero(3) > 0);
    if (todos.empty()) return "reassign: nothing";
    const int s = Uno(todos);
    const TSesion& x = Sesiones[s];
    views::TReasignacion r;
    r.labProf = IndiceValido(x.Profesor == Variable ? x.ProfesorElegido : x.Profesor)
                    ? AbrevEntidad(model::Profesores, MaxProfesores, x.Profesor == Variable ? x.ProfesorElegido : x.Profesor)
                    : "";
    r.labGrup = IndiceValido(x.Grupo) ? AbrevEntidad(Grupos, MaxGrupos, x.Grupo) : "";
    r.labAula = IndiceValido(x.Aula == Variable ? x.AulaElegida : x.Aula)
                    ? AbrevEntidad(Aulas, MaxAulas, x.Aula == Variable ? x.AulaElegida : x.Aula)
                    : "";
    r.prof = Numero(2) ? Abrev(model::Profesores, NumProfesores) : (Numero(2) ? r.labProf : "");
    // Any group, of either time frame, as the panel's combo offers them.
    if (Numero(5) == 0) r.grupo = Abrev(Grupos, NumGrupos);
    r.aula = Numero(4) == 0 ? Abrev(Aulas, NumAulas) : "";
    r.saltarAulaVacia = true;
    r.conflictoAulaMismaColumna = true;
    manual = true;
    propio = s;
    respuesta = views::ReasignarAnillo(
        s, r, [](int d, int f) { return generation::PegarSesion(d, f); },
        [this](const std::string&) { return Numero(2) == 0; });
    return "reassign " + std::to_string(s) + " to " + r.prof + " " + r.grupo + " " + r.aula + " -> " +
           std::to_string(respuesta);
  }

  std::string Disgregar() {
    const int s = Numero(UltimaSesion + 1);
    DisgregarSesion(s);
    return "split " + std::to_string(s);
  }

  std::string Generar() {
    generation::Potencia = static_cast<uint8_t>(1 + Numero(2));
    const char* modo = Numero(2) ? "PonerNoColocadas" : "MoverMarcadas";
    generation::PrepararEntrada(modo);
    generation::EstadoGeneracion = generation::GenEnMarcha;
    datosCambiados = false;
    if (generation::PrepararRegeneracion() != 1) return std::string("run ") + modo + ": not prepared";
    generation::SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(modo[0] == 'P' ? generation::BuclePonerNoColocadas : generation::BucleMoverMarcadas,
                                3);
    return std::string("run ") + modo;
  }

  // A change of the data of a line outside the connections, and the
  // sessions rebuilt over it, as the views do when they are shown again.
  std::string Regenerar() {
    const int l = Uno(sueltas_);
    TLineaAsig& linea = LineasAsig[l];
    std::string que = "unchanged";
    bool nombrados = false;  // a named teacher changed for another
    testsupport::LineChangeUndo deshacer(l);
    switch (Numero(4)) {
      case 0: {
        const char* profes[] = {"PR1", "PR2", "PR3", "PR4", "*"};
        const bool antes = linea.PROF[0] != '*';
        std::strcpy(linea.PROF, profes[Numero(5)]);
        nombrados = antes && linea.PROF[0] != '*';
        que = std::string("teacher ") + linea.PROF;
        break;
      }
      case 1: {
        const char* aulas[] = {"A1", "A2", "LAB"};
        std::memset(linea.AULA, 0, sizeof linea.AULA);
        std::strcpy(linea.AULA[0], aulas[Numero(3)]);
        if (Numero(3) == 0) std::strcpy(linea.AULA[1], aulas[Numero(3)]);
        que = std::string("room ") + linea.AULA[0] + " " + linea.AULA[1];
        break;
      }
      case 2: {
        const int a = Numero(NumAulas);
        const int desde = Numero(NumDias * NumHoras * 2 - 4);
        const char c = ".12z"[Numero(4)];
        deshacer.Room(a);
        for (int k = desde; k < desde + 4; ++k) Aulas[a].Cuadro[k] = c;
        que = std::string("room capacity ") + c;
        break;
      }
      default:
        break;
    }
    // A change the data check refuses (it runs with validation on, as in
    // the program, and the school's data passed it) is undone, as the user
    // does whom the rebuild shows the errors.
    if (que != "unchanged" && !testsupport::DataPassTheRebuildsCheck()) {
      deshacer.Undo();
      return "line " + std::to_string(l) + " " + que + ": the data check refuses it, undone";
    }
    // A named teacher changed for another is sometimes left for a later
    // step to rebuild, as when the views are not shown again at once: a
    // run, a structure edit or the look at the views before a save.
    if (nombrados && Numero(3) == 0) {
      datosCambiados = true;
      shell::SesionesActualizadas = 0;
      return "line " + std::to_string(l) + " " + que + ", not rebuilt yet";
    }
    if (que == "unchanged" && datosCambiados) que = "data changed before";
    return "rebuild (line " + std::to_string(l) + " " + que + ") " + Reconstruir(que == "unchanged");
  }

  // The views' rebuild; over unchanged data it must give every session
  // back as it was (placement, flags, chosen room, line, split, parts and
  // multi-hour id), whatever the order of the records: a third of the time
  // they are first laid out as another document with the same timetable
  // may hold them, the rings shuffled and, half the time, each ring's
  // members in reverse order.
  std::string Reconstruir(bool igual) {
    views::VaciarListaPermutacion();
    datosCambiados = false;
    const std::vector<TEstado> antes = Foto();
    const std::string solucion = SolucionCanonica();
    const bool reordenar = igual && Numero(3) == 0;
    std::string que;
    if (reordenar) {
      std::vector<int> orden(static_cast<size_t>(UltimaSesion + 1));
      std::iota(orden.begin(), orden.end(), 0);
      std::shuffle(orden.begin(), orden.end(), azar_);
      const bool invertidos = Numero(2);
      testsupport::ReorderRings(orden, invertidos);
      que = invertidos ? "records shuffled and reversed, " : "records shuffled, ";
    }
    const int r = RegenerarSesiones();
    reconstruidaConCambios = !igual && r == 1;
    if (igual) {
      sinAviso = true;
      const std::vector<TEstado> despues = Foto();
      if (r != 1)
        fallo = "a rebuild over unchanged data failed";
      else if (!reordenar && !(despues == antes))
        fallo = "a rebuild over unchanged data changed placements\n" + Diferencias(antes, despues);
      else if (SolucionCanonica() != solucion)
        fallo = "a rebuild over unchanged data changed the sessions (their lines, splits, parts or multi-hour ids)";
    }
    return que + std::to_string(r);
  }

  // One column of a flexible connection taken off by hand (the panel's
  // Cortar on one of its sessions), the others left where they are; half
  // the time the views rebuild the sessions over it at once.
  std::string ColumnaFlexible() {
    const int conexion = Uno(conexionesFlexibles_);
    std::vector<int> puestas;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Real(s) && Sesiones[s].NConFlex == conexion && Sesiones[s].Celda >= 0) puestas.push_back(s);
    if (puestas.empty()) return "flexible column: none placed";
    const int s = Uno(puestas);
    const std::string que = "flexible connection " + std::to_string(conexion) + " column " +
                            std::to_string(Sesiones[s].ColumnaConexion) + " off";
    QuitarSesion(s);
    RecontarUsosAsigProf();
    if (Numero(2)) return que;
    return que + ", rebuild" + (datosCambiados ? " (data changed before) " + Reconstruir(false)
                                               : " (unchanged) " + Reconstruir(true));
  }

  // The structure editor: a day or an hour inserted or deleted through the
  // dialog's list and button, then the views' hours and the period tables
  // fitted to the new day as the parameters dialog does when the editor
  // closes with OK; the week kept between 4 and 6 days of 5 to 8 hours.
  // Every placed session keeps its day and hour; the rings with a member in
  // a deleted day or hour are taken off, and nothing else, unless the
  // editor asked first, naming the rings that would lose their place (a
  // room whose cells hold more in the other frame): then those may go when
  // the answer is Aceptar, and Cancelar leaves the document as it was.
  std::string Estructura() {
    const bool dia = Numero(2) == 0;
    bool cortada = false;
    const int n = dia ? NumDias : NumHoras, menos = dia ? 4 : 5, mas = dia ? 6 : 8;
    const bool insertar = n <= menos || (n < mas && Numero(2));
    const int a = Numero(insertar ? n + 1 : n);
    const int nuevoDia = 2 * (NumHoras + (dia ? 0 : insertar ? 1 : -1));
    auto mover = [&](int celda) {
      if (celda < 0) return NoColocada;
      int d = DiaDeCelda(celda), k = FranjaDeCelda(celda);
      if (dia) {
        if (!insertar && d == a) return NoColocada;
        d = insertar ? (d >= a ? d + 1 : d) : (d > a ? d - 1 : d);
      } else {
        if (!insertar && k / 2 == a) return NoColocada;
        k = insertar ? (k >= 2 * a ? k + 2 : k) : (k >= 2 * a + 2 ? k - 2 : k);
      }
      return d * nuevoDia + k;
    };
    // A ring with a member in what is deleted goes whole. A ring that a new
    // hour cuts in two is split there, so that its parts move apart, or,
    // where it cannot be split (a flexible connection keeps its rings; the
    // columns of a connection may cross), taken off with a message: either
    // is right for it.
    std::vector<int> celdas(static_cast<size_t>(UltimaSesion + 1), NoColocada);
    std::vector<char> partida(static_cast<size_t>(UltimaSesion + 1), 0);
    for (int s = 0; s <= UltimaSesion; ++s) {
      if (!Real(s) || Sesiones[s].Celda < 0) continue;
      bool entero = true, antes = false, despues = false;
      RecorrerAnillo(s, [&](int m) {
        if (!Real(m) || Sesiones[m].Celda < 0) return true;
        entero = entero && mover(Sesiones[m].Celda) >= 0;
        (FranjaDeCelda(Sesiones[m].Celda) < 2 * a ? antes : despues) = true;
        return true;
      });
      partida[static_cast<size_t>(s)] = !dia && insertar && antes && despues;
      cortada = cortada || partida[static_cast<size_t>(s)];
      celdas[static_cast<size_t>(s)] = entero ? mover(Sesiones[s].Celda) : NoColocada;
    }
    auto celdaEsperada = [&](int s) { return partida[static_cast<size_t>(s)] ? -2 : celdas[static_cast<size_t>(s)]; };
    const Colocaciones esperadas = ColocacionesDe(celdaEsperada);
    const Colocaciones partidas = ColocacionesDe([&](int s) { return partida[static_cast<size_t>(s)] ? celdas[static_cast<size_t>(s)] : -2; });
    views::VaciarListaPermutacion();
    const bool igual = !datosCambiados;
    datosCambiados = false;
    const int actualizadas = shell::SesionesActualizadas;
    // A ring outside what is deleted that would lose its place is named in a
    // question first; it is answered by turns (without a draw of the
    // sequence), and Cancelar leaves the document as it was.
    const bool aceptar = (a + NumDias + NumHoras) % 2 == 0;
    auto* grabadora = dynamic_cast<platform::RecordingUi*>(&platform::ui());
    if (grabadora) grabadora->answers.push_back(aceptar ? platform::Answer::Ok : platform::Answer::Cancel);
    const std::string imagen = shell::ImagenModelo();
    int resultado = 0;
    {
      shell::TFormModifEstructHorario editor;
      auto* lista = editor.findChild<QComboBox*>(dia ? "CBDia" : "CBHora");
      const char* boton = dia ? (insertar ? "BInsertarDia" : "BEliminarDia") : (insertar ? "BInsertarHora" : "BEliminarHora");
      lista->setCurrentIndex(a);
      editor.findChild<QPushButton*>(boton)->click();
      resultado = editor.result();
    }
    bool preguntado = false;
    if (grabadora) {
      for (const auto& caja : grabadora->boxes) preguntado = preguntado || caja.buttons == platform::Buttons::OkCancel;
      grabadora->answers.clear();
      // A deleted hour whose later hours moved up less than the whole way
      // says when they start now: that note is no warning.
      std::erase_if(grabadora->boxes, [&](const platform::RecordingUi::Box& caja) {
        if (dia || insertar || caja.buttons != platform::Buttons::Ok || caja.text.find("hueco") == std::string::npos)
          return false;
        for (int m = 0; m < (DosMarcos ? 2 : 1); ++m) {
          const TFranjaMarco& f = FranjasMarco[m][2 * std::min(a, NumHoras - 1)];
          if (caja.text.find(std::string(f.Inicio.Texto, f.Inicio.Longitud)) == std::string::npos) return false;
        }
        return true;
      });
    }
    std::string que = std::string(insertar ? "insert " : "delete ") + (dia ? "day " : "hour ") + std::to_string(a);
    if (preguntado && !aceptar) {
      if (resultado != shell::ResultadoCancelar)
        fallo = "the structure editor did not close with Cancelar when its question was cancelled";
      else if (shell::ImagenModelo() != imagen)
        fallo = "a structure change cancelled at its question changed the document";
      else if (shell::SesionesActualizadas != actualizadas)
        fallo = "a structure change cancelled at its question left the sessions marked up to date";
      datosCambiados = !igual;
      return que + ", cancelled at its question";
    }
    if (resultado != shell::ResultadoOK) fallo = "the structure editor did not close with OK";
    shell::AjustarHorasVistas();
    que += " -> " + std::to_string(NumDias) + "x" + std::to_string(NumHoras) + (preguntado ? ", asked" : "");
    if (!igual) return que + " (data changed before)";
    sinAviso = !cortada && !preguntado;
    const Colocaciones ahora = ColocacionesDe([](int s) { return Sesiones[s].Celda; });
    // A ring that may be taken off stands at its place or nowhere, as one
    // cut in two does.
    Colocaciones quitables = partidas;
    if (preguntado) quitables.insert(quitables.end(), esperadas.begin(), esperadas.end());
    if (!Cuadran(ahora, preguntado ? Colocaciones{} : esperadas, quitables))
      fallo = "the structure change moved placements\nexpected:" + Mostrar(esperadas) + "\ncut in two:" +
              Mostrar(partidas) + "\nnow:     " + Mostrar(ahora);
    return que;
  }

  const testsupport::FeaturesSchool& f_;
  std::mt19937 azar_;
  std::vector<int> sueltas_;
  std::vector<int> conexionesFlexibles_;
};

// The period tables a document opened without its settings file takes (the
// settings' defaults, split into halves in half-hour mode), worked out
// aside: the tables in force are left as they were.

class UserOperationsTest : public testsupport::RunViewTest, public ::testing::WithParamInterface<FeaturesVariant> {
 protected:
  void Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos);
};

}  // namespace

// The random user operations on a school of shape forma: pasos steps of
// the sequence of semilla, the invariants checked after every one.
void UserOperationsTest::Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos) {
  // As the program runs: with validation on, over a school whose data pass
  // it.
  editors::ValidacionActiva = 1;
  const testsupport::FeaturesSchool f = testsupport::BuildValidFeaturesSchool(forma);
  // A line alike to MAT 1A in subject, group, teacher and room: each keeps
  // its own sessions through every rebuild.
  const int gemela =
      testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  // Every school has its period times; in half-hour mode each hour is split
  // into two halves of its own time, as the general parameters make it: the
  // periods of one frame never overlap. The tables cover the school's day,
  // as after reading a document.
  testsupport::FillFeaturesPeriods(forma);
  shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  shell::CubrirFormaDocumento();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  HaySolucion = 1;
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  const std::string documento = dir.file("horario.DAT");
  shell::FijarArchivoActual(documento);
  Operaciones op(f, gemela, semilla);
  platform::ScopedModalDriver driver([&](QDialog& d) { return op.Dialogo(d); });
  // A generated timetable to start from.
  views::VaciarListaPermutacion();
  generation::RecordarAula = -1;
  testsupport::ResetRun();
  generation::ModoGeneracion = "PonerTodas";
  testsupport::RunWithResumes(generation::BuclePonerTodas, 5);
  ASSERT_TRUE(testsupport::CheckOccupancy());
  ASSERT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
  ASSERT_TRUE(testsupport::CheckNoClashesByClockTime());
  ASSERT_TRUE(LineasEnteras());
  // The run made the sessions from the data, as the generation dialog does.
  shell::SesionesActualizadas = 1;

  std::vector<std::string> ultimos;
  int vistos = 0, rechazados = 0, guardados = 0;
  const bool procesoNuevo = std::getenv("TESALUMA_PROCESO_NUEVO") != nullptr;
  for (int paso = 0; paso < pasos; ++paso) {
    ui->boxes.clear();
    ui->answers.clear();
    const std::vector<TEstado> antes = Foto();
    const std::vector<std::pair<int, int>> colocadasAntes = MiembrosColocados();
    std::vector<int> puestos = Anillos(true);
    const std::vector<testsupport::PlacedLesson> leccionesAntes = testsupport::PlacedLessons();
    std::string hecho = op.Paso();
    ultimos.push_back(hecho);
    if (ultimos.size() > 6) ultimos.erase(ultimos.begin());
    auto donde = [&] {
      std::string t = std::string(testsupport::FeaturesVariantName(forma)) + ", seed " + std::to_string(semilla) + ", step " +
                       std::to_string(paso) + "; the last steps:";
      for (const std::string& u : ultimos) t += "\n  " + u;
      return t;
    };
    if (op.manual) {
      vistos += op.visores > 0;
      if (op.respuesta == 2) {
        ++rechazados;
        const std::vector<TEstado> despues = Foto();
        ASSERT_TRUE(despues == antes) << "a refused change did not leave the timetable as it was\n"
                                      << Diferencias(antes, despues) << donde();
      } else if (op.reconstruida) {
        // By line and cell: the records stand in another order. A lesson
        // taken off was shown in the viewer or named in the question.
        const std::vector<std::pair<int, int>> ahora = MiembrosColocados();
        std::vector<std::pair<int, int>> perdidas;
        std::set_difference(colocadasAntes.begin(), colocadasAntes.end(), ahora.begin(), ahora.end(),
                            std::back_inserter(perdidas));
        ASSERT_TRUE(perdidas.empty() || op.visores > 0 || op.preguntada)
            << "the exchange took " << perdidas.size() << " lessons off unasked\n" << donde();
      } else {
        // Every ring taken off was shown and listed for "Poner desplazadas".
        for (int r : puestos) {
          if (CeldaDeAnillo(r) >= 0 || (op.propio >= 0 && (r == op.propio || EstaEnAnillo(r, op.propio)))) continue;
          ASSERT_GT(op.visores, 0) << "ring " << r << " was taken off unseen\n" << donde();
          bool listado = false;
          for (int d : generation::SesionesDesplazadas) listado = listado || (d >= 0 && (d == r || EstaEnAnillo(r, d)));
          ASSERT_TRUE(listado) << "ring " << r << " was taken off without being listed\n" << donde();
        }
      }
      if (op.respuesta == 6) {
        op.PonerDesplazadas();
        ultimos.back() += ", Poner desplazadas";
      }
    }
    ASSERT_TRUE(op.fallo.empty()) << op.fallo << "\n" << donde();
    if (op.sinAviso) {
      ASSERT_TRUE(ui->boxes.empty()) << ui->boxes[0].text << "\n" << donde();
    }
    ASSERT_TRUE(testsupport::CheckOccupancy()) << donde();
    ASSERT_TRUE(testsupport::CheckJudgeKeepsEveryRing()) << donde();
    ASSERT_TRUE(testsupport::CheckMembersOnTheirRingsDay()) << donde();
    ASSERT_TRUE(testsupport::CheckNoClashesByClockTime()) << donde();
    ASSERT_TRUE(testsupport::CheckPeriodTablesInOrder()) << donde();
    ASSERT_TRUE(testsupport::CheckUseCounters()) << donde();
    ASSERT_TRUE(LineasEnteras()) << donde();
    // What the step left is what the data build: a rebuild over them (as a
    // save, an opening or a view's first look makes it) moves nothing. Over
    // data changed since, it keeps every lesson on its line, in its group
    // and frame, or takes it off; a second rebuild moves nothing either way.
    ASSERT_TRUE(testsupport::CheckRebuildsMoveNothing(!op.datosCambiados && shell::SesionesActualizadas))
        << donde();
    if (op.reconstruidaConCambios) {
      ASSERT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(leccionesAntes, testsupport::PlacedLessons())) << donde();
    }
    const bool guardar = (paso + 1) % PasosEntreGuardados(forma) == 0;
    if (guardar || procesoNuevo) {
      ASSERT_TRUE(testsupport::CheckAFreshProcessPreparesItTheSame()) << donde();
    }

    if (guardar) {
      // Every other time the document is opened without its settings file:
      // the default period times hold then. The placements come back as
      // they were saved unless those times make two of them clash; then a
      // clashing ring may be taken off, and nothing else moves.
      const bool sinConfiguracion = guardados % 2 == 1;
      testsupport::PeriodTables porDefecto;
      testsupport::DefaultPeriodTables(porDefecto);
      const bool puedenCambiar = sinConfiguracion && !testsupport::CheckNoClashesByClockTime(porDefecto);
      // A data change not rebuilt yet is rebuilt by the look at the views
      // before the save.
      if (!shell::SesionesActualizadas) {
        ASSERT_EQ(1, RegenerarSesiones()) << donde();
        op.datosCambiados = false;
      }
      const std::vector<TEstado> guardado = Foto();
      const int ultima = UltimaSesion;
      ui->boxes.clear();
      ASSERT_EQ(1, shell::GuardarHorario(documento.c_str())) << donde();
      if (sinConfiguracion) {
        const std::string configuracion = shell::RutaConfiguracionDocumento(documento);
        ASSERT_TRUE(std::filesystem::remove(configuracion)) << donde();
      }
      std::string motivo;
      ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo << "\n" << donde();
      ++guardados;
      const std::string como = sinConfiguracion ? " (without its settings file)" : "";
      ASSERT_EQ(ultima, UltimaSesion) << donde();
      const std::vector<TEstado> abierto = Foto();
      for (size_t i = 0; i < abierto.size(); ++i) {
        if (puedenCambiar && abierto[i].celda == NoColocada) continue;
        ASSERT_TRUE(abierto[i] == guardado[i])
            << "the document did not open as it was saved" << como << ": session " << i << " at "
            << guardado[i].celda << " now " << abierto[i].celda << ", flags " << int(guardado[i].banderas) << " now "
            << int(abierto[i].banderas) << ", room " << guardado[i].aulaElegida << " now " << abierto[i].aulaElegida
            << "\n"
            << donde();
      }
      if (!puedenCambiar) {
        ASSERT_TRUE(ui->boxes.empty()) << "opening again" << como << " said: " << ui->boxes[0].text << "\n"
                                       << donde();
      }
      ASSERT_TRUE(testsupport::CheckOccupancy()) << "after opening again" << como << "\n" << donde();
      ASSERT_TRUE(testsupport::CheckMembersOnTheirRingsDay()) << "after opening again" << como << "\n" << donde();
      ASSERT_TRUE(testsupport::CheckNoClashesByClockTime()) << "after opening again" << como << "\n" << donde();
      ASSERT_TRUE(testsupport::CheckPeriodTablesInOrder()) << "after opening again" << como << "\n" << donde();
      ASSERT_TRUE(testsupport::CheckUseCounters()) << "after opening again" << como << "\n" << donde();
      ASSERT_TRUE(LineasEnteras()) << "after opening again" << como << "\n" << donde();
      HaySolucion = 1;
    }
  }
  // The sequence did show the viewer, refuse changes and save.
  if (pasos >= 1000) {
    EXPECT_GT(vistos, pasos / 20);
    EXPECT_GT(rechazados, pasos / 40);
    EXPECT_GE(guardados, pasos / PasosEntreGuardados(forma));
  }
}

TEST_P(UserOperationsTest, TheTimetableStaysWholeThroughEveryStep) {
  Recorrer(GetParam(), Semilla(GetParam()), Pasos());
}

// Found by the sequence: after a band exchange, deleting an hour made the
// rebuild take off a frame-1 ring the judge let stand where the later
// periods moved; the structure edit now names it in its question first.
TEST_F(UserOperationsTest, ADeletedHourAsksBeforeTheRebuildTakesOffARingTheJudgeLetStand) {
  Recorrer(FeaturesVariant::TwoFramesRoomOfTwo, 51007, 410);
}

// Found by the sequence: a line of 1B in frame 1 given another teacher, the
// rebuild carried its split lesson, with the teacher and room the panel had
// given it, to a free session of the line of the same subject for 1A in
// frame 0, and a rebuild over the data as it left them gave it back.
TEST_F(UserOperationsTest, ARebuildKeepsALessonOfALineGivenAnotherTeacherInItsGroupAndFrame) {
  Recorrer(FeaturesVariant::TwoFrames, 4630279, 565);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UserOperationsTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::HalfHours, FeaturesVariant::TwoFramesHalfHours,
                                           FeaturesVariant::FlexibleTwoFramesHalfHours,
                                           FeaturesVariant::TwoFramesRoomOfTwo),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) { return testsupport::FeaturesVariantName(i.param); });
