#pragma once
// Data preparation: everything derived from the subject lines as the user
// typed them, rebuilt completely on every run (a run that finds what it
// reads and writes as an earlier run left it, when that run changed
// nothing, repeats only the time frames' steps: the rest would come out the
// same). It resolves the texts of the lines to indices, rebuilds the
// auxiliary line records (parsed session patterns, teacher-subject row of
// an indeterminate teacher, sessions of a subject per group, time frame),
// the member lists and grids of every connection, the minute tables of the
// time frames, the frames in use and the overlaps of their slots. It
// creates no sessions and places nothing.

#include <cstdint>
#include <memory>

#include "model/records.h"

namespace model {

// While 0, PrepararDatos does nothing (the callers that run it themselves
// clear it around steps that must not repeat it). 1 at start-up.
extern uint8_t PrepararDatosActivo;

// Switches of the general parameters that data preparation only ever sets:
// some line has an indeterminate teacher, several rooms, an indeterminate
// room, a flexible connection.
extern int ProfIndeterminado;
extern int AulasAlternativas;
extern int AulaIndeterminada;
extern int ConexFlexibles;

// Rebuilds the derived data. 1 when done (or when PrepararDatosActivo is 0);
// 0 when it stopped on a failure the user has been told about: lack of
// memory, or a connection number used by 100 lines. Shows the working text
// and the hourglass while it runs and clears both on every way out.
int PrepararDatos();

// The indices a line's texts name, as data preparation resolves them into
// the line (IndNombreAsig, IndGrupo, IndProfesor, IndAula) and its
// auxiliary record (FilaAsigProf): the teacher "*" is Variable, two rooms or
// more Variable, an empty text SinValor.
struct TIndicesLinea {
  int NombreAsig, Grupo, Profesor, Aula, FilaAsigProf;
};
// Answers TIndicesLinea for any number of lines, the subject, group,
// teacher, room and teacher-subject tables indexed once, as they stand when
// it is made. Writes nothing.
class ResolutorLineas {
 public:
  ResolutorLineas();
  ~ResolutorLineas();
  ResolutorLineas(const ResolutorLineas&) = delete;
  ResolutorLineas& operator=(const ResolutorLineas&) = delete;
  TIndicesLinea Resolver(const TLineaAsig& l);
  // Resolver(l).Aula alone.
  int Aula(const TLineaAsig& l);
  // The teacher-subject row of line l with the subject and group given
  // (SinValor unless its teacher is "*").
  int FilaAsigProf(const TLineaAsig& l, int nombreAsig, int grupo) const;

 private:
  struct Indices;
  std::unique_ptr<Indices> indices_;
};

// A line's session lengths (SESI without its '.' separators) and its
// connected pattern (SESICON), each 0-terminated, as preparation parses them
// into LineasAux; returns the number of session lengths.
int PatronesLinea(const TLineaAsig& l, uint8_t (&longSesi)[LongPatronAux], uint8_t (&patronCon)[LongPatronAux]);

// Frees LineasAux (data preparation allocates it again on its next run).
void LiberarLineasAux();

// The time frame of a group, with dosMarcos telling whether its document
// uses two: its BANDAH then (one outside the frames that exist counts as
// 0), else 0. The time frame of a line's sessions: its group's, under
// DosMarcos (0 without a group). Data preparation keeps the line's in
// LineasAux[l].Marco and the frames in use in MarcoEnUso; sessions take
// their line's when they are made.
int MarcoDeGrupo(const TRecurso& grupo, int dosMarcos);
int MarcoDeLinea(const TLineaAsig& linea);

// The two steps on the time frames, also run on their own when the period
// tables change: normalises every slot's start ("hh:mm") and duration texts
// and computes their minutes (a text that is not a number counts as
// missing: start minute 0, duration 60, the text left for validation to
// report); then computes MarcoEnUso and SolapeFranjas.
void CalcularMinutosFranjas();
void CalcularSolapeFranjas();
// The first step for one slot: its texts normalised and its minutes
// computed from them.
void NormalizarFranja(TFranjaMarco& franja);

}  // namespace model
