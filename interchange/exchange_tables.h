#pragma once
// The exchange tables (TablasIntercambio): the dBase tables in VTEMP through
// which the main program and the two converters pass one school's data.
//
// This file holds the table definitions of both variants and the tables as
// in-memory rows. A converter first builds every row in memory and only then
// writes the tables, so that a conversion that fails half-way leaves the
// folder as it was. Plain C++: the main program and the converters both link
// it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/records.h"

namespace interchange {

// The administration system whose tables are meant: the two converters write
// the same table names with slightly different fields.
enum class Variante { Yedra, Sauce };

enum class TipoCampo { Caracter, Logico, Entero, Flotante };

struct CampoIntercambio {
  std::string nombre;
  TipoCampo tipo = TipoCampo::Caracter;
  int ancho = 0;  // characters of a Caracter field; 0 for the others
};

struct DefinicionTabla {
  std::string nombre;  // canonical file name without extension ("ASIGNOMT")
  std::vector<CampoIntercambio> campos;
  std::string indice;  // the one single-field index tag, or empty
  // Position of a field by name (ignoring case), or -1.
  int PosicionCampo(std::string_view campo) const;
  // Characters a character field keeps; 0 for another field or none.
  int AnchoCampo(std::string_view campo) const;
};

// Table names.
inline constexpr const char* kASIGNOMT = "ASIGNOMT";
inline constexpr const char* kASIGNOMT2 = "ASIGNOMT2";
inline constexpr const char* kPROFT = "PROFT";
inline constexpr const char* kAULAT = "AULAT";
inline constexpr const char* kCURSOST = "CURSOST";
inline constexpr const char* kGRUPOST = "GRUPOST";
inline constexpr const char* kASIGT = "ASIGT";
inline constexpr const char* kDIASHORAST = "DIASHORAST";
inline constexpr const char* kDIASHORAST2 = "DIASHORAST2";
inline constexpr const char* kPERIODOS = "PERIODOS";
inline constexpr const char* kSOLUC = "SOLUC";

// The definition of a table in a variant; nullptr when the variant has no
// such table. SOLUC is the same in both.
const DefinicionTabla* DefinicionIntercambio(Variante variante, std::string_view tabla);

// The tables an import of the variant re-creates, in the order it writes them.
std::vector<std::string> TablasDeImportacion(Variante variante);

// The most rows of a table the main program's import takes, which are its
// model's capacities: ASIGNOMT 4,000 subject names (tasks among them),
// ASIGT 10,000 lines, PROFT, GRUPOST and AULAT 1,000 teachers, groups and
// rooms. Its import refuses a table with more, so a converter refuses a
// file that would give one. Nothing for a table it does not bound.
struct CapacidadTabla {
  size_t filas = 0;
  const char* que = "";  // what its rows are, for a message: "líneas de actividad" (UTF-8)
};
std::optional<CapacidadTabla> CapacidadDeTabla(std::string_view tabla);

// The most hours of a day the main program's frames hold (DIASHORAST's
// rows of a day and frame).
inline constexpr int kMaxHorasDia = model::FranjasPorMarco / 2;

// The longest period, in minutes, that the main program's period tables
// hold: they keep a length in as many digits as a frame slot's duration
// text has (three: 999 minutes), and its import refuses DIASHORAST's
// MINUTOS longer than that.
inline constexpr int kMaxMinutosPeriodo = [] {
  int n = 1;
  for (size_t i = 0; i < sizeof(decltype(model::TFranjaMarco::Duracion)::Texto); ++i) n *= 10;
  return n - 1;
}();

// Largest number of weekly hours a session pattern can hold: 14 sessions of
// at most 9 hours (the main program reads 14 single-digit lengths).
inline constexpr int kMaxHorasPatron = 14 * 9;

// The session pattern of SESIONES for the ceiling of horas: one digit per
// session, each the session's length. Up to 13 hours every session lasts one
// hour; from 14 on there are 14 sessions and the extra hours go to the first
// ones, at most 9 per session (15 hours give "2" and thirteen "1"). Nothing
// when the hours do not fit (more than kMaxHorasPatron).
std::optional<std::string> PatronSesiones(double horas);

// The exchange tables' time of day: the hour counted from 1 at the start of
// the day, in steps of half an hour (1, 1.5, 2, 2.5 ...). SOLUC's HORA holds
// the start of a session as that number; DIASHORAST's HORA holds the start
// of the time unit its row stands for as text ("1", "1.5", "2" ...), and its
// DIHO the day followed by that text. Both sides count here in half hours
// from the start of the day: 0 is hour 1, 1 is hour 1.5.
inline constexpr int kMaxMediasDia = 2 * 99 + 1;  // 99.5, the last the texts allow
std::string TextoHoraIntercambio(int medias);
// The half hours of a number of SOLUC's HORA; nothing when it is no time of
// a day (below 1, past 99.5, not a number) or not a whole or half hour:
// 0.75 is no hour, and is not taken as hour 1.
std::optional<int> MediasDeHora(double hora);
// The same for a text of DIASHORAST's HORA: digits, perhaps a point and
// more digits, between blanks ("3", " 12", "2.5", "2.50"); nothing for any
// other text and for a number that is not a whole or half hour.
std::optional<int> MediasDeTextoHora(std::string_view texto);

// A number read from a table as the whole number it is: nothing when it
// has a fraction, or lies outside [minimo, maximo] (platform::wholeNumberInRange).
// The tables hold whole numbers where the main program writes them (days,
// counts, hours): its import refuses 12.5 hours with this, and the
// converters' way back a session on day 0.6, never taken as day 1.
std::optional<long long> NumeroEntero(double valor, long long minimo, long long maximo);

// Which rows of DIASHORAST are slots of the school's timetable. A converter
// leaves rows for the seven days and every period of the day shapes
// chosen, each with its DIHO (the day's text followed by the hour's). The
// main program's export writes DIHO into the rows of the timetable's days,
// hours and frames, and empties it in every other row of frame "0" or "1":
// the days past the timetable's (6 and 7 of a five-day week) and the
// administration system's periods past its hours keep their keys and
// times, but are none of the school's. So a row is the school's unless its
// DIHO is empty, in a table the export wrote or not. The day's name
// (TEXTODIA), which the export also writes, is no sign: the user may leave
// a day without one. The main program's import and the converters' way
// back both ask this.
bool FilaDelHorario(std::string_view diho);

// What storing a text in a character field of width ancho leaves: surrounding
// blanks trimmed, then cut at the width.
std::string TextoAlmacenado(std::string_view texto, int ancho);

// A field's value: empty, text (code page 1252), number or logical.
using ValorCampo = std::variant<std::monostate, std::string, double, bool>;

// One row of an exchange table, its values in field order. Setting a field
// stores the value as the table would (texts trimmed and cut at the width);
// a field name that the table lacks is ignored on writing and reads as empty.
class FilaIntercambio {
 public:
  explicit FilaIntercambio(const DefinicionTabla& definicion);

