/*
 * Builds the rows that imports plan for the working tables and runs the checks that refuse a
 * source. A TFilaTrabajo collects field values as text, and optionally the source table, row and
 * field each came from. ComprobarTextosPlan and EscribirTablasTrabajo take a whole plan: every
 * planned text is checked against the destination field widths before any table is emptied. The
 * field readers (NumeroEnRango, EnteroDeCampo, PatronDeCampo, ConexionDeCampo) and the Rechazar*
 * helpers throw TImportacionRechazada with a translated message. LeerTabla relies on
 * RechazarErrorTabla to turn table-layer errors into the same kind of refusal.
 */
#include "interchange/core/import_rows.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "interchange/exchange_tables.h"
#include "model/records.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/numbers.h"
#include "services/failure_texts.h"
#include "services/translation.h"

namespace interchange {

namespace {

// Sets the value of campo among pares, in place when it is there already.
template <typename T>
void PonerPar(std::vector<std::pair<std::string, T>>& pares, const std::string& campo, T valor) {
  // Linear search: a field set twice keeps its first position and only its latest value. For
  // example, Poner("N","1") then Poner("N","2") leaves a single pair N="2".
  for (auto& [nombre, v] : pares)
    if (nombre == campo) {
      v = std::move(valor);
      return;
    }
  pares.emplace_back(campo, std::move(valor));
}

}  // namespace

// Sets the value and leaves any recorded origin for the field as it was.
TFilaTrabajo& TFilaTrabajo::Poner(const std::string& campo, std::string valor) {
  PonerPar(campos, campo, std::move(valor));
  return *this;
}

// Numbers are stored as their decimal text (10 becomes "10"), so EscribirTablasTrabajo writes
// every field through setText.
TFilaTrabajo& TFilaTrabajo::Poner(const std::string& campo, long long valor) {
  return Poner(campo, std::to_string(valor));
}

// Records the origin alongside the value, so that ComprobarTextosPlan can name the source cell
// instead of the planned row.
TFilaTrabajo& TFilaTrabajo::Poner(const std::string& campo, std::string valor, TOrigenValor origen) {
  PonerPar(campos, campo, std::move(valor));
  PonerPar(origenes, campo, std::move(origen));
  return *this;
}

TFilaTrabajo& TFilaTrabajo::Copiar(const std::string& campo, const platform::DbfCursor& tabla, const char* nombreTabla,
                                   int fila, const char* campoOrigen) {
  return Poner(campo, tabla.text(campoOrigen), TOrigenValor{nombreTabla, fila, campoOrigen});
}

// Returns the first match, so a field set to "" cannot be told apart from one never set.
std::string TFilaTrabajo::Valor(const std::string& campo) const {
  for (const auto& [nombre, v] : campos)
    if (nombre == campo) return v;
  return {};
}

// A cursor is opened on each destination table only to read its field definitions; nothing is
// written here.
void ComprobarTextosPlan(platform::DbfDatabase& destino, const std::vector<TTablaTrabajo>& tablas) {
  for (const TTablaTrabajo& t : tablas) {
    platform::DbfCursor c(destino, t.nombre);
    c.open();
    for (size_t r = 0; r < t.filas.size(); ++r) {
      const TFilaTrabajo& fila = t.filas[r];
      for (const auto& [campo, valor] : fila.campos) {
        const int i = c.fieldIndex(campo);
        // A planned field that the working table lacks is skipped, as EscribirTablasTrabajo skips
        // it.
        if (i < 0) continue;
        const platform::DbfField& d = c.fieldDef(i);
        // Only character fields are checked; a value exactly as long as the width passes.
        if (d.type != 'C' || valor.size() <= static_cast<size_t>(d.width)) continue;
        const TOrigenValor* origen = nullptr;
        for (const auto& [nombre, o] : fila.origenes)
          if (nombre == campo) origen = &o;
        // RechazarNoCabe never returns, so the working-table message is reached only when the
        // value has no recorded origin. The first overlong value found stops the whole check.
        if (origen)
          RechazarNoCabe(origen->tabla.c_str(), origen->fila, origen->campo.c_str(), valor, d.width);
        RechazarNoCabe(t.nombre.c_str(), static_cast<int>(r) + 1, campo.c_str(), valor, d.width);
      }
    }
    c.close();
  }
}

void ComprobarCabe(const std::string& valor, int ancho, const char* nombreTabla, int fila, const char* campo) {
  if (valor.size() > static_cast<size_t>(ancho)) RechazarNoCabe(nombreTabla, fila, campo, valor, ancho);
}

void EscribirTablasTrabajo(platform::DbfDatabase& destino, const std::vector<TTablaTrabajo>& tablas) {
  // Every table is checked before the first emptyTable, so a refusal leaves all destination tables
  // untouched.
  ComprobarTextosPlan(destino, tablas);
  for (const TTablaTrabajo& t : tablas) {
    // The table is emptied through the database before the cursor opens, and refresh makes the
    // cursor see the emptied table.
    destino.emptyTable(t.nombre);
    platform::DbfCursor c(destino, t.nombre);
    c.open();
    c.refresh();
    for (const TFilaTrabajo& fila : t.filas) {
      c.append();
      for (const auto& [campo, valor] : fila.campos) {
        const int i = c.fieldIndex(campo);
        if (i >= 0) c.setText(i, valor);
      }
      // Each row is posted before the next append.
      c.post();
    }
    c.close();
  }
}

const std::string& CuadroVacio() {
  // Built once on first call and shared by reference; callers copy it when they store it in a row.
  static const std::string puntos(200, '.');
  return puntos;
}

void ComprobarCapacidad(size_t filas, size_t maximo, const char* tabla) {
  // A row count equal to the maximum is accepted.
  if (filas <= maximo) return;
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarCapacidad", "La tabla %s tiene %d filas; el programa admite %d como máximo."),
      "La tabla %s tiene %d filas; el programa admite %d como máximo.",
      {std::string(tabla), static_cast<long long>(filas), static_cast<long long>(maximo)}));
}

