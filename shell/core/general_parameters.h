#pragma once
// The rules of the general parameters dialog, apart from its widgets: what
// its OK step checks, stores and re-lays, and the rule of the two-frames
// box.

#include <optional>
#include <vector>

#include "model/time_grid.h"
#include "shell/core/settings_file.h"

namespace shell {

// Results of the dialog; the opener shows it again on retry.
inline constexpr int ResultadoOK = 1, ResultadoCancelar = 2, ResultadoReintentar = 3;
// The OK step's refusal because the sessions could not be rebuilt over data
// in which the data check found errors (the message says so): the dialog
// sends the user to the error list and closes as cancelled.
inline constexpr int ResultadoErroresDatos = 4;

// What the dialog holds when OK is pressed. The OK step ticks the option
// boxes that the data force on (ProfIndet, AulaIndet, ConexFlex); the
// dialog shows them so.
struct TEntradasParametros {
  int Dias = 5, Horas = 6;
  int Cortes[model::NumCortes] = {};
  int MaxHoras = 5, MinHoras = 2;
  bool MediasHoras = false, PrGrAs = false, ProfIndet = false, AulaIndet = false, AulasAlter = false,
       ConexFlex = false, MacrosPref = false, NoNuevosNombres = false, UsarBandas = false;
  // The period tables and cell codes as the dialog edits them.
  model::TFranjaMarco Franjas[model::NumMarcos][model::FranjasPorMarco] = {};
  char Codigos[model::NumMarcos][7][model::FranjasPorMarco][LongCodigoCelda] = {};
};

// The values in force, as the dialog shows them when it opens; the period
// tables continue the day over hours they do not hold yet (HorasFranjas).
TEntradasParametros LeerParametros();

// The OK step. It first checks, changing nothing: cuts that are not packed
// at the front (retry), half-hour mode left while data use half hours
// (cancel; the box is ticked again), the period tables over the hours being
// set (their problems shown, retry), and, for a smaller grid that leaves
// placed sessions outside, the user's leave to take them off (cancel on
// no). The boxes the data force on are ticked. Half-hour mode switched with
// a timetable in memory rebuilds its sessions in the new unit (cancel, with
// a message and nothing changed, when the rebuild fails;
// ResultadoErroresDatos when its data check found errors in the data). Only then is
// everything stored: options, tables, the new shape with its grids re-laid.
// Returns ResultadoOK, ResultadoCancelar or ResultadoReintentar.
int AceptarParametros(TEntradasParametros& e);

// Whether a group belongs to time frame 1, which keeps the two frames on.
bool GrupoEnMarco1();

// The hour range of the six view configurations becomes 1 .. NumHoras, and
// the period tables cover the hours after HorasFranjas (ContinuarFranjas):
// the settings are made for NumHoras from then on.
void AjustarHorasVistas();

// The period tables cover hours desde .. horas - 1 (0-based) of each frame:
// an hour there that does not start after the one before it ends (in
// half-hour mode also its second half after its first) continues the day
// from that hour, with the same length and the same place of its half.
// Hours before desde, and hours that follow, are kept as they are: an
// overlap among them is the user's, for the validation to report.
void ContinuarFranjas(model::TFranjaMarco (&franjas)[model::NumMarcos][model::FranjasPorMarco], int desde,
                      int horas, bool medias);

// Half-hour mode switched on or off for the first hours of each frame's
// period table. On: an hour whose second half does not start after the hour
// ends is split into two halves of its own time (08:00 for 60 minutes
// becomes 08:00 and 08:30, 30 minutes each). Off: an hour whose second half
// starts where the hour ends takes that half back (the two halves above
// become 08:00 for 60 minutes). Hours set otherwise are kept.
void PartirHoras(model::TFranjaMarco (&franjas)[model::NumMarcos][model::FranjasPorMarco], int horas, bool medias);

// Half-hour mode set to medias as one step with what must agree with it: the
// period tables' hours split or joined (PartirHoras) and a timetable's
// session records rebuilt in the new unit with their placement carried over,
// as the general parameters' OK does. A mode and records that disagreed
// were read in the wrong unit by whatever ran before the next rebuild: a
// save wrote whole-hour records under a half-hour header. Records that are
// not in the unit of medias (SesionesEnUnidad) are rebuilt also when the
// mode is medias already: the document reader brings a file whose header
// and records disagree to its mode so. With preguntar (a '½' typed into a
// line brings the switch), when the rebuild takes off a lesson of a line
// that holds no '½', every lesson it takes off is named before anything is
// kept, under "Con los cambios efectuados en los datos ..." (SDatosQuita),
// and the user answers Aceptar or Cancelar; when it takes off only lessons
// of the lines that hold '½', the user is told afterwards, as a rebuild
// after a change of the data tells it. Without preguntar, what was taken
// off is left to the caller to tell. False, with nothing changed, when the
// records cannot be rebuilt or the user cancels.
bool FijarMediasHoras(bool medias, bool preguntar = true);

// The period tables follow the structure editor: a new empty hour before
// hour index a, or hour index a deleted, in both frames. The rows of the
// later hours move with their hours and keep their texts and lengths; each
// row keeps the label of its place.
//
// A new hour takes the place of hour a in each frame: it gets that hour's
// times (after the last of the grid's horas hours it continues the day, as
// ContinuarFranjas does), and hour a and every later period move later. The
// frames in use (both with dosMarcos) move by one common delay, so their
// later periods keep how they overlap each other: the least delay that
// makes room for each frame's new hour and that puts no later period of
// one frame onto a period of the other frame's earlier hours which it did
// not overlap (it moves past that period instead). So no two periods that
// did not overlap overlap afterwards, and no placed session is moved into a
// clash. A frame not in use moves by its own new hour's length.
//
// Deleting hour a takes that back: the frames' later periods move up
// together by the least time, among the frames in use, from the deleted
// hour's start to the next hour's start (a frame not in use by its own), so
// deleting a new hour gives every period its time back. adelanto, when
// given, is the time the frames in use move up by instead (at most that
// least time): the structure editor moves them less where moving them all
// the way would make placed sessions meet (AdelantosEliminarHora).
void InsertarHoraFranjas(model::TFranjaMarco (&franjas)[model::NumMarcos][model::FranjasPorMarco], int a,
                         int horas, bool medias, bool dosMarcos);
void EliminarHoraFranjas(model::TFranjaMarco (&franjas)[model::NumMarcos][model::FranjasPorMarco], int a,
                         bool dosMarcos, std::optional<int> adelanto = std::nullopt);

// The times the later periods can move up by when hour a of a grid of horas
// hours is deleted, largest first: the one EliminarHoraFranjas takes by
// default, then each less one at which a later period of one frame starts or
// stops meeting a period of the other frame's earlier hours (and the minute
// before it), down to 0, which moves nothing. Between two of them the same
// periods meet, so the largest at which the placed sessions still fit is
// among them; at 0 every period keeps its time and they all fit.
std::vector<int> AdelantosEliminarHora(
    const model::TFranjaMarco (&franjas)[model::NumMarcos][model::FranjasPorMarco], int a, int horas, bool medias,
    bool dosMarcos);

// A document of another shape than the settings were made for
// (HorasConfiguracion, HorasFranjas) has them fitted to it: a view whose range reached
// the last hour (or beyond the document's) shows up to the document's last
// hour, a narrower range the user chose is kept, and the period tables
// cover every hour. Run after every open, new document, import and merge.
void CubrirFormaDocumento();

// The time grid of a document opened without a settings file of its own,
// as a fresh start shows it: the default period tables and cell codes,
// every hour of the document in the six views, and in half-hour mode each
// hour split into its two halves. The other settings in force (fonts, the
// views' layouts, weights) are kept. Run once the document is in memory.
void RejillaHorariaPorDefecto();

}  // namespace shell
