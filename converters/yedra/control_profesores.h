#pragma once
// TControlProfesores: the modal dialog in which the user completes the Yedra
// identity (employee key and date of taking up the post) of teachers that
// lack it, directly in the exchange table PROFT.
#include <QDialog>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace platform {
class DbfItemModel;
}

namespace converters::yedra {

// What the grid accepts in the identity columns: empty (still unknown), or
// one or more digits for X_EMPLEADO and "##/##/####" for F_TOMAPOS.
bool ValorConMascara(const std::string& campo, const QString& valor);

class TControlProfesores : public QDialog {
  Q_OBJECT
 public:
  // Opens the table PROFT of carpeta; throws platform::DbfError when it
  // cannot be read.
  TControlProfesores(const std::string& carpeta, QWidget* owner);
  ~TControlProfesores() override;

  void ProftDBGridExit();  // posts what is being typed
  void BitBtn1Click();     // "Salir"

  // True when every teacher row had both values when "Salir" was pressed.
  bool ProfesoresCompletos = false;

  QTableView* ProftDBGrid = nullptr;
  QWidget* wwDBNavigator1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  QToolButton* BotonNavegador(const char* nombre, int icono, const QString& ayuda);
  void IrAFila(int fila);
  void CerrarTabla();

  platform::DbfDatabase db_;
  platform::DbfCursor wwTableProft;
  std::unique_ptr<platform::DbfItemModel> modelo_;
  std::pair<int, int> celda_{0, 0};  // the grid's last current cell
};

}  // namespace converters::yedra
