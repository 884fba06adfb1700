#pragma once
// Validation of the subject lines: every line in memory against the rules of
// subjects, entities, hours, session patterns and normal and flexible
// connections; one error row of table "ASIG" per finding.
//
// The rules that compare a line with the other lines (connections, time
// frames, levels) look the other lines up in indexes built once per run, so
// a run costs time in proportion to the lines, not to their square.

namespace editors {

// Numbers the subject lines (FilaTabla of their derived records) from the
// open subject-line table, or in index order without one; writes the
// heading "EN ASIGNATURAS"; recounts NumLineasAsig; checks every line below
// it; then lets the data-entry frame adjust its filter bar (and bring the
// "Asignaturas" tab forward when a line is wrong).
void ValidarLineasAsig();

// Checks line indice alone (the indexes of the other lines are built for it).
void ValidarLineaAsig(int indice);

// After line indice was stored from a grid: when the last run listed errors
// of it, they give way to what the line holds now (under the same row
// position, named by the number the row holds); the flags follow the rows
// that remain. A line without listed errors is left alone.
void RevisarLineaAsig(int indice);

// Numbers the subject lines into FilaTabla of their derived records: from
// the open subject-line table in its current order, else in index order;
// the number each row holds (its "Nº") is kept for the messages. Nothing
// without derived records.
void NumerarLineasAsig();

}  // namespace editors
