#pragma once
// The twin dialogs "Añadir profesores" (TFormAnadirProfes) and "Añadir
// aulas" (TFormAnadirAulas): every existing teacher (room) in a work
// table, numbered blocks of new ones built from a prefix or rows typed one
// by one, and on OK the work table written back into prof.dbf (aula.DBF).
// The data-entry frame stores the table into memory afterwards.

#include <QDialog>

#include "editors/core/bulk_addition.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class DbDataSource;
class DbGrid;
class DbLookup;
class DbLookupCombo;
class DbNavigator;
class DbfItemModel;
}  // namespace platform

namespace editors {

class TFormAnadirRecursos : public QDialog {
  Q_OBJECT
 public:
  ~TFormAnadirRecursos() override;

  void BAnadirBloqueClick();
  void BOKClick();

  QSpinBox* EdNumProf = nullptr;
  QLineEdit* EdAbrevEmpieza = nullptr;
  QLineEdit* EdNombreEmpieza = nullptr;
  QPushButton* BAnadirBloque = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;
  platform::DbGrid* Grid = nullptr;  // DBGridProfes or DBGridAulas
  platform::DbNavigator* Navegador = nullptr;

 protected:
  TFormAnadirRecursos(QWidget* dueno, const TVarianteAltas& variante, platform::DbfCursor& tabla,
                      platform::DbfCursor& temp);
  // Builds the form around the block fields of the variant (added to the
  // left panel by AnadirCamposBloque) and copies the working table in.
  void Construir(const char* caption, const char* etiquetaNumero, const char* numero, const char* explicacion,
                 const char* grid, const char* prefijoAbrev, const char* prefijoNombre);
  virtual void AnadirCamposBloque(QFormLayout* campos) = 0;
  virtual void ColumnasGrid() = 0;
  // The values a block row takes besides its number and name.
  virtual void ValoresBloque(platform::DbfCursor& fila) = 0;
  // Before the work table is filled: the teacher dialog's departments.
  virtual void AntesDeCopiar() {}

  const TVarianteAltas& variante_;
  platform::DbfCursor& tabla_;
  platform::DbfCursor& temp_;
  platform::DbfItemModel* modelo_ = nullptr;
};

class TFormAnadirProfes : public TFormAnadirRecursos {
  Q_OBJECT
 public:
  explicit TFormAnadirProfes(QWidget* dueno = nullptr);

  void wwDBLookupDepartProfChange();
  // Before every post of a work row: the department box's text is made a
  // department when it is not one yet.
  void DataSourceProfTempUpdateData();

  platform::DbLookup* wwDBLookupDepart = nullptr;
  platform::DbLookupCombo* wwDBLookupDepartProf = nullptr;

 protected:
  void AnadirCamposBloque(QFormLayout* campos) override;
  void ColumnasGrid() override;
  void ValoresBloque(platform::DbfCursor& fila) override;
  void AntesDeCopiar() override;

 private:
  platform::DbDataSource* DataSourceProfTemp = nullptr;
};

class TFormAnadirAulas : public TFormAnadirRecursos {
  Q_OBJECT
 public:
  explicit TFormAnadirAulas(QWidget* dueno = nullptr);
  void TraducirTextos();

  QLineEdit* EdEdificio = nullptr;
  QSpinBox* EdMaxAlumAula = nullptr;

 protected:
  void AnadirCamposBloque(QFormLayout* campos) override;
  void ColumnasGrid() override;
  void ValoresBloque(platform::DbfCursor& fila) override;
};

// The frame's buttons "Añadir profesores", "Añadir aulas" and "Añadir
// Grupo (desde plantilla)": the dialog of tipo ('P', 'A' or 'G') created
// owned by the frame, translated, shown modally and freed.
void AnadirDesdeMarco(QWidget* marco, char tipo);

}  // namespace editors