bool TablaPresente(const platform::DbfDatabase& origen, const char* tabla) {
  // The error_code overload keeps a failing check from throwing; it then reports the table as
  // absent.
  std::error_code ec;
  return std::filesystem::exists(origen.pathOf(tabla), ec);
}

void ComprobarFilasTabla(platform::DbfDatabase& origen, const char* tabla) {
  const std::string ruta = origen.pathOf(tabla);
  platform::FileRead leido = platform::readFileChecked(ruta, platform::maxTableFileBytes);
  // Something that is not a file, or is over the size limit, becomes a DbfReadError carrying the
  // read result, which RechazarErrorTabla turns into its own message.
  if (leido.status == platform::ReadStatus::NotAFile || leido.status == platform::ReadStatus::TooLarge)
    throw platform::DbfReadError("table " + platform::fileNameOf(ruta) + " refused", ruta, std::move(leido),
                                 platform::maxTableFileBytes);
  if (leido.status != platform::ReadStatus::Read) throw platform::DbfError("cannot read " + ruta);
  const std::optional<std::string> bytes = std::move(leido.bytes);
  const platform::DbfHeader h = platform::parseDbfHeader(*bytes);
  // Computed in 64 bits so that the header count times the record length cannot overflow. For
  // example, a 100-byte header with 3 records of 50 bytes gives fin = 250.
  const uint64_t fin = static_cast<uint64_t>(h.headerLength) + static_cast<uint64_t>(h.recordCount) * h.recordLength;
  uint64_t sobra = bytes->size() - fin;
  // A trailing end-of-file mark (0x1A) is not counted as data.
  if (sobra > 0 && bytes->back() == '\x1A') --sobra;
  // Only whole extra records count. Continuing the example, a 351-byte file ending in 0x1A leaves
  // 100 bytes, which is 2 rows. The refusal then reports 3 in the header against 5 in the file,
  // while a 251-byte file passes.
  const uint64_t filas = sobra / static_cast<uint64_t>(h.recordLength);
  if (filas == 0) return;
  const char* defecto = "La tabla %s cuenta %d filas en su cabecera, pero el archivo guarda %d.";
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarCuentaFilas", defecto), defecto,
      {std::string(tabla), static_cast<long long>(h.recordCount), static_cast<long long>(h.recordCount + filas)}));
}

