#pragma once
// Reassigning the teacher, group and room of a session and the members of
// its ring that go with it, from the abbreviations typed in the session
// editor or the session information panel. Texts are in code page 1252.

#include <functional>
#include <string>

#include "model/records.h"

namespace views {

// The entity an abbreviation names among the first *cuenta records of a
// teacher, group or room table (BuscarPorAbrev); SinValor when empty.
int BuscarEntidad(model::TRecurso* tabla, int* cuenta, const std::string& abrev);

struct TReasignacion {
  // The combo texts and the labels that show the session's own entities: a
  // combo equal to its label clears that reassignment.
  std::string prof, grupo, aula;
  std::string labProf, labGrup, labAula;
  // The panel skips the room when its combo is empty.
  bool saltarAulaVacia = false;
  // The panel counts room conflicts only in the shown session's grid column.
  bool conflictoAulaMismaColumna = false;
};

// Asks whether to go on despite a conflict; true for yes. Empty: the
// program's yes/no box.
using TPreguntaConflicto = std::function<bool(const std::string& texto)>;

// Applies the reassignments to ring of s in the order teacher, group, room.
// A refused conflict stops there: what was cleared before stays cleared.
// Returns false when stopped so. Sets SolucionModificada when something was
// written.
bool AplicarReasignaciones(int s, const TReasignacion& r, const TPreguntaConflicto& preguntar = {});

// The manual placement service: puts model::SesionCopiada with its ring's
// start at (dia, franja); 2 when impossible or refused (views/core/drag_moves.h).
using TPegarAnillo = std::function<int(int dia, int franja)>;

// AplicarReasignaciones for a ring that may be placed: a placed ring is taken
// out first and, when a reassignment of one of its members changed, put back
// on its cell through pegar, so that the new teacher, group or room is
// judged as a move is (refused with the reason, or shown in the change viewer
// when rings must make room). When pegar refuses, or nothing changed, the
// ring goes back as it was: old reassignments, cell, flags, rooms. Returns
// pegar's answer (6: the displaced rings are to be placed by generation), 0
// when the ring was not placed or nothing changed, 2 when refused.
int ReasignarAnillo(int s, const TReasignacion& r, const TPegarAnillo& pegar, const TPreguntaConflicto& preguntar = {});

}  // namespace views
