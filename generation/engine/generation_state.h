#pragma once
// The process-wide state of a generation run that the search reads: the
// conditions and power chosen in the generation dialog, the run-state word,
// the run counters, the per-teacher caches of the minimum-sessions test, the
// working arrays of the room choice and the random generator.
//
// The dialog (a Qt form) owns the controls; it writes these globals and
// implements TControlBusqueda, through which the search yields to the event
// loop, repaints the progress, reports lack of memory and writes incidents.
// Tests and benchmarks install their own control.

#include <cstdint>
#include <string>

#include "model/records.h"
#include "services/generation_weights.h"

namespace generation {

// --- Conditions of the generation dialog ----------------------------------
// Each Max/Min pair is the range over which the search relaxes a condition.
extern uint8_t Potencia;  // 1..6
extern uint8_t PonderacionMax, PonderacionMin;
extern uint8_t AlternanciaMax, AlternanciaMin;
extern uint8_t ContiguidadMax, ContiguidadMin;
extern uint8_t PreferenciasMax, PreferenciasMin;
extern uint8_t RespetarProhibiciones;
extern uint8_t OpcionMostrarCambios;
extern char PondAltaModo;  // '?', 'P', 'F' or 'A'
extern uint8_t EdificioSoloCortes;
extern uint8_t MinSesionesProf;
extern int TiempoMaxSesion;  // minutes, 0 = no limit
extern int TiempoParada;     // seconds
extern int GenAvanzada;
// The weights of the valuation live with the settings that store them.
using shell::PesoHuecos;
using shell::PesoProhib;
using shell::PesoPrefer;
using shell::PesoPonder;
using shell::PesoAlter;

// --- Run state -----------------------------------------------------------
inline constexpr int GenEnMarcha = 0;
inline constexpr int GenParar = 1;
inline constexpr int GenSaltarSesion = 2;
inline constexpr int GenPararTrasCombinacion = 3;
// A SesionEnCurso of this value or below marks an interrupted search.
inline constexpr int SesionInterrumpida = -111;

extern int EstadoGeneracion;
extern int SesionEnCurso;
// Set when the search could not allocate a node of its tree (a ring's
// search starts with it clear); the run then ends as a failure, whichever
// pass it is in.
extern int MemoriaAgotada;
extern int ModoColocar;   // 1 in the placing modes, 0 in the moving modes
extern int MemoriaUsada;  // estimate of the search's memory, in bytes

// Caches of the minimum-sessions test, one entry per teacher slot; -1 = not
// computed. Every generation entry resets them (ReiniciarCachesProfesor).
extern int HorasProfesor[model::MaxProfesores];
extern int DiasSinMinimo[model::MaxProfesores];
void ReiniciarCachesProfesor();

// Replacements for the figures that the data check and line ordering keep
// for the search (model::HorasClaseProfesor, model::PonderacionGrupo), which
// are used while these are null. With neither, a teacher's class hours come
// from CalcularHorasProfesor (through HorasProfesor) and no group is weighted.
extern const int* HorasClaseProfesorBusqueda;     // half hours per teacher slot
extern const uint8_t* PonderacionGrupoBusqueda;   // per group slot; 2 exempts the group

// --- Working arrays of the room choice --------------------------------------
// One entry per room slot (the room capacity, not the rooms in use).
struct TEstadoAula {
  int Profesor;  // teacher of the ring under evaluation already using the room; SinValor none
  int Plazas;    // spare places for the member being placed; 30000 not a candidate, 29999 unlimited
  int Carga;     // occupied cells; 30000 not counted
};
inline constexpr int NoCandidata = 30000;
inline constexpr int PlazasIlimitadas = 29999;
extern TEstadoAula EstadoAulas[model::MaxAulas];
extern int AlumnosProfesor[model::MaxProfesores];
// Profesor of a room is written only through FijarProfesorAula, so that each
// evaluation clears (to SinValor) the rooms of [0, numAulas) written since
// the last clearing instead of every room; a different numAulas clears all.
void FijarProfesorAula(int aula, int profesor);
void VaciarProfesoresAulas(int numAulas);
// The same for the pupils' counts: adds to AlumnosProfesor[profesor], and
// sets the counts of teachers [0, numProfesores) to 0 writing only those
// added to since the last clearing (a different numProfesores clears all).
// Inline: every evaluation of a cell calls them.
namespace detalle {
// The teachers counted since the last clearing, and the count of teachers
// that clearing covered (-1: the next one covers all).
inline int ProfesoresContados[model::MaxProfesores];
inline int NumProfesoresContados = 0;
inline int NumProfesoresVaciados = -1;
}  // namespace detalle
inline void SumarAlumnosProfesor(int profesor, int alumnos) {
  using namespace detalle;
  if (static_cast<unsigned>(profesor) >= static_cast<unsigned>(model::MaxProfesores)) return;
  AlumnosProfesor[profesor] += alumnos;
  if (NumProfesoresContados < model::MaxProfesores)
    ProfesoresContados[NumProfesoresContados++] = profesor;
  else
    NumProfesoresVaciados = -1;
}
inline void VaciarAlumnosProfesores(int numProfesores) {
  using namespace detalle;
  if (numProfesores != NumProfesoresVaciados) {
    for (int t = 0; t < numProfesores; ++t) AlumnosProfesor[t] = 0;
    NumProfesoresVaciados = numProfesores;
  } else {
    for (int i = 0; i < NumProfesoresContados; ++i)
      if (ProfesoresContados[i] < numProfesores) AlumnosProfesor[ProfesoresContados[i]] = 0;
  }
  NumProfesoresContados = 0;
}

// --- The dialog's side ------------------------------------------------------
class TControlBusqueda {
 public:
  virtual ~TControlBusqueda() = default;
  // Memory label and one pass of the event loop (called once per candidate
  // cell; implementations keep it cheap, e.g. by checking a clock).
  virtual void MostrarMemoria() {}
  // The progress squares after rings were placed or removed.
  virtual void RepintarCuadritos() {}
  // The levels of the current try (power 1-based), for the dialog's labels.
  virtual void MostrarNiveles(int /*potencia*/, int /*pond*/, int /*alt*/, int /*cont*/, int /*pref*/) {}
  // Lack of memory, with the place text ("EN COLOCA 2", "EN RECURRE 2").
  virtual void MemoriaInsuficiente(const char* /*lugar*/) {}
  // The incidents table: whether line linea has a row, and appending one.
  virtual bool HayIncidencia(int /*linea*/) { return false; }
  virtual void AnadirIncidencia(int /*linea*/, const std::string& /*texto*/) {}
};
// The control in use (a silent one until something is installed).
TControlBusqueda& Control();
// Installs control (null: the silent one); returns the previous one.
TControlBusqueda* InstalarControl(TControlBusqueda* control);

// --- Random choices --------------------------------------------------------
// Every random choice of the search draws from one generator. The program
// seeds it from the clock at every generation entry; tests and benchmarks
// fix the seed.
void FijarSemilla(uint32_t semilla);
// A value in 0..n-1 (0 for n <= 0).
int Aleatorio(int n);

}  // namespace generation
