#pragma once
// The period table and the cell-code table of a time frame, as the general
// parameters dialog and the printed-timetable texts dialog show them: the
// tables edit the program's own records (FranjasMarco, CodigosCelda) in
// place, so a cell edit takes effect at once.

#include <QStringList>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace shell {

// 40 rows, one per half-hour slot; the slot labels head the rows.
QTableWidget* CrearTablaFranjas(QWidget* owner, const QString& nombre);  // text, start, duration
QTableWidget* CrearTablaCodigos(QWidget* owner, const QString& nombre);  // Monday .. Sunday

// Fills a table from the records of frame marco. Rows of the second half
// hours show only in half-hour mode; rows from franjasVisibles on are
// hidden. The edits of the user are written back by the table itself.
void LlenarTablaFranjas(QTableWidget* tabla, int marco, int franjasVisibles);
void LlenarTablaCodigos(QTableWidget* tabla, int marco, int franjasVisibles);

}  // namespace shell
