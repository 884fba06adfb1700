#pragma once
// DGConex of the session editor and the session information panel: the
// connection grid of the shown session, or, for a session outside any
// connection, one row with a column for each session of its line. Pressing
// a cell picks the session it stands for.

#include "views/connection_grid.h"

namespace views {

class TRejillaSesion : public editors::TRejillaConexion {
  Q_OBJECT
 public:
  // panel: the information panel's variant (texts and placed marks);
  // else the editor's (cells only filled).
  TRejillaSesion(bool panel, QWidget* padre = nullptr);

  // Sizes and shows the grid of session s and sets ConexionRejilla; hides
  // it when there is nothing to draw.
  void Mostrar(int s);
  int Sesion() const { return sesion_; }

 signals:
  // A pressed cell that stands for a session.
  void SesionElegida(int s);
  void DobleClic();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PintarSinConexion(int columna, const TRect& r, TListaTrazos& salida) const;
  bool panel_;
  int sesion_ = -1;
};

}  // namespace views
