#pragma once
// The session information panel TFormInfoSesion: docked in the main
// window's PanelInfo next to the timetable views, it describes the session
// picked in a view or a report row (SesionActual) and offers the views'
// editing commands on it: take out, put at the view's cell, copy into the
// stored session, split, and reassign teacher, group and room with a room
// list that marks the rooms busy over the session's cells; its free-text
// tab places, copies and removes the free text of a cell.

#include <QWidget>

#include "views/view_services.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace views {

class TCamposTextoLibre;
class TRejillaSesion;

class TFormInfoSesion : public QWidget, public TPanelInfoSesion {
  Q_OBJECT
 public:
  explicit TFormInfoSesion(QWidget* owner = nullptr);

  void AsignarTitulos() override;
  void Actualizar() override;
  void FijarResumen(const QString& texto) override;

  void MostrarSesion();
  // Rebuilds the room combo's list for SesionActual.
  void ListarAulasLibres();
  // The teacher, group and room combos applied to SesionMostrada; a placed
  // ring with a changed one is put back on its cell as a move is
  // (ReasignarAnillo). Returns its answer: 2 refused, 6 the displaced rings
  // were handed to generation.
  int AplicarReasignaciones();

  void BQuitarClick();
  void BPonerClick();
  void BCopiarClick();
  void BEditarClick();
  void BLimpiarClick();
  void BDisgregarClick();
  void BBuscaSesionClick();
  // A cell of DGConex picked: the session it stands for becomes current.
  void DGConexSelectCell(int s);

  // The free-text tab: TextoActual in the fields, and the typed lines
  // stored into it.
  void MostrarTextoLibre();
  void GuardarLineasTexto();
  void BCopiarTextoClick();
  void BQuitarTextoClick();
  void BPonerTextoClick();
  void BLimpiarTextoClick();

  int SesionMostrada = -1;

  QLabel* labHoras;
  QTabWidget* PageControl;
  QWidget *TabSesion;
  QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labConex, *labConexFlex, *labBanda;
  QLabel *labProfVar, *labAulaVar, *labses, *labdh, *LSesEditada, *LTitSesEditada;
  QComboBox *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
  QPushButton *BLimpiar, *BBuscaSesion, *BDisgregar, *BCopiar, *BQuitar, *BPoner, *BEditar;
  TRejillaSesion* DGConex;
  QWidget* TabTextoLibre;
  TCamposTextoLibre* CamposTexto;
  QComboBox* wwDBComboBoxMarcoTexto;
  QPushButton *BCopiarTexto, *BQuitarTexto, *BPonerTexto, *BLimpiarTexto;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void ReasignacionCambiada();
  void CrearTabTextoLibre();
  void PageControlChange();
  bool rellenando_ = false;
};

// Sets Servicios.CrearInfoSesion to create the panel.
void InstalarInfoSesion();

}  // namespace views
