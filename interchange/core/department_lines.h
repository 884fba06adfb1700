#pragma once
// Department lines and subject lines, converted into each other without
// widgets: reading a department line's group list, validating the active
// lines of a department and building their subject lines and teacher-subject
// rows ("Crear Asignaturas desde aquí").

#include <vector>

#include "model/records.h"

namespace interchange {

// Bounds of one run: group indexes of one list (and groups of one level and
// course), and subject lines built by one "Crear Asignaturas".
inline constexpr int MaxGruposLista = 20;
inline constexpr int MaxLineasCreadas = 500;

// Grid row number N of each department record, as the departments tab last
// numbered them (error rows point at N - 1).
extern int FilaAsigDepart[model::MaxAsigDepart + model::RegistrosDeReserva];

// Reads a list of one-letter group codes ("A,B,C") into the indexes of the
// groups of level nivel and course curso, in list order; letters without a
// group are skipped, a closing comma searches once with an empty letter.
// Returns the number of indexes written into grupos (the rest are -1). At
// most MaxGruposLista are kept; *desborde (when given) tells whether the list
// named more.
int BuscarGruposLista(const char* nivel, const char* curso, const char* lista, int grupos[MaxGruposLista],
                      bool* desborde = nullptr);

struct ResultadoCrearAsig {
  bool errores = false;  // a line was refused: nothing in the model changed
  int lineas = 0;        // subject lines built (new or given a new teacher)
};

// Validates every active line of departamento (exact match) into the error
// table under the heading "EN DEPARTAMENTOS" and, when none has an error,
// writes one subject line per group (an existing line of the same subject
// and group only takes the new teacher) and the teacher-subject rows of the
// lines with an undetermined teacher. The caller refills the working tables.
ResultadoCrearAsig CrearAsignaturasDepart(const char* departamento);

// Selected subject lines one "Enviar selección a Departamentos" takes.
inline constexpr int MaxLineasSeleccionadas = 1000;

struct ResultadoConstruirDepart {
  bool rechazado = false;  // more selected lines than MaxLineasSeleccionadas: nothing changed
  int sinRegistro = 0;     // subject lines left out: every department record in use
  int sinSitio = 0;        // subject lines left out: GRUPOS or the teacher's GRk had no room for the letter
};

// Builds or extends department lines from subject lines; never removes one.
// With departamento empty (rebuild) each line with a determined teacher goes
// to its teacher's department and only those of department filtro are
// taken; otherwise (send) the lines whose ids are in seleccionadas go to
// departamento. A line joins the record of the same subject, level, course
// and sessions, adding its group letter (and teacher); else it makes a new,
// inactive record. NumAsigDepart is recounted; the caller refills the table.
ResultadoConstruirDepart ConstruirLineasDepart(const char* departamento, const char* filtro,
                                               const std::vector<int>& seleccionadas);

}  // namespace interchange
