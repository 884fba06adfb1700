#pragma once
// The run of a generation: the mode loops that walk the session table from
// the top down and hand every ring they act on to ColocarAnillo, the review
// passes after a full run, the report of a ring that cannot be placed and
// the end of a run with its backup copy.
//
// Qt-free. The generation dialog keeps its methods of these names and calls
// these functions; its labels, buttons, clocks and change viewer are reached
// through TVistaGeneracion, sounds and messages through platform::ui(), and
// the search yields through the control of generation_state.h.

#include <string>

#include "generation/engine/generation_state.h"

namespace generation {

// --- Run globals ------------------------------------------------------------
extern int SesionReanudacion;  // ring at the top of the current iteration
extern int UltimoIntentado;    // ring last given to ColocarAnillo
extern int PasadaRepaso;       // 0 normal, 1 or 2 in a review pass
extern int ParadaUsuario;      // Parar pressed, or a single-session mode ended
extern double HoraFallo;       // total clock when the last ring failed; 0 none
extern int Regenerando;        // the run keeps the current solution
inline constexpr int LongSesionesDesplazadas = 205;
extern int SesionesDesplazadas[LongSesionesDesplazadas];
extern int SesionEditadaGen;
extern std::string ModoGeneracion;  // "PonerTodas", "MoverNoCondic", ...

// The backup copy of the document written at the end of a run: the document
// writer's, to the autosave path. The shell installs it at start-up
// (shell::InstalarServiciosModelo); without it no copy is written.
extern void (*GuardarCopiaRespaldo)();

// --- The dialog's side --------------------------------------------------------
enum class TEtiqueta { TotSes, ActSes, CombEncontradas, SinColSes, TextoGen, MemDisp };

class TVistaGeneracion {
 public:
  virtual ~TVistaGeneracion() = default;
  virtual void MostrarEtiqueta(TEtiqueta, const std::string& /*texto*/) {}
  // Parar and Saltar Sesión visible, Generar and Salir hidden.
  virtual void AspectoEnMarcha() {}
  // Parar and Saltar Sesión hidden, Generar and Salir visible.
  virtual void AspectoParado() {}
  // Only Salir visible (a finished run).
  virtual void AspectoFinal() {}
  // Turns the dialog's controls into the condition globals (before every ring).
  virtual void LeerCondiciones() {}
  virtual void IniciarRelojSesion() {}
  virtual void DetenerRelojSesion() {}
  // Reading of the total clock (days, as a date-time value).
  virtual double HoraTotal() { return 0; }
  // The Parar and Salir handlers of the dialog.
  virtual void Parar() { ParadaUsuario = 1; }
  virtual void Salir() {}
  // The change viewer over the recorded combinations: 2 none applied, 3 stop,
  // otherwise minus the index of the combination to apply. Without a viewer
  // the best one is applied.
  virtual int MostrarCambios(int /*modo*/) { return 0; }
  // The review passes start with this many sessions unplaced.
  virtual void InicioRepaso(int /*noColocadas*/) {}
};
TVistaGeneracion& Vista();
// Installs vista (null: a silent one); returns the previous one.
TVistaGeneracion* InstalarVista(TVistaGeneracion* vista);

// --- Ring steps ---------------------------------------------------------------
// i < 0: i; else the index just below the ring whose highest member is i.
int SaltarAnillo(int i);
// i < 0: i; else the highest member of the ring that holds i, plus one.
int AnilloSuperior(int i);
// Sessions with a valid line and no cell (all, or in PonerTodas those from
// desde up, desde counted as unplaced itself).
int ContarNoColocadas();
// The anchor cell of the placed ring of member s.
int AnclaDeMiembro(int s);

// --- Progress and reports -------------------------------------------------------
// The ring s's labels: the sessions in all, the ring's number, and the
// sessions unplaced (in a full run, those below s and those above it still
// unplaced). While a mode loop runs its figures are kept as sessions are
// placed and taken out, so a call costs the same on any school.
void MostrarProgreso(int s);
// Records [desde, desde + n) were written by a step of the run other than
// the placing primitives (a flexible connection's records moved): the
// figures of MostrarProgreso count them again.
void RecontarRegistros(int desde, int n);
void MostrarMemoria();
void AvisarFallo(int s);
void FinGeneracion();

// --- Mode loops -----------------------------------------------------------------
void BuclePonerTodas();
void BuclePonerNoColocadas();
void PonerSesionEditada(int s);
void BuclePonerDesplazadas();
void MoverSesionEditada(int s);
void BucleMoverNoCondic();
void BucleMoverMarcadas();
// The two review passes after a full run (nothing when more than a tenth of
// the sessions is unplaced). False when the search ran out of memory in a
// pass: the ring is reported and the run ends as a failure.
bool Repasar();

// Run globals back to their start values (a new dialog).
void ReiniciarRun();

}  // namespace generation
