#pragma once
// The records of the in-memory timetable, their capacities and sentinels.
//
// Every record is a plain struct whose fields follow the order and widths of
// the stored layout. Texts are fixed char areas holding code page 1252 bytes,
// NUL-terminated inside their width. Relations are indices into other tables;
// absence is a sentinel, never a null. Files are read and written field by
// field elsewhere, never as whole structs.

#include <cstdint>

namespace model {

// Sentinels shared by every table.
inline constexpr int SinValor = 29999;    // no entity, free record, no connection
inline constexpr int Variable = 29998;    // indeterminate teacher, several rooms, ambiguous lookup
inline constexpr int NoColocada = -1;     // TSesion::Celda of an unplaced member
inline constexpr int CeldaLibre = -1;     // a free cell of an occupancy buffer

// An index field names a concrete entity when it is below 29998: both
// sentinels mean "none" wherever a real entity is required.
inline constexpr bool IndiceValido(int indice) { return indice < Variable; }

// Capacities (usable records).
inline constexpr int MaxNombresAsig = 4000;
inline constexpr int MaxLineasAsig = 10000;
inline constexpr int MaxSesiones = 20000;
inline constexpr int MaxGrupos = 1000;
inline constexpr int MaxProfesores = 1000;
inline constexpr int MaxAulas = 1000;
inline constexpr int MaxAsigProf = 1000;
inline constexpr int MaxAsigDepart = 1000;
inline constexpr int MaxTextosLibres = 3000;
inline constexpr int MaxConexiones = 1000;  // the index is the connection number
inline constexpr int MaxComentarios = MaxProfesores + MaxGrupos + MaxAulas;
// Spare records allocated after the capacity of some tables; never counted.
inline constexpr int RegistrosDeReserva = 5;

// The time grid's fixed sizes: occupancy layers per teacher and group (one
// per time frame) and the cells of one layer (7 days x 20 hours x 2 halves).
inline constexpr int NumMarcos = 2;
inline constexpr int CeldasPorCapa = 280;
// Parallel layers of a room's occupancy: up to ten rings may share a room cell.
inline constexpr int NumCapasAula = 10;
inline constexpr int FranjasPorMarco = 40;

// The half character that ends an hour text such as "3½".
inline constexpr char CarMedia = '\xBD';

// Text widths (including the NUL).
inline constexpr int LongAbrev = 11;
inline constexpr int LongNombre = 81;
inline constexpr int LongCodigosPref = 41;
inline constexpr int LongNHoras = 4;
inline constexpr int LongSesi = 29;
inline constexpr int LongComentarioEntidad = 300;
inline constexpr int LongComentarioGeneral = 1200;
inline constexpr int MaxAulasLinea = 5;
inline constexpr int MaxProfesAsig = 10;
inline constexpr int LineasTextoLibre = 5;
inline constexpr int LongLineaTextoLibre = 26;
inline constexpr int LongPatronAux = 15;

// Session state flags (TSesion::Estado). Only SesFija and SesMarcada are stored.
inline constexpr uint8_t SesFija = 1;
inline constexpr uint8_t SesMarcada = 2;
// Set by nothing here: the search keeps the rings it locks in its own memory
// (generation/engine/search_rings.h). Manual placement, which reads the bit,
// clears it on every session first.
inline constexpr uint8_t SesBloqueada = 4;

// One subject name.
struct TNombreAsig {
  int Id;  // own index; SinValor when free
  char NOMBRE[LongNombre];
  char ABREV[LongAbrev];  // the key used by lines and lookups
  char ABREV8[LongAbrev];
  uint8_t POND;  // weighting 1..5
  char DENIVEL[6];
  char DECURSO[4];
  int COLORFONDO;
  int ESTILOFOND;
  int COLORFUENT;
  int ACTIV;
};

// One group, teacher or room; the three tables share the type.
struct TRecurso {
  int Id;  // own index; SinValor when free
  int N;   // number shown in the working table
  // Teacher or room name. For a group this area holds, from its start,
  // TURNO[2], NIVEL[6], CURSO[4], GRUPO[2] and TUTOR[11]: see the helpers below.
  char NOMBRE[LongNombre];
  char ABREV[LongAbrev];
  union {
    int MAXHDIA;  // teachers: maximum class hours a day
    int MAXALUM;  // groups and rooms: maximum students
  };
  int MINHDIA;  // teachers: minimum class hours a day
  union {
    char DEPART[LongNombre];    // teachers
    char DESCRIP[LongNombre];   // groups
    char EDIFICIO[LongNombre];  // rooms: building character in the first byte
  };
  char CodigosPref[LongCodigosPref];
  char Cuadro[CeldasPorCapa];  // availability grid, one character per cell
  int* Ocupacion;              // occupancy buffer; never taken from a file
  int BANDAH;                  // groups: time frame 0 or 1
  int Reservado;               // kept with the record; nothing interprets it
};

// The group fields inside TRecurso::NOMBRE.
inline char* TurnoGrupo(TRecurso& g) { return g.NOMBRE; }
inline char* NivelGrupo(TRecurso& g) { return g.NOMBRE + 2; }
inline char* CursoGrupo(TRecurso& g) { return g.NOMBRE + 8; }
inline char* LetraGrupo(TRecurso& g) { return g.NOMBRE + 12; }
inline char* TutorGrupo(TRecurso& g) { return g.NOMBRE + 14; }
inline const char* NivelGrupo(const TRecurso& g) { return g.NOMBRE + 2; }
inline const char* CursoGrupo(const TRecurso& g) { return g.NOMBRE + 8; }
inline constexpr int LongTurnoGrupo = 2, LongNivelGrupo = 6, LongCursoGrupo = 4,
                     LongLetraGrupo = 2, LongTutorGrupo = 11;

// One subject line: a subject for a group with a teacher, rooms and hours.
struct TLineaAsig {
  int Id;  // own index; SinValor when free
  char ASIG[LongAbrev];
  char GRUP[LongAbrev];
  char PROF[LongAbrev];  // "*" = indeterminate teacher
  char AULA[MaxAulasLinea][LongAbrev];  // AULA0..AULA4, alternative rooms
  char ACTIV[LongAbrev];
  int IndNombreAsig;  // into NombresAsig; SinValor none
  int IndGrupo;       // SinValor none
  int IndProfesor;    // Variable for "*", SinValor none
  int IndAula;        // Variable for several or indeterminate rooms, SinValor none
  int IndActividad;   // kept by the data-entry frame; SinValor none
  char EDIFICIO;
  char NHORAS[LongNHoras];  // weekly hours: digits with an optional final '½'
  char SESI[LongSesi];      // sessions pattern
  int16_t NALUM;
  char TIPO[2];  // ' ', 'G' or 'B', and a NUL
  int16_t NCON;      // connection number 1..999; SinValor none
  int16_t NCONFLEX;  // flexible connection number; SinValor none
  char TIPOCON;      // kept from older documents
  int16_t NIVELCON;  // connection level; SinValor none
  char SESICON[LongSesi];  // sessions pattern inside the connection
  char CodigosPref[LongCodigosPref];
  char Cuadro[CeldasPorCapa];
};

// Derived data of one subject line (same index); in memory only.
struct TLineaAux {
  int FilaTabla;          // 1-based row of the line in the working table
  int FilaAsigProf;       // teacher-subject row of an indeterminate teacher; SinValor none
  int NumSesi;            // SESI entries
  int NumSesiCon;         // SESICON length entries
  int SesionesAsigGrupo;  // sessions of the subject for the group over all lines
  int UnidadesCon;        // SESICON entries, a parenthesised group counting one
  uint8_t LongSesi[LongPatronAux];   // SESI lengths in half hours, 0-terminated
  uint8_t PatronCon[LongPatronAux];  // SESICON entries, 0-terminated
  uint8_t EnDistribucion;
  uint8_t Marco;  // time frame of the line
};

// One member of a ring of sessions.
struct TSesion {
  int Linea;  // subject line; SinValor = placeholder of an empty connection cell
  int NombreAsig;
  int Grupo;
  int Profesor;  // Variable = indeterminate
  int ProfesorElegido;
  int ProfesorGuardado;
  int Aula;  // Variable = several or indeterminate rooms
  int AulaElegida;
  int AulaGuardada;
  int GrupoReasignado;
  int ProfesorReasignado;
  int AulaReasignada;
  int FilaAsigProf;
  int Siguiente;  // next member of the ring
  uint8_t Estado;  // SesFija, SesMarcada, SesBloqueada
  int Celda;       // NoColocada when not placed
  uint8_t Longitud;  // cells taken: 2 whole-hour mode, 1 half-hour mode
  int NAlum;
  char Tipo;
  int16_t DesplBloque;  // offset of the session inside its connection block, in time units
  int16_t Ordinal;      // position inside its multi-unit session
  int16_t NumPartes;    // members of its multi-unit session
  int16_t IdMultihora;  // shared by the members of one multi-unit session; SinValor single
  char Edificio;
  int16_t NCon;
  int16_t NConFlex;
  int16_t NivelCon;
  uint8_t Separada;         // split off its connection block by hand
  uint8_t FilaConexion;     // row in the connection grid; 255 after a reset
  uint8_t ColumnaConexion;  // column in the connection grid; 255 after a reset
  int MarcaTrabajo;
  uint8_t Marco;  // time frame 0 or 1
};

// One teacher-subject row: the teachers that may give a subject to the groups
// of a level and course.
struct TAsigProf {
  int Id;
  int IndNombreAsig;
  char ASIG[LongAbrev];
  char NIVEL[6];
  char CURSO[4];
  int IndPR[MaxProfesAsig];  // PR1..PR10 teacher indices; SinValor unused
  char PR[MaxProfesAsig][LongAbrev];
  uint8_t NGR[MaxProfesAsig];   // groups each teacher takes
  uint8_t Usos[MaxProfesAsig];  // placed sessions using each teacher
};

// One department-subject row.
struct TAsigDepart {
  int Id;
  uint8_t MARCA;
  char DEPART[43];
  int IndNombreAsig;
  char ASIG[LongAbrev];
  char NIVEL[6];
  char CURSO[4];
  char NHORAS[LongNHoras];
  char SESI[LongSesi];
  char TIPO;
  int NGRUPOS;
  int THORAS;
  char GRUPOS[41];
  uint8_t PROFINDET;
  int IndPR[MaxProfesAsig];
  char PR[MaxProfesAsig][LongAbrev];
  int NGR[MaxProfesAsig];
  char GR[MaxProfesAsig][21];
};

// A free text written in a cell of a teacher's, group's or room's timetable.
struct TTextoLibre {
  int16_t Celda;  // -1 unused record
  int Profesor;
  int Grupo;
  int Aula;
  // Five lines of at most 25 characters. The last byte of the fifth line's
  // area holds the time frame of the text (MarcoTexto).
  char TEXTO[LineasTextoLibre][LongLineaTextoLibre];
};
inline char& MarcoTexto(TTextoLibre& t) { return t.TEXTO[LineasTextoLibre - 1][LongLineaTextoLibre - 1]; }
inline char MarcoTexto(const TTextoLibre& t) { return t.TEXTO[LineasTextoLibre - 1][LongLineaTextoLibre - 1]; }

// One cell of a connection grid: which line's session sits in that column.
struct TCeldaConexion {
  int Linea;         // SinValor empty
  uint8_t Longitud;  // half hours; 255 none. In the summary row: the column's block number
  int16_t Ordinal;
  int16_t NumPartes;
  int16_t DesplBloque;
  int16_t Conexion;
  int16_t IdMultihora;
  int ValorTrabajo;  // cell where this grid cell's session is placed; -1 unplaced or unset
  int Sesion;        // index of that session; -1 unset
};

// The header of connection n (record n of Conexiones).
struct TConexion {
  int* Miembros;  // member line indices ended by -1; owned, freed with delete[]
  int COLORFONDO;
  int ESTILOFOND;
  int COLORFUENT;
  int Tipo;  // 0 normal, 1 flexible, 2 flexible with a layout fixed by the user
  // (Filas + 1) x Columnas cells, row-major; row Filas is the summary row.
  // Owned, freed with delete[].
  TCeldaConexion* Rejilla;
  int Filas;
  int Columnas;
};

// The comment of one teacher ('P'), group ('G') or room ('A').
struct TComentario {
  char Tipo;
  int Entidad;  // SinValor free
  char Texto[LongComentarioEntidad];
};

// A short text stored with a length byte in front (time frame slot texts).
template <int N>
struct TTextoCorto {
  uint8_t Longitud;
  char Texto[N];
};

// One half-hour slot of a time frame's period table.
struct TFranjaMarco {
  char Etiqueta[16];          // slot label, "1", "1½", ...
  char Texto[21];             // user text of the slot; may be empty
  TTextoCorto<5> Inicio;      // start "hh:mm"
  TTextoCorto<3> Duracion;    // duration in minutes
  int MinutoInicio;           // start minute of the day (computed by data preparation)
  int MinutosDuracion;        // duration in minutes (computed by data preparation)
};

}  // namespace model
