#include "database/core/error_table.h"

#include "database/core/data_module_core.h"
#include "database/core/working_schemas.h"

namespace database {

namespace {

void AnadirFila(const std::string& texto, const std::string& tabla, int linea, int item) {
  if (!ModuloDatos) return;
  platform::DbfCursor& t = ModuloDatos->TablaErrores;
  if (!t.isOpen()) t.open();
  t.append();
  t.setText("TABLA", tabla);
  t.setInt("LINEA", linea);
  t.setInt("ITEM", item);
  t.setText("TEXTO", texto);
  t.post();
}

void VaciarTabla() {
  if (!ModuloDatos) return;
  platform::DbfCursor& t = ModuloDatos->TablaErrores;
  t.close();
  ModuloDatos->VaciarTabla(t);
  t.open();
  t.append();
}

}  // namespace

void InstalarFilasErrores() { FilasErrores = {&AnadirFila, &VaciarTabla}; }

int CodigoCampo(const std::string& tabla, const std::string& campo) {
  TEsquemaTabla e;
  if (tabla == "NOMASG")
    e = EsquemaNomAsg();
  else if (tabla == "ASIG")
    e = EsquemaAsig();
  else if (tabla == "ASIGPROF")
    e = EsquemaAsigProf();
  else if (tabla == "DEPART")
    e = EsquemaAsigDepart();
  int posicion = 0;
  for (const platform::DbfField& f : e.campos) {
    if (f.name == "N2" || f.name == "ID") continue;
    if (f.name == campo) return posicion - 1;
    ++posicion;
  }
  return -1;
}

}  // namespace database
