#pragma once
// The stored images of the document's records, field by field at their
// offsets: the current layout (version "R") for writing and reading, and
// the older layouts of versions "H" to "Q" for reading. Pointer fields and
// pad bytes are written as zeros and ignored on reading. Every text field
// read is NUL-terminated inside its width, whatever the file holds.

#include "model/records.h"
#include "platform/core/binary_io.h"

namespace shell {

// Stored sizes of the current layout.
inline constexpr int TamNombreAsig = 136;
inline constexpr int TamRecurso = 524;
inline constexpr int TamLineaAsig = 520;
inline constexpr int TamAsigProf = 204;
inline constexpr int TamAsigDepart = 564;
inline constexpr int TamConexion = 32;
inline constexpr int TamCeldaConexion = 24;
inline constexpr int TamSesion = 104;
inline constexpr int TamTextoLibre = 148;
inline constexpr int TamComentario = 308;

// Stored size of each record in a document of version v ('H'..'R'); 0 for
// a block the version does not hold.
int TamNombreAsigVersion(char v);
int TamRecursoVersion(char v);
int TamLineaAsigVersion(char v);
int TamAsigProfVersion(char v);
int TamAsigDepartVersion(char v);
int TamSesionVersion(char v);

void EscribirNombreAsig(platform::BinaryWriter& w, const model::TNombreAsig& r);
void EscribirRecurso(platform::BinaryWriter& w, const model::TRecurso& r);
void EscribirLineaAsig(platform::BinaryWriter& w, const model::TLineaAsig& r);
void EscribirAsigProf(platform::BinaryWriter& w, const model::TAsigProf& r);
void EscribirAsigDepart(platform::BinaryWriter& w, const model::TAsigDepart& r);
void EscribirConexion(platform::BinaryWriter& w, const model::TConexion& r);
void EscribirCeldaConexion(platform::BinaryWriter& w, const model::TCeldaConexion& r);
void EscribirSesion(platform::BinaryWriter& w, const model::TSesion& r);
void EscribirTextoLibre(platform::BinaryWriter& w, const model::TTextoLibre& r);
void EscribirComentario(platform::BinaryWriter& w, const model::TComentario& r);

// Readers of one record in the layout of version v. Each consumes exactly
// the stored size and fills r completely (pointers null, absent fields as
// the older layouts define them). A short read throws platform::ShortRead.
void LeerNombreAsig(platform::BinaryReader& r, char v, model::TNombreAsig& d);
void LeerRecurso(platform::BinaryReader& r, char v, model::TRecurso& d);
void LeerLineaAsig(platform::BinaryReader& r, char v, model::TLineaAsig& d);
void LeerAsigProf(platform::BinaryReader& r, char v, model::TAsigProf& d);
void LeerAsigDepart(platform::BinaryReader& r, char v, model::TAsigDepart& d);
void LeerConexion(platform::BinaryReader& r, model::TConexion& d);
void LeerCeldaConexion(platform::BinaryReader& r, model::TCeldaConexion& d);
void LeerSesion(platform::BinaryReader& r, char v, model::TSesion& d);
// Version "H" stores the three abbreviations in place of the ids; the
// caller resolves them (abrevs receives teacher, group and room).
void LeerTextoLibre(platform::BinaryReader& r, char v, model::TTextoLibre& d, char abrevs[3][6]);
void LeerComentario(platform::BinaryReader& r, model::TComentario& d);

}  // namespace shell
