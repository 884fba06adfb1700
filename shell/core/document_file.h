#pragma once
// The timetable document file (.DAT): writing the whole model behind a text
// header of the format token and thirty numbers.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace shell {

// Run first by ImagenDocumento and by the question whether the document
// has changes to save (CambiosSinGuardar): commits what the user is still
// typing (an open grid cell, a field that has the focus), so that every
// copy of the document (save, save as, the close question, autosave, saved
// states, the cloud) holds it. The main window installs it; empty
// elsewhere.
extern std::function<void()> ConfirmarEdicionEnCurso;

// The document image of the model as it stands: the text header, then the
// fifteen blocks. Brings the model to what is stored, as saving does: the
// free texts in use are recounted into NumTextosLibres and every session
// keeps only its fixed and marked flags. Connection grids are stored trimmed
// to their last used column; the grids in memory are not changed. The image
// is written in almacen's room (its content dropped), for a caller that
// keeps the storage from one image to the next.
std::string ImagenDocumento(std::string almacen = {});

// What the document holds, for telling whether an operation changed it:
// the image of the model as it stands, changing nothing in it and
// committing nothing, with the values the program works out again left out
// (TUsoImagen::Comparacion: the teacher-subject rows' use counts, the
// connections' working values, the session records' order, work marks and
// split-hour id numbers). The header counts the free texts in use. Not a
// file's bytes.
std::string ImagenModelo();

// The header alone ("VANTEL-VR.00E" and thirty numbers, each after a blank,
// and a closing blank).
std::string CabeceraDocumento();
// The header with the solution's two counts (the last session, the free
// texts) as 0: what the data part of the document holds of it.
std::string CabeceraDatos();

// The message of a document that was not written because it could not be
// read back (motivo as LecturaCorrecta gives it, document_reader.h).
void AvisarDocumentoIlegible(const std::string& motivo);

// Writes a document image and its settings file as one save: both to their
// temporary files, then the settings file into place and the document
// last. A save stopped between the two renames (the program killed) leaves
// the document as it was beside the new settings; never a new document
// beside the settings of an older save. False with fallo filled when a file
// could not be written; a failed save leaves both files as they were: a
// document that cannot take its place (a folder of its name) puts the old
// settings file back, or removes the new one.
// The stamps of the two files a save put in place, as it wrote them.
struct TSellosEscritos {
  std::optional<platform::FileStamp> documento, ajustes;
};
// A seam for tests of a save stopped between its write and its renames:
// called with the document's path once both files are whole in their
// temporary files, before either takes its place.
extern std::function<void(const std::string&)> AntesDeColocar;
bool EscribirDocumentoConAjustes(const std::string& documento, const std::string& imagen, const std::string& ajustes,
                                 const std::string& configuracion, platform::WriteFailure* fallo,
                                 TSellosEscritos* sellos = nullptr);

// The files a save of the document at ruta writes: ruta and its settings
// file (RutaConfiguracionDocumento).
std::vector<std::string> ArchivosDeGuardado(const std::string& ruta);
// The file "Salvar horario como" writes for the name the user chose: the
// open document's own file when that is the file picked (the state x.V02
// that "Recuperar" opened, which the dialog offers), else the file the name
// names (platform::chosenFile: the existing file picked, else the whole
// name typed with ".DAT").
std::string ArchivoAGuardarComo(const std::string& elegido);
// Before "Salvar horario como" writes ruta: when a file the save would
// write is there (ArchivosDeGuardado), asks whether to replace it, naming
// the first that is there: SReemplazarArchivo for the document's file,
// SReemplazarAjustes for a settings file beside a new document (x.V05.CFG,
// a state's settings of old, beside no x.V05.DAT). True when nothing is
// there or the user answers Yes.
bool PreguntarReemplazo(const std::string& ruta);

// The save under another name that GuardarHorario runs when the document's
// file changed on disk and the user chooses not to write over it: the main
// window's "Salvar horario como..."; 1 when the document was written. Empty
// elsewhere, where that answer writes nothing.
extern std::function<int()> GuardarConOtroNombre;

// Whether writing or deleting ruta would reach the open document's files:
// ruta is the document's file (another spelling of its path, a link to it),
// or ruta's settings file is the document's (x.dat and x.DAT share x.CFG).
bool TocaArchivosDocumento(const std::string& ruta);

// Writes the document to ruta (ArchivoActual when null or empty) through a
// temporary file renamed over the old one. Returns 1 when written, 0 when
// not (after a message saying why; the modified flags then stay set and the
// old file is intact): a file that cannot be written, or a model the
// document reader would refuse (LecturaCorrecta). A file named anonimo.dat
// is written only after the user agrees. Before it writes over ArchivoActual
// when another program wrote that file since this one read or wrote it
// (DocumentoCambiadoEnDisco), it asks: overwrite (Yes), save under another
// name (No: the result is GuardarConOtroNombre's), or write nothing (Cancel:
// 0, without a further message). Every path is written with its own
// settings file beside it (RutaConfiguracionDocumento), both or neither: a
// settings file that cannot be written fails the save. Writing ArchivoActual
// saves the document: it records what was written as the document last
// saved (DocumentoSinCambios) and the file among the recent ones. Any other
// path is a copy, written by GuardarCopia.
int GuardarHorario(const char* ruta);
// The same for a write whose failure its caller tells itself (the autosave
// copy): when a file could not be written, fallo says why and no message is
// shown. Every other message and question is GuardarHorario's.
int GuardarHorario(const char* ruta, platform::WriteFailure* fallo);

// Writes a copy of the document at ruta (the autosave, a saved state, the
// backup of a generation run): its pair holds the document and its
// settings as they stand, so that reading it back gives both, and the
// document's own files, the record of the last save and the recent files
// stay as they were. A copy never writes over the document's files: when
// ruta would reach them (TocaArchivosDocumento: the crash copy or a state
// opened as the document) nothing is written and the result is 0, fallo
// left empty. fallo as GuardarHorario's; sellos, when given, gets the
// stamps of the files written.
int GuardarCopia(const std::string& ruta, platform::WriteFailure* fallo = nullptr,
                 TSellosEscritos* sellos = nullptr);

}  // namespace shell
