#pragma once
// The checks a conversion makes on the administration system's file before
// any exchange table is written. The way back finds everything by the keys
// the import stored, so a key must reach its table whole (a key cut at the
// field's width can become another entry's key) and, where it names one
// entry, only once; numbers must be numbers and periods must lie within a
// day. What fails stops the conversion with ErrorConversion: its message
// names the list of the file, the entry and what is wrong, and the caller
// adds the file's name (EjecutarExportacion).
#include <map>
#include <string>
#include <string_view>

#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters {

// An entry of the administration system's file, for the message that
// refuses it: the list it stands in (its seq), its position from 1 among
// the list's entries, and its key, when it has one, to find it by.
struct LugarEntrada {
  std::string lista;
  size_t entrada = 0;
  std::string clave;  // code page 1252 as the file writes it (EntradaXML::escrito)
};

// Entry i (from 0) of a list, named by its value clave.
LugarEntrada LugarDe(const char* lista, size_t i, const EntradaXML& e, size_t clave);

// Stops the conversion: "<lista>, entrada <n> (<clave>): <motivo>", the
// reason given in code page 1252.
[[noreturn]] void RechazarEntrada(const LugarEntrada& lugar, const std::string& motivo);

// Value i of entry e as a whole number; otherwise the conversion stops
// naming what the value is (que, UTF-8: "los minutos semanales") and the
// value as the file writes it (EntradaXML::escrito).
long long EnteroDeEntrada(const LugarEntrada& lugar, std::string_view que, const EntradaXML& e, size_t i);

// A key the exchange field campo of tabla keeps whole and as written: value
// i of entry e, trimmed, which the conversion gives back as the table will
// store it. It stops when code page 1252, the tables', lacks a character of
// the key (stored as '?', it could become another entry's key, and the way
// back would write it so), when the key is longer than the field (cut, the
// same) and, when obligatoria, when it is empty. que (UTF-8) says what the
// key is ("la clave del empleado").
std::string ClaveQueCabe(const LugarEntrada& lugar, std::string_view que, const EntradaXML& e, size_t i,
                         const interchange::DefinicionTabla& tabla, std::string_view campo, bool obligatoria);

// Keys that must name one entry each: the second entry with a key seen
// before stops the conversion, naming both entries. The keys given are
// those ClaveQueCabe let through, which the tables hold exactly as the file
// writes them: two keys are the same only as written.
class ClavesUnicas {
 public:
  explicit ClavesUnicas(std::string que) : que_(std::move(que)) {}  // UTF-8: "la clave del tramo"
  void Anadir(const LugarEntrada& lugar, const std::string& clave);
  // A key that names its entry together with a second value (an employee
  // by the key and the date of taking up the post): only both repeated
  // stop the conversion; the message shows the key and, after it, queOtro
  // (UTF-8: "toma de posesión") and the second value.
  void Anadir(const LugarEntrada& lugar, const std::string& clave, std::string_view queOtro, const std::string& otro);
  // A key that one thing may carry in several entries (a subject listed in
  // several courses, a room listed again): a key seen before stops the
  // conversion only when the entry that had it gave another name (value
  // nombre of entry e), since the way back would write both things under
  // it. Names are compared without regard to case, as Yedra's import finds
  // a subject by its name, both as the tables store them and as the file
  // writes them: "Matemáticas Ł" and "Matemáticas Ę" are both stored as
  // "Matemáticas ?" and are two names. True when the key names a thing for
  // the first time; false when the entry lists again the thing an earlier
  // entry gave it. An empty key names nothing (the way back lists the
  // sessions of such a thing), is not kept, and gives true.
  bool AnadirConNombre(const LugarEntrada& lugar, const std::string& clave, const EntradaXML& e, size_t nombre);

 private:
  struct Vista {
    size_t entrada;        // the first entry that has the key
    std::string nombre;    // its name as compared (NombreComparable), for AnadirConNombre
    std::string escrito;   // its name as the file writes it (EntradaXML::escrito)
  };
  std::string que_;
  std::map<std::string, Vista> vistas_;  // by key
};

// Value nombre of entry e as two names of one thing are compared: without
// regard to case, both as the tables store it and as the file writes it
// ("Matemáticas Ł" and "Matemáticas Ę" are both stored as "Matemáticas ?",
// and are two names). Equal texts are one name.
std::string NombreComparable(const EntradaXML& e, size_t nombre);

// A teacher as the way back names its timetable: the employee key, given
// and kept whole by X_EMPLEADO of PROFT, and the date of taking up the
// post, kept whole by F_TOMAPOS; no other entry of empleados has both.
// The key is value clave of entry e, the date value toma.
void ComprobarEmpleado(ClavesUnicas& empleados, const LugarEntrada& lugar, const EntradaXML& e, size_t clave,
                       size_t toma, const interchange::DefinicionTabla& proft);

// Stops the conversion when the entry at lugar would give tabla nuevas
// rows more than the main program's import takes of it
// (interchange::CapacidadDeTabla): that import refuses such a table, so the
// file is refused here, the message naming the table and its limit. Called
// before each entry's rows are added, so a file far beyond the limit stops
// as soon as it passes it.
void ComprobarCapacidad(const LugarEntrada& lugar, const interchange::TablaIntercambio& tabla, size_t nuevas = 1);

// Minutes of a day: a period starts at or after midnight and ends after its
// start and no later than the next midnight (1440), and lasts no longer
// than the main program's periods hold (interchange::kMaxMinutosPeriodo;
// its import refuses a longer one); otherwise the conversion stops, the
// times named.
void ComprobarTramoDelDia(const LugarEntrada& lugar, long long desde, long long hasta);

// "HH:MM" of minutes from midnight, each part with at least two digits.
std::string HoraMinutos(long long minutos);

}  // namespace converters
