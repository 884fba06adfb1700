#pragma once
// The way back (the converter's "importar" direction) as both converters run
// it: the exchange tables in VTEMP, as the main program's export left them,
// and the administration system's file become a result file beside that
// file. The file is written only when the whole conversion has succeeded.
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters {

// Why a placed session of SOLUC is left out of the result.
enum class MotivoOmision {
  SinTramo,     // its day and hour are not among the slots of DIASHORAST
  FueraDelHorario,  // its day or hour is one the exported timetable does not have
  SinClave,     // its slot has no key of the administration system (CODDIHO)
  SinHora,      // its slot has no readable start or end (Yedra writes both)
  PasaDelDia,   // its length (SESIONES) runs past the last slot of its day
  FinAntesDelInicio,  // its last slot ends no later than its first starts (Yedra writes both times)
  SinProfesor,  // it has no teacher (a line without one)
  ProfesorDesconocido,  // its teacher is not in PROFT
  ProfesorSinClave,     // its teacher has no employee key (X_EMPLEADO): made in the timetable
  GrupoSinClave,        // its group has no key (CLAVE of GRUPOST): split or made in the timetable
  GrupoDesconocido,     // its group is not in GRUPOST
  MateriaSinClave,      // its subject has no key: a subject made in the timetable
  MateriaConVariasClaves,  // the lines of its subject and group carry different keys
};

// A placed session of SOLUC that cannot be written: it is left out of the
// result and listed to the user.
struct SesionOmitida {
  MotivoOmision motivo = MotivoOmision::SinTramo;
  std::string profesor;  // code page 1252
  std::string asignatura;
  std::string grupo;
  std::string marco;
  double dia = 0;   // SOLUC's DIA
  double hora = 0;  // SOLUC's HORA
};

// An exchange table that the way back does not take: its file cannot be
// read (a copy cut short), it lacks a field the conversion reads, or it
// holds what no table the main program writes holds (a day of 0.6, two
// periods of one day under one key). what() says why (code page 1252);
// MensajeTablaNoLeida names the table's file around it.
class TablaDanada : public ErrorConversion {
 public:
  TablaDanada(std::string tabla, const std::string& motivo) : ErrorConversion(motivo), tabla_(std::move(tabla)) {}
  const std::string& tabla() const { return tabla_; }

 private:
  std::string tabla_;
};

// The message of a damaged table of carpeta (code page 1252): "La tabla de
// intercambio <its file> no se ha leído: <why>", and that nothing was
// written.
std::string MensajeTablaNoLeida(const std::string& carpeta, const TablaDanada& danada);

// Reads a table of carpeta (interchange::LeerTablaIntercambio); nothing
// when its file is missing. Throws TablaDanada, the reason in Spanish,
// when the file cannot be read.
std::optional<interchange::TablaIntercambio> LeerTablaDeVuelta(const std::string& carpeta, const std::string& nombre);

// Refuses a table that lacks a field the conversion reads (TablaDanada):
// read as empty, SOLUC without HORA put every session at hour 0, listed
// as "su día y hora no están en DIASHORAST".
void ExigirCampos(const interchange::TablaIntercambio& tabla, const std::string& nombre,
                  std::initializer_list<const char*> campos);

// An exchange table the conversion reads, and what to say when its file is
// missing (UTF-8; empty for the general message).
struct TablaNecesaria {
  std::string nombre;
  std::string mensajeSiFalta;
};

// The message (code page 1252) for the first of the tables whose file is
// missing in carpeta; nothing when all are there.
std::optional<std::string> TablaQueFalta(const std::string& carpeta, const std::vector<TablaNecesaria>& tablas);

// The tables, read from carpeta into memory in the order given. Throws
// ErrorConversion for a missing table and TablaDanada for one that cannot
// be read.
interchange::TablasIntercambio LeerTablasNecesarias(const std::string& carpeta,
                                                    const std::vector<TablaNecesaria>& tablas);

// The rows of a table by the values of some of its text fields, compared
// as the table stores them (a value sought is trimmed and cut at its
// field's width): the first row of each set of values, found without
// walking the table. The way back looks up a row for every session.
class IndiceFilas {
 public:
  IndiceFilas(const interchange::TablaIntercambio& tabla, std::vector<std::string> campos);
  // The first row whose fields hold the values (one per field, in order);
  // nullptr when none.
  const interchange::FilaIntercambio* Primera(std::initializer_list<std::string_view> valores) const;

 private:
  std::vector<int> anchos_;  // of the fields, in order
  std::map<std::vector<std::string>, const interchange::FilaIntercambio*> filas_;
};

// The activity lines of ASIGT by subject and group, as the way back finds
// the subject key (CLAVE) of a session, and Yedra its offer (CLAVECURSO):
// from the first line of the session's subject and group. The import may
// give one subject and group several lines under different keys (two
// subjects of one course that the timetable cannot tell apart: Sauce's codes
// MATEMATICA and MATEMATICAS, both cut to the field's 10 characters; two
// Yedra subjects of one name), and the sessions of all of them would go out
// under the first line's key: such sessions are listed instead.
class LineasPorMateriaYGrupo {
 public:
  explicit LineasPorMateriaYGrupo(const interchange::TablaIntercambio& asigt);
  struct Linea {
    const interchange::FilaIntercambio* primera = nullptr;  // nullptr: the subject and group have no line
    bool variasClaves = false;  // another of their lines has another CLAVE or CLAVECURSO
  };
  Linea De(std::string_view asignatura, std::string_view grupo) const;

 private:
  const interchange::TablaIntercambio& asigt_;
  std::map<std::pair<std::string, std::string>, Linea> lineas_;  // by CASIG and CGRUP as stored
};

// The placed sessions of SOLUC (DIA not 0: 0 marks a session the timetable
// has not placed) by teacher, each in table order, taken once from the
// table. A session's teacher is the teacher of PROFT whose ABREV is its
// PROF, compared whole, blanks around them aside. SOLUC is checked first
// (TablaDanada): it must have every field the way back reads, and hold
// what the main program writes: DIA and SESIONES whole numbers, HORA a
// whole or half hour. A day of 0.6 used to go to day 1, one of 0.4 to be
// taken for an unplaced session, an hour of 0.75 to go to hour 1.
class SesionesPorProfesor {
 public:
  SesionesPorProfesor(const interchange::TablaIntercambio& soluc, const interchange::TablaIntercambio& proft);
  // The placed sessions of the teacher of that abbreviation.
  const std::vector<const interchange::FilaIntercambio*>& De(std::string_view profesor) const;
  // The placed sessions that no teacher of PROFT takes to the result (no
  // teacher, or one that PROFT does not hold), in table order. The result
  // is written per teacher of PROFT, so these would be lost without a word.
  const std::vector<SesionOmitida>& SinProfesorDeProft() const { return sinProfesor_; }

 private:
  std::map<std::string, std::vector<const interchange::FilaIntercambio*>> sesiones_;
  std::vector<SesionOmitida> sinProfesor_;
};

// The slots of the school in DIASHORAST by day, time of day and frame,
// each read as a number the way the main program's export writes and finds
// them: DIA a day of the week (1 to 7), HORA the exchange tables' time of
// day (interchange::MediasDeTextoHora: "3", "3.5"), MARCO as stored; the
// first row of each wins. DIHO, the day's text followed by the hour's, is
// no key: day 11's hour 1 and day 1's hour 11 are both "111". A table that
// the main program's export wrote has rows the school does not have (the
// days past its week, the administration system's periods past its hours,
// interchange::FilaDelHorario): they are no slots.
// The table is checked first (TablaDanada): it must have the fields read,
// and two rows of one day and frame may share a period key (CODDIHO) only
// as an hour and its own second half: the sessions of two hours would go
// out in one period.
class TramosPorDiaYHora {
 public:
  explicit TramosPorDiaYHora(const interchange::TablaIntercambio& diasHoras);
  // nullptr when the school has no slot of that day, time and frame.
  const interchange::FilaIntercambio* De(long long dia, int medias, std::string_view marco) const;
  // Whether the table has a row of that day, time and frame that is not
  // the school's.
  bool FueraDelHorario(long long dia, int medias, std::string_view marco) const;
  // The time (in half hours) of the school's last slot of that day and
  // frame; -1 when it has none.
  int UltimaDelDia(long long dia, std::string_view marco) const;

 private:
  using Clave = std::tuple<long long, int, std::string>;
  Clave ClaveDe(long long dia, int medias, std::string_view marco) const;
  int anchoMarco_ = 0;
  std::map<Clave, const interchange::FilaIntercambio*> filas_;
  std::set<Clave> fuera_;
  std::map<std::pair<long long, std::string>, int> ultimaDelDia_;
};

// The slots of a placed session in DIASHORAST, among the rows whose MARCO
// equals marco: the row of its first time unit, of the session's DIA and
// HORA, and the row of its last unit, (SESIONES - 1) half hours later (a
// row of half-hour sessions that takes the whole hour has SESIONES 2; every
// other row 1). ultimo is primero when the table has no row for the last
// unit; both nullptr when it has none for the first, which is so for a day
// or an hour the table does not have. A last unit past the school's last
// slot of the day (SESIONES 4 at the sixth hour of six) is no length the
// main program writes: the session is listed (pasaDelDia), not written
// with the end of its first slot, nor of the administration system's
// period after the school's day.
struct TramosSesion {
  const interchange::FilaIntercambio* primero = nullptr;
  const interchange::FilaIntercambio* ultimo = nullptr;
  bool fueraDelHorario = false;  // no slot: the table's row of it is not the school's
  bool pasaDelDia = false;       // its last unit lies past its day's last slot
};
TramosSesion TramosDeSesion(const TramosPorDiaYHora& tramos, const interchange::FilaIntercambio& sesion,
                            std::string_view marco);
// Why a session with these slots cannot be written: no slot, or a slot
// without the administration system's key (the main program's export adds
// rows for the periods the converter's import did not find, such as those
// of a second time frame, and they have no key); nothing when it can.
std::optional<MotivoOmision> FaltaEnTramos(const TramosSesion& tramos);
SesionOmitida Omitida(const interchange::FilaIntercambio& sesion,
                      MotivoOmision motivo = MotivoOmision::SinTramo);

// Why a session cannot be written at its own group and subject, given the
// keys the conversion found for them: a group (CODGRUPO) without a key in
// GRUPOST, such as a group split or added in the timetable, or one GRUPOST
// does not hold at all, would go out as no group, and a subject without a
// key as no subject. A session without a group needs no group key, and one
// whose subject is a task of the administration system (ESTAREA of its
// ASIGNOMT row) no subject key. nombresAsignaturas indexes ASIGNOMT by COD,
// grupos GRUPOST by ABREV.
std::optional<MotivoOmision> FaltaEnClaves(const interchange::FilaIntercambio& sesion, std::string_view claveGrupo,
                                           std::string_view claveMateria, const IndiceFilas& nombresAsignaturas,
                                           const IndiceFilas& grupos);

// The message that lists the sessions left out (code page 1252).
std::string MensajeSesionesOmitidas(const std::vector<SesionOmitida>& omitidas);

// A new child element at the end of padre.
pugi::xml_node AnadirElemento(pugi::xml_node padre, const char* nombre);

// The result file: "ResultadoVantel" followed by the chosen file's name, in
// the chosen file's folder.
std::string RutaResultado(const std::string& archivoXML);

struct Importacion {
  std::vector<TablaNecesaria> tablas;
  // Checks the loaded file for what the conversion reads from it, before
  // the tables are looked for and checked (the teacher check may write
  // one); throws ErrorConversion, whose text says what the file lacks.
  std::function<void(const DocumentoXML&)> comprobarArchivo;
  // Runs after the document is loaded and the tables are found, before they
  // are read (the teacher check); a value stops the conversion.
  std::function<std::optional<FinConversion>()> revisar;
  // Writes the tables into the document; gives the sessions left out.
  // Throws ErrorConversion to stop.
  std::function<std::vector<SesionOmitida>(const interchange::TablasIntercambio&, DocumentoXML&)> convertir;
};

// Loads the file, finds the tables, runs the check and the conversion and
// saves the result under the hourglass. Every stop shows its message.
FinConversion EjecutarImportacion(const std::string& archivoXML, const std::string& carpetaTablas,
                                  const Importacion& importacion);

}  // namespace converters
