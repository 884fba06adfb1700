#pragma once
// The viewer of the incidents a generation run recorded ("Incidencias en la
// generación"), modal, over inciden.dbf in NASIG order. Its print button
// runs the main window's print command, which lists the incidents.

#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class DbGrid;
class DbfCursor;
class DbfItemModel;
}  // namespace platform

namespace printing {

class TFormIncidencias : public QDialog {
  Q_OBJECT
 public:
  // tabla: the open incidents table, the caller's.
  TFormIncidencias(platform::DbfCursor& tabla, QWidget* owner = nullptr);
  ~TFormIncidencias() override;

  QWidget* Draw3D1 = nullptr;
  QLabel* LDurante = nullptr;
  QPushButton* BImprimir = nullptr;
  QPushButton* BCerrar = nullptr;
  platform::DbGrid* wwDBGrid1 = nullptr;
  platform::DbfCursor& wwTableIncidencias;

  void BImprimirClick();

 private:
  platform::DbfItemModel* modelo_ = nullptr;
};

// The viewer while it exists; null otherwise.
extern TFormIncidencias* FormIncidencias;

// The generation's incidents step: opens inciden.dbf by NASIG, shows the
// viewer modally, closes the table.
void MostrarIncidencias();

}  // namespace printing
