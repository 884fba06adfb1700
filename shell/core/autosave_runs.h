#pragma once
// The autosave copies and the runs of the program that wrote them. Every
// run that writes a copy records it in the folder "respaldos" of the start
// folder: the copy's file and its settings file, with the stamps they had
// when it wrote them (platform::fileStamp), in a file of its own that it
// holds locked while it runs and marks when it ends normally. So a file is
// known for what it is from what the disk holds:
//  - a copy of this run's (written, or opened and so taken over);
//  - a copy of another program running now;
//  - a copy a run left that ended normally: any run may write over it;
//  - a copy a run left that did not end normally (killed, a crash, a power
//    cut): it may be the only place its work exists, and is kept until the
//    user opens it (it becomes the opening run's) or deletes it;
//  - any other file (one the user saved, a copy changed since): never the
//    autosave's to write.

#include <string>
#include <vector>

namespace shell {

// Whether this run's autosave may write its copy at ruta: neither ruta nor
// its settings file is the open document's (TocaArchivosDocumento), and
// each that is there is a copy of this run's, or of a run that ended
// normally, as it was written. Never a file the program did not write,
// another running program's copy, or a copy kept from a run that did not
// end normally.
bool CopiaLibre(const std::string& ruta);
// The file name of copy n: NombreRespaldo.DAT for 1, NombreRespaldo2.DAT
// for 2 ... The settings keep the name in code page 1252; the file is named
// in UTF-8, as the file dialogs read names.
std::string NombreCopiaRespaldo(int n);
// The first free place for this run's copy in carpeta (CopiaLibre):
// NombreRespaldo.DAT, else NombreRespaldo2.DAT, NombreRespaldo3.DAT ... up to
// 99, each spelled as a file of that name is there in any case; empty when
// none is free.
std::string RespaldoLibreEn(const std::string& carpeta);

// Records that this run wrote the copy at ruta, with its settings file, as
// they are on disk now.
void AnotarCopiaEscrita(const std::string& ruta);

// Whether ruta is a copy of the document some run of the program wrote, as
// it wrote it (whatever became of that run): not a user's document.
bool EsCopiaDelPrograma(const std::string& ruta);
// The user opened ruta as the document: when it is a copy of a run that is
// no longer running, this run takes it over: it is this run's from now on,
// kept again if this run does not end normally.
void CopiaAbierta(const std::string& ruta);

// The copies kept from runs that did not end normally, not yet opened,
// that the user has not been told about and that are not where the help
// says the copy is (NombreRespaldo.DAT): each is marked as told.
std::vector<std::string> CopiasPorAvisar();
// Tells the user once where the copies CopiasPorAvisar gives are
// (SCopiasConservadas), when there are any. Run at start-up.
void AvisarCopiasConservadas();

// The files of the copies this run wrote or took over (each copy and its
// settings file) that are still as this run wrote or found them.
std::vector<std::string> CopiasDeEstaEjecucion();

// Ends this run. normal: it ended as the user closed the program, and any
// later run may write over its copies. Otherwise as a crash ends it (for
// tests: its copies are kept). A later copy starts a new run.
void TerminarEjecucion(bool normal);

}  // namespace shell
