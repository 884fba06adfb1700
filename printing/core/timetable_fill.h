#pragma once
// The rules by which the timetable printouts fill a teacher's, group's or
// room's timetable: which session a cell shows in each time frame, how far
// a session spanning several periods reaches as one tall cell, which ring
// members write the cell's lines, which empty cells are framed, and the
// subject list printed below a timetable. Shared by the printouts of one
// timetable per page and of all timetables in one table.

#include <functional>
#include <string>
#include <vector>

#include "model/records.h"

namespace printing {

// The sessions of an entity on one day, per layer and half-hour slot of the
// day; -1 free. Teachers and groups: layer 0 frame 0, layer 1 frame 1.
// Rooms: the up to ten sessions of a slot packed into the first layers, in
// the order of the room's layers.
inline constexpr int CapasOcupacion = model::NumCapasAula;
struct TOcupacionDia {
  int s[CapasOcupacion][model::FranjasPorMarco];
};
void CargarOcupacionDia(int tipo, const model::TRecurso* tabla, int entidad, int dia, TOcupacionDia& o);

// The room view's "Ver Marcos:" check boxes (both ticked unless the view
// says otherwise).
struct TMarcosVistos {
  bool marco0 = true;
  bool marco1 = true;
};

// Whether member s belongs in a cell of time frame `marco`: in a room's
// timetable with two frames in use, a frame-0 member in a frame-0 cell
// while marco0 is ticked and a frame-1 member in a frame-1 cell while
// marco1 is ticked; otherwise a member of that frame.
bool MiembroDelMarco(int tipo, int s, int marco, const TMarcosVistos& vistos);

// The session shown in the cell of slot k of frame `marco`: teachers and
// groups the frame's layer; rooms the first layer holding a session of the
// frame (MiembroDelMarco). -1 when none.
int SesionCelda(int tipo, const TOcupacionDia& o, int marco, int k, const TMarcosVistos& vistos);

// How far the printed cell of slot k of frame `marco` reaches: the last
// slot j (k itself for one period) over which the same content continues,
// each next period paso slots on holding the content the cell holds at k,
// while it is not the first period of a session of its own and lies before
// `fin` (the end of the shown slots). -1 when slot k continues the cell
// above (the same content one period earlier, within the shown slots from
// `primera` on): that cell covers it. With repetir (write every period)
// every slot is a cell of its own.
int FinCeldaImpresa(int tipo, const model::TRecurso* tabla, int entidad, const TOcupacionDia& o, int marco,
                    int dia, int k, int primera, int fin, int paso, bool repetir, const TMarcosVistos& vistos);

// Writes the lines of a cell: for each ring of `sesiones` (a ring met
// twice is walked once), the members placed at `celda`, starting from the
// ring's lowest-numbered member and going round in ring order; escribir
// (member, line) answers as EscribirCelda: 1 the line is used, -1 the member
// is skipped, -2 the ring ends. Members of placeholder lines are skipped.
// Stops once `lineas` lines are used; returns the lines used.
int EscribirAnillosCelda(const std::vector<int>& sesiones, int celda, int lineas,
                         const std::function<int(int miembro, int linea)>& escribir);

// The free text of an entity at a cell and its time frame (-1 when none).
struct TTextoCelda {
  int texto = -1;
  int marco = 0;
};
TTextoCelda TextoLibreCelda(const model::TRecurso* tabla, int entidad, int dia, int k);
// Line n (0..4) of a free text (code page 1252; empty when blank).
std::string LineaTextoLibre(int texto, int n);

// Whether the cell of slot k of frame marco (frame 0 in a teacher's or
// room's timetable and in the all-timetables printout, a group's own frame
// in its timetable) is framed as an empty cell: by the clock, nothing holds
// the entity at any minute of that time unit in either frame (a room: no
// member of a frame its check boxes let through), and no free text of the
// entity lies over any minute of it.
bool CeldaVaciaEnmarcada(int tipo, const model::TRecurso* tabla, int entidad, int marco, int dia, int k,
                         const TMarcosVistos& vistos);

// The subject list of a timetable: one line per subject line of the
// entity's sessions (placed or not), a subject given by the same teacher to
// the same group listed once; at most 200 lines. The group is left empty in
// a group's list, the teacher in a teacher's. Texts in code page 1252.
struct TLineaListaAsignaturas {
  std::string abrevAsig, nombreAsig, abrevGrupo, nombreProfesor;
};
inline constexpr int MaxLineasListaAsignaturas = 200;
std::vector<TLineaListaAsignaturas> PrepararListaAsignaturas(int tipo, int entidad);

}  // namespace printing
