#include "database/core/line_numbering.h"

#include "database/core/data_module_core.h"
#include "database/core/field_copy.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace database {

using namespace model;

namespace {

// The subject lines numbered in the order the frame shows them, then data
// preparation and FilaTabla in number order. 0 when data preparation failed.
int NumerarYPreparar(platform::DbfDatabase& base) {
  NumerarLineas(base, ClaveOrdenLineas ? ClaveOrdenLineas() : std::string("ASIG"));
  if (!PrepararDatos()) return 0;
  // The lines are numbered 1..n now: a line's row is its number.
  if (LineasAux)
    for (const auto& [id, n] : NumerosDeLineas(base))
      if (id >= 0 && id < MaxLineasAsig) LineasAux[id].FilaTabla = n;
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
    const int resultado = NumerarYPreparar(dm->Database);
    for (platform::DbfCursor* c : {&dm->TablaAsig, &dm->TablaAsigEstruct})
      if (c->isOpen()) c->refresh();
    dm->Validando = 0;
    return resultado;
  }
  const bool estructAbierta = dm->TablaAsigEstruct.isOpen();
  dm->TablaAsig.close();
  dm->TablaAsigEstruct.close();
  const int resultado = NumerarYPreparar(dm->Database);
  dm->TablaAsig.open();
  if (estructAbierta) dm->TablaAsigEstruct.open();
  return resultado;
}

}  // namespace

std::function<std::string()> ClaveOrdenLineas;

namespace {

bool NumerarFilas(platform::DbfCursor& t, const std::string& clave) {
  const int campoN = t.fieldIndex("N"), campoN2 = t.fieldIndex("N2");
  if (campoN < 0 || t.isEmpty()) return false;
  auto numero = [&](uint32_t r, int campo) {
    long v = 0;
    return campo >= 0 && dataentry::LeerEntero(t.textAt(r, campo), v) ? static_cast<int>(v) : 0;
  };
  // Each row's place in the present numbering, for the rows of one key.
  t.setIndexName("N");
  std::vector<uint32_t> filas = t.visibleRows();
  std::unordered_map<uint32_t, size_t> puesto;
  for (size_t i = 0; i < filas.size(); ++i) puesto[filas[i]] = i;
  // No key, or one the table cannot order by, numbers the lines by subject.
  try {
    t.setIndexFieldNames(clave.empty() ? std::string("ASIG") : clave);
  } catch (const platform::DbfError&) {
    t.setIndexFieldNames("ASIG");
  }
  filas = t.visibleRows();
  const std::vector<std::string> campos = t.indexFields();
  const int campoClave = campos.empty() ? -1 : t.fieldIndex(campos.front());
  if (campoClave >= 0 && campoClave != campoN) {
    for (size_t i = 0; i < filas.size();) {
      size_t j = i + 1;
      const std::string valor = t.textAt(filas[i], campoClave);
      while (j < filas.size() && t.textAt(filas[j], campoClave) == valor) ++j;
      std::stable_sort(filas.begin() + static_cast<std::ptrdiff_t>(i), filas.begin() + static_cast<std::ptrdiff_t>(j),
                       [&](uint32_t a, uint32_t b) { return puesto[a] < puesto[b]; });
      i = j;
    }
  }
  bool cambiado = false;
  for (size_t i = 0; i < filas.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (numero(filas[i], campoN) == n && (campoN2 < 0 || numero(filas[i], campoN2) == n)) continue;
    if (!t.gotoRow(filas[i])) continue;
    t.edit();
    t.setInt(campoN, n);
    if (campoN2 >= 0) t.setInt(campoN2, n);
    if (t.post())
      cambiado = true;
    else
      t.cancel();
  }
  return cambiado;
}

}  // namespace

bool NumerarLineas(platform::DbfDatabase& base, const std::string& clave) {
  if (!base.tableExists("asig.dbf")) return false;
  bool cambiado;
  {
    platform::DbfCursor t(base, "asig.dbf");
    t.open();
    cambiado = NumerarFilas(t, clave);
  }
  if (cambiado) base.refreshCursors("asig.dbf");
  return cambiado;
}

std::unordered_map<int, int> NumerosDeLineas(platform::DbfDatabase& base) {
  std::unordered_map<int, int> r;
  if (!base.tableExists("asig.dbf")) return r;
  platform::DbfCursor t(base, "asig.dbf");
  t.open();
  const int campoN = t.fieldIndex("N"), campoId = t.fieldIndex("ID");
  for (uint32_t fila : t.visibleRows()) {
    long id = -1, n = 0;
    if (dataentry::LeerEntero(t.textAt(fila, campoId), id) && dataentry::LeerEntero(t.textAt(fila, campoN), n) &&
        n > 0)
      r[static_cast<int>(id)] = static_cast<int>(n);
  }
  return r;
}

void InstalarNumeracionLineas() { NumerarLineasEnTabla = &NumerarLineasTabla; }

}  // namespace database
