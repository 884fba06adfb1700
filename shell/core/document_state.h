#pragma once
// The state of the open timetable document that the shell keeps: its path
// and name, the modified and loaded flags, the switches of the general
// parameters stored in the document header, and the token read from the
// last document. The flags and switches the lower layers read live below
// the model (services/document_flags.h).

#include <optional>
#include <string>

#include "platform/core/files.h"
#include "services/document_flags.h"

namespace shell {

// Full path of the current document (UTF-8) and its base name without
// folder and extension.
extern std::string ArchivoActual;
extern std::string NombreActual;
// The data changed since the document was last saved.
extern int ArchivoModificado;
// A document is loaded (the autosave runs only then).
extern int HorarioCargado;

// The format token of the document files we write, and the first token of
// the last document read (at most 31 characters); its version letter is
// VersionHorario.
inline constexpr const char* MarcaFormato = "VANTEL-VR.00E";
inline constexpr int LongCabeceraActual = 32;
extern char CabeceraActual[LongCabeceraActual];

// Sets ArchivoActual and NombreActual from a path.
void FijarArchivoActual(const std::string& ruta);

// The question asked before a command leaves a document with changes
// (SArchivActModif, "Archivo actual (x) ha sido modificado. ¿Salvar?"; of
// an autosave copy opened, SCopiaSinGuardar, which says that it is a copy
// not yet saved under a name of the user's and that No leaves it as it was
// opened), the document's name in it as a message holds it (code page
// 1252).
std::string PreguntaArchivoModificado();

// The document's file as this program last read or wrote it, to tell
// whether another program (a second copy of this one) has written it
// since. SellarDocumento records the stamp a read or write of ruta found
// (platform::fileStamp); DocumentoCambiadoEnDisco is true when ruta is that
// file and it now exists with another stamp. A file that is gone, or one
// this program never read or wrote, counts as unchanged: writing it loses
// nobody's work.
void SellarDocumento(const std::string& ruta, const std::optional<platform::FileStamp>& sello);
bool DocumentoCambiadoEnDisco(const std::string& ruta);

// Records ArchivoActual in the recent-files list (recent_files.h) and
// remembers the last path recorded.
void ActualizarHistoria();
extern std::string UltimoArchivoAnotado;

}  // namespace shell
