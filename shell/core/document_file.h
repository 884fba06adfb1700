#pragma once
// The timetable document file (.DAT): writing the whole model behind a text
// header of the format token and thirty numbers.

#include <functional>
#include <string>

#include "platform/core/files.h"

namespace shell {

// Run first by ImagenDocumento: commits what the user is still typing (an
// open grid cell, a field that has the focus), so that every copy of the
// document (save, save as, the close question, autosave, saved states, the
// cloud) holds it. The main window installs it; empty elsewhere.
extern std::function<void()> ConfirmarEdicionEnCurso;

// Whether the document has changes not yet saved: ArchivoModificado, and
// SolucionModificada too when conSolucion. What the user is still typing
// in a cell or a field counts: it is committed first (ConfirmarEdicionEnCurso),
// as a save would commit it. The flags only say that something may have
// changed: a flag set while its part of the document (the data, the
// solution) is what was last read or saved is cleared here, so that a
// command that sets it without changing anything (a dialog opened and
// cancelled) leaves nothing to save. A part is compared by what it holds
// (ImagenModelo): the sessions' record order and the values the program
// works out again do not count; a value stored, a placement, a fixed or
// marked flag, a setting of the header do. Every question about saving,
// the autosave and the close ask here.
bool CambiosSinGuardar(bool conSolucion);
// The same for the solution alone (SolucionModificada).
bool SolucionSinGuardar();

// The model as it stands is the document as last read or saved: both flags
// cleared, and both parts recorded for CambiosSinGuardar. Run by the
// reader, the save of the document's own file and a new document.
void DocumentoSinCambios();
// The solution as it stands is the one last read or saved (a new empty
// solution, a legacy solution file read): SolucionModificada cleared and
// the solution part recorded.
void SolucionSinCambios();

// The document image of the model as it stands: the text header, then the
// fifteen blocks. Brings the model to what is stored, as saving does: the
// free texts in use are recounted into NumTextosLibres and every session
// keeps only its fixed and marked flags. Connection grids are stored trimmed
// to their last used column; the grids in memory are not changed.
std::string ImagenDocumento();

// What the document holds, for telling whether an operation changed it:
// the image of the model as it stands, changing nothing in it and
// committing nothing, with the values the program works out again left out
// (the teacher-subject rows' use counts, the connections' working values,
// the session records' order and work marks: model::SolucionCanonica). The
// header counts the free texts as NumTextosLibres last recorded them. Not a
// file's bytes.
std::string ImagenModelo();

// The header alone ("VANTEL-VR.00E" and thirty numbers, each after a blank,
// and a closing blank).
std::string CabeceraDocumento();

// Whether the document reader would read imagen back; when not, motivo
// says why. Every writer of a document asks before it writes, so that the
// user's work never goes into a file the program refuses to open.
bool DocumentoLegible(const std::string& imagen, std::string& motivo);

// The message of a document that was not written because it could not be
// read back (motivo as DocumentoLegible gives it).
void AvisarDocumentoIlegible(const std::string& motivo);

// Writes a document image and its settings file as one save: both to their
// temporary files, then the settings file into place and the document
// last. A save stopped between the two renames (the program killed, a
// rename refused) leaves the document as it was beside the new settings,
// the pair an autosave leaves too (it rewrites the settings file of a
// document it does not write); never a new document beside the settings
// of an older save. False with fallo filled when a file could not be
// written; a failure before the renames leaves both old files.
bool EscribirDocumentoConAjustes(const std::string& documento, const std::string& imagen, const std::string& ajustes,
                                 const std::string& configuracion, platform::WriteFailure* fallo);

// The save under another name that GuardarHorario runs when the document's
// file changed on disk and the user chooses not to write over it: the main
// window's "Salvar horario como..."; 1 when the document was written. Empty
// elsewhere, where that answer writes nothing.
extern std::function<int()> GuardarConOtroNombre;

// Writes the document to ruta (ArchivoActual when null or empty) through a
// temporary file renamed over the old one. Returns 1 when written, 0 when
// not (after a message saying why; the modified flags then stay set and the
// old file is intact): a file that cannot be written, or a model the
// document reader would refuse (DocumentoLegible). A file named anonimo.dat
// is written only after the user agrees. Before it writes over ArchivoActual
// when another program wrote that file since this one read or wrote it
// (DocumentoCambiadoEnDisco), it asks: overwrite (Yes), save under another
// name (No: the result is GuardarConOtroNombre's), or write nothing (Cancel:
// 0, without a further message). Writing ArchivoActual writes the
// document's settings file with it (both or neither: a settings file that
// cannot be written fails the save), clears SolucionModificada and
// ArchivoModificado and records the file among the recent ones; writing any
// other path (autosave, saved states, backup copies) leaves those three as
// they were and rewrites the document's settings file after the copy when
// it can.
int GuardarHorario(const char* ruta);
// The same for a copy whose failure to be written its caller tells itself
// (the autosave copy): when a file could not be written, fallo says why and
// no message is shown. Every other message and question is GuardarHorario's.
int GuardarHorario(const char* ruta, platform::WriteFailure* fallo);

}  // namespace shell
