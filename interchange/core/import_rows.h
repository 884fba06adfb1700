#pragma once
// What the imports of other programs' tables have in common: the rows they
// mean to write into the working tables, planned in memory first, and the
// checks that refuse a source before anything is written.
//
// Every import reads its whole source, checks it and plans its target rows;
// only a plan that passed every check is written. So a refused source
// leaves the model and the working tables as they were and says why.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/failure_texts.h"

namespace platform {
class DbfDatabase;
}

namespace platform {
class DbfCursor;
class DbfDatabase;
}  // namespace platform

namespace interchange {

// A refused import; what() is the message for the user (code page 1252).
class TImportacionRechazada : public shell::ErrorConMensaje {
 public:
  using shell::ErrorConMensaje::ErrorConMensaje;
};

// Where a planned value was read: the source table, its row (1-based) and
// field, for the message that refuses it.
struct TOrigenValor {
  std::string tabla;
  int fila = 0;
  std::string campo;
};

// One planned row: field name and value as text (numeric fields take the
// number's text), in the order they are set; for a value read from a
// source, where it was read.
struct TFilaTrabajo {
  std::vector<std::pair<std::string, std::string>> campos;
  std::vector<std::pair<std::string, TOrigenValor>> origenes;
  TFilaTrabajo& Poner(const std::string& campo, std::string valor);
  TFilaTrabajo& Poner(const std::string& campo, long long valor);
  TFilaTrabajo& Poner(const std::string& campo, std::string valor, TOrigenValor origen);
  // The text of field campoOrigen of the current row of a source table
  // (fila 1-based), set for campo with where it was read.
  TFilaTrabajo& Copiar(const std::string& campo, const platform::DbfCursor& tabla, const char* nombreTabla, int fila,
                       const char* campoOrigen);
  // The value set for campo, "" when none.
  std::string Valor(const std::string& campo) const;
};

// The planned content of one working table: its rows replace every row it had.
struct TTablaTrabajo {
  std::string nombre;  // table name in the target database ("asig.dbf")
  std::vector<TFilaTrabajo> filas;
};

// Refuses a plan that holds a text longer than the character field of the
// working table it goes to, which would cut it (six group letters "AB" to
// "AG" all becoming "A"): the message names the source table, row, field
// and value, or the working table, the planned row and the field for a
// value read from no source. Nothing is written. Throws
// TImportacionRechazada, or platform::DbfError when a working table cannot
// be opened.
void ComprobarTextosPlan(platform::DbfDatabase& destino, const std::vector<TTablaTrabajo>& tablas);

// Checks the plan (ComprobarTextosPlan), then empties each table of destino
// and appends its planned rows, in order. A value whose field the table
// lacks is skipped. Throws TImportacionRechazada before any table changes,
// or platform::DbfError.
void EscribirTablasTrabajo(platform::DbfDatabase& destino, const std::vector<TTablaTrabajo>& tablas);

// Refuses a text for a working field of the given width that would not fit
// it whole, naming the source table, row, field and value.
void ComprobarCabe(const std::string& valor, int ancho, const char* nombreTabla, int fila, const char* campo);

// The empty availability grid: 200 characters ".".
const std::string& CuadroVacio();

// Whether the folder of origen holds something under the table's name,
// whatever it is: a table that is no file (a folder, a FIFO) is refused
// when it is read, never taken for a missing one.
bool TablaPresente(const platform::DbfDatabase& origen, const char* tabla);

// Refuses a table with more rows than the model holds for it.
void ComprobarCapacidad(size_t filas, size_t maximo, const char* tabla);

// Refuses a table whose header counts fewer rows than its file holds: the
// rows past the count would be left out without a word. Bytes after the
// counted rows that do not make a whole row (an end mark, padding) are
// allowed. Throws TImportacionRechazada naming the table and both counts,
// or platform::DbfError when the header cannot be read.
void ComprobarFilasTabla(platform::DbfDatabase& origen, const char* tabla);

// The value of a field read as a number, refusing a text that is not one
// with a message naming the table, the row (1-based), the field and the
// value as stored. A blank field is 0.
double NumeroDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo);

// Whether a blank field reads as 0 or is refused.
enum class TBlanco { Cero, Rechazar };

// The value of a field read as a number that must lie in [minimo, maximo]
// (a blank field as TBlanco says); else refused with a message naming the
// table, the row, the field and the value.
double NumeroEnRango(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                     long long minimo, long long maximo, TBlanco blanco);
// The same as a whole number, refusing one with a fraction (the working
// fields hold whole numbers): every read number that becomes an integer
// goes through here (platform::wholeNumberInRange).
long long EnteroDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                        long long minimo, long long maximo, TBlanco blanco);

// The refusals of a value: out of [minimo, maximo], or a text that does
// not fit the ancho characters of the working field it goes to.
[[noreturn]] void RechazarFueraDeRango(const char* nombreTabla, int fila, const char* campo, const std::string& valor,
                                       long long minimo, long long maximo);
[[noreturn]] void RechazarNoCabe(const char* nombreTabla, int fila, const char* campo, const std::string& valor,
                                 int ancho);

// The refusals of a table of origen that gives one thing twice, or names
// what another table lacks; the message names the table's file. Rows are
// 1-based.
[[noreturn]] void RechazarRepetida(const platform::DbfDatabase& origen, const char* nombreTabla, int fila, int otra,
                                   const char* campo, const std::string& valor);
[[noreturn]] void RechazarHoraRepetida(const platform::DbfDatabase& origen, const char* nombreTabla, int fila,
                                       int otra, const std::string& hora, long dia, const std::string& marco);
[[noreturn]] void RechazarNoEsta(const platform::DbfDatabase& origen, const char* nombreTabla, int fila,
                                 const char* campo, const std::string& valor, const char* otraTabla);

// A session pattern of a source row as the line keeps it: one that the
// working field cannot hold, or with more entries than a line's session
// table takes (14; with puntos the '.' gaps count, as in a connection's
// pattern), is refused, never cut.
std::string PatronDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo,
                          bool puntos);

// A connection number of a source row: empty, or a whole number 1..999
// (the working field holds three characters); else refused.
std::string ConexionDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo);

// A number as the shortest text that gives it back ("3.5", "5").
std::string TextoNumero(double numero);

// Runs leer on the table nombreTabla of origen, turning an error of the
// table layer into a refusal that names the table's file and says why in
// the program's language (shell::MotivoTablaNoLeida).
template <typename F>
auto LeerTabla(const platform::DbfDatabase& origen, const char* nombreTabla, F&& leer) -> decltype(leer());

// Implementation detail of LeerTabla.
[[noreturn]] void RechazarErrorTabla(const platform::DbfDatabase& origen, const char* nombreTabla,
                                     std::exception_ptr error);

template <typename F>
auto LeerTabla(const platform::DbfDatabase& origen, const char* nombreTabla, F&& leer) -> decltype(leer()) {
  try {
    return leer();
  } catch (const TImportacionRechazada&) {
    throw;
  } catch (const std::exception&) {
    RechazarErrorTabla(origen, nombreTabla, std::current_exception());
  }
}

}  // namespace interchange
