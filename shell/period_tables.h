#pragma once
// The period table and the cell-code table of a time frame, as the general
// parameters dialog and the printed-timetable texts dialog show them: the
// tables edit the program's own records (FranjasMarco, CodigosCelda) in
// place, so a cell edit takes effect at once.

#include <QStringList>

#include "model/records.h"
#include "shell/core/settings_file.h"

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

// The same over records of the caller's (a frame's 40 slots, or its codes
// of the seven days, headed by the labels of the slots franjas), which the
// edits go into; medias shows the rows of the second half hours.
void LlenarTablaFranjas(QTableWidget* tabla, model::TFranjaMarco* franjas, int franjasVisibles, bool medias);
void LlenarTablaCodigos(QTableWidget* tabla, char (*codigos)[model::FranjasPorMarco][LongCodigoCelda],
                        int franjasVisibles, bool medias, const model::TFranjaMarco* franjas);
// Shows the rows of the slots below franjasVisibles (the second half hours
// only when medias), hides the others.
void MostrarFilasFranjas(QTableWidget* tabla, int franjasVisibles, bool medias);

}  // namespace shell
