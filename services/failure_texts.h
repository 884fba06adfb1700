#pragma once
// The messages of what went wrong outside the program's own checks: a
// file that could not be written, a file refused for what it is, a command
// that an exception ended, and a start folder the program cannot work in.
// The program's sentence first, then the system's reason; translated by
// key. Texts in code page 1252.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/dbf_format.h"
#include "platform/core/files.h"

namespace shell {

// The system's reason for a failed write, in the program's language: the
// usual causes (no permission, a read-only file system, a full disk or
// quota, a missing folder...) by key, any other in the system's own words.
// Code page 1252.
std::string MotivoFalloEscritura(const platform::WriteFailure& fallo);

// The message of a file that could not be written: a sentence in the
// program's language that names the file and what became of it, then the
// system's reason in brackets. A file that could not be created is
// SImposibleAbrir with the path (SCarpetaNoExiste, which names the file and
// says that its folder does not exist, when that is why, without a reason
// after it), a read-only file SArchivoSoloLectura, a
// failure while writing (a full disk) SImposibleGuardar, which says that a
// file that was there stays as it was. The reason is
// MotivoFalloEscritura's.
std::string TextoFalloEscritura(const platform::WriteFailure& fallo);
// ...shown in an attention box.
void AvisarFalloEscritura(const platform::WriteFailure& fallo);

// The message of a timetable (the document the user saves) that could not
// be written. When its folder takes no new file (the temporary file could
// not be created for want of permission, or on a read-only file system):
// SCarpetaSinEscritura, which names the folder and the file, says that the
// timetable was not saved, and tells the user to save it with "Salvar
// horario como" in a folder that can be written, such as the personal
// folder or the program's start folder (SCarpetaSinEscrituraSinEjemplo when
// neither can be written), then the system's reason. When the disk is full
// (no space left, or the quota spent): SDiscoLlenoHorario, which names the
// file, says that the old one stays as it was, and tells the user to free
// space or save it with "Salvar horario como" on another disk, such as the
// personal folder or the start folder when one lies on another file system
// with room left (SDiscoLlenoHorarioSinEjemplo when none does), then the
// system's reason. Any other failure: TextoFalloEscritura.
std::string TextoHorarioNoEscrito(const platform::WriteFailure& fallo);

// The message of a file that was not read for what it is rather than for
// what it holds (platform::readFileChecked): no regular file but a folder,
// a device or a FIFO (SNoEsArchivo), larger than limite bytes
// (SArchivoDemasiadoGrande, with both sizes), or one that the system did
// not let be read (SArchivoNoLeido, with MotivoArchivoNoLeido's reason).
std::string TextoArchivoNoLeido(const std::string& ruta, const platform::FileRead& leido, uint64_t limite);

// Why a file was not read, for a message that names it itself: "ocupa
// 40 MB; como máximo 64 KB", "no es un archivo, ...", or the system's
// reason for a read that failed, by the table of MotivoFalloEscritura as a
// read says it (code page 1252).
std::string MotivoArchivoNoLeido(const platform::FileRead& leido, uint64_t limite);

// Why the table layer could not read the table file at ruta (error), in
// the program's language (code page 1252), for a message that names the
// file itself: a file refused for what it is (MotivoArchivoNoLeido), one
// cut short ("su cabecera anuncia 158 registros, pero el archivo está
// cortado y solo tiene 140."), a header that is no table's, a field the
// reader asks for and the table lacks, a stored value of another kind, or
// any other damage. The table layer's own words are English.
std::string MotivoTablaNoLeida(const std::string& ruta, const platform::DbfError& error);

// The message of a settings file that was there but not read (no regular
// file, larger than limite bytes, or a read that failed): one sentence
// that names the file, says why and that the defaults serve instead.
std::string TextoConfiguracionNoLeida(const std::string& ruta, const platform::FileRead& leido, uint64_t limite);

// An error whose text is the program's whole message for the user, in
// code page 1252 (a refused import, export, report or conversion): said as
// it stands. The text of any other exception (the system's, the table
// layer's) is UTF-8, with the paths it names as the file system spells
// them.
class ErrorConMensaje : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a command that error ended before it was done: a table
// that could not be written or was refused for what it is by the texts
// above, an ErrorConMensaje by its own text, any other failure by
// SOperacionNoCompletada with its reason. Every message that shows an
// exception takes it from here (or its reason from MotivoExcepcion).
std::string TextoExcepcion(std::exception_ptr error);
// An exception's text for a message of the caller's own that it follows,
// in code page 1252: an ErrorConMensaje's as it stands, any other's
// converted from UTF-8.
std::string MotivoExcepcion(std::exception_ptr error);

// A failure that a step of a command catches and goes on from (a working
// table that cannot be written), said by TextoExcepcion. While a
// UnAvisoPorOrden lives, only the first such failure is kept, and the
// outermost one says it when the command ends: a command that fails on
// every table says so once. A command that an exception ends says that
// exception instead (the application's report), so the kept one is dropped
// then. Without one, the failure is said at once.
void AvisarFallo(std::exception_ptr error);

class UnAvisoPorOrden {
 public:
  UnAvisoPorOrden();
  ~UnAvisoPorOrden();
  UnAvisoPorOrden(const UnAvisoPorOrden&) = delete;
  UnAvisoPorOrden& operator=(const UnAvisoPorOrden&) = delete;

 private:
  int excepciones_;
};

// The message of a start folder (carpeta, a UTF-8 path) in which the
// program cannot keep its files (SCarpetaInicio): names the folder, says
// why in brackets and what to do. Every reason is in the program's
// language: the system's error by the table of MotivoFalloEscritura (an
// error it does not name by its number, SMotivoErrorSistema), after the
// file it struck when that is not the folder itself ("VTEMP: ...",
// "Prof.dbf: ..."); a folder that is a link leading nowhere by where it
// points (SCarpetaInicioEnlace). For what prepareStartFolder could not
// make:
std::string TextoCarpetaInicio(const std::string& carpeta, const platform::WriteFailure& fallo);
// For the failure that ended the working tables' creation: a table that
// could not be written or read by the system's error, one refused for what
// it is by MotivoArchivoNoLeido, a want of memory by SMemoriaInsuf, an
// ErrorConMensaje by its text, any other (the table layer's own, in
// English) by SMotivoTablasTrabajo.
std::string TextoCarpetaInicio(const std::string& carpeta, std::exception_ptr error);

}  // namespace shell
