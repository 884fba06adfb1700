/*
 * Writes a set of exchange tables as dBase files and reads one such file back into an exchange
 * table. Writing first builds every table through a DbfDatabase and cursor in a fresh hidden
 * folder inside the target folder. It then renames each file over the existing one whatever the
 * case of its name, deletes that table's old .MDX and .DBT companions and records the index
 * definition under the final path. Reading maps each dBase field type to an exchange field type
 * and fills rows by field position, leaving null fields unset. Failure texts are handed back in
 * code page 1252.
 */
#include "interchange/exchange_tables_dbf.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"

namespace interchange {

namespace {

namespace fs = std::filesystem;

// Maps an exchange field to its dBase column: text keeps its width, integers become 11-digit
// numerics with no decimals, and floats are 20 wide with 4 decimals.
platform::DbfField CampoDbf(const CampoIntercambio& c) {
  switch (c.tipo) {
    case TipoCampo::Caracter:
      return platform::charField(c.nombre, c.ancho);
    case TipoCampo::Logico:
      return platform::logicalField(c.nombre);
    case TipoCampo::Entero:
      return platform::numericField(c.nombre, 11, 0);
    case TipoCampo::Flotante:
      return platform::floatField(c.nombre, 20, 4);
  }
  // Reached only for a tipo value outside the enumerators, which then becomes a text column.
  return platform::charField(c.nombre, c.ancho);
}

// Creates the file named after the definition plus ".DBF", with at most one index (on def.indice),
// and appends one record per row.
void EscribirTabla(platform::DbfDatabase& db, const TablaIntercambio& tabla) {
  const DefinicionTabla& def = *tabla.definicion;
  std::vector<platform::DbfField> campos;
  for (const auto& c : def.campos) campos.push_back(CampoDbf(c));
  std::vector<platform::DbfIndexDef> indices;
  if (!def.indice.empty()) indices.push_back(platform::indexOn(def.indice));
  const std::string archivo = def.nombre + ".DBF";
  db.createTable(archivo, campos, indices);
  platform::DbfCursor cursor(db, archivo);
  cursor.open();
  for (const auto& fila : tabla.filas) {
    cursor.append();
    // Values go to fields by position, so each row must hold at least as many values as the
    // definition has fields.
    for (size_t i = 0; i < def.campos.size(); ++i) {
      const int campo = static_cast<int>(i);
      const ValorCampo& v = fila.valores()[i];
      // A value that is none of string, double or bool leaves the field as append left it.
      if (const auto* t = std::get_if<std::string>(&v))
        cursor.setText(campo, *t);
      else if (const auto* d = std::get_if<double>(&v))
        cursor.setFloat(campo, *d);
      else if (const auto* b = std::get_if<bool>(&v))
        cursor.setBool(campo, *b);
    }
    // Commits the appended record before the next append.
    cursor.post();
  }
  cursor.close();
}

// Removes every file in carpeta whose name equals nombre ignoring case.
void BorrarSinMayusculas(const std::string& carpeta, const std::string& nombre) {
  // Listing and removal errors are ignored; a missing folder removes nothing.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(carpeta, ec)) {
    if (platform::sameNameNoCase(e.path().filename().string(), nombre)) fs::remove(e.path(), ec);
  }
}

// mkdtemp replaces the XXXXXX with a unique suffix and creates the directory; the empty string
// signals failure to the caller.
std::string NuevaCarpeta(const std::string& carpeta) {
  std::string plantilla = platform::joinPath(carpeta, ".intercambio-XXXXXX");
  if (!mkdtemp(plantilla.data())) return {};
  return plantilla;
}

}  // namespace