namespace {

[[noreturn]] void RechazarValor(const char* clave, const char* defecto, std::vector<shell::ArgumentoTexto> args) {
  throw TImportacionRechazada(shell::FormatearTexto(shell::TraducirTexto(clave, defecto), defecto, args));
}

}  // namespace

double NumeroDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo) {
  const int i = tabla.fieldIndexChecked(campo);
  try {
    // A stored text that asFloat cannot parse is refused and quoted as stored. RechazarValor never
    // returns, so no value follows the catch.
    return tabla.asFloat(i);
  } catch (const platform::DbfError&) {
    RechazarValor("SImportarNoNumero", "Tabla %s, fila %d: el campo %s no es un número (%s).",
                  {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo), tabla.storedText(i)});
  }
}

void RechazarFueraDeRango(const char* nombreTabla, int fila, const char* campo, const std::string& valor,
                          long long minimo, long long maximo) {
  RechazarValor("SImportarFueraRango", "Tabla %s, fila %d: el campo %s vale %s; debe estar entre %d y %d.",
                {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo), valor, minimo, maximo});
}

void RechazarNoCabe(const char* nombreTabla, int fila, const char* campo, const std::string& valor, int ancho) {
  RechazarValor("SImportarNoCabe", "Tabla %s, fila %d: el campo %s vale %s, que no cabe en %d caracteres.",
                {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo), valor,
                 static_cast<long long>(ancho)});
}

namespace {

std::string RutaTabla(const platform::DbfDatabase& origen, const char* nombreTabla) {
  // The path is converted because refusal messages are in code page 1252; the messages below that
  // use it name the table's file, not just its name.
  return platform::utf8ToCp1252(origen.pathOf(nombreTabla));
}

}  // namespace

void RechazarRepetida(const platform::DbfDatabase& origen, const char* nombreTabla, int fila, int otra,
                      const char* campo, const std::string& valor) {
  RechazarValor("SImportarRepetida", "Tabla %s, filas %d y %d: el campo %s vale %s en las dos.",
                {RutaTabla(origen, nombreTabla), static_cast<long long>(fila), static_cast<long long>(otra),
                 std::string(campo), valor});
}

void RechazarHoraRepetida(const platform::DbfDatabase& origen, const char* nombreTabla, int fila, int otra,
                          const std::string& hora, long dia, const std::string& marco) {
  RechazarValor("SImportarHoraRepetida", "Tabla %s, filas %d y %d: las dos dan la hora %s del día %d en el marco %s.",
                {RutaTabla(origen, nombreTabla), static_cast<long long>(fila), static_cast<long long>(otra), hora,
                 static_cast<long long>(dia), marco});
}

void RechazarNoEsta(const platform::DbfDatabase& origen, const char* nombreTabla, int fila, const char* campo,
                    const std::string& valor, const char* otraTabla) {
  RechazarValor("SImportarNoEsta", "Tabla %s, fila %d: el campo %s vale %s, que no está en la tabla %s.",
                {RutaTabla(origen, nombreTabla), static_cast<long long>(fila), std::string(campo), valor,
                 std::string(otraTabla)});
}

double NumeroEnRango(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                     long long minimo, long long maximo, TBlanco blanco) {
  const int i = tabla.fieldIndexChecked(campo);
  // The blank test uses the stored text; with TBlanco::Cero a blank field continues and reads as
  // 0.
  if (blanco == TBlanco::Rechazar && tabla.storedText(i).empty())
    RechazarValor("SImportarVacio", "Tabla %s, fila %d: el campo %s está vacío.",
                  {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo)});
  const double valor = NumeroDeCampo(tabla, nombreTabla, fila, campo);
  if (!platform::wholeNumberInRange(valor, minimo, maximo))
    RechazarFueraDeRango(nombreTabla, fila, campo, tabla.storedText(i), minimo, maximo);
  return valor;
}

