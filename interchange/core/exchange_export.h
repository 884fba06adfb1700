#pragma once
// Export of the timetable: the program's own dBase copies in the folder
// Export (the working tables, without the "*" teacher and room, and the
// solved timetable in Soluc.dbf), and the exchange tables in VTEMP for the
// converters (names the administration system does not know yet, the
// solved timetable SOLUC, and the day and hour rows of DIASHORAST).
//
// Each step throws ErrorExportacion (or platform::DbfError from the table
// layer) when it cannot finish, so that the command can say so and stop.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/failure_texts.h"

namespace platform {
class DbfDatabase;
}

namespace interchange {

// A refused export; what() is the message for the user (code page 1252).
class ErrorExportacion : public shell::ErrorConMensaje {
 public:
  using shell::ErrorConMensaje::ErrorConMensaje;
};

// One row of a solution table (the layout of soluc.DBF).
struct TFilaSoluc {
  std::string ASIG, PROF, CODGRUPO, TURNO, NIVEL, CURSO, GRUPO, AULA, TAREA;
  int DIA = 0;
  double HORA = 0;
  double SESIONES = 0;
  int NALUM = 0;
  std::string MARCO;
};

// The solution rows of the sessions in the model, one per session from 0 to
// UltimaSesion that belongs to a line; HORA is the start in the exchange
// tables' time of day (1, 1.5, 2 ...). conTarea: the activity code of the
// line in TAREA. mediasHoras: SESIONES counted per block of half hours (the
// exchange tables in half-hour mode; a placed whole-hour member that starts
// on a second half gives a row for that half and one for the next hour),
// else the length x 0.5.
std::vector<TFilaSoluc> FilasSolucion(bool conTarea, bool mediasHoras);

// Empties table nombre of db and appends the rows; with sinCeros the rows
// whose SESIONES rounds to 0 are left out.
void EscribirFilasSolucion(platform::DbfDatabase& db, const std::string& nombre,
                           const std::vector<TFilaSoluc>& filas, bool sinCeros);

// The end of a slot: the start read as a time of day plus the duration in
// minutes, as "H:MM", a slot that ends at midnight "24:00"; nothing when
// the start is no time ("00:00" is one).
// Throws ErrorExportacion when the start is readable and the duration is not
// a number.
std::optional<std::string> HoraHasta(const std::string& inicio, const std::string& minutos);

// TMainForm::Exportar: the folder Export of the start folder inicio.
void ExportarCopias(const std::string& inicio);

// TMainForm::Exportar2: the exchange tables of vtemp from the working tables
// of trabajo (the start folder) and the model.
void ExportarIntercambio(platform::DbfDatabase& trabajo, platform::DbfDatabase& vtemp);

// The DIASHORAST part of ExportarIntercambio: for every day, time frame in
// use and time unit of the model (an hour, or a half hour in half-hour
// mode), the rows of that day, frame (MARCO "0" or "1") and unit (HORA in
// the exchange tables' time of day, TextoHoraIntercambio) get the unit's
// times; a unit without a row gets one, a second half the key (CODDIHO) of
// its hour's row. In whole-hour mode the rows of half hours are removed.
void ActualizarDiasHoras(platform::DbfDatabase& vtemp);

}  // namespace interchange
