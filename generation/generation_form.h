#pragma once
// The generation dialog TFormGenerar, in which every generation run happens
// (LanzarGeneracion in generation_entry.h shows it). The user chooses the
// conditions in a tree of options, the power, a time limit per session, the
// pause after a failure and advanced generation with its weight set; Generar
// starts or resumes the run, Parar stops it, Saltar Sesión skips the ring
// being placed and Salir closes the dialog. The run shows itself in labels,
// two clocks and a grid of small squares per group.
//
// The dialog is the search's user interface: it implements the run loops'
// TVistaGeneracion and the search's TControlBusqueda while it exists, and it
// lets pending events run (so that Parar, Saltar Sesión and Timer1 act)
// at most every IntervaloCesion seconds of its clock.
//
// Files: generation_form.cpp (controls, creation and closing, buttons,
// timer), generation_form_conditions.cpp (the conditions tree, reading the
// controls into the globals, the wizard's settings), generation_form_run.cpp
// (starting and resuming runs, the engine's interfaces).

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "generation/core/condition_tree.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class DbMemo;
class DbNavigator;
}  // namespace platform

namespace generation {

class TCuadritos;
class TRelojTranscurrido;

class TFormGenerar : public QDialog, public TVistaGeneracion, public TControlBusqueda {
  Q_OBJECT
 public:
  explicit TFormGenerar(QWidget* owner = nullptr);
  ~TFormGenerar() override;

  // The dialog's time source in seconds (non-decreasing, any origin): the two
  // clocks, the pause after a failure, the time limit per session and the
  // interval of the yields. Tests replace it; empty means the steady clock.
  static std::function<double()> Reloj;
  // The search lets pending events run at most this often (seconds of
  // Reloj); 0 lets them run at every candidate cell.
  static double IntervaloCesion;

  // --- Handlers -----------------------------------------------------------
  void FormCreate();
  void FormClose();
  void CBGenAvanzadaClick();
  void TreeCondicionesToggleCheckbox(QTreeWidgetItem* opcion);
  void BGenerarClick();
  void BPararClick();
  void BSigSesClick();
  void BSalirClick();
  void BConfGenAvClick();
  void Timer1Timer();
  void IniciarGeneracionCompleta();
  // Turns the controls into the generation globals (before every ring and
  // when the dialog closes).
  void LeerCondiciones() override;
  // Loads the tree file of the current mode and shows the globals in it.
  void CargarArbolCondiciones();
  // The progress squares are repainted at the next pass of the event loop.
  void RepintarCuadritos() override;
  // Takes the generation wizard's choices (FormAsistenteGenerar).
  void AplicarAsistente();

  // --- What the run shows ---------------------------------------------------
  // Labels the run writes are kept and shown at the next pass of the event
  // loop; Actualizar shows them at once.
  void Actualizar();
  // Seconds of the total and session clocks.
  double SegundosTotal() const;
  double SegundosSesion() const;
  // Whether a mode loop is running inside a handler of this dialog.
  bool EnMarcha() const { return enMarcha_ > 0; }

  // --- The run loops' side (TVistaGeneracion) --------------------------------
  void MostrarEtiqueta(TEtiqueta etiqueta, const std::string& texto) override;
  void AspectoEnMarcha() override;
  void AspectoParado() override;
  void AspectoFinal() override;
  void IniciarRelojSesion() override;
  void DetenerRelojSesion() override;
  // The total clock as a date-time value (days); never 0 once running, since
  // 0 means "no failure pending".
  double HoraTotal() override;
  void Parar() override { BPararClick(); }
  void Salir() override { BSalirClick(); }
  int MostrarCambios(int modo) override;

  // --- The search's side (TControlBusqueda) -----------------------------------
  // Shows the memory in use and lets pending events run, at most every
  // IntervaloCesion seconds.
  void MostrarMemoria() override;
  void MostrarNiveles(int potencia, int pond, int alt, int cont, int pref) override;
  void MemoriaInsuficiente(const char* lugar) override;
  bool HayIncidencia(int linea) override;
  void AnadirIncidencia(int linea, const std::string& texto) override;

  // --- The conditions tree --------------------------------------------------
  // The option shown checked for a condition (-1 none, or the condition is
  // not in the tree), and checking one (unchecking the others) as a user does.
  int OpcionMarcada(TCondicion c) const;
  bool MarcarOpcion(TCondicion c, int opcion);
  // The tree file the dialog loaded last, and the warning of a fallback.
  const std::string& ArchivoArbol() const { return archivoArbol_; }

 protected:
  void done(int r) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CrearControles();
  void Etiquetar(int etiqueta, const std::string& texto);
  void ListarGrupos();
  void AbrirConfGen();
  void ReflejarIconoCondicion(QTreeWidgetItem* condicion);
  QTreeWidgetItem* NodoCondicion(TCondicion c) const;
  // The checked option of every condition node, kept as the tree changes,
  // so that reading the conditions before every ring asks no widget.
  void AnotarMarcada(QTreeWidgetItem* condicion);
  void DespacharModo();
  // After the data check stopped a run: the frame's error list in view, on
  // the warnings, and the status saying what the check found.
  void MostrarHallazgos();

  // Controls, named as the language file and the tests know them.
  QTreeWidget* TreeCondiciones = nullptr;
  QCheckBox* CBGenAvanzada = nullptr;
  QSlider* TrackBarPotencia = nullptr;
  QSpinBox* EdTiempoMaxSesion = nullptr;
  QSpinBox* EdTiempoParada = nullptr;
  QPushButton* BGenerar = nullptr;
  QPushButton* BParar = nullptr;
  QPushButton* BSigSes = nullptr;
  QPushButton* BSalir = nullptr;
  QPushButton* BConfGenAv = nullptr;
  QLabel* LCombEncontradas = nullptr;
  QLabel* labCombEncontradas = nullptr;
  QLabel* labTextoGen = nullptr;
  platform::DbMemo* wwDBEditConfGen = nullptr;
  platform::DbNavigator* wwDBNavigatorConfGen = nullptr;
  TRelojTranscurrido* OvcClockTotal = nullptr;
  TRelojTranscurrido* OvcClockSesion = nullptr;
  TCuadritos* DGCuadritos = nullptr;
  QTimer* Timer1 = nullptr;
  // labTotSes, labActSes, labCombEncontradas, labSinColSes, labTextoGen,
  // labMemDisp (in the order of TEtiqueta), then labPot, labPond,
  // labAlter, labContig, labPrefer, labProhib.
  static constexpr int NumEtiquetas = 12;
  std::array<QLabel*, NumEtiquetas> etiquetas_{};
  std::array<std::string, NumEtiquetas> textos_;
  std::array<bool, NumEtiquetas> pendientes_{};

  TVistaGeneracion* vistaPrevia_ = nullptr;
  TControlBusqueda* controlPrevio_ = nullptr;
  double inicioTotal_ = 0;
  double inicioSesion_ = 0;
  double sesionDetenida_ = -1;  // seconds shown while the session clock is stopped, -1 running
  double ultimaCesion_ = 0;
  bool repintar_ = false;
  int enMarcha_ = 0;
  bool cerrando_ = false;
  bool arbolDesplegado_ = false;
  bool creado_ = false;
  struct TNodoLeido {
    int condicion;  // TCondicion, or -1 for a key the program does not know
    int marcada;    // first checked option, -1 none
  };
  std::vector<TNodoLeido> nodos_;  // one per condition node, in tree order
  std::string archivoArbol_;
  std::vector<std::string> avisosArbol_;
};

}  // namespace generation
