#pragma once
// TFormAnadirGrupo, "Añadir grupo": creates teaching groups with their
// subject lines from a level and course of a curriculum template. The
// common subjects go into the group's list, the optional ones into a side
// list; the user moves subjects between them and presses "3 - Crear
// grupo", which writes the group, its lines and the subject names they
// need into the working tables (the rules are in core/group_creation.h).

#include <QDialog>
#include <memory>
#include <string>

#include "editors/core/group_creation.h"
#include "platform/core/dbf_cursor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace platform {
class DbGrid;
class DbLookup;
class DbLookupCombo;
class DbNavigator;
class DbfItemModel;
}  // namespace platform

namespace editors {

class TFormAnadirGrupo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAnadirGrupo(QWidget* dueno = nullptr);
  ~TFormAnadirGrupo() override;

  void cbPlantillasChange();
  void wwDBLookupComboNivCurChange();
  void EdGrupoChange();
  void EdAbrevChange();
  void SBDerClick();
  void SBDerTodoClick();
  void SBIzqClick();
  void SIzqTodoClick();
  void BCrearGrupoClick();
  void wwDBGridGruposRowChanged();
  void TablaGrup2BeforeDelete(platform::DbfCursor& t);

  void VaciarListas();
  void CargarGrupo();
  void TraducirTextos();

  // The dialog's state: the abbreviation and the level and course the
  // lists were last loaded for, and the slots handed out since it opened.
  std::string AbrevGrupoEditado;
  std::string NivCurEditado;
  TCreacionGrupo& Creacion() { return *creacion_; }

  QComboBox* cbPlantillas = nullptr;
  platform::DbLookup* wwDBLookupNivCur = nullptr;
  platform::DbLookupCombo* wwDBLookupComboNivCur = nullptr;
  QLabel* lnivelcur = nullptr;
  QLineEdit* EdTurno = nullptr;
  QLineEdit* EdGrupo = nullptr;
  QLineEdit* EdAbrev = nullptr;
  QPushButton* BCrearGrupo = nullptr;
  QPushButton* BSalir = nullptr;
  QTableWidget* SGOptativas = nullptr;
  QToolButton* SBDer = nullptr;
  QToolButton* SBDerTodo = nullptr;
  QToolButton* SBIzq = nullptr;
  QToolButton* SIzqTodo = nullptr;
  platform::DbGrid* DBGridAsigGrup = nullptr;
  platform::DbNavigator* wwDBNavigator1 = nullptr;
  platform::DbGrid* wwDBGridGrupos = nullptr;
  platform::DbNavigator* wwDBNavigator2 = nullptr;
  platform::DbLookup* wwDBLookupComboDlgAsig = nullptr;
  platform::DbLookup* wwDBLookupComboDlgProf = nullptr;
  // The dialog's own cursor on grup.DBF, in N order: the groups grid.
  platform::DbfCursor TablaGrup2;

 private:
  void CrearComponentes();
  // Points the template database at a template and loads its first level
  // and course; false when it cannot be opened (reported).
  bool CargarPlantillaElegida(const std::string& nombre);
  void MostrarOptativas();
  std::string NivCurCaja() const;

  std::unique_ptr<TCreacionGrupo> creacion_;
  platform::DbfItemModel* ModeloAsigTemp = nullptr;
  platform::DbfItemModel* ModeloGrupos = nullptr;
  int64_t filaGrupos_ = -1;
  bool cargando_ = false;
};

}  // namespace editors
