#pragma once
// Timetable files of the format versions "2" to "G": the data file (the
// document of those versions, which LeerHorario hands here once it has
// seen the version), the solution file beside it (the document's name with
// an extension R + two characters) and its free-text file (the same
// extension with T in place of R). Texts below "B" are in the OEM code page
// 850 and are converted when read.
//
// Like the current reader, every file is checked whole and staged apart
// from the model (counts against capacities, every block whole, connection
// numbers against their table, rings closed, free-text cells inside the
// grid); only a file that passes changes the model. Nothing writes these
// formats: the next save writes the document in the current one.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "shell/core/document_reader.h"

namespace shell {

// Whether an upper-cased version letter is one of "2".."G".
bool VersionAntigua(char version);

// The staging step of AnalizarDocumento for a data file of versions
// "2".."G" (it throws as Escenificar expects): the records in the current
// layout, header numbers in their places of the current header, ids as
// positions, the stored grids laid out in half-hour cells, group levels and
// courses taken apart, OEM texts converted. The indices that the lines and
// teacher-subject rows name by abbreviation are left to the commit.
void LeerDocumentoAntiguo(std::string_view bytes, TDocumentoLeido& doc);

// Commits a staged legacy data file: CargarDocumento, then the indices
// looked up by abbreviation, and no solution (HaySolucion 0) until the
// solution file is read.
void CargarDocumentoAntiguo(TDocumentoLeido& doc);

// A solution file and its free texts, checked and held apart from the
// model. Names stay texts until the commit looks them up.
struct TSolucionLeida {
  char version = 0;  // of the solution file, in upper case
  // The session records with their numbers; the names of each, in this
  // order: subject, group, teacher, chosen teacher, room, chosen room,
  // reassigned group, reassigned teacher, reassigned room (without trailing
  // blanks; empty when the layout lacks them).
  std::vector<model::TSesion> sesiones;
  std::vector<std::array<std::string, 9>> nombres;
  std::vector<int> anillos;  // as AnillosSesiones numbers them
  std::string comentario;    // ComentarioSolucion, 1200 bytes
  // Free texts: cell and lines as read; teacher, group and room names.
  std::vector<model::TTextoLibre> textos;
  std::vector<std::array<std::string, 3>> nombresTextos;
  // Filled by the commit: the rings it took off (EntrarSesiones).
  std::vector<std::string> quitadas;
};

// Checks and stages a solution file (token "VANTEL-V" and a version from
// "4" on, UltimaSesion below MaxSesiones, every record whole, connection
// numbers and time frames in range, rings closed).
TResultadoLectura AnalizarSolucionAntigua(std::string_view bytes, TSolucionLeida& sol, std::string& motivo);
// Checks and stages a free-text file in the layout of the solution's
// version: at most MaxTextosLibres records, each whole, each cell -1 (unused)
// or inside the 280-cell layer.
TResultadoLectura AnalizarTextosAntiguos(std::string_view bytes, char version, TSolucionLeida& sol,
                                         std::string& motivo);

// Commits a staged solution: empties the solution and its free texts,
// prepares the data (the line lookups need it), resolves every name,
// rebuilds the occupancy as the document reader does, and sets HaySolucion.
// 0 when data preparation fails (it has told the user), with the solution
// left empty; 1 otherwise.
int CargarSolucionAntigua(TSolucionLeida& sol);

// The largest legacy solution file: the token, UltimaSesion and the blank
// after it, a session record of the widest layout (132 bytes) for every
// session the table holds, and the solution comment: 2,641,226 bytes. Its
// free-text file (at most 3000 records of at most 165 bytes are read) is
// held to the same bound. Larger files are refused before they are read.
inline constexpr uint64_t TamMaximoSolucionAntigua = 13 + 1 + 11 + 1 + uint64_t{model::MaxSesiones} * 132 +
                                                     uint64_t{model::LongComentarioGeneral};

// Reads the solution file at ruta and the free-text file beside it (a
// missing one is no error); a file that is no regular file, or larger than
// TamMaximoSolucionAntigua, is refused before it is read. 1 when loaded; 0 after a message
// (SImposibleAbrir, SArchivNoComp or SArchivNoCabe with the reason) with the
// model as it was. When motivo is given it receives the reason of a refusal.
int LeerSolucionAntigua(const char* ruta, std::string* motivo = nullptr);

// The free-text file of a solution file: its name with the first letter of
// the extension, R, replaced by T, found in its folder without regard to the
// extension's case. Empty when the name has no extension beginning with R.
std::string RutaTextosAntiguos(const std::string& rutaSolucion);

}  // namespace shell