long long EnteroDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                        long long minimo, long long maximo, TBlanco blanco) {
  const double valor = NumeroEnRango(tabla, nombreTabla, fila, campo, minimo, maximo, blanco);
  const std::optional<long long> entero = NumeroEntero(valor, minimo, maximo);
  // The working field holds a whole number: 12.5 is not taken as 12.
  if (!entero)
    RechazarValor("SImportarNoEntero", "Tabla %s, fila %d: el campo %s vale %s; debe ser un número entero.",
                  {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo),
                   tabla.storedText(tabla.fieldIndexChecked(campo))});
  return *entero;
}

std::string PatronDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                          bool puntos) {
  const std::string patron = tabla.text(campo);
  // Length is checked first, against one less than LongSesi.
  if (patron.size() > static_cast<size_t>(model::LongSesi - 1))
    RechazarNoCabe(nombreTabla, fila, campo, patron, model::LongSesi - 1);
  int entradas = 0;
  // Walks the pattern's entries until ExtraerSesionPatron returns 0. A '.' entry counts toward the
  // session limit only when puntos is set.
  for (int k = 0;; ++k) {
    const char e = model::ExtraerSesionPatron(patron.c_str(), k);
    if (e == 0) break;
    if (e != '.' || puntos) ++entradas;
  }
  if (entradas > model::LongPatronAux - 1)
    RechazarValor("SImportarPatronLargo",
                  "Tabla %s, fila %d: el campo %s vale %s; una línea admite %d sesiones como máximo.",
                  {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo), patron,
                   static_cast<long long>(model::LongPatronAux - 1)});
  return patron;
}

std::string ConexionDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo) {
  const int i = tabla.fieldIndexChecked(campo);
  const std::string texto = tabla.text(i);
  // Only when both the text and the stored text are empty does the field mean "no connection"; an
  // empty text with something stored falls through and is refused.
  if (texto.empty() && tabla.storedText(i).empty()) return {};
  // A connection is a whole number written with digits alone ("3", "003").
  const size_t inicio = texto.find_first_not_of(' ');
  const std::string cifras = inicio == std::string::npos ? std::string() : texto.substr(inicio);
  long long numero = 0;
  // At most three characters are allowed, so numero cannot pass 999. The loop still runs over
  // invalid characters, but valido stays false.
  bool valido = !cifras.empty() && cifras.size() <= 3;
  for (char c : cifras) {
    valido = valido && c >= '0' && c <= '9';
    numero = numero * 10 + (c - '0');
  }
  // Zero ("0" or "000") is refused, as are signs, inner spaces and letters. The digits are
  // returned as written: "003" stays "003".
  if (!valido || numero < 1) RechazarFueraDeRango(nombreTabla, fila, campo, tabla.storedText(i), 1, 999);
  return cifras;
}

std::string TextoNumero(double numero) {
  char texto[40];
  // %.15g drops trailing zeros and the decimal point, so 3.5 gives "3.5" and 5.0 gives "5".
  std::snprintf(texto, sizeof texto, "%.15g", numero);
  return texto;
}

void RechazarErrorTabla(const platform::DbfDatabase& origen, const char* nombreTabla, std::exception_ptr error) {
  // A table that is no file, or too large to be one the program takes, is
  // refused for what it is, with the file named.
  std::string motivo;
  // The catch clauses are tried in order, so a DbfReadError gets its file-specific message before
  // the general DbfError case can apply.
  try {
    std::rethrow_exception(error);
  } catch (const platform::DbfReadError& leido) {
    throw TImportacionRechazada(shell::TextoArchivoNoLeido(leido.path(), leido.read(), leido.limit()));
  } catch (const platform::DbfError& danada) {
    motivo = shell::MotivoTablaNoLeida(origen.pathOf(nombreTabla), danada);
  } catch (...) {
    // Any other exception is described by its own text and reported under the same table message.
    motivo = shell::MotivoExcepcion(error);
  }
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarErrorTabla", "No se puede leer la tabla %s: %s"),
      "No se puede leer la tabla %s: %s", {platform::utf8ToCp1252(origen.pathOf(nombreTabla)), motivo}));
}

}  // namespace interchange
