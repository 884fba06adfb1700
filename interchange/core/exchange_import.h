#pragma once
// Import of the exchange tables that a converter (or an administration
// system) left in VTEMP: subject names, groups, teachers and rooms into
// their working tables, subject lines into asig.dbf, and the day names,
// hours per day and time-frame slots of DIASHORAST straight into the model.
//
// The whole source is read and checked first (numbers, the capacities of
// the model, at most 20 hours per frame); a refused source throws
// TImportacionRechazada and nothing has been written.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "interchange/core/import_rows.h"

namespace platform {
class DbfDatabase;
}

namespace interchange {

// The day and hour table as the model takes it.
struct TDiasHorasImportados {
  struct Franja {
    std::optional<std::string> texto;     // TEXTOHOR
    std::optional<std::string> inicio;    // HORADESDE
    std::optional<std::string> duracion;  // MINUTOS
  };
  int dosMarcos = 0;
  int numHoras = 0;
  std::array<std::optional<std::string>, 7> nombresDias;
  // The first half of hour h (1-based) of frame m is franjas[m][h - 1].
  std::array<std::vector<Franja>, 2> franjas;
};

// The planned rows of ASIGNOMT, GRUPOST, PROFT and AULAT, in that order, for
// whichever of them exist in origen.
std::vector<TTablaTrabajo> PlanNombresRecursos(platform::DbfDatabase& origen);

// The planned rows of asig.dbf from ASIGT; nothing when it does not exist.
std::optional<TTablaTrabajo> PlanLineasIntercambio(platform::DbfDatabase& origen);

// DIASHORAST read; nothing when it does not exist.
std::optional<TDiasHorasImportados> LeerDiasHoras(platform::DbfDatabase& origen);

// Puts the day names, NumHoras, DosMarcos and the frame slots into the model;
// what the table does not name keeps its value.
void AplicarDiasHoras(const TDiasHorasImportados& dias);

// TMainForm::ImportarNombresRecursos: the four name and resource tables of
// origen into the working tables of destino.
void ImportarNombresRecursos(platform::DbfDatabase& origen, platform::DbfDatabase& destino);

// The tables part of TMainForm::ImportardatosGestion: checks the whole
// source, then resets the model (VaciarDatos, VaciarSolucion(1) and the
// document flags), writes the working tables and the day and hour data, and
// shows SDosMarcos when the data use two frames. Throws
// TImportacionRechazada (nothing changed) or platform::DbfError (a write).
void ImportarTablasIntercambio(platform::DbfDatabase& origen, platform::DbfDatabase& destino);

// The reset that every import starts with: the model and the solution
// emptied (with the free texts), whole-hour mode, the document loaded and
// unmodified, no errors.
void ReiniciarModeloImportacion();

}  // namespace interchange