  FilaIntercambio& Texto(std::string_view campo, std::string_view texto);
  FilaIntercambio& Numero(std::string_view campo, double numero);
  FilaIntercambio& Logico(std::string_view campo, bool valor);

  std::string Texto(std::string_view campo) const;  // "" when empty
  double Numero(std::string_view campo) const;      // 0 when empty
  bool Logico(std::string_view campo) const;        // false when empty
  bool Vacio(std::string_view campo) const;

  const DefinicionTabla& definicion() const { return *definicion_; }
  const std::vector<ValorCampo>& valores() const { return valores_; }
  void PonerValor(int posicion, ValorCampo valor);

 private:
  const DefinicionTabla* definicion_;
  std::vector<ValorCampo> valores_;
};

struct TablaIntercambio {
  const DefinicionTabla* definicion = nullptr;
  std::vector<FilaIntercambio> filas;
  // The definition of a table read from a file (its own fields), kept alive
  // with the rows; empty for the fixed definitions.
  std::shared_ptr<const DefinicionTabla> propia;

  FilaIntercambio& Anadir();
  // First row whose text field equals valor as the table stores it, or nullptr.
  const FilaIntercambio* Buscar(std::string_view campo, std::string_view valor) const;
};

// The tables of one import, in writing order.
struct TablasIntercambio {
  Variante variante = Variante::Yedra;
  std::vector<TablaIntercambio> tablas;

  // Empty tables for every table an import of the variant re-creates.
  static TablasIntercambio ParaImportacion(Variante variante);

  TablaIntercambio& Tabla(std::string_view nombre);  // must exist
  const TablaIntercambio* Buscar(std::string_view nombre) const;
};

}  // namespace interchange
