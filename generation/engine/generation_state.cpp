/*
 * Defines the run's globals and their defaults, and resets the teacher caches during static
 * initialization. It logs which rooms were written so a clearing can revisit only those. It also
 * holds the installed search control and the single seeded Mersenne Twister that every random
 * choice draws from.
 */
#include "generation/engine/generation_state.h"

#include <random>

namespace generation {

// These are the values in force until the dialog writes them: power 2, prohibitions respected and
// a 10-second stop time.
uint8_t Potencia = 2;
uint8_t PonderacionMax = 0, PonderacionMin = 0;
uint8_t AlternanciaMax = 0, AlternanciaMin = 0;
uint8_t ContiguidadMax = 0, ContiguidadMin = 0;
uint8_t PreferenciasMax = 0, PreferenciasMin = 0;
uint8_t RespetarProhibiciones = 1;
uint8_t OpcionMostrarCambios = 0;
char PondAltaModo = '?';
uint8_t EdificioSoloCortes = 1;
uint8_t MinSesionesProf = 0;
int TiempoMaxSesion = 0;
int TiempoParada = 10;
int GenAvanzada = 0;

int EstadoGeneracion = GenEnMarcha;
int SesionEnCurso = -1;
int MemoriaAgotada = 0;
int ModoColocar = 1;
int MemoriaUsada = 0;

// Both start at -1 through cachesIniciadas below, before any generation entry resets them.
int HorasProfesor[model::MaxProfesores];
int DiasSinMinimo[model::MaxProfesores];

void ReiniciarCachesProfesor() {
  for (int i = 0; i < model::MaxProfesores; ++i) HorasProfesor[i] = DiasSinMinimo[i] = -1;
}

const int* HorasClaseProfesorBusqueda = nullptr;
const uint8_t* PonderacionGrupoBusqueda = nullptr;

TEstadoAula EstadoAulas[model::MaxAulas];
int AlumnosProfesor[model::MaxProfesores];

namespace {
// The rooms written since the last clearing, and the count of rooms that
// clearing covered (-1: the next clearing covers every room).
int AulasEscritas[model::MaxAulas];
int NumAulasEscritas = 0;
int NumAulasVaciadas = -1;
}  // namespace

void FijarProfesorAula(int aula, int profesor) {
  // The unsigned cast also rejects negative rooms. When the log is full, NumAulasVaciadas becomes
  // -1, which forces the next clearing to cover every room.
  if (static_cast<unsigned>(aula) >= static_cast<unsigned>(model::MaxAulas)) return;
  EstadoAulas[aula].Profesor = profesor;
  if (NumAulasEscritas < model::MaxAulas)
    AulasEscritas[NumAulasEscritas++] = aula;
  else
    NumAulasVaciadas = -1;
}

void VaciarProfesoresAulas(int numAulas) {
  // For example, a first call with 40 clears rooms 0..39, and a later call with 40 clears only the
  // logged rooms below 40. A call with 35 clears 0..34 in full again.
  if (numAulas != NumAulasVaciadas) {
    for (int a = 0; a < numAulas; ++a) EstadoAulas[a].Profesor = model::SinValor;
    NumAulasVaciadas = numAulas;
  } else {
    for (int i = 0; i < NumAulasEscritas; ++i)
      if (AulasEscritas[i] < numAulas) EstadoAulas[AulasEscritas[i]].Profesor = model::SinValor;
  }
  NumAulasEscritas = 0;
}

namespace {
TControlBusqueda silencioso;
// Never null: when nothing is installed, it points at the silent control.
TControlBusqueda* actual = &silencioso;
std::mt19937& Generador() {
  // A function-local static seeded with 1, so runs that never call FijarSemilla repeat the same
  // draws.
  static std::mt19937 generador(1);
  return generador;
}
// The caches start "not computed".
[[maybe_unused]] const bool cachesIniciadas = (ReiniciarCachesProfesor(), true);
}  // namespace

TControlBusqueda& Control() { return *actual; }

TControlBusqueda* InstalarControl(TControlBusqueda* control) {
  // The silent control is returned as null, so passing the result back to InstalarControl restores
  // it.
  TControlBusqueda* previo = actual == &silencioso ? nullptr : actual;
  actual = control ? control : &silencioso;
  return previo;
}

void FijarSemilla(uint32_t semilla) { Generador().seed(semilla); }

int Aleatorio(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Generador()() % static_cast<uint32_t>(n));
}

}  // namespace generation
