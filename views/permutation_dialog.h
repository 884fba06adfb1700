#pragma once
// The palette TFormPermutar of the rotation command: four buttons in a
// column whose modal results drive the command (Marcar 6, Permutar 1,
// Limpiar 7, Cerrar 2). It has no handlers of its own.

#include <QDialog>

class QPushButton;

namespace views {

class TFormPermutar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPermutar(QWidget* owner = nullptr);

  QPushButton *BMarcar, *BPermutar, *BLimpiar, *BCerrar;
};

}  // namespace views
