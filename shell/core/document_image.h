#pragma once
// The blocks of a document image (.DAT) after its header, written from the
// model's tables or from a copy of them (the document as last read or
// saved): the file's own bytes, or what the document holds, for telling
// whether it changed.

#include <span>
#include <string_view>

#include "model/records.h"
#include "platform/core/binary_io.h"

namespace shell {

// What an image is made for: the file, or telling whether the document
// changed. The comparison image holds what the timetable holds and nothing
// the program works out again: the teacher-subject rows without their use
// counts (Usos), the connections' cells without the session and the cell
// the program last found for each (ValorTrabajo, Sesion) and with their
// split-hour ids as the pairing they make (numbered by first appearance),
// and the solution's sessions as model::FormaCanonica gives them, whatever
// the order of their records and the numbers of their split-hour ids, and
// without the work mark of the passes.
enum class TUsoImagen { Archivo, Comparacion };

// The tables an image is written from.
struct TTablasDocumento {
  std::span<const model::TNombreAsig> nombres;
  std::span<const model::TRecurso> grupos, profesores, aulas;
  std::span<const model::TLineaAsig> lineas;
  std::span<const model::TAsigProf> asigProfs;
  std::span<const model::TAsigDepart> asigDeparts;
  // The MaxConexiones headers, each with its cell grid (Rejilla).
  std::span<const model::TConexion> conexiones;
  std::string_view comentarioDatos;
  std::span<const model::TSesion> sesiones;
  std::string_view comentarioSolucion;
  // The whole free-text table: those in use are written, in table order.
  std::span<const model::TTextoLibre> textos;
  std::span<const model::TComentario> comentarios;
};

// The model's tables: the counted records of each (the sessions as
// SesionesDocumento gives them, the comments of every group, teacher and
// room), the whole free-text table.
TTablasDocumento TablasModelo();

// The session records a document holds for the model's sessions
// 0..UltimaSesion: those, or the one free record of a document with no
// sessions (model::SesionesVaciadas) while they hold nothing but what the
// data build: the sessions as model::CrearSesiones last built them, none
// placed, no teacher or room chosen, none split, in any record order. Such
// sessions are built again from the data whenever they are needed (a view
// looked at, a run), so they are no part of what a save keeps: a document
// with data and no timetable yet writes the same bytes, and so is not
// changed, after a look at its solution view built them.
std::span<const model::TSesion> SesionesDocumento();

// The blocks after the header, in their order in the file.
enum class TBloque {
  NombresAsig,
  Grupos,
  Profesores,
  Aulas,
  LineasAsig,
  AsigProfs,
  AsigDeparts,
  Conexiones,  // the 1000 headers and then the grids
  ComentarioDatos,
  Sesiones,
  ComentarioSolucion,
  TextosLibres,
  Comentarios,
};
inline constexpr int NumBloques = 13;
inline constexpr TBloque TodosLosBloques[NumBloques] = {
    TBloque::NombresAsig, TBloque::Grupos,          TBloque::Profesores, TBloque::Aulas,
    TBloque::LineasAsig,  TBloque::AsigProfs,       TBloque::AsigDeparts, TBloque::Conexiones,
    TBloque::ComentarioDatos, TBloque::Sesiones,    TBloque::ComentarioSolucion, TBloque::TextosLibres,
    TBloque::Comentarios};

// The solution's blocks: the sessions, its comment and the free texts.
inline bool BloqueDeSolucion(TBloque b) {
  return b == TBloque::Sesiones || b == TBloque::ComentarioSolucion || b == TBloque::TextosLibres;
}

// Writes block b of the tables t. The connections are written with their
// columns trimmed to the last used one, each stored row the first cols + 1
// cells from its place in the grid (the grid in t is not changed); a
// session keeps only its fixed and marked flags.
void EscribirBloque(platform::BinaryWriter& w, const TTablasDocumento& t, TBloque b, TUsoImagen uso);

// The bytes the blocks of a file's image take (grids as they are written,
// up to their last column that names a line), for reserving its room.
size_t TamanoBloques(const TTablasDocumento& t);

}  // namespace shell
