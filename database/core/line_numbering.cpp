#include "database/core/line_numbering.h"

#include "database/core/data_module_core.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"

namespace database {

using namespace model;

namespace {

// Numbers the subject lines through a cursor on asig.dbf: N2 := 1, 2, ... in
// subject order, N := N2, the cursor left on tag "N"; then data preparation
// and FilaTabla in N order. 0 when data preparation failed.
int RenumerarConTabla(platform::DbfCursor& t) {
  t.disableControls();
  t.setIndexName("ASIG");
  int n = 0;
  for (t.first(); !t.eof(); t.next()) {
    t.edit();
    t.setInt("N2", ++n);
    t.post();
  }
  t.setIndexName("N2");
  for (t.first(); !t.eof(); t.next()) {
    t.edit();
    t.setInt("N", t.asInt("N2"));
    t.post();
  }
  t.setIndexName("N");
  if (!PrepararDatos()) {
    t.enableControls();
    return 0;
  }
  if (LineasAux) {
    int fila = 0;
    for (t.first(); !t.eof(); t.next()) {
      const int id = t.asInt("ID");
      if (id >= 0 && id < MaxLineasAsig) LineasAux[id].FilaTabla = ++fila;
    }
  }
  t.enableControls();
  return 1;
}

bool TablaAsigAbierta() { return ModuloDatos && ModuloDatos->TablaAsig.isOpen(); }

// separada: the step before the validators, a pending edit of
// TablaAsigEstruct posted, then the subject lines numbered on a cursor of
// their own (the frame's tables closed meanwhile). Otherwise the second
// numbering of the warnings, on the frame's own table after its pending
// edits were posted. -1 when TablaAsig is not open: the data check numbers
// the lines in index order.
int NumerarLineasTabla(bool separada) {
  TModuloDatos* dm = ModuloDatos;
  if (separada && dm) {
    dm->Validando = 1;
    if (dm->TablaAsigEstruct.isOpen() && dm->TablaAsigEstruct.state() != platform::DbfState::Browse)
      dm->TablaAsigEstruct.post();
    dm->Validando = 0;
  }
  if (!TablaAsigAbierta()) return -1;
  if (!separada) {
    dm->Validando = 1;
    for (platform::DbfCursor* c : {&dm->TablaAsigEstruct, &dm->TablaAsig})
      if (c->isOpen() && c->state() != platform::DbfState::Browse) c->post();
    const int resultado = RenumerarConTabla(dm->TablaAsig);
    dm->Validando = 0;
    return resultado;
  }
  const bool estructAbierta = dm->TablaAsigEstruct.isOpen();
  dm->TablaAsig.close();
  dm->TablaAsigEstruct.close();
  int resultado;
  {
    platform::DbfCursor separadaCursor(dm->Database, "asig.dbf");
    separadaCursor.open();
    resultado = RenumerarConTabla(separadaCursor);
    separadaCursor.close();
  }
  dm->TablaAsig.open();
  if (estructAbierta) dm->TablaAsigEstruct.open();
  return resultado;
}

}  // namespace

void InstalarNumeracionLineas() { NumerarLineasEnTabla = &NumerarLineasTabla; }

}  // namespace database
