#pragma once
// The store of curriculum templates: the folder "plantillas" in the start
// folder. The table files lying directly in it are the base a new template
// starts from; every sub-folder is one template holding NomAsgpl.dbf (its
// subject names), NivCurPl.dbf (its levels and courses) and AsigCurPl.DBF
// (the subjects of each level and course). The data module's database
// VantelPl points at one template at a time.
//
// A template name becomes a folder path, so every name that comes from the
// user or from a settings file is checked to be one folder name that lies
// inside "plantillas" before it is used.

#include <optional>
#include <string>
#include <vector>

#include "database/core/working_schemas.h"

namespace database {
class TModuloDatos;
}

namespace editors {

// The longest template name: it must fit PlantillaActual (41 bytes with
// its terminator) in code page 1252.
inline constexpr int LongNombrePlantilla = 40;

// Layouts of the three template tables, as the base files shipped in the
// program's data folder hold them.
database::TEsquemaTabla EsquemaNomAsgPl();   // NomAsgpl.dbf: 8 fields, 4 tags
database::TEsquemaTabla EsquemaNivCurPl();   // NivCurPl.dbf: 3 fields, 1 tag
database::TEsquemaTabla EsquemaAsigCurPl();  // AsigCurPl.DBF: 6 fields, 6 tags
// Creates the three empty base tables in folder (how the shipped base
// files are made). Throws platform::DbfError.
void CrearTablasBasePlantilla(const std::string& carpeta);

// True when the layout of a template table gives field campo an index of
// its own (the tables copied from the base files carry no index file, so
// the cursor offers one per field; sorting follows the layout).
bool CampoConIndice(const std::string& tabla, const std::string& campo);

// The folder "plantillas" of the start folder (matched without regard to
// case; spelled "plantillas" when it does not exist yet).
std::string CarpetaPlantillas();

// A template name (UTF-8) that can be used as a folder: not empty, one
// folder name only (no '/' or '\', not "." or "..", not absolute), and at
// most 40 characters, all of code page 1252.
bool NombrePlantillaValido(const std::string& nombre);

// The folder of a template: the name checked, matched without regard to
// case among the existing folders, resolved (links followed) and required to
// lie directly inside "plantillas". Nothing when the name is not valid or
// the folder would lie elsewhere.
std::optional<std::string> RutaPlantilla(const std::string& nombre);

// The templates: every real sub-folder of "plantillas" that is not hidden
// (a name beginning with '.'), not read-only and not a link, by name.
std::vector<std::string> ListarPlantillas();

// The template to open: PlantillaActual when the list holds it, else the
// first listed name ("" when the list is empty).
std::string PlantillaAAbrir(const std::vector<std::string>& lista);

// PlantillaActual as UTF-8, and its change (a name that is not valid is
// refused: false).
std::string PlantillaActualUtf8();
bool FijarPlantillaActual(const std::string& nombre);
// Drops a PlantillaActual that is not a valid template name (after reading
// a settings file).
void DepurarPlantillaActual();

// Creates a template: its folder in "plantillas" (and "plantillas" itself
// when missing), then a copy of every base .dbf and then every base .mdx
// file that the folder lacks; files already there are kept.
enum class TResultadoCrear { Creada, NombreNoValido, SinCarpeta, CopiaFallida };
struct TCreacionPlantilla {
  TResultadoCrear resultado = TResultadoCrear::Creada;
  std::string nombre;                 // the name as the folder spells it
  std::vector<std::string> fallidas;  // base files that could not be copied
};
TCreacionPlantilla CrearPlantilla(const std::string& nombre);

// Points the data module's template database at a template and opens its
// five table components. Throws platform::DbfError when a table is missing
// or cannot be read (the database then points at the template with its
// tables closed); false when the name does not resolve to a template folder.
bool AbrirPlantilla(database::TModuloDatos& m, const std::string& nombre);
// AbrirPlantilla for a template the user chose, with a refusal said: a
// table that is no file, or too large to be one, by its own message naming
// it; any other failure by SNoAbrePlantilla. Nothing is said for an empty
// name. True when the template is open.
bool AbrirPlantillaElegida(database::TModuloDatos& m, const std::string& nombre);

}  // namespace editors
