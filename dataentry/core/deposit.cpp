#include "dataentry/core/deposit.h"

#include <algorithm>

#include "platform/core/dbf_table.h"

namespace dataentry {

using platform::DbfCursor;
using platform::DbfStructure;

namespace {

bool MismaForma(const DbfStructure& a, const DbfStructure& b) {
  if (a.fieldCount() != b.fieldCount()) return false;
  for (int i = 0; i < a.fieldCount(); ++i) {
    const platform::DbfField &x = a.fields[i], &y = b.fields[i];
    if (x.type != y.type || x.width != y.width || x.decimals != y.decimals) return false;
  }
  return true;
}

DbfStructure EstructuraDeposito(const DbfCursor& deposito) {
  if (deposito.isOpen()) return deposito.structure();
  platform::DbfDatabase* db = deposito.database();
  if (!db || !db->tableExists(deposito.tableName())) return {};
  // A file left behind whose header the table layer refuses holds nothing
  // the program can use: like a missing one, it is made anew.
  try {
    return db->structure(deposito.tableName());
  } catch (const platform::DbfError&) {
    return {};
  }
}

}  // namespace

bool EstructuraDistinta(const DbfCursor& deposito, const DbfCursor& tabla) {
  const DbfStructure d = EstructuraDeposito(deposito);
  return d.fields.empty() || !MismaForma(d, tabla.structure());
}

void PrepararDeposito(DbfCursor& deposito, const DbfCursor& tabla) {
  deposito.close();
  platform::DbfDatabase* db = deposito.database();
  if (!db) throw platform::DbfError("the deposit has no database");
  if (EstructuraDistinta(deposito, tabla)) {
    const DbfStructure s = tabla.structure();
    // The same fields in the same order; no index.
    db->createTable(deposito.tableName(), s.fields, {}, s.level);
  } else {
    db->emptyTable(deposito.tableName());
  }
  deposito.setIndexName("");
  deposito.open();
}

void CopiarFilaPorPosicion(const DbfCursor& origen, DbfCursor& destino) {
  const int n = std::min(origen.fieldCount(), destino.fieldCount());
  for (int i = 0; i < n; ++i) destino.setText(i, origen.text(i));
}

}  // namespace dataentry
