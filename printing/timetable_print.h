#pragma once
// The printing commands of the main window and the solution views: the
// print command's choice of report by what is on screen, the individual
// timetable printout, and the cell layout designer plugged into the views.

namespace views {
class TMarcoSoluc;
}

namespace printing {

// The main window's print command ("&Imprimir", the tool button
// "Imprimir"): on a solution view's page of one teacher, group or room the
// individual printout; on a page of all of them the all-timetables printout. Other pages and the data-entry frame print the
// reports of their own parts.
void ImprimirVistaActual();

// The printout of one timetable per page for the view's page of one
// teacher, group or room: the print selection dialog, then the report over
// the kind's working table in the data-entry grid's order, previewed
// modally (printing and exports from the preview). The dialog's colour
// choice holds for this printout only.
void ImprimirHorario(views::TMarcoSoluc& vista);

// The printout of all timetables of the view's page of all teachers, groups
// or rooms: the print selection dialog, then one row per entity in the
// view's order, the week in horizontal passes, previewed modally. The
// dialog's colour choice holds for this printout only.
void ImprimirHorarios(views::TMarcoSoluc& vista);

// The current solution view's cell configuration command (the designer,
// then the view's grid laid out again). True when the designer closed with
// OK; false when it was cancelled or there is no view.
bool ConfigurarCeldaVistaActual();

// Plugs the cell layout designer into the solution views (their command
// "Conf. celda").
void InstalarImpresion();

}  // namespace printing
