#pragma once
// The navigator of a solution view's single-entity tab: first, back ten,
// previous, next, forward ten, last, mark the row and go back to the marked
// row, and search; over the view's own cursor on the entity table. And the
// search dialog it opens, listing the entity table in abbreviation order.

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/core/dbf_cursor.h"

class QLineEdit;
class QTableView;
class QToolButton;

namespace platform {
class DbfItemModel;
}

namespace views {

class TNavegadorEntidad : public QWidget {
  Q_OBJECT
 public:
  // The nine hints, in button order (first, back ten, previous, next,
  // forward ten, last, mark, go to mark, search).
  TNavegadorEntidad(const QString& nombre, const QStringList& pistas, QWidget* parent = nullptr);

  // The cursor moved (null: the buttons do nothing), and the search.
  void FijarTabla(platform::DbfCursor* tabla) { tabla_ = tabla; }
  std::function<void()> Buscar;

  void Primero();
  void Atras10();
  void Anterior();
  void Siguiente();
  void Adelante10();
  void Ultimo();
  void Marcar();
  void IrAMarca();

  QToolButton* Boton(int i) const { return botones_.value(i); }

 private:
  platform::DbfCursor* tabla_ = nullptr;
  platform::DbfBookmark marca_;
  QList<QToolButton*> botones_;
};

// The search dialog of a navigator: the rows of lista (the entity table in
// abbreviation order) with the chosen columns; typing goes to the first row
// whose abbreviation starts with the text, without regard to case. Accepted,
// FilaElegida() is the physical row chosen.
class TDialogoBuscar : public QDialog {
  Q_OBJECT
 public:
  TDialogoBuscar(const QString& nombre, const QString& titulo, platform::DbfCursor& lista,
                 const QStringList& columnas, QWidget* parent = nullptr);
  ~TDialogoBuscar() override;
  int64_t FilaElegida() const;

  QLineEdit* EdBuscar = nullptr;
  QTableView* GridBuscar = nullptr;

 private:
  void Buscar(const QString& texto);
  platform::DbfCursor& lista_;
  platform::DbfItemModel* modelo_ = nullptr;
};

}  // namespace views