bool EscribirTablasIntercambio(const TablasIntercambio& tablas, const std::string& carpeta,
                               std::string* error) {
  // Stores the reason in code page 1252 only when error is given, and yields false so each failure
  // is a single return.
  auto fallo = [&](const std::string& texto) {
    if (error) *error = platform::utf8ToCp1252(texto);
    return false;
  };
  std::error_code ec;
  // Creation errors are ignored here; an unusable folder shows up when the temporary folder cannot
  // be made.
  fs::create_directories(carpeta, ec);
  // Every destination is checked before anything is written, so one open table stops the whole
  // write with no file changed.
  for (const auto& t : tablas.tablas) {
    const std::string destino = platform::findFileNoCase(carpeta, t.definicion->nombre + ".DBF");
    if (platform::DbfTableData::isOpenAnywhere(destino))
      return fallo("La tabla " + t.definicion->nombre + " está abierta.");
  }
  const std::string temporal = NuevaCarpeta(carpeta);
  if (temporal.empty()) return fallo("No se puede escribir en la carpeta " + carpeta);
  // The destructor removes the temporary folder on every return, including after its files have
  // been moved out.
  struct Limpiar {
    std::string carpeta;
    ~Limpiar() {
      std::error_code e;
      fs::remove_all(carpeta, e);
    }
  } limpiar{temporal};
  // A failure while building any table returns before the rename loop, leaving the files in
  // carpeta untouched.
  try {
    platform::DbfDatabase db(temporal);
    for (const auto& t : tablas.tablas) EscribirTabla(db, t);
    // Closes every table so the files are complete and released before they are renamed.
    db.closeAll();
  } catch (const std::exception& e) {
    return fallo(std::string("No se pueden crear las tablas de intercambio: ") + e.what());
  }
  for (const auto& t : tablas.tablas) {
    const std::string nombre = t.definicion->nombre;
    const std::string origen = platform::findFileNoCase(temporal, nombre + ".DBF");
    // Other writers may have spelt the file differently: replace that file.
    const std::string destino = platform::findFileNoCase(carpeta, nombre + ".DBF");
    // rename replaces an existing file at destino.
    fs::rename(origen, destino, ec);
    // The indexes recorded for the temporary path are dropped whether or not the rename worked.
    platform::DbfTableData::forgetIndexes(origen);
    // Tables renamed earlier in this loop stay replaced when a later rename fails.
    if (ec) return fallo("No se puede escribir " + destino + ": " + ec.message());
    // The old index and memo companions are deleted in any case spelling, since the new table is
    // written without them.
    BorrarSinMayusculas(carpeta, nombre + ".MDX");
    BorrarSinMayusculas(carpeta, nombre + ".DBT");
    std::vector<platform::DbfIndexDef> indices;
    if (!t.definicion->indice.empty()) indices.push_back(platform::indexOn(t.definicion->indice));
    // Records the index definition under the final path of the moved file.
    platform::DbfTableData::rememberIndexes(destino, indices);
  }
  return true;
}

std::optional<TablaIntercambio> LeerTablaIntercambio(const std::string& carpeta,
                                                     const std::string& nombre) {
  std::string archivo = nombre;
  // A name without an extension gets ".DBF": "ALUMNOS" becomes "ALUMNOS.DBF", while "ALUMNOS.dbf"
  // is kept as given.
  if (platform::fileNameOf(archivo).find('.') == std::string::npos) archivo += ".DBF";
  const auto ruta = platform::findExistingNoCase(carpeta, archivo);
  if (!ruta) return std::nullopt;
  platform::DbfDatabase db(carpeta);
  platform::DbfCursor cursor(db, platform::fileNameOf(*ruta));
  cursor.open();
  auto def = std::make_shared<DefinicionTabla>();
  def->nombre = nombre;
  for (int i = 0; i < cursor.fieldCount(); ++i) {
    const auto& f = cursor.fieldDef(i);
    CampoIntercambio c{f.name, TipoCampo::Caracter, 0};
    if (f.type == 'C') {
      c.ancho = f.width;
    } else if (f.type == 'L') {
      c.tipo = TipoCampo::Logico;
    } else if ((f.type == 'N' && f.decimals == 0) || f.type == 'I' || f.type == '+') {
      c.tipo = TipoCampo::Entero;
    } else if (f.type == 'N' || f.type == 'F' || f.type == 'O') {
      c.tipo = TipoCampo::Flotante;
    }
    def->campos.push_back(c);
  }
  // propia keeps the definition alive while definicion points into it.
  TablaIntercambio tabla;
  tabla.propia = def;
  tabla.definicion = def.get();
  // Each record adds one row. Integer and float fields are both read as double.
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    FilaIntercambio& fila = tabla.Anadir();
    for (int i = 0; i < cursor.fieldCount(); ++i) {
      if (cursor.isNull(i)) continue;
      switch (def->campos[static_cast<size_t>(i)].tipo) {
        case TipoCampo::Caracter:
          fila.PonerValor(i, cursor.text(i));
          break;
        case TipoCampo::Logico:
          fila.PonerValor(i, cursor.asBool(i));
          break;
        default:
          fila.PonerValor(i, cursor.asFloat(i));
          break;
      }
    }
  }
  cursor.close();
  return tabla;
}

}  // namespace interchange
