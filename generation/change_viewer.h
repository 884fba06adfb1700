#pragma once
// The change viewer TFormVerCambios ("Cambios"): the consequences of a
// manual move (mode 1: the explanation lines and, for every teacher, group
// and room the move touches, a small timetable as it would be after it), or
// the alternative combinations of advanced generation one at a time with
// their valuation (mode 2). The user puts the change, refuses it, or asks
// for another way.

#include <QDialog>
#include <vector>

#include "generation/engine/manual_placement.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;

namespace generation {

// Which session combination CombinacionActual puts at a cell of an entity
// (tabla 1 teachers, 2 groups, 3 rooms): the session arriving there, -2
// when a moved ring leaves it, -1 when the combination does not touch it.
int CeldaSegunCombinacion(int tabla, int entidad, int celda);

// The session an entity's small timetable shows at a cell after combination
// CombinacionActual: the one arriving there, none where a moved ring leaves,
// else the one holding the entity at that time (-1 none). The cell is of the
// entity's time frame (a group's own, frame 0 for teachers and rooms); with
// two frames the sessions of the other frame are met by the clock.
int OcupanteSegunCombinacion(int tabla, int entidad, int celda);

class TCuadroCambios;

class TFormVerCambios : public QDialog {
  Q_OBJECT
 public:
  explicit TFormVerCambios(QWidget* owner = nullptr);
  ~TFormVerCambios() override;

  // The lines of mode 1, written by the move analysis.
  TListaCambios Cambios;

  void FormActivate();
  void FormResize();
  void BPrimeraClick();
  void BAnteriorClick();
  void BSiguienteClick();
  void BUltimaClick();
  void BSalvarEstadoClick();
  void Actualiza();
  void MostrarCombinacion();

  // The Tags of the small timetables shown of a kind (1 teachers, 2 groups,
  // 3 rooms): 1000, 2000 or 3000 + the entity's index.
  std::vector<int> Cuadros(int tabla) const;

  QPushButton *BSalvarEstado, *BPoner, *BNoPoner, *BAlto, *BPonerDesplazadas;
  QPushButton *BPrimera, *BAnterior, *BSiguiente, *BUltima;
  QLabel *LCombinaciones, *LActual, *LPropuesta;
  QTableWidget* StringGridCambios;
  QListWidget* ListBox;
  QTabWidget* PageControl1;
  QScrollArea *ScrollBoxProfes, *ScrollBoxGrupos, *ScrollBoxAulas;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend int MostrarCambios(int modo, const TListaCambios* cambios, QWidget* owner);
  void EtiquetasValoracion(int fila, int combinacion);
  std::vector<TCuadroCambios*> cuadros_[3];
  std::vector<QLabel*> titulos_[3];
  std::vector<QLabel*> propuesta_;
  std::vector<QLabel*> valores_[2];
  QString captionCombinaciones_, captionActual_;
};

// The viewer while it is open.
extern TFormVerCambios* FormVerCambios;

// Creates the viewer (owned by owner), fills it with cambios in mode 1,
// shows it modally through the modal helper and frees it. Mode 1: 200 after
// Poner; mode 2: minus CombinacionActual after Poner; otherwise 2 No poner
// or closed, 3 Alto, 6 Poner desplazadas.
int MostrarCambios(int modo, const TListaCambios* cambios, QWidget* owner);

// Plugs the viewer and the room choice into the engine's manual placement
// and into advanced generation.
void InstalarVisorCambios();

}  // namespace generation
