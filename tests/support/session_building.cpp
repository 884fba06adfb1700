/*
 * Builds the session table from the subject lines as a generation run does, and places rings
 * greedily so tests can start from a placed solution. BuildSessionsFromLines is the first step of
 * PlaceWithChosenTeachers. PlaceRingsWhereTheyFit works on whatever session table is current and
 * checks the occupancy invariant after each try.
 */
#include "support/session_building.h"

#include <algorithm>

#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/session_creation.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"

namespace testsupport {

int BuildSessionsFromLines(int validar) {
  // HacerComprobaciones and ValidacionActiva are saved and restored around the build.
  // PrepararDatosActivo is set to 1 and left that way.
  const uint8_t comprobaciones = model::HacerComprobaciones;
  model::HacerComprobaciones = 0;
  const uint8_t validacion = editors::ValidacionActiva;
  editors::ValidacionActiva = validar ? 1 : 0;
  model::PrepararDatosActivo = 1;
  model::VaciarSolucion(0);
  // && stops at the first failure, so CrearSesiones runs only when OrganizarLineas succeeded. The
  // result is 0 or 1.
  int resultado = model::OrganizarLineas() && model::CrearSesiones();
  model::HacerComprobaciones = comprobaciones;
  editors::ValidacionActiva = validacion;
  return resultado;
}

int PlaceRingsWhereTheyFit() {
  using namespace model;
  // Cells count two per hour (2 * NumDias * NumHoras). The step u is 2 without half hours and 1
  // with them. For 5 days of 6 hours, ultima is 60 - 8 = 52, so whole-hour tries go 0, 2, …, 50.
  const int u = 2 - MediasHoras, ultima = 2 * NumDias * NumHoras - 8;
  int colocados = 0;
  for (int s = UltimaSesion; s >= 0; --s) {
    // Sessions without a line are skipped, as are sessions already placed, including those placed
    // by an earlier placement in this loop.
    if (Sesiones[s].Linea == SinValor || Sesiones[s].Celda != NoColocada) continue;
    for (int celda = 0; celda < ultima; celda += u) {
      ColocarSesion(s, celda);
      // When ColocarSesion cannot use this cell, Celda stays NoColocada and the next cell is
      // tried.
      if (Sesiones[s].Celda == NoColocada) continue;
      // A ring stays within one day, as the search places it.
      bool unDia = true;
      const int dia = DiaDeCelda(Sesiones[s].Celda);
      RecorrerAnillo(s, [&](int m) {
        const TSesion& x = Sesiones[m];
        // A member with a line fails the check when it has a negative cell or its last cell (Celda
        // + Longitud - 1) falls on another day. The lambda then returns false.
        if (x.Linea != SinValor && (x.Celda < 0 || DiaDeCelda(x.Celda + x.Longitud - 1) != dia)) unDia = false;
        return unDia;
      });
      if (unDia && CheckOccupancy()) {
        ++colocados;
        break;
      }
      // The try is undone before the next cell, so a rejected placement leaves no occupancy
      // behind.
      QuitarSesion(s);
    }
  }
  return colocados;
}

int PlaceWithChosenTeachers() {
  using namespace model;
  if (BuildSessionsFromLines() != 1) return 0;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = 0;
  const int colocados = PlaceRingsWhereTheyFit();
  // A solution is declared even when some rings stayed unplaced.
  HaySolucion = 1;
  RecontarUsosAsigProf();
  return colocados;
}

std::vector<int> RingsOfLine(int linea) {
  std::vector<int> anclas;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    if (model::Sesiones[s].Linea != linea) continue;
    // Every member of a ring maps to the same first member, and repeats are skipped, so each ring
    // appears once, in the order its first session is met.
    const int a = model::BuscarPrimerMiembro(s);
    if (std::find(anclas.begin(), anclas.end(), a) == anclas.end()) anclas.push_back(a);
  }
  return anclas;
}

}  // namespace testsupport
