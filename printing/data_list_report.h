#pragma once
// TFormListas: the generic list report of one working table, its columns
// made at run time from the table's fields: the generation incidents, the
// data-entry errors, or the table of the data-entry tab on screen. Widths
// and titles come from the table's column list (the grid's, or the report's
// own for teachers, groups and rooms), the table's own widths otherwise.

#include <QString>
#include <memory>
#include <vector>

#include "platform/core/dbf_cursor.h"
#include "platform/db_grid.h"
#include "printing/session_list_report.h"

namespace printing {

// The lists the report makes.
enum TListaDatos {
  ListaNinguna = 0,
  ListaIncidencias,
  ListaErrores,
  ListaNomAsg,
  ListaAsig,
  ListaProf,
  ListaGrup,
  ListaAulas,
  ListaAsigProf,
};

// One printed column: the field, its width in characters and its title.
struct TColumnaListado {
  QString campo;
  int ancho = 0;
  QString titulo;
};

// The column list a list applies to its table (empty: none).
std::vector<platform::DbGridColumn> ListaColumnas(TListaDatos lista);

// The columns of a list over a table of these fields: the column list's
// fields first in its order, then the table's others in stored order, less
// the list's excluded fields; displayLabel gives the title of a field the
// column list does not title (empty: the field's name).
std::vector<TColumnaListado> ColumnasListado(TListaDatos lista, const std::vector<platform::DbfField>& campos,
                                             const platform::DbfCursor* tabla = nullptr);

// The list and table the print command lists from what is on screen: the
// incidents viewer when it is the active window, else the data-entry
// frame's error grid when focused, else its current tab. ListaNinguna and
// null when there is none.
TListaDatos ListaEnPantalla(platform::DbfCursor** tabla);

class TFormListas : public TListadoBase {
 public:
  explicit TFormListas(QWidget* owner = nullptr);
  ~TFormListas();
  TFormListas(const TFormListas&) = delete;
  TFormListas& operator=(const TFormListas&) = delete;

  platform::DbfCursor* TablaLista = nullptr;
  platform::DbfBookmark MarcaLista;
  TListaDatos Lista = ListaNinguna;
  double AltoLetra = 0, AnchoLetra = 0;
  std::vector<TColumnaListado> Columnas;

  void FormCreate(QWidget* owner);
  void FormDestroy();
  void QRBeforePrint(bool&) {}

 private:
  std::unique_ptr<platform::DbfReportSource> fuente_;
};

// The form while it exists; null otherwise.
extern TFormListas* FormListas;

}  // namespace printing
