#pragma once
// The autosave copies and the runs of the program that wrote them. Every
// run that writes a copy records it in the folder "respaldos" of the start
// folder: the copy's file and its settings file, with the stamps they had
// when it wrote them (platform::fileStamp), in a file of its own that it
// holds locked while it runs (where the file system takes no lock, it
// says where it runs and refreshes when it last lived: RefrescarEjecucion)
// and marks when it ends normally. So a file is
// known for what it is from what the disk holds:
//  - a copy of this run's (written, or opened and so taken over);
//  - a copy of another program running now;
//  - a copy a run left that ended normally: any run may write over it;
//  - a copy a run left that did not end normally (killed, a crash, a power
//    cut): it may be the only place its work exists, and is kept until the
//    user opens it (it becomes the opening run's) or deletes it;
//  - any other file (one the user saved, a copy changed since): never the
//    autosave's to write.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/files.h"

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

// A name taken for this run's copy.
struct TRespaldoTomado {
  std::string ruta;  // empty when no name is free
  // The empty file the take made, when it made one: gone again when the
  // copy is not written (SoltarRespaldo).
  std::optional<platform::FileStamp> vacio;
};
// Takes the first free place for this run's copy in carpeta, as
// RespaldoLibreEn chooses it, in one step that no other run can enter
// between the choice and the write: a name without a file is made, empty,
// exclusively (O_CREAT | O_EXCL, which file systems that take no lock take
// too); a copy that another run left and that may be written over moves to
// this run's record under that run's lock, where it is read again. Another
// run's autosave takes neither: it takes no file that no record names, and
// none of a running run's. A name whose folder takes no file is given all
// the same: the write says why.
TRespaldoTomado TomarRespaldoEn(const std::string& carpeta);
// The copy was not written: the empty file the take made goes.
void SoltarRespaldo(const TRespaldoTomado& tomado);

// Records that this run wrote the copy at ruta, with its settings file, by
// the stamps of the files it wrote. False, with why, when the record could
// not be written (the registry's folder is read-only, the disk is full):
// the copy is then known to no later run.
bool AnotarCopiaEscrita(const std::string& ruta, const std::optional<platform::FileStamp>& documento,
                        const std::optional<platform::FileStamp>& ajustes, platform::WriteFailure* fallo = nullptr);

// Whether ruta is a copy of the document some run of the program wrote, as
// it wrote it (whatever became of that run): not a user's document.
bool EsCopiaDelPrograma(const std::string& ruta);
// The user opened ruta as the document: when it is a copy of a run that is
// no longer running, this run takes it over: it is this run's from now on,
// kept again if this run does not end normally.
void CopiaAbierta(const std::string& ruta);

// What the start tells the user of the copies kept.
struct TCopiasPorAvisar {
  // The copies kept from runs that did not end normally, not yet opened,
  // that the user has not been told about and that are not where the help
  // says the copy is (NombreRespaldo.DAT): each is marked as told.
  std::vector<std::string> anotadas;
  // The copies of the autosave's names (in the start folder, the folder
  // of the last document opened or saved and the folders of the copies
  // recorded) that no record names, when the records cannot tell whether
  // they hold the newest work: the registry cannot keep records (its
  // folder is gone or read-only), or they are newer than the newest copy
  // of a run that did not end normally.
  std::vector<std::string> sinAnotar;
  // The folders where the copies kept for the user (of runs that did not
  // end normally, whether told of or opened and left, not saved under a
  // name of the user's) take AvisoCopiasGuardadas or more of the
  // autosave's names, each with how many: said at every start until the
  // user removes them, before the names run out.
  std::vector<std::pair<std::string, int>> guardadas;
};
inline constexpr int AvisoCopiasGuardadas = 10;
// The names a folder gives the autosave's copies: NombreRespaldo.DAT,
// NombreRespaldo2.DAT ... NombreRespaldo99.DAT.
inline constexpr int NombresRespaldo = 99;
TCopiasPorAvisar CopiasPorAvisar();
// Tells the user where the copies CopiasPorAvisar gives are
// (SCopiasConservadas, SCopiasSinAnotar) and where copies kept for them
// pile up (SCopiasGuardadas: how to remove them), when there are any. Run
// at start-up.
void AvisarCopiasConservadas();

// The user saved the document opened from ruta, a copy this run took
// over, under a name of their own: the copy holds no work of its own any
// more. It is never announced again, and any run may write over it.
void CopiaGuardada(const std::string& ruta);

// The files of the copies this run wrote or took over (each copy and its
// settings file) that are still as this run wrote or found them.
std::vector<std::string> CopiasDeEstaEjecucion();

// Where a file system takes no lock, a run tells that it is alive by its
// record: where it runs (machine, boot, process-number space, process)
// and when it last lived. Another run of the same system judges it by its
// process; any other (another machine on a network folder, a container)
// takes it as running while it keeps refreshing its record (for three
// minutes after the last refresh). The autosave's clock refreshes it
// (TRelojRespaldo::Comprobar, each second it looks at the time): written
// again when 15 seconds passed.
void RefrescarEjecucion();
// Seams for tests of runs on other machines and of time passing: the name
// of this machine (the system's host name), and the clock a run's record
// is stamped and judged by (seconds since the epoch; the system's clock
// when empty).
extern std::function<std::string()> MaquinaEjecucion;
extern std::function<int64_t()> RelojEjecucion;

// Ends this run. normal: it ended as the user closed the program, and any
// later run may write over its copies. Otherwise as a crash ends it (for
// tests: its copies are kept). A later copy starts a new run.
void TerminarEjecucion(bool normal);

}  // namespace shell
