#pragma once
// Weight sets of advanced generation: the rows of confgen.DBF in the start
// folder (a description and the five weights), the current weights they
// give (services/generation_weights.h), finding the row of given weights
// and the presets of the generation wizard.
//
// confgen.DBF is kept by the user (the weight-sets editor appends, edits and
// deletes rows); when it is missing it is created with the default sets, so
// that the generation dialog always has one to show.

#include <string>
#include <vector>

#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"

namespace platform {
class DbfDatabase;
}

namespace generation {

inline constexpr const char* NombreTablaConfGen = "confgen.DBF";

// The weights in the field order of the table: HUECOS, PROHIB, PREFER,
// ALTER, PONDER. Each 0..100.
struct TPesos {
  int Huecos = 0, Prohib = 0, Prefer = 0, Alter = 0, Ponder = 0;
  bool operator==(const TPesos&) const = default;
};

// The current weights (the globals), and setting them.
TPesos PesosActuales();
void FijarPesosActuales(const TPesos& pesos);

// The fields of confgen.DBF.
std::vector<platform::DbfField> CamposConfGen();

// One weight set: its description (code page 1252) and weights.
struct TConjuntoPesos {
  std::string Descripcion;
  TPesos Pesos;
  bool operator==(const TConjuntoPesos&) const = default;
};
// The rows a new confgen.DBF holds: the settings' default weights first,
// then the four sets of the wizard's presets.
std::vector<TConjuntoPesos> ConjuntosIniciales();

// Creates confgen.DBF with the initial rows when the database has no such
// table (a new table is written whole, atomically). True when it created
// it. Throws platform::DbfError when it cannot be written.
bool CrearConfGenSiFalta(platform::DbfDatabase& db);

// The weights of the cursor's current row, each brought into 0..100 (a
// blank field is 0). Throws platform::DbfError when a field is missing.
TPesos PesosDeFila(const platform::DbfCursor& tabla);

// Walks the table from its first row; the first row whose five weights equal
// pesos becomes current and the result is true. Otherwise the first row is
// current and the result is false. The description is never compared.
bool IrAFilaConPesos(platform::DbfCursor& tabla, const TPesos& pesos);

// The first row of pesos becomes current; when there is none a row with the
// description and the weights is appended, posted and left current.
void BuscarOAnadirConjunto(platform::DbfCursor& tabla, const TPesos& pesos, const std::string& descripcion);

// A preset of the generation wizard's second page and what it sets in the
// generation dialog.
struct TPresetAsistente {
  const char* Control;  // "RBPrueba", "RBMedia1", "RBMedia2", "RBAlta"
  int TiempoMaxSesion;  // EdTiempoMaxSesion
  int TiempoParada;     // EdTiempoParada
  int Potencia;         // TrackBarPotencia
  bool Avanzada;        // CBGenAvanzada
  TPesos Pesos;
  std::string Descripcion;  // of the weight set, code page 1252
};
const std::vector<TPresetAsistente>& PresetsAsistente();
// The preset of a control name, or null.
const TPresetAsistente* PresetAsistente(const std::string& control);

}  // namespace generation
