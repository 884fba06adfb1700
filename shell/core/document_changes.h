#pragma once
// Whether the document has changes to save: one question, asked wherever
// the program must know (the close, every command that replaces the
// document, the autosave, a new generation), answered by comparing what
// saving now would write with what was last read or saved.

#include <span>

#include "model/records.h"

namespace shell {

// Whether what the user would save now differs from what was last read or
// saved: the document's data (the header but the solution's counts, every
// table, the connections, the comments), its solution (the sessions, the
// solution's comment, the free texts) and the settings saved beside it
// (ImagenConfiguracionComparacion: period tables, cuts, view options, cell
// codes, every value of the general parameters; not the language's words,
// which are the program's). What the user
// is still typing in a cell or a field counts: it is committed first
// (ConfirmarEdicionEnCurso), as a save would commit it. Compared by what it
// holds (TUsoImagen::Comparacion): the sessions' record order, the numbers
// of the split-hour ids and the values the program works out again do not
// count; merely looking (a view's cursor, the panels' sizes) changes
// nothing. Asked every time, whatever the flags say: afterwards
// ArchivoModificado says whether the data differ and SolucionModificada
// whether the solution does (a flag a command raised without changing
// anything is cleared, a change no command flagged is found). A document
// never saved (DocumentoNuevoSinGuardar) always has changes; with no
// document open (HorarioCargado 0) there is nothing to save.
bool CambiosSinGuardar();
// The same for the solution alone (SolucionModificada).
bool SolucionSinGuardar();
// Whether a full generation, which throws the solution away and builds the
// sessions afresh from the data, would lose something a save would keep:
// the solution has changes not yet saved (SolucionSinGuardar) and differs,
// compared as that question compares solutions, from the one the run starts
// from (the sessions as model::CrearSesiones last built them from the data,
// nothing placed, and no free text). A lesson split by hand or a teacher or
// a room chosen for it counts, placed or not; a new solution nobody touched
// since does not.
bool GeneracionDescartaCambios();

// The model as it stands is the document as last read or saved: both flags
// cleared, and every part recorded for CambiosSinGuardar. Run by the
// reader, the save of the document's own file and a new document.
void DocumentoSinCambios();
// The solution as it stands is the one last read or saved (a legacy
// solution file read): SolucionModificada cleared and the solution part
// recorded.
void SolucionSinCambios();
// The model is a document that was never read or saved (an import, a
// merge): it has changes to save until it is saved.
void DocumentoNuevoSinGuardar();
// DocumentoSinCambios for the reader, with the sessions as the file held
// them, before the reader changed them on the way in (a ring taken off,
// records rebuilt in the document's unit), as the solution last read, so
// that what the reader changed is a change to save.
void DocumentoLeidoSinCambios(std::span<const model::TSesion> sesiones);

}  // namespace shell
