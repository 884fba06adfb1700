#pragma once
// The two safety nets around the document: the autosave copy written while
// the program is idle, and the numbered saved states beside the document
// (x.DAT has x.V01 .. x.V99). Each copy has its own settings file beside it
// (RESPALDO.CFG, x.C01 for x.V01), so that reading it back gives the period
// tables and every other setting as they stood when it was written; the
// document's own files are never written by them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// The autosave clock. Comprobar runs from the idle handler; it looks at the
// time at most once a second and writes the copy once IntervaloRespaldo
// minutes have passed since the last one, unless a generation runs then or
// the document has no changes that are not saved.
class TRelojRespaldo {
 public:
  using Reloj = std::function<int64_t()>;  // seconds since the epoch
  explicit TRelojRespaldo(Reloj reloj = {});

  // Both times := now.
  void Iniciar();
  // Returns true when a copy was written.
  bool Comprobar();

  // A generation is running (the generation dialog is open): no copy.
  std::function<bool()> GeneracionAbierta;

  int64_t UltimaComprobacion() const { return ultimaComprobacion_; }
  int64_t UltimoRespaldo() const { return ultimoRespaldo_; }

 private:
  Reloj reloj_;
  int64_t ultimaComprobacion_ = 0;
  int64_t ultimoRespaldo_ = 0;
};

// Where the autosave copy goes now: the current folder, NombreRespaldo and
// ".DAT", or, while that name is taken by a file the autosave may not write
// (the open document, a file the user saved, another running program's
// copy, a copy kept from a run that did not end normally: autosave_runs.h),
// the first free of NombreRespaldo2.DAT, NombreRespaldo3.DAT ...; empty when
// none is free.
std::string RutaRespaldo();
// Writes the autosave copy (its own name and modified flags stay as they
// are) at RutaRespaldo, and records it as this run's; or, when that file
// cannot be written (a folder the user may not write in, a read-only or
// full disk) or no name is free there, at the first free name in the
// program's start folder. The user is told once where the copy went
// instead, with the reason, or that no copy could be written; again only
// when that changes, and after a copy was written where it belongs. The
// name is taken (TomarRespaldoEn) before the copy is written, so that no
// other run writes its copy there, and the copy is recorded by the files
// written; a copy whose record could not be written is said, naming it.
// Every other message is GuardarHorario's. Returns the path written, or
// empty.
std::string GuardarRespaldo();
// A seam for tests of two runs at once: called with the copy's path once
// GuardarRespaldo has taken its name, before the copy is written.
extern std::function<void(const std::string&)> RespaldoTomado;
// The backup copy at the end of a generation run: GuardarRespaldo.
void GuardarCopiaGeneracion();

inline constexpr int LimiteEstados = 99;

// The path of state n of the current document (folder of ArchivoActual,
// NombreActual, and the state's extension for the document's,
// ExtensionEstado: x.DAT has x.V01, x.dat x.v01, x.Dat x.Dat01; an existing
// state keeps its spelling): RutaEstadoDocumento.
std::string RutaEstado(int n);
// The states of the current document found in its folder
// (EstadosDeDocumento), in directory order; empty when the folder cannot
// be listed.
std::vector<int> EstadosExistentes();
// The smallest free state number, or 0 when 1..99 are taken. A number is
// free when none of its files is there: the state in any spelling (x.V01,
// x.v01, x.Dat01: a state of another document of the name too), its
// settings file (x.C01, x.Cfg01), or a state's settings file of old
// (x.V01.CFG), whatever wrote them.
int PrimerEstadoLibre();
// Writes the next state; 0 when none is free (after the limit message) or
// the write failed.
int SalvarEstadoActual();
// n > 0 deletes state n when it exists; n = -1 deletes every state listed
// now (EstadosExistentes), and no file that deleting them makes one. A
// state's settings file goes with it. The open document's files are never
// deleted: a state that is the open document ("Recuperar" read it) stays,
// and the result is true then.
bool BorrarEstados(int n);
// Deletes exactly the states at rutas (as BorrarEstados deletes one, with
// its settings file): the ones a question named, never one saved since.
bool BorrarEstados(const std::vector<std::string>& rutas);

}  // namespace shell
