#pragma once
// The connection layout panel: a borderless side panel beside the
// connections tab that draws the cell grid of one connection (which
// session of which line falls in which column, the blocks placed together,
// the sessions placed), lays the connection out afresh ("Actualizar"),
// steps a flexible connection through other arrangements, lets the user
// drag its blocks along their row, fixes a flexible arrangement ("Fijar")
// and sets the connection's colours. The rules are in
// editors/core/connection_layout_panel.h.

#include <QWidget>

#include "editors/colour_sample.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace editors {

class TRejillaConexion;

class TFormDistriConex : public QWidget {
  Q_OBJECT
 public:
  explicit TFormDistriConex(QWidget* dueno = nullptr);
  ~TFormDistriConex() override;

  // Prepares and shows connection n (nothing is drawn from 1000 on).
  void MostrarConexion(int n);
  // Paints the colour samples from the connections table's current row.
  void PintarFilaColores();
  // Redraws the grid as the connection now stands.
  void Redibujar();

  void DGConexMouseDown(int x, int y);
  void DGConexMouseUp(int x, int y);
  void DGConexKeyDown(int tecla);
  void DGConexKeyUp(int tecla);
  void BActDistribSesClick();
  void BOtraClick();
  void BOtra2Click();
  void BColorConexClick();
  void CBFijarConexClick();
  void MostrarDiaHora();

  QFrame* Draw3D8 = nullptr;
  QPushButton* BColorConex = nullptr;
  TMuestrasColor Muestras;
  QLabel* LDistribucion = nullptr;
  QPushButton* BActDistribSes = nullptr;
  QPushButton* BOtra = nullptr;
  QPushButton* BOtra2 = nullptr;
  QCheckBox* CBFijarConex = nullptr;
  QLabel* LDiaHora = nullptr;
  QScrollArea* ScrollConex = nullptr;
  TRejillaConexion* DGConex = nullptr;

 private:
  void Dimensionar();
  void ActualizarPestanaConex();
};

// The panel, created on first use (owned by the main window when there is
// one) and docked in its information panel; kept in shell::FormDistriConex.
TFormDistriConex* PanelDistriConex();

}  // namespace editors
