#pragma once
// TMarcoPlanti, "Configuración de plantillas": the modal editor of the
// curriculum templates. The user picks or creates a template, edits its
// subject names (page "Nombres de asignaturas") and, per level and course,
// the subjects with their block, hours and sessions (page "Cursos"). The
// tables are the data module's template tables on VantelPl; the editor
// points that database at the chosen template.

#include <QDialog>
#include <functional>
#include <string>

#include "editors/colour_sample.h"
#include "platform/core/dbf_cursor.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace platform {
class DbDataSource;
class DbEdit;
class DbGrid;
class DbLookup;
class DbNavigator;
class DbSearchDialog;
class DbfItemModel;
}  // namespace platform

namespace editors {

// The table the editor's commands work on: the subject names while the
// "Nombres de asignaturas" page is in use, the subjects of a level and
// course while "Cursos" is (null until a page is first entered). Kept
// between openings, as the column sorted last (CampoOrdenPl: the table's
// component name followed by the field name).
extern platform::DbfCursor* TablaPlActual;
extern std::string CampoOrdenPl;

class TMarcoPlanti : public QDialog {
  Q_OBJECT
 public:
  explicit TMarcoPlanti(QWidget* dueno = nullptr);
  ~TMarcoPlanti() override;

  // Handlers (named after component and event).
  void cbPlantillasChange();
  void BCrearPlantillaClick();
  void TabNomAsgEnter();
  void TabNomAsgShow();
  void TabCursosEnter();
  void TabCursosShow();
  void DBGridPlTitleButtonClick(platform::DbGrid* grid, const QString& campo);
  void DBGridPlCellChanged(platform::DbGrid* grid);
  void DBGridAsigCurPlEnter();
  void DataSourceNomAsgPlDataChange();
  void DatSourceNivCurPlDataChange();
  void BColorAsigClick();
  void MInsertarClick();
  void MSuprimirLineaClick();

  // Own operations.
  void RenumerarN();
  void InsertarLinea();
  void SuprimirLinea();
  void TraducirTextos();

  // The name of the template open (UTF-8), "" when none.
  const std::string& PlantillaAbierta() const { return abierta_; }

  QComboBox* cbPlantillas = nullptr;
  QPushButton* BCrearPlantilla = nullptr;
  QPushButton* BSalir = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabNomAsg = nullptr;
  QWidget* TabCursos = nullptr;
  QSplitter* SplitNomAsgPl = nullptr;
  QSplitter* SplitCursosPl = nullptr;
  platform::DbGrid* DBGridNomAsgPl = nullptr;
  platform::DbGrid* DBGridAsigCurPl = nullptr;
  platform::DbGrid* DBGridNivCurPl = nullptr;
  platform::DbNavigator* wwDBNavigator1 = nullptr;
  platform::DbSearchDialog* wwSearchDialogNivCur = nullptr;
  platform::DbLookup* wwDBLookupComboDlgAsig = nullptr;
  platform::DbEdit* EditNivel = nullptr;
  platform::DbEdit* EditCurso = nullptr;
  QPushButton* BColorAsig = nullptr;
  QWidget* PanelMuestra = nullptr;
  // The sample: the left square in the row's fill style, the right solid.
  TMuestrasColor Muestras;
  QMenu* PopupMenuPl = nullptr;
  QAction* MInsertar = nullptr;
  QAction* MSuprimirLinea = nullptr;

 private:
  void CrearComponentes();
  void FormCreate();
  // Opening step 3: the template database pointed at nombre and its tables
  // opened; a template that cannot be opened is reported.
  bool AbrirPlantilla(const std::string& nombre);
  void AplicarFiltroCurso();
  platform::DbGrid* GridDe(platform::DbfCursor* tabla) const;

  platform::DbfItemModel* ModeloNomAsgPl = nullptr;
  platform::DbfItemModel* ModeloAsigCurPl = nullptr;
  platform::DbfItemModel* ModeloNivCurPl = nullptr;
  platform::DbDataSource* DataSourceNomAsgPl = nullptr;
  platform::DbDataSource* DatSourceNivCurPl = nullptr;
  std::string abierta_;
  bool renumerando_ = false;
};

// The main window's "Configurar plantillas": the editor created owned by
// dueno, translated, shown modally and freed.
void ConfigurarPlantillas(QWidget* dueno);

}  // namespace editors
