#pragma once
// What the timetable views share: the kinds of view, the members of a view
// that the geometry, the painting and the mouse gestures read, and the
// process-wide state that every open view overwrites when it handles an
// event (the entity order of the all-entity grids, the cell of the last
// press, the cell a move starts from, the permutation list).

#include "model/records.h"
#include "model/time_grid.h"

namespace shell {
struct TConfigVista;
}

namespace views {

// The kind of timetable a view shows (one teacher, group or room; all of
// them in one table).
enum TTipoVista { VistaProfe = 1, VistaGrupo = 2, VistaAula = 3, VistaProfes = 4, VistaGrupos = 5, VistaAulas = 6 };
inline bool VistaIndividual(int tipo) { return tipo >= VistaProfe && tipo <= VistaAula; }
inline bool VistaTodas(int tipo) { return tipo >= VistaProfes && tipo <= VistaAulas; }
// The entity kind of a view: 1 teachers, 2 groups, 3 rooms.
inline int ClaseVista(int tipo) { return VistaTodas(tipo) ? tipo - 3 : tipo; }

// The configuration record of a kind of view.
shell::TConfigVista& ConfigDeVista(int tipo);
// The kind of view of a configuration record (0 for another record).
int TipoDeConfig(const shell::TConfigVista& config);

// The table of an entity kind (model::Profesores, Grupos, Aulas) and its
// count; a table of none of them counts 0.
model::TRecurso* TablaDeClase(int clase);
int ClaseDeTabla(const model::TRecurso* tabla);
int CuentaDeTabla(const model::TRecurso* tabla);
// Entity e of the table when it is below the count and its record is in
// use; null otherwise.
const model::TRecurso* EntidadEnUso(const model::TRecurso* tabla, int e);

// The members of a view that the Qt-free rules read and write.
struct TEstadoVista {
  int TipoVista = VistaProfe;
  model::TRecurso* TablaEntidad = nullptr;
  int EntidadActual = 0;
  int HorasVisibles = 0;
  int NumColumnas = 0;
  int NumFilas = 0;
  int AltoTexto = 0;
  shell::TConfigVista* ConfigActual = nullptr;
  // The room tab's frame check boxes ("Ver Marcos:").
  bool VerMarco0Aula = true;
  bool VerMarco1Aula = true;
};

// Process-wide state of the views.
inline constexpr int MaxOrdenRecursos = 1000;
// Row r (r >= 1) of an all-entity grid shows entity OrdenRecursos[r - 1].
extern int OrdenRecursos[MaxOrdenRecursos];
extern int NumOrdenRecursos;
// Day and half-hour found by the last press (or release); the frame is
// model::MarcoMostrado.
extern int DiaMostrado;
extern int FranjaMostrada;
// The cell a move starts from and what was grabbed there (-1 none).
extern int DiaOrigen;
extern int FranjaOrigen;
extern int EntidadOrigen;
extern int SesionOrigen;
extern int TextoOrigen;
// Set while a report table is refilled: the report rows' handler waits.
extern int RellenandoInformes;

// The sessions collected for a permutation: places 1..9 are used, place 0
// stays empty; -1 in both fields of an empty place.
struct TPlazaPermutacion {
  int sesion = -1;
  int celda = -1;
};
inline constexpr int PlazasPermutacion = 10;
extern TPlazaPermutacion ListaPermutacion[PlazasPermutacion];
void VaciarListaPermutacion();

// The time frames laid out in the grids: frame 0 always (its positions are
// the rows and columns of the grid), frame 1 when two frames are in use and
// some group belongs to it.
bool MarcoDispuesto(int marco);
// Cells per grid step: 1 in half-hour mode, 2 otherwise.
inline int PasoFranjas() { return model::MediasHoras ? 1 : 2; }

// The occupancy layer that a cell of an entity is read in: a group's cells
// always lie in its own time frame; teachers and rooms use the frame given.
int CapaDeEntidad(const model::TRecurso* tabla, int entidad, int marco);
// The time frame of a group (0 or 1; 0 outside the table).
int MarcoDeGrupo(int grupo);

// The session in an occupancy entry when it is a member in use; -1 else.
int SesionValida(int s);

}  // namespace views
